// The soft-key bar: plain buttons, buttons that open pop-up lists,
// WM_INITMENUPOPUP and the marks, a dialog's bar over the main bar, and
// Back taken over by a bar.
#include <gtest/gtest.h>

#include "tests/platform/test_dialog_util.h"

using dlgtest::LoggedOf;
using dlgtest::MakeMainWindow;
using dlgtest::ScheduleKeys;
using dlgtest::ScheduleProbe;

namespace {

class SoftKeyTest : public dlgtest::ShellTest {};

std::vector<UINT> Commands() {
    std::vector<UINT> out;
    for (const dlgtest::Logged& l : LoggedOf(WM_COMMAND)) out.push_back(LOWORD(l.wParam));
    return out;
}

TEST_F(SoftKeyTest, APlainButtonSendsItsOwnCommandToTheBarsParent) {
    HWND main = MakeMainWindow(u"Main", 5441);
    EXPECT_EQ(plat::SoftKeyCaption(0), u"Ok");
    EXPECT_EQ(plat::SoftKeyCaption(1), u"Cancel");
    plat::PressSoftKey(1);
    plat::PressSoftKey(0);
    plat::RunUntilIdle();
    ASSERT_EQ(Commands(), (std::vector<UINT>{2, 1}));
    EXPECT_EQ(LoggedOf(WM_COMMAND)[0].hwnd, main);
    EXPECT_TRUE(LoggedOf(WM_KEYDOWN).empty());  // soft keys never arrive as keys
}

TEST_F(SoftKeyTest, AMenuButtonOpensItsPopupAfterInitMenuPopupWithTheMarksShown) {
    HWND main = MakeMainWindow(u"Main", 5439);
    std::vector<plat::OpenPopup> seen;
    size_t initsBeforeOpen = 0;
    ScheduleKeys({VK_TSOFT2}, 10);
    ScheduleProbe(30, [&] {
        seen = plat::OpenPopupMenus();
        initsBeforeOpen = LoggedOf(WM_INITMENUPOPUP).size();
    });
    ScheduleKeys({VK_DOWN, VK_RETURN}, 40);  // "Sound"
    EXPECT_TRUE(plat::RunFor(200));
    ASSERT_EQ(seen.size(), 1u);
    const plat::OpenPopup& p = seen[0];
    ASSERT_EQ(p.items.size(), 4u);
    EXPECT_EQ(p.items[0].text, u"Compress");
    EXPECT_TRUE(p.items[0].flags & MF_POPUP);
    EXPECT_EQ(p.items[1].text, u"Sound");
    EXPECT_TRUE(p.items[1].flags & MF_CHECKED);  // set by the owner's WM_INITMENUPOPUP
    EXPECT_TRUE(p.items[2].flags & MF_GRAYED);
    EXPECT_EQ(p.selected, 0);
    ASSERT_EQ(initsBeforeOpen, 1u);
    const dlgtest::Logged init = LoggedOf(WM_INITMENUPOPUP)[0];
    EXPECT_EQ(init.hwnd, main);
    EXPECT_EQ(LOWORD(init.lParam), 1);
    EXPECT_EQ(Commands(), (std::vector<UINT>{1013}));
    EXPECT_TRUE(plat::OpenPopupMenus().empty());
}

TEST_F(SoftKeyTest, ASubMenuOpensWithItsOwnInitMenuPopupAndLeftGoesBack) {
    MakeMainWindow(u"Main", 5439);
    std::vector<plat::OpenPopup> seen;
    // Options, Enter on "Compress", left back out, right in again, down to "1x".
    ScheduleKeys({VK_TSOFT2, VK_RETURN, VK_LEFT, VK_RIGHT, VK_DOWN}, 10);
    ScheduleProbe(65, [&] { seen = plat::OpenPopupMenus(); });
    ScheduleKeys({VK_RETURN}, 70);
    EXPECT_TRUE(plat::RunFor(200));
    ASSERT_EQ(seen.size(), 2u);
    ASSERT_EQ(seen[1].items.size(), 2u);
    EXPECT_EQ(seen[1].items[1].text, u"1x");
    EXPECT_TRUE(seen[1].items[1].flags & MF_CHECKED);
    EXPECT_EQ(seen[1].selected, 1);
    // Options, Compress, Compress again.
    EXPECT_EQ(LoggedOf(WM_INITMENUPOPUP).size(), 3u);
    EXPECT_EQ(Commands(), (std::vector<UINT>{32779}));
}

TEST_F(SoftKeyTest, FlyOpensItsMenuAndNeverSendsItsOwnCommandOne) {
    MakeMainWindow(u"Main", 5439);
    // Open and close with Back; open and close with the other soft key;
    // open, go round from the top and over the separator both ways, then
    // choose "Avionics".
    std::vector<int> selections;
    auto probe = [&] { selections.push_back(plat::OpenPopupMenus().at(0).selected); };
    ScheduleKeys({VK_TSOFT1, VK_TBACK, VK_TSOFT1, VK_TSOFT2, VK_TSOFT1, VK_UP, VK_UP, VK_UP}, 10);
    ScheduleProbe(95, probe);
    ScheduleKeys({VK_DOWN}, 100);
    ScheduleProbe(105, probe);
    ScheduleKeys({VK_DOWN, VK_RETURN}, 110);
    EXPECT_TRUE(plat::RunFor(300));
    EXPECT_EQ(selections, (std::vector<int>{1, 3}));
    EXPECT_EQ(Commands(), (std::vector<UINT>{5528}));
    EXPECT_FALSE(plat::QuitPending());
}

TEST_F(SoftKeyTest, ADialogsBarReplacesTheMainBarUntilTheDialogEnds) {
    HWND main = MakeMainWindow(u"Main", 5439);
    plat::RunUntilIdle();
    EXPECT_EQ(plat::SoftKeyCaption(0), u"Fly");
    std::vector<uint32_t> before(plat::ScreenPixelsForTest() + 200 * 176, plat::ScreenPixelsForTest() + 220 * 176);
    std::u16string inside;
    bool barDiffers = false;
    ScheduleProbe(20, [&] {
        inside = plat::SoftKeyCaption(0);
        std::vector<uint32_t> now(plat::ScreenPixelsForTest() + 200 * 176, plat::ScreenPixelsForTest() + 220 * 176);
        barDiffers = now != before;
    });
    ScheduleKeys({VK_TSOFT2}, 40);  // "Cancel" of the dialog's bar
    const plat::DialogItemTemplate items[] = {{WC_EDITW, 100, WS_VISIBLE, 4, 4, 80, 12, u"", 0}};
    const plat::DialogTemplate t = {0x80c800c0, 109, 115, u"Load situation", items, 1};
    dlgtest::DialogScript s;
    EXPECT_EQ(dlgtest::RunDialog(t, &s, main), IDCANCEL);
    EXPECT_EQ(inside, u"Ok");
    EXPECT_TRUE(barDiffers);
    plat::RunUntilIdle();
    EXPECT_EQ(plat::SoftKeyCaption(0), u"Fly");
    std::vector<uint32_t> after(plat::ScreenPixelsForTest() + 200 * 176, plat::ScreenPixelsForTest() + 220 * 176);
    EXPECT_EQ(after, before);
    // The main window did not see the dialog's soft key.
    EXPECT_TRUE(Commands().empty());
}

TEST_F(SoftKeyTest, BackTakenOverReachesTheParentAsHotKeyDownAndUp) {
    HWND main = MakeMainWindow(u"Main", 5439);
    plat::PressKey(VK_TBACK);
    plat::RunUntilIdle();
    auto hot = LoggedOf(WM_HOTKEY);
    ASSERT_EQ(hot.size(), 2u);
    EXPECT_EQ(hot[0].hwnd, main);
    EXPECT_EQ(hot[0].lParam, MAKELPARAM(0, VK_TBACK));
    EXPECT_EQ(hot[1].lParam, MAKELPARAM(MOD_KEYUP, VK_TBACK));
    EXPECT_TRUE(LoggedOf(WM_KEYDOWN).empty());
}

TEST_F(SoftKeyTest, TheFormerOverrideOfTheBarsParentIsItsOwn) {
    // A second window with a bar that did not take Back over: Back is the
    // shell's and does not reach the first window.
    MakeMainWindow(u"Main", 5439);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"List";
    RegisterClassW(&wc);
    HWND list = CreateWindowExW(0, u"List", u"View VORs", WS_VISIBLE, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    SHMENUBARINFO mb{36, list, 0, 5441, nullptr, 0, 0, nullptr, 0};
    ASSERT_TRUE(SHCreateMenuBar(&mb));
    ShowWindow(list, SW_MAXIMIZE);
    plat::PressKey(VK_TBACK);
    plat::RunUntilIdle();
    EXPECT_TRUE(LoggedOf(WM_HOTKEY).empty());
    EXPECT_EQ(plat::SoftKeyCaption(0), u"Ok");
    DestroyWindow(list);
    plat::RunUntilIdle();
    // Nothing made the main bar again: it comes back with its window.
    EXPECT_EQ(plat::SoftKeyCaption(0), u"Fly");
    plat::PressKey(VK_TBACK);
    plat::RunUntilIdle();
    EXPECT_EQ(LoggedOf(WM_HOTKEY).size(), 2u);
}

TEST_F(SoftKeyTest, BarRecordsThatDoNotHoldTheirButtonsAreRefused) {
    HWND main = MakeMainWindow(u"Main", 0);
    SHMENUBARINFO mb{36, main, 0, 9999, nullptr, 0, 0, nullptr, 0};
    EXPECT_FALSE(SHCreateMenuBar(&mb));
    EXPECT_EQ(mb.hwndMB, nullptr);
    mb.nToolBarId = 1234;  // no such record
    EXPECT_FALSE(SHCreateMenuBar(&mb));
    mb.nToolBarId = 5441;
    mb.hwndParent = reinterpret_cast<HWND>(0x7777);  // no such window
    EXPECT_FALSE(SHCreateMenuBar(&mb));
    EXPECT_EQ(plat::ForegroundSoftKeyBar(), nullptr);
}

}  // namespace
