// What dialogs, pop-up lists and message boxes look like on the screen
// (golden pictures), and message boxes on the screen answered with the keys.
#include <gtest/gtest.h>

#include "tests/platform/test_dialog_util.h"
#include "tests/support/golden.h"

namespace {

// Uses the same reset as the dialog tests. Message boxes start switched off the screen, so a test
// that wants them drawn has to ask for it.
class ScreenTest : public dlgtest::ShellTest {};

// Copies the 176 * 220 = 38720 pixels, so the picture stays as it was when later painting changes
// the screen.
std::vector<uint32_t> Screen() {
    return std::vector<uint32_t>(plat::ScreenPixelsForTest(), plat::ScreenPixelsForTest() + 176 * 220);
}

TEST_F(ScreenTest, ADialogWithItsControlsAndBarMatchesItsGolden) {
    HWND main = dlgtest::MakeMainWindow(u"Dazo's Flight Simulator", 5439);
    using Item = plat::DialogItemTemplate;
    // The controls carry no WS_TABSTOP, unlike those of the behaviour tests. The list written as
    // 1010 + 100 is the one addressed as 1110 below.
    const Item items[] = {
        {WC_STATICW, 90, WS_VISIBLE, 4, 4, 100, 9, u"Situation name", 0},
        {WC_EDITW, 5511, WS_VISIBLE, 4, 14, 100, 11, u"140309_New York", 0},
        {WC_BUTTONW, 1010, WS_VISIBLE | BS_AUTOCHECKBOX, 4, 28, 100, 10, u"Lights", 0},
        {WC_STATICW, 91, WS_VISIBLE, 4, 40, 40, 9, u"Coverage", 0},
        {WC_LISTBOXW, 1011, WS_VISIBLE, 46, 40, 44, 10, nullptr, 0},
        {UPDOWN_CLASSW, 1027, WS_VISIBLE | UDS_HORZ, 92, 40, 12, 10, nullptr, 1011},
        {WC_LISTBOXW, 1010 + 100, WS_VISIBLE, 4, 54, 100, 30, nullptr, 0},
        {PROGRESS_CLASSW, 100, WS_VISIBLE, 4, 88, 100, 6, nullptr, 0},
        {WC_BUTTONW, 1, WS_VISIBLE, 30, 98, 50, 12, u"Ok", 0},
    };
    const plat::DialogTemplate t = {0x80c800c0, 109, 115, u"Save situation", items, 9};
    dlgtest::DialogScript s;
    // Gives the controls a state worth drawing: a ticked box, the one-line list on "Overcast", the
    // tall list on its third row and the bar at 60 of 100.
    s.init = [](HWND dlg) {
        SendDlgItemMessageW(dlg, 1010, BM_SETCHECK, BST_CHECKED, 0);
        for (const WCHAR* c : {u"None", u"Overcast", u"4/5"})
            SendDlgItemMessageW(dlg, 1011, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c));
        SendDlgItemMessageW(dlg, 1011, LB_SETCURSEL, 1, 0);
        for (const WCHAR* c : {u"temp", u"default", u"140309_New York_Cessna 150"})
            SendDlgItemMessageW(dlg, 1110, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c));
        SendDlgItemMessageW(dlg, 1110, LB_SETCURSEL, 2, 0);
        SendDlgItemMessageW(dlg, 100, PBM_SETRANGE32, 0, 100);
        SendDlgItemMessageW(dlg, 100, PBM_SETPOS, 60, 0);
    };
    std::vector<uint32_t> shot;
    // The picture has to be taken from inside the modal loop, after the dialog has been drawn and
    // before the Enter at 30 closes it.
    dlgtest::ScheduleProbe(20, [&] { shot = Screen(); });
    dlgtest::ScheduleKeys({VK_RETURN}, 30);
    EXPECT_EQ(dlgtest::RunDialog(t, &s, main), IDOK);
    // Stops here if the probe never ran, since an empty vector has no pixels to compare.
    ASSERT_EQ(shot.size(), 176u * 220u);
    EXPECT_TRUE(testsupport::MatchGoldenRgb("platform", "dlg_dialog", 176, 220, shot));
}

TEST_F(ScreenTest, APopupListWithASubMenuMatchesItsGolden) {
    dlgtest::MakeMainWindow(u"Dazo's Flight Simulator", 5439);
    std::vector<uint32_t> shot;
    // The right soft key opens Options, Enter opens its first row, Compress, and Down goes on to
    // "1x". MainProc sets the check marks as the pop-ups open.
    dlgtest::ScheduleKeys({VK_TSOFT2, VK_RETURN, VK_DOWN}, 10);
    dlgtest::ScheduleProbe(45, [&] { shot = Screen(); });
    dlgtest::ScheduleKeys({VK_TSOFT2}, 50);
    // No dialog is running its own loop here, so the test has to pump the messages itself for the
    // keys and the probe to be delivered.
    EXPECT_TRUE(plat::RunFor(100));
    ASSERT_EQ(shot.size(), 176u * 220u);
    EXPECT_TRUE(testsupport::MatchGoldenRgb("platform", "dlg_popup", 176, 220, shot));
}

