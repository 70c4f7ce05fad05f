// Dialogs from templates: the modal loop, the first focus, Enter, Back,
// lists, up-downs, number input, scrolling and other windows' timers.
#include <gtest/gtest.h>

#include "platform/utf8.h"
#include "tests/platform/test_dialog_util.h"

using dlgtest::DialogScript;
using dlgtest::RunDialog;
using dlgtest::ScheduleKeys;

namespace {

using Item = plat::DialogItemTemplate;
// Visible and in the tab order. Controls given WS_VISIBLE alone, such as the static label, are not
// tab stops.
constexpr DWORD kVis = WS_VISIBLE | WS_TABSTOP;

// Ids 100 and 101 are what most tests below address. The order matters too: the edit comes first
// among the tab stops, and the check box is one Down away from it.
const Item kEditItems[] = {
    {WC_STATICW, 90, WS_VISIBLE, 4, 4, 100, 10, u"Situation name", 0},
    {WC_EDITW, 100, kVis | ES_AUTOHSCROLL, 4, 16, 100, 12, u"", 0},
    {WC_BUTTONW, 101, kVis | BS_AUTOCHECKBOX, 4, 32, 100, 12, u"Lights", 0},
};
// The closing 3 is the number of entries in kEditItems and has to change with the array.
const plat::DialogTemplate kEditDialog = {0x80c800c0, 109, 115, u"Save situation", kEditItems, 3};

const Item kReadOnlyItems[] = {
    {WC_STATICW, 90, WS_VISIBLE, 4, 4, 100, 10, u"Data", 0},
    {WC_EDITW, 5505, kVis | ES_MULTILINE | ES_READONLY, 4, 16, 100, 60, u"A long description of the aircraft", 0},
};
const plat::DialogTemplate kReadOnlyDialog = {0x80c800c0, 109, 115, u"Select aircraft", kReadOnlyItems, 2};

// The last field of an up-down names the control it steps: 1025 belongs to the edit 1005, 1027 to
// the list 1011. List 1010 has no up-down, so it handles Up and Down itself.
const Item kSpinItems[] = {
    {WC_EDITW, 1005, kVis, 4, 4, 60, 12, u"0", 0},
    {UPDOWN_CLASSW, 1025, WS_VISIBLE | UDS_HORZ, 66, 4, 14, 12, nullptr, 1005},
    {WC_LISTBOXW, 1010, kVis, 4, 20, 100, 40, nullptr, 0},
    {WC_LISTBOXW, 1011, kVis, 4, 64, 60, 10, nullptr, 0},
    {UPDOWN_CLASSW, 1027, WS_VISIBLE | UDS_HORZ, 66, 64, 14, 10, nullptr, 1011},
};
const plat::DialogTemplate kSpinDialog = {0x80c800c0, 109, 115, u"Weather", kSpinItems, 5};

// The lists have no sorting style, so rows keep the order given here and the first string becomes
// row 0 of an empty list.
void AddItems(HWND dlg, int id, std::initializer_list<const WCHAR*> items) {
    for (const WCHAR* t : items) SendDlgItemMessageW(dlg, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
}

// Each test starts from ShellTest's reset platform, with the test resources installed and an empty
// message log and probe table.
class DialogTest : public dlgtest::ShellTest {};

// Keys are scheduled before the dialog runs because RunDialog blocks in the modal loop until
// something ends the dialog.
TEST_F(DialogTest, EnterGivesIdOkWithTheFirstControlFocused) {
    DialogScript s;
    ScheduleKeys({VK_RETURN});
    EXPECT_EQ(RunDialog(kEditDialog, &s), IDOK);
    // The static cannot take the focus; the edit, first after it, got it.
    EXPECT_EQ(s.focusId, 100);
    // By the time the call returns the window must be gone, not just hidden behind its owner.
    EXPECT_FALSE(plat::FindWindowByTitle(u"Save situation"));
}

TEST_F(DialogTest, BackInAnEditDeletesACharacterAndInAnEmptyOneCancels) {
    struct Case {
        const WCHAR* text;
        std::vector<UINT> keys;
        INT_PTR result;
        const WCHAR* left;
    };
    // In the last row the first two Backs reduce "ab" to nothing and the third finds the edit
    // empty, so it cancels. In the middle row one Back leaves "14030" and Enter accepts it.
    const Case cases[] = {
        {u"", {VK_TBACK}, IDCANCEL, u""},
        {u"140309", {VK_TBACK, VK_RETURN}, IDOK, u"14030"},
        {u"ab", {VK_TBACK, VK_TBACK, VK_TBACK}, IDCANCEL, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::Utf16ToUtf8(c.text));
        DialogScript s;
        // The text is set in init, so it is in place before the first scheduled key arrives.
        // Capturing by reference works because RunDialog returns within the same pass.
        s.init = [&](HWND dlg) { SetDlgItemTextW(dlg, 100, c.text); };
        ScheduleKeys(c.keys);
        EXPECT_EQ(RunDialog(kEditDialog, &s), c.result);
        EXPECT_EQ(s.Text(100), c.left);
    }
}

TEST_F(DialogTest, BackOnAReadOnlyEditOrACheckBoxCancels) {
    DialogScript ro;
    ScheduleKeys({VK_TBACK});
    EXPECT_EQ(RunDialog(kReadOnlyDialog, &ro), IDCANCEL);
    EXPECT_EQ(ro.focusId, 5505);
    // The unchanged text shows that Back was not also used to delete a character.
    EXPECT_EQ(ro.Text(5505), u"A long description of the aircraft");

    DialogScript check;
    check.init = [](HWND dlg) { SetDlgItemTextW(dlg, 100, u"name"); };
    // Down takes the focus from edit 100 to check box 101. Had Back still gone to the edit, "name"
    // would have lost its last letter instead of the dialog closing.
    ScheduleKeys({VK_DOWN, VK_TBACK});
    EXPECT_EQ(RunDialog(kEditDialog, &check), IDCANCEL);
    EXPECT_EQ(check.focusId, 101);
    EXPECT_EQ(check.Text(100), u"name");
}

TEST_F(DialogTest, BackWithoutABarOfItsOwnIsTheShellsAndStillCancels) {
    DialogScript s;
    // Without its own bar ScriptProc makes no claim on the Back key, so the cancel has to come
    // from the shell's handling and not from the dialog's WM_HOTKEY branch.
    s.ownBar = false;
    ScheduleKeys({VK_TBACK});
    EXPECT_EQ(RunDialog(kEditDialog, &s), IDCANCEL);
}

TEST_F(DialogTest, ListSelectionAndUpDownStepping) {
    DialogScript s;
    std::vector<int> positions;
    int changes = 0;
    s.init = [](HWND dlg) {
        // UDM_SETRANGE takes the maximum in the low word and the minimum in the high word, so this
        // is 0 to 2.
        SendDlgItemMessageW(dlg, 1025, UDM_SETRANGE, 0, MAKELPARAM(2, 0));
        AddItems(dlg, 1010, {u"KJFK", u"KLGA", u"KEWR"});
        AddItems(dlg, 1011, {u"None", u"Overcast", u"4/5"});
        SendDlgItemMessageW(dlg, 1011, LB_SETCURSEL, 1, 0);
        // Adding rows must not select one: LB_ERR means there is no current row.
        EXPECT_EQ(SendDlgItemMessageW(dlg, 1010, LB_GETCURSEL, 0, 0), LB_ERR);
    };
    s.other = [&](HWND, UINT msg, WPARAM wp, LPARAM) {
        // The message is tested first because the high word means different things: a position for
        // WM_HSCROLL, a notification code for WM_COMMAND. Position 1 equals LBN_SELCHANGE, so
        // without the first branch a scroll would count as a selection change.
        if (msg == WM_HSCROLL) positions.push_back(HIWORD(wp));
        else if (HIWORD(wp) == LBN_SELCHANGE) ++changes;
    };
    // Up-down of the edit: right, right, right (stops at 2), left. Down moves
    // the focus to the list, which then takes up and down itself.
    ScheduleKeys({VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_RETURN});
    HWND list = nullptr;
    // Neither a row nor LB_ERR, which is -1, so a probe that never ran cannot pass for a result.
    int sel = -2;
    // A finished dialog leaves only the focus id and the control texts in the script. The selected
    // row therefore has to be read while the window is open, after the Up and before the Enter.
    dlgtest::ScheduleProbe(95, [&] {
        list = plat::FindControl(plat::ForegroundDialog(), 1010);
        sel = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    });
    EXPECT_EQ(RunDialog(kSpinDialog, &s), IDOK);
    // The third Right is already at the limit of 2 and still reports, which is why 2 appears
    // twice.
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 2, 1}));
    EXPECT_EQ(s.focusId, 1010);
    EXPECT_EQ(sel, 1);  // none, 0, 1, 2, 2, then up to 1
    EXPECT_EQ(changes, 0);  // the list has no LBS_NOTIFY
}

