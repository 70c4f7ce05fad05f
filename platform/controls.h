// The built-in control classes of the phone: static text, push button, check
// box, edit (single line, and multi-line read-only), list box, progress bar
// and up-down. They exist from the start, like every system class: the
// window manager registers one the first time a window of its class is made.
//
// Keys reach a control as WM_KEYDOWN / WM_CHAR when it has the focus; inside
// a dialog, IsDialogMessageW takes Enter and the up and down keys first
// (see dialog.h). Notifications go to the parent as WM_COMMAND with the
// control's id in the low word, the code in the high word and the control's
// handle in lParam.
#pragma once

#include "platform/types.h"

// Class names.
#define WC_STATICW u"STATIC"
#define WC_BUTTONW u"BUTTON"
#define WC_EDITW u"EDIT"
#define WC_LISTBOXW u"LISTBOX"
#define PROGRESS_CLASSW u"msctls_progress32"
#define UPDOWN_CLASSW u"msctls_updown32"

// Static styles.
#define SS_LEFT 0x0000L
#define SS_CENTER 0x0001L
#define SS_RIGHT 0x0002L

// Button styles, messages and notification.
#define BS_PUSHBUTTON 0x0000L
#define BS_DEFPUSHBUTTON 0x0001L
#define BS_CHECKBOX 0x0002L
#define BS_AUTOCHECKBOX 0x0003L
#define BS_TYPEMASK 0x000FL
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BST_UNCHECKED 0
#define BST_CHECKED 1
#define BN_CLICKED 0

// Edit styles, messages and notifications. EN_SETFOCUS and EN_CHANGE keep
// the values the system compares with.
#define ES_LEFT 0x0000L
#define ES_MULTILINE 0x0004L
#define ES_AUTOHSCROLL 0x0080L
#define ES_READONLY 0x0800L
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EN_SETFOCUS 0x0100
#define EN_CHANGE 0x0400
// The phone's input mode of an edit: lParam EIM_NUMBERS makes the keypad type
// digits (star and pound as '*' and '#'); EIM_TEXT types what each key gives.
#define EM_SETINPUTMODE 0x00DE
#define EIM_TEXT 0
#define EIM_NUMBERS 2

// List box styles, messages and notification. A list with LBS_NOTIFY tells
// its parent of selection changes made with the keys.
#define LBS_NOTIFY 0x0001L
#define LB_ADDSTRING 0x0180
#define LB_RESETCONTENT 0x0184
#define LB_SETCURSEL 0x0186
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_ERR (-1)
#define LBN_SELCHANGE 1

// Progress bar.
#define PBM_SETPOS (0x0400 + 2)
#define PBM_GETPOS (0x0400 + 8)
#define PBM_SETRANGE32 (0x0400 + 6)

// Up-down: left and right on its buddy step it; every step sends the parent
// WM_HSCROLL with SB_THUMBPOSITION in the low word of wParam, the position in
// the high word and the up-down's handle in lParam.
#define UDS_WRAP 0x0001L
#define UDS_HORZ 0x0040L
#define UDM_SETRANGE (0x0400 + 101)
#define UDM_GETRANGE (0x0400 + 102)
#define UDM_SETPOS (0x0400 + 103)
#define UDM_GETPOS (0x0400 + 104)
#define WM_HSCROLL 0x0114
#define SB_THUMBPOSITION 4

// What a control does with keys itself, asked by the dialog manager.
#define WM_GETDLGCODE 0x0087
#define DLGC_WANTARROWS 0x0001

namespace plat {

// Registers the built-in class of that name when it is one and is not
// registered yet; true when the class exists afterwards.
bool RegisterBuiltInClass(LPCWSTR className);
void RegisterBuiltInClasses();

// Control facts the dialog manager and the shell need.
bool IsEditControl(HWND hwnd);
bool IsListBoxControl(HWND hwnd);
bool IsUpDownControl(HWND hwnd);
// A control that can take the focus: edit, button, check box, list box,
// visible and enabled.
bool CanTakeFocus(HWND hwnd);
// The up-down control whose buddy is `hwnd`, or null.
HWND UpDownOfBuddy(HWND hwnd);
// Links an up-down to the control it steps.
void SetUpDownBuddy(HWND updown, HWND buddy);
// Steps an up-down by +1 or -1 (from its buddy's left and right keys).
void StepUpDown(HWND updown, int delta);

// The font every control draws with.
HFONT ControlFont();
HFONT ControlBoldFont();

}  // namespace plat