TEST_F(ScreenTest, AMessageBoxOnTheScreenMatchesItsGolden) {
    HWND main = dlgtest::MakeMainWindow(u"Dazo's Flight Simulator", 5439);
    // SetUp turned this off, and it must be on before MessageBoxW for the box to get a window and
    // take keys.
    plat::UseScreenMessageBoxes(true);
    std::vector<uint32_t> shot;
    HWND open = nullptr;
    dlgtest::ScheduleProbe(10, [&] {
        shot = Screen();
        // Kept to prove that a window existed while the box was up; the same query must give null
        // once it has been answered.
        open = plat::OpenMessageBoxWindow();
    });
    dlgtest::ScheduleKeys({VK_RETURN}, 20);
    EXPECT_EQ(MessageBoxW(main, u"Nobody is listening. Select the correct COMM frequency.", u"Aerivo",
                          MB_OK | MB_ICONHAND),
              IDOK);
    EXPECT_NE(open, nullptr);
    EXPECT_EQ(plat::OpenMessageBoxWindow(), nullptr);
    ASSERT_EQ(shot.size(), 176u * 220u);
    EXPECT_TRUE(testsupport::MatchGoldenRgb("platform", "dlg_msgbox", 176, 220, shot));
    // Recorded as every box is, with its answer.
    ASSERT_EQ(plat::RecordedMessageBoxes().size(), 1u);
    // A box answered on the screen is recorded as well. The count of 1 relies on SetUp having
    // emptied the list.
    EXPECT_EQ(plat::RecordedMessageBoxes()[0].answer, IDOK);
    // The window beneath is in front again with its bar.
    plat::RunUntilIdle();
    EXPECT_EQ(GetForegroundWindow(), main);
    EXPECT_EQ(plat::SoftKeyCaption(0), u"Fly");
}

TEST_F(ScreenTest, AMessageBoxOnTheScreenIsAnsweredWithASoftKeyEnterOrBack) {
    dlgtest::MakeMainWindow(u"Main", 5439);
    plat::UseScreenMessageBoxes(true);
    struct Case {
        UINT type;
        UINT key;
        int answer;
    };
    // Back gives the refusing answer where there is one, No for MB_YESNO, and OK where that is the
    // only button. Enter takes the default button, so MB_DEFBUTTON2 turns it into Cancel.
    const Case cases[] = {
        {MB_OK, VK_TSOFT1, IDOK},     {MB_OK, VK_RETURN, IDOK},      {MB_OK | MB_ICONHAND, VK_TBACK, IDOK},
        {MB_YESNO, VK_TSOFT2, IDNO},  {MB_YESNO, VK_TBACK, IDNO},    {MB_YESNO, VK_RETURN, IDYES},
        {MB_OKCANCEL | MB_DEFBUTTON2, VK_RETURN, IDCANCEL},
    };
    for (const Case& c : cases) {
        // Packs both values into one number for the failure message: MB_YESNO is 4 and Enter is
        // 13, giving 4013.
        SCOPED_TRACE(c.type * 1000 + c.key);
        dlgtest::ScheduleKeys({c.key});
        EXPECT_EQ(MessageBoxW(nullptr, u"Text", u"Title", c.type), c.answer);
    }
    // No key of a box reached the window beneath.
    EXPECT_TRUE(dlgtest::LoggedOf(WM_HOTKEY).empty());
    // The log is not cleared between the cases, so a key leaking from any of the boxes would show
    // up here.
    EXPECT_TRUE(dlgtest::LoggedOf(WM_COMMAND).empty());
}

TEST_F(ScreenTest, AFatalMessageBoxBeforeAnyWindowStillShowsAndEndsTheProgramsLoop) {
    plat::UseScreenMessageBoxes(true);
    dlgtest::ScheduleKeys({VK_TSOFT1});
    EXPECT_EQ(MessageBoxW(nullptr, u"Out of memory", u"Aerivo", MB_OK | MB_ICONHAND), IDOK);
    // A quit that arrives while a box is open ends it and is kept for the
    // program's own loop.
    PostQuitMessage(255);
    EXPECT_EQ(MessageBoxW(nullptr, u"Again", u"Aerivo", MB_OK), IDOK);
    int code = 0;
    // The box must leave the quit and its exit code in place, or the program's main loop would
    // never learn of it.
    EXPECT_TRUE(plat::QuitPending(&code));
    EXPECT_EQ(code, 255);
}

}  // namespace