TEST_F(DialogTest, ASpinnerListStepsWithLeftAndRightAndGivesUpAndDownAway) {
    DialogScript s;
    std::vector<int> positions;
    int sel = -2;
    s.init = [](HWND dlg) {
        AddItems(dlg, 1011, {u"None", u"Overcast", u"4/5"});
        SendDlgItemMessageW(dlg, 1011, LB_SETCURSEL, 0, 0);
        // Moves the focus away from edit 1005, the first control. Otherwise the Rights would step
        // the edit's up-down instead of this list.
        SetFocus(GetDlgItem(dlg, 1011));
    };
    s.other = [&](HWND, UINT msg, WPARAM wp, LPARAM) {
        if (msg == WM_HSCROLL) positions.push_back(HIWORD(wp));
    };
    ScheduleKeys({VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN});
    dlgtest::ScheduleProbe(55, [&] {
        sel = static_cast<int>(SendMessageW(plat::FindControl(plat::ForegroundDialog(), 1011), LB_GETCURSEL, 0, 0));
    });
    EXPECT_EQ(RunDialog(kSpinDialog, &s), IDOK);
    // No range is set for up-down 1027 in this test. The stop at 2 follows from the three rows of
    // its list, numbered 0 to 2.
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 2, 1}));
    EXPECT_EQ(sel, 1);
    // Up left the spinner list for the list above it.
    EXPECT_EQ(s.focusId, 1010);
}

