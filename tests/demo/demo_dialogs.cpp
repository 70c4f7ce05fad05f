// The demo's soft keys, menu, dialog and message box: the left soft key
// "Menu" opens a pop-up list (with a sub-menu and a check mark that follows
// a setting), the right one "Dialog" opens a dialog with the controls and
// its own "Ok" / "Cancel" soft keys; the menu's "Message box" shows one.
#include "tests/demo/demo_dialogs.h"

#include "platform/platform.h"

namespace {

// kCmdDialog serves both the right soft key and a menu item, so DemoCommand handles the two alike.
enum : UINT { kCmdDialog = 101, kCmdMessage = 102, kCmdToggle = 103, kCmdQuit = 104 };

const plat::StringEntry kStrings[] = {{200, u"Menu"}, {201, u"Dialog"}, {202, u"Ok"}, {203, u"Cancel"}};

// The first word names menu 300 and the second counts the buttons. Each button ends in the index
// of its pop-up in that menu: 0 for the left one, NOMENU for the right one, which sends kCmdDialog
// instead.
const WORD kBar[] = {300, 2, I_IMAGENONE, 0, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, 200, 0, 0,
                     I_IMAGENONE, kCmdDialog, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 201, 0, NOMENU};
const WORD kOkCancelBar[] = {0, 2, I_IMAGENONE, IDOK, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 202, 0, NOMENU,
                             I_IMAGENONE, IDCANCEL, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 203, 0, NOMENU};

const plat::MenuTemplateItem kMore[] = {
    {0, kCmdToggle, u"Check me", nullptr, 0},
    {MF_GRAYED, 0, u"Greyed", nullptr, 0},
};
const plat::MenuTemplateItem kPopup[] = {
    {0, kCmdDialog, u"Show dialog", nullptr, 0},
    {0, kCmdMessage, u"Message box", nullptr, 0},
    {MF_POPUP, 0, u"More", kMore, 2},
    {MF_SEPARATOR, 0, nullptr, nullptr, 0},
    {0, kCmdQuit, u"Quit", nullptr, 0},
};
// The last number in a pop-up row is the length of its child array, so the 5 must follow kPopup
// when rows are added.
const plat::MenuTemplateItem kMenuItems[] = {{MF_POPUP, 0, u"Menu", kPopup, 5}};
const plat::MenuTemplate kMenu = {kMenuItems, 1};

const plat::ResourceEntry kEntries[] = {
    {nullptr, 10, 400, kBar, sizeof(kBar)},
    {nullptr, 10, 401, kOkCancelBar, sizeof(kOkCancelBar)},
    {nullptr, 4, 300, &kMenu, sizeof(kMenu)},
};
const plat::ResourceBundle kBundle = {kStrings, 4, kEntries, 3};

using Item = plat::DialogItemTemplate;
const Item kItems[] = {
    {WC_STATICW, 10, WS_VISIBLE, 4, 4, 100, 9, u"Name", 0},
    {WC_EDITW, 11, WS_VISIBLE, 4, 14, 100, 11, u"Tarvex", 0},
    {WC_STATICW, 12, WS_VISIBLE, 4, 28, 100, 9, u"Frequency", 0},
    {WC_EDITW, 13, WS_VISIBLE, 4, 38, 80, 11, u"118.50", 0},
    {UPDOWN_CLASSW, 14, WS_VISIBLE | UDS_HORZ, 88, 38, 16, 11, nullptr, 13},
    {WC_BUTTONW, 15, WS_VISIBLE | BS_AUTOCHECKBOX, 4, 52, 100, 10, u"Lights", 0},
    {WC_LISTBOXW, 16, WS_VISIBLE, 4, 66, 100, 30, nullptr, 0},
    {PROGRESS_CLASSW, 17, WS_VISIBLE, 4, 100, 100, 6, nullptr, 0},
};
const plat::DialogTemplate kDialog = {0x80c800c0, 109, 115, u"Demo dialog", kItems, 8};

// Shared by the menu's check mark and the dialog's check box, so a change in one shows in the
// other when it next opens.
bool g_checked = false;

void MakeBar(HWND owner, UINT id) {
    SHMENUBARINFO mb{};
    mb.cbSize = 36;
    mb.hwndParent = owner;
    mb.nToolBarId = id;
    // Hands the Back key to the owner as WM_HOTKEY, where DialogProc can pass it to the focused
    // control. hwndMB is filled in only when the bar was made, hence the test.
    if (SHCreateMenuBar(&mb)) SendMessageW(mb.hwndMB, SHCMBM_OVERRIDEKEY, VK_TBACK, 0x00030003);
}

INT_PTR CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_INITDIALOG: {
            SHINITDLGINFO info{SHIDIM_FLAGS, dlg, SHIDIF_SIZEDLGFULLSCREEN};
            SHInitDialog(&info);
            MakeBar(dlg, 401);
            SendDlgItemMessageW(dlg, 13, EM_SETINPUTMODE, 0, EIM_NUMBERS);
            // MAKELPARAM puts the upper limit 3 in the low word and the lower limit 0 in the high
            // word; positions 0 to 3 are the indexes of kFreqs.
            SendDlgItemMessageW(dlg, 14, UDM_SETRANGE, 0, MAKELPARAM(3, 0));
            for (const WCHAR* t : {u"New York", u"Chicago", u"Seattle", u"Denver"})
                SendDlgItemMessageW(dlg, 16, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
            SendDlgItemMessageW(dlg, 16, LB_SETCURSEL, 0, 0);
            SendDlgItemMessageW(dlg, 15, BM_SETCHECK, g_checked ? BST_CHECKED : BST_UNCHECKED, 0);
            SendDlgItemMessageW(dlg, 17, PBM_SETRANGE32, 0, 3);
            return FALSE;
        }
        case WM_HSCROLL: {
            // The up-down steps through four frequencies.
            static const WCHAR* const kFreqs[] = {u"118.50", u"121.45", u"124.30", u"126.90"};
            int pos = HIWORD(wp);
            // Position 2 writes 124.30 to the edit and sets the bar, with its range of 0 to 3, to
            // two thirds.
            if (pos >= 0 && pos < 4) SetDlgItemTextW(dlg, 13, kFreqs[pos]);
            SendDlgItemMessageW(dlg, 17, PBM_SETPOS, static_cast<WPARAM>(pos), 0);
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
                // Only Ok stores the check box; Cancel leaves g_checked as it was, so the user's
                // change is dropped.
                if (LOWORD(wp) == IDOK) g_checked = SendDlgItemMessageW(dlg, 15, BM_GETCHECK, 0, 0) == BST_CHECKED;
                EndDialog(dlg, LOWORD(wp));
            }
            return TRUE;
        case WM_HOTKEY:
            if (HIWORD(lp) == VK_TBACK && (LOWORD(lp) & MOD_KEYUP)) SHSendBackToFocusWindow(msg, wp, lp);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

void DemoCreateSoftKeys(HWND main) {
    // The bundle goes in first, because MakeBar refers to bar 400 by id alone and the dialog later
    // asks for 401 the same way.
    plat::SetResourceBundle(&kBundle);
    MakeBar(main, 400);
}

bool DemoCommand(HWND main, WPARAM wParam) {
    switch (LOWORD(wParam)) {
        case kCmdDialog: DialogBoxIndirectParamW(nullptr, &kDialog, main, DialogProc, 0); return true;
        case kCmdMessage:
            MessageBoxW(main, u"Soft keys, a pop-up menu, a dialog and this message box.", u"Demo",
                        MB_OK | MB_ICONASTERISK);
            return true;
        // Only the flag changes here; DemoInitMenuPopup puts the mark on the item the next time
        // the menu opens.
        case kCmdToggle: g_checked = !g_checked; return true;
        case kCmdQuit: PostQuitMessage(0); return true;
    }
    return false;
}

void DemoInitMenuPopup(HMENU menu) {
    CheckMenuItem(menu, kCmdToggle, MF_BYCOMMAND | (g_checked ? MF_CHECKED : MF_UNCHECKED));
}
