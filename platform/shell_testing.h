// The test API of the shell, dialogs and message boxes (included by
// platform/testing.h).
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace plat {

// The soft keys: index 0 the left one, 1 the right one, as a device gives
// them (they act when the loop runs).
void PressSoftKey(int index);
// The caption of a soft key of the bar that is shown ("" when none), and
// that bar's window (null when the window in front has none).
std::u16string SoftKeyCaption(int index);
HWND ForegroundSoftKeyBar();

// The pop-up lists that are open, outermost first: their items' texts and
// flags (MF_CHECKED, MF_GRAYED, MF_SEPARATOR, MF_POPUP) and the highlighted
// index.
struct OpenPopupItem {
    std::u16string text;
    UINT id;
    UINT flags;
};
struct OpenPopup {
    std::vector<OpenPopupItem> items;
    int selected;
};
std::vector<OpenPopup> OpenPopupMenus();

// A dialog's controls in template order.
struct DialogControlView {
    HWND hwnd;
    int id;
    std::u16string className;
    std::u16string text;
    DWORD style;
};
std::vector<DialogControlView> DialogControls(HWND dialog);
// The dialog in front (null when the window in front is not a dialog).
HWND ForegroundDialog();

// Message boxes drawn on the phone screen (the desktop's form) instead of
// answered at once; false goes back to answering at once.
void UseScreenMessageBoxes(bool on);
// The message box that is open on the screen, or null.
HWND OpenMessageBoxWindow();

// Documents opened with ShellExecuteEx: the URL given to xdg-open.
const std::vector<std::string>& OpenedDocuments();
// The URL ShellExecuteEx makes of a phone path.
std::string DocumentUrl(const std::u16string& target);
void ClearOpenedDocuments();

}  // namespace plat