TEST_F(DialogTest, ATapFocusesAControlAndPicksTheListRowUnderIt) {
    DialogScript s;
    int sel = -2;
    s.init = [](HWND dlg) { AddItems(dlg, 1010, {u"KJFK", u"KLGA", u"KEWR"}); };
    // The list's second row, on the screen: the full-screen dialog starts at
    // the work area's top.
    RECT work = plat::WorkArea();
    // 20 is the list's y in kSpinItems, in dialog units. The 22 pixels added to it reach past the
    // first row and into the second, which is row 1.
    int y = work.top + plat::DialogUnitsToPixels(20) + 1 + 14 + 7;
    plat::ScheduleTap(10, 20, y);
    dlgtest::ScheduleProbe(20, [&] {
        sel = static_cast<int>(SendMessageW(plat::FindControl(plat::ForegroundDialog(), 1010), LB_GETCURSEL, 0, 0));
    });
    // Enter starts at 30 so that the tap at 10 and the probe at 20 have been handled while the
    // dialog is still open.
    ScheduleKeys({VK_RETURN}, 30);
    EXPECT_EQ(RunDialog(kSpinDialog, &s), IDOK);
    EXPECT_EQ(sel, 1);
    EXPECT_EQ(s.focusId, 1010);
}

TEST_F(DialogTest, NumberInputTypesStarAndPoundAsTheirCharacters) {
    DialogScript s;
    int changes = 0;
    s.init = [](HWND dlg) {
        // The mode belongs to this one edit, and the second dialog below leaves it alone to show
        // ordinary typing.
        SendDlgItemMessageW(dlg, 100, EM_SETINPUTMODE, 0, EIM_NUMBERS);
    };
    s.other = [&](HWND, UINT msg, WPARAM wp, LPARAM) {
        if (msg == WM_COMMAND && LOWORD(wp) == 100 && HIWORD(wp) == EN_CHANGE) ++changes;
    };
    ScheduleKeys({'1', VK_TSTAR, 'A', '5', VK_TPOUND, VK_RETURN});
    EXPECT_EQ(RunDialog(kEditDialog, &s), IDOK);
    EXPECT_EQ(s.Text(100), u"1*5#");  // the letter types nothing in number input
    // One change each for 1, *, 5 and #. The ignored letter must not send EN_CHANGE either.
    EXPECT_EQ(changes, 4);

    DialogScript text;
    ScheduleKeys({'1', 'A', VK_RETURN});
    EXPECT_EQ(RunDialog(kEditDialog, &text), IDOK);
    // Outside number input the key 'A' types a lower-case letter.
    EXPECT_EQ(text.Text(100), u"1a");
}

