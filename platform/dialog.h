// Modal dialogs from templates, and the dialog manager's keys.
//
// A dialog template is our own description of a dialog (resource type
// RT_DIALOG): its style, its size in dialog units, its title and its
// controls. LockResource of a dialog resource gives a pointer to a
// plat::DialogTemplate, which DialogBoxIndirectParamW takes as it is.
// One dialog unit is 3/2 pixels in both directions (a template 109 units
// wide is 163 pixels and fits the 176-pixel screen).
#pragma once

#include <vector>

#include "platform/types.h"
#include "platform/window.h"

namespace plat {

// One control of a dialog template.
struct DialogItemTemplate {
    // WC_STATICW, WC_BUTTONW, WC_EDITW, WC_LISTBOXW, PROGRESS_CLASSW or
    // UPDOWN_CLASSW (controls.h); a class that does not exist is skipped.
    const WCHAR* className;
    UINT id;
    // Control styles (WS_VISIBLE, WS_DISABLED, WS_TABSTOP, ES_*, BS_*, SS_*,
    // LBS_*, UDS_*); WS_CHILD is implied.
    DWORD style;
    // Rectangle in dialog units: left, top, width, height.
    short x, y, cx, cy;
    const WCHAR* text;  // may be null
    // For an up-down: the id of the edit or list box it steps (0: none).
    UINT buddy;
};

struct DialogTemplate {
    DWORD style;    // as the dialog's resource gives it (e.g. 0x80c800c0)
    short cx, cy;   // size in dialog units
    const WCHAR* title;
    const DialogItemTemplate* items;
    UINT itemCount;
};

// Dialog units to pixels.
constexpr int DialogUnitsToPixels(int units) { return units * 3 / 2; }

}  // namespace plat

typedef const plat::DialogTemplate* LPCDLGTEMPLATEW;
typedef LONG_PTR INT_PTR;
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define WM_INITDIALOG 0x0110

// Runs a modal dialog: creates it from the template (owner `parent`, which
// is disabled meanwhile), sends WM_INITDIALOG with `param`, gives the focus
// to the first control that can take it when no control has it, and runs
// its own message loop (other windows' timers keep firing) until EndDialog.
// Returns the value given to EndDialog; -1 when the dialog cannot be made;
// 0 when WM_QUIT ends the loop (the quit is posted again).
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param);
// Ends the dialog's loop with `result`; also from inside WM_INITDIALOG.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The dialog manager's keys for a message of the dialog or its controls:
// Enter sends IDOK; up and down move the focus where the focused control
// does not use them; left and right step the up-down of the focused
// control. Returns FALSE for a message of another window and for a dead
// dialog handle; TRUE when it took (and dispatched) the message.
BOOL IsDialogMessageW(HWND dialog, MSG* msg);

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);

namespace plat {

// A dialog made full screen takes the whole work area; when its controls
// reach below it, it scrolls so that the focused control is in view.
void MakeDialogFullScreen(HWND dialog);
// Scrolls a full-screen dialog so that its focused control is in view.
void ScrollToFocus(HWND dialog);
// The controls of a dialog in template order.
const std::vector<HWND>* DialogControlOrder(HWND dialog);
// True for a window made by DialogBoxIndirectParamW that is still open.
bool IsDialogWindow(HWND hwnd);

}  // namespace plat