TEST_F(DialogTest, SelectionIsReplacedByTypingAndRestoredBySetSel) {
    DialogScript s;
    DWORD a = 0, b = 0;
    s.init = [](HWND dlg) { SetDlgItemTextW(dlg, 100, u"108.00"); };
    s.other = [&](HWND dlg, UINT msg, WPARAM wp, LPARAM) {
        // Selects the whole text whenever the edit gets the focus, with -1 standing for the end.
        // The first '1' then replaces "108.00" and the second is added behind it, giving "11".
        if (msg == WM_COMMAND && HIWORD(wp) == EN_SETFOCUS) SendDlgItemMessageW(dlg, 100, EM_SETSEL, 0, -1);
        // EM_GETSEL writes the start and the end through the two pointers. After the last change
        // both are 2, an empty selection with the caret behind "11".
        if (msg == WM_COMMAND && HIWORD(wp) == EN_CHANGE) SendDlgItemMessageW(dlg, 100, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    };
    ScheduleKeys({'1', '1', VK_RETURN});
    EXPECT_EQ(RunDialog(kEditDialog, &s), IDOK);
    EXPECT_EQ(s.Text(100), u"11");
    EXPECT_EQ(a, 2u);
    EXPECT_EQ(b, 2u);
}

// No keys are scheduled here, so a dialog that entered its loop in spite of the early EndDialog
// would have nothing to close it. Both 0 and 7 are tried because 0 must come back as an ordinary
// result.
TEST_F(DialogTest, EndDialogInsideInitDialogEndsAtOnce) {
    DialogScript s;
    s.init = [](HWND dlg) { EndDialog(dlg, 0); };
    EXPECT_EQ(RunDialog(kEditDialog, &s), 0);
    EXPECT_FALSE(plat::FindWindowByTitle(u"Save situation"));
    DialogScript seven;
    seven.init = [](HWND dlg) { EndDialog(dlg, 7); };
    EXPECT_EQ(RunDialog(kEditDialog, &seven), 7);
}

TEST_F(DialogTest, AnotherWindowsTimerKeepsFiringWhileTheDialogIsOpen) {
    HWND main = dlgtest::MakeMainWindow(u"Main", 5439);
    // The timer callback is a plain function pointer, so its lambda cannot capture and the counter
    // has to be static. It is set to 0 separately because a static initializer runs only once per
    // process.
    static int ticks;
    ticks = 0;
    SetTimer(main, 1, 20, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
    DialogScript s;
    ScheduleKeys({VK_RETURN}, 1000);
    EXPECT_EQ(RunDialog(kEditDialog, &s, main), IDOK);
    // A 20 ms timer fires about 50 times in the 1000 ms before Enter, and 45 leaves some slack.
    EXPECT_GE(ticks, 45);
    // The owner was disabled while the dialog ran, and is active again.
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetForegroundWindow(), main);
}

// The message is one that a live dialog would act on, Enter pressed in its own window. With the
// window destroyed, or no window at all, it must be left to the caller.
TEST_F(DialogTest, IsDialogMessageOfADeadDialogReturnsZero) {
    HWND dead = nullptr;
    DialogScript s;
    s.init = [&](HWND dlg) {
        dead = dlg;
        EndDialog(dlg, 1);
    };
    RunDialog(kEditDialog, &s);
    MSG m{};
    m.hwnd = dead;
    m.message = WM_KEYDOWN;
    m.wParam = VK_RETURN;
    EXPECT_EQ(IsDialogMessageW(dead, &m), FALSE);
    EXPECT_EQ(IsDialogMessageW(nullptr, &m), FALSE);
}

TEST_F(DialogTest, AFullScreenDialogTallerThanTheScreenScrollsToItsFocus) {
    std::vector<Item> items;
    // The edits stand 20 units apart, so the last one begins at 4 + 11 * 20 = 224 and ends at 236,
    // inside the template's height of 260.
    for (int i = 0; i < 12; ++i)
        items.push_back(Item{WC_EDITW, static_cast<UINT>(1000 + i), kVis, 4, static_cast<short>(4 + i * 20), 80, 12, u"", 0});
    // The template points into the vector's storage, so items must not grow or go away until
    // RunDialog has returned.
    plat::DialogTemplate tall = {0x80c800c0, 109, 260, u"Weather", items.data(), static_cast<UINT>(items.size())};
    DialogScript s;
    RECT last{}, first{};
    // Eleven Downs lead from edit 1000 to edit 1011, and the twelfth key is the Enter.
    std::vector<UINT> keys(11, VK_DOWN);
    keys.push_back(VK_RETURN);
    DWORD end = ScheduleKeys(keys);
    // ScheduleKeys returns the time one step after the last key. With a step of 10 ms Enter comes
    // at end - 10, so the probe sees the dialog after the last scroll and before it closes.
    dlgtest::ScheduleProbe(end - 15, [&] {
        HWND dlg = plat::ForegroundDialog();
        GetWindowRect(plat::FindControl(dlg, 1011), &last);
        GetWindowRect(plat::FindControl(dlg, 1000), &first);
    });
    EXPECT_EQ(RunDialog(tall, &s), IDOK);
    EXPECT_EQ(s.focusId, 1011);
    RECT work = plat::WorkArea();
    EXPECT_GE(last.top, work.top);
    EXPECT_LE(last.bottom, work.bottom);
    EXPECT_LT(first.top, work.top);  // the first one scrolled out at the top
}

TEST_F(DialogTest, DialogUnitsFitTemplate5512OnTheScreen) {
    const Item items[] = {{WC_STATICW, 1026, 0x50020000, 7, 7, 95, 71, u"What navigation radio do you want tune? [108.10]", 0}};
    plat::DialogTemplate t = {0x80c800c0, 109, 115, u"Dialog", items, 1};
    DialogScript s;
    // Skips the full-screen request in ScriptProc, so the size comes from the template and can be
    // checked against the screen.
    s.fullScreen = false;
    RECT dlg{}, text{};
    dlgtest::ScheduleProbe(5, [&] {
        HWND d = plat::ForegroundDialog();
        GetWindowRect(d, &dlg);
        GetWindowRect(plat::FindControl(d, 1026), &text);
    });
    ScheduleKeys({VK_RETURN}, 20);
    EXPECT_EQ(RunDialog(t, &s), IDOK);
    EXPECT_GE(dlg.left, 0);
    EXPECT_LE(dlg.right, 176);
    EXPECT_LE(dlg.bottom, 200);
    EXPECT_LE(text.right, dlg.right);
    // The static keeps its full template width. It fits because the dialog is wide enough, not
    // because the text was cut.
    EXPECT_EQ(text.right - text.left, plat::DialogUnitsToPixels(95));
}

TEST_F(DialogTest, DialogItemHelpers) {
    DialogScript s;
    s.init = [](HWND dlg) {
        EXPECT_TRUE(SetDlgItemTextW(dlg, 100, u"New York"));
        WCHAR buf[5];
        // Five places hold four characters and the terminator, so "New York" is cut to "New " and
        // the count leaves the terminator out.
        EXPECT_EQ(GetDlgItemTextW(dlg, 100, buf, 5), 4u);
        EXPECT_EQ(std::u16string(buf), u"New ");
        // For an id that does not exist the call returns 0 and still ends the buffer, so the old
        // "New " cannot be taken for an answer.
        EXPECT_EQ(GetDlgItemTextW(dlg, 4242, buf, 5), 0u);
        EXPECT_EQ(buf[0], 0);
        SendDlgItemMessageW(dlg, 101, BM_SETCHECK, BST_CHECKED, 0);
        EXPECT_EQ(SendDlgItemMessageW(dlg, 101, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(SendDlgItemMessageW(dlg, 4242, BM_GETCHECK, 0, 0), 0);
        EndDialog(dlg, 1);
    };
    EXPECT_EQ(RunDialog(kEditDialog, &s), 1);
}

TEST_F(DialogTest, ListBoxItemsTextsDataAndSelection) {
    DialogScript s;
    s.init = [](HWND dlg) {
        HWND l = GetDlgItem(dlg, 1010);
        EXPECT_EQ(SendMessageW(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"cessna")), 0);
        EXPECT_EQ(SendMessageW(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"glider")), 1);
        SendMessageW(l, LB_SETITEMDATA, 1, 77);
        EXPECT_EQ(SendMessageW(l, LB_GETITEMDATA, 1, 0), 77);
        EXPECT_EQ(SendMessageW(l, LB_GETITEMDATA, 5, 0), LB_ERR);
        EXPECT_EQ(SendMessageW(l, LB_GETTEXTLEN, 1, 0), 6);
        WCHAR buf[16];
        EXPECT_EQ(SendMessageW(l, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buf)), 6);
        EXPECT_EQ(std::u16string(buf), u"cessna");
        // With two rows the valid indexes are 0 and 1, so 2 is the first one past the end.
        EXPECT_EQ(SendMessageW(l, LB_GETTEXTLEN, 2, 0), LB_ERR);
        EXPECT_EQ(SendMessageW(l, LB_SETCURSEL, 1, 0), 1);
        // An index out of range fails and also clears the selection: row 1 was current before, and
        // the next query finds none.
        EXPECT_EQ(SendMessageW(l, LB_SETCURSEL, 9, 0), LB_ERR);
        EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), LB_ERR);
        SendMessageW(l, LB_SETCURSEL, 0, 0);
        // Emptying the list must drop the selection with the rows, so row 0 is made current first.
        SendMessageW(l, LB_RESETCONTENT, 0, 0);
        EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), LB_ERR);
        EndDialog(dlg, 1);
    };
    EXPECT_EQ(RunDialog(kSpinDialog, &s), 1);
}

}  // namespace
