// The main window's menu commands: what each does to the window's state,
// the marks of the pop-ups, Help, and every dialog and list opening and
// closing with its soft keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/datafile.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "render/palette.h"
#include "platform/testing.h"
#include "resources/shell_resources.h"
#include "shell/list_windows.h"
#include "tests/shell/modal_steps.h"
#include "tests/shell/shell_fixture.h"
#include "world/world.h"

namespace {

// Sends menu ids to the main window as WM_COMMAND and checks the state they leave: hour and time
// compression, pop-up marks, the opened help page, soft keys and the suspend count. SendMessageW
// is synchronous, so a command that shows a modal dialog returns after that dialog has closed;
// such tests set up ModalSteps beforehand, copy what the steps see into locals and compare those
// afterwards. List windows are not modal, so they are checked directly. A suspend count back at 0
// shows that a command has undone its own suspension.
void Command(CMainWindow* window, UINT id)
{
    SendMessageW(window->m_hWnd, WM_COMMAND, id, 0);
}

} // namespace

TEST_F(MainWindowTest, HourAndCompressionCommandsSetTheWindowsState)
{
    struct Case {
        UINT id;
        float hour;
        double compression;
    };
    // The rows run in order on one window: the factor rows expect hour 12 because the 32784 row
    // left it there, so moving that row would break them.
    const Case cases[] = {
        {32785, 3.0f, 2.0},  {32786, 7.0f, 2.0},  {32784, 12.0f, 2.0}, {32778, 12.0f, 1.0},
        {32779, 12.0f, 2.0}, {32780, 12.0f, 4.0}, {32781, 12.0f, 8.0}, {32782, 12.0f, 16.0},
        {32783, 12.0f, 32.0},
    };
    for (const Case& c : cases) {
        Command(window_, c.id);
        EXPECT_EQ(window_->m_fHour, c.hour) << c.id;
        EXPECT_EQ(window_->m_TimeCompression, c.compression) << c.id;
        // Powers of two convert to float exactly, so plain equality is enough here.
        EXPECT_EQ(GetTimeCompression(nullptr), static_cast<float>(c.compression)) << c.id;
        EXPECT_EQ(window_->m_nSuspendCount, 0) << c.id;
    }
    EXPECT_FALSE(plat::QuitPending());
    // Checked last, after the other commands have been shown to leave no quit pending.
    Command(window_, 1);
    EXPECT_TRUE(plat::QuitPending());
}

TEST_F(MainWindowTest, NightDarkensTheSky)
{
    CWorld* world = window_->m_View.GetWorld();
    if (!world)
        GTEST_SKIP() << "no world in this data folder";
    // Draws a frame and adds up its brightness: a surface byte is an index into g_PaletteEntries,
    // so the colours have to be looked up before they are summed.
    auto sum = [this] {
        window_->m_View.StepFrame(0);
        uint64_t total = 0;
        const CPaintSurface& s = window_->m_View.m_Surface;
        for (int i = 0; i < s.height * s.pitch; ++i) {
            const PALETTEENTRY& e = g_PaletteEntries[s.base[i]];
            total += e.peRed + e.peGreen + e.peBlue;
        }
        return total;
    };
    Command(window_, 32784);
    const uint64_t day = sum();
    Command(window_, 32785);
    EXPECT_LT(sum(), day / 2);
}

TEST_F(MainWindowTest, PopupsMarkTheCompressionInUseAndTheSound)
{
    // A menu of the test's own, made from the program's template; the window marks whatever pop-up
    // handle WM_INITMENUPOPUP brings. The 1 in lParam is the pop-up's position, as in GetSubMenu.
    HMENU menu = plat::CreateMenuFromTemplate(&g_MainMenu);
    HMENU options = GetSubMenu(menu, 1);
    const UINT ids[] = {32778, 32779, 32780, 32781, 32782, 32783};
    for (int chosen = 0; chosen < 6; ++chosen) {
        Command(window_, ids[chosen]);
        SendMessageW(window_->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(options), 1);
        // The same menu serves all six passes, so this also proves that the mark of the pass
        // before was cleared.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ((GetMenuState(menu, ids[i], MF_BYCOMMAND) & MF_CHECKED) != 0, i == chosen)
                << "chosen " << chosen << " item " << i;
        EXPECT_TRUE(GetMenuState(menu, 1013, MF_BYCOMMAND) & MF_CHECKED);
        EXPECT_FALSE(GetMenuState(menu, 32790, MF_BYCOMMAND) & MF_GRAYED);
    }
    // A factor that is none of the six marks none.
    window_->m_TimeCompression = 3.0;
    // Item 32783 is still checked from the last pass, so the handler has to remove a mark here,
    // not merely add none.
    SendMessageW(window_->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(options), 1);
    for (UINT id : ids)
        EXPECT_FALSE(GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED);
    // Destroys the pop-up too, as it is still attached to this menu.
    DestroyMenu(menu);
}

TEST_F(MainWindowTest, HelpOpensThePageInTheProgramFolder)
{
    // Drops documents recorded earlier, so that the count of 1 below belongs to this command.
    plat::ClearOpenedDocuments();
    Command(window_, 40001);
    ASSERT_EQ(plat::OpenedDocuments().size(), 1u);
    const std::string url = plat::OpenedDocuments()[0];
    ASSERT_EQ(url.rfind("file://", 0), 0u) << url;
    const std::filesystem::path page = url.substr(7);
    EXPECT_EQ(page.filename(), "zurivizi.htm");
    EXPECT_TRUE(std::filesystem::exists(page)) << page;
    // Both sides are made canonical, since a trailing slash or a symbolic link would make the same
    // folder compare unequal.
    EXPECT_EQ(std::filesystem::canonical(page.parent_path()), std::filesystem::canonical(plat::DataDir()));
}

// Each dialog command shows its dialog with its soft keys; the right one
// (or, for Select aircraft, "View" and then the preview's "Cancel", then
// "Ok") closes it, and the tick is running again afterwards.
TEST_F(MainWindowTest, EveryDialogOpensAndClosesWithItsSoftKeys)
{
    struct Case {
        UINT id;
        const char16_t* title;
        const char16_t* left;
        const char16_t* right;
        // Whether the window is suspended (count 1) while the dialog is up; the load and save
        // dialogs leave the count at 0.
        bool suspended;
    };
    const Case cases[] = {
        {32787, u"Select scenery", u"Ok", u"Cancel", true},
        {32794, u"Load situation", u"Ok", u"Cancel", false},
        {32793, u"Save situation", u"Ok", u"Cancel", false},
        {5528, u"Avionics", u"Ok", u"Cancel", true},
        {5529, u"Weather", u"Ok", u"Cancel", true},
        {5543, u"About Dazo's Flight Simulator", u"Ok", u"Cancel", true},
    };
    for (const Case& c : cases) {
        std::u16string title, left, right;
        // Neither expected count is -1, so a step that did not run fails the comparison.
        int suspendCount = -1;
        bool closed = false;
        {
            ModalSteps steps({[&] {
                                  title = WindowTitle(FrontDialog());
                                  left = plat::SoftKeyCaption(0);
                                  right = plat::SoftKeyCaption(1);
                                  suspendCount = window_->m_nSuspendCount;
                                  plat::PressSoftKey(1);
                              },
                              [&] { closed = FrontDialog() == nullptr; }});
            Command(window_, c.id);
        }
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(left, c.left) << c.id;
        EXPECT_EQ(right, c.right) << c.id;
        EXPECT_EQ(suspendCount, c.suspended ? 1 : 0) << c.id;
        EXPECT_EQ(FrontDialog(), nullptr) << c.id;
        EXPECT_EQ(window_->m_nSuspendCount, 0) << c.id;
        EXPECT_EQ(plat::SoftKeyCaption(0), u"Fly") << "the main bar is back after " << c.id;
        // A 20 ms tick fits about five times into 100 ms; asking for four allows for where the
        // first one falls.
        EXPECT_GE(TicksIn100Ms(), 4) << c.id;
    }
}

TEST_F(MainWindowTest, SelectAircraftViewsThePreviewAndGoesBackToTheList)
{
    std::u16string previewTitle, previewRight, listRight;
    // The preview opens on top of the list, so FrontDialog is the preview in the second step and
    // the list again in the third. Both must be closed before the command returns.
    ModalSteps steps({[&] {
                          listRight = plat::SoftKeyCaption(1);
                          plat::PressSoftKey(1);  // "View"
                      },
                      [&] {
                          previewTitle = WindowTitle(FrontDialog());
                          previewRight = plat::SoftKeyCaption(1);
                          plat::PressSoftKey(1);  // "Cancel": back in the list
                      },
                      // The list's bar has no "Cancel": Back cancels it.
                      [&] { SendCommand(FrontDialog(), IDCANCEL); }});
    Command(window_, 5442);
    EXPECT_EQ(listRight, u"View");
    EXPECT_EQ(previewTitle, u"Select aircraft");
    EXPECT_EQ(previewRight, u"Cancel");
    EXPECT_EQ(window_->m_nSuspendCount, 0);
}

TEST_F(MainWindowTest, ListCommandsSuspendUntilTheListCloses)
{
    const struct {
        UINT id;
        const char16_t* title;
    } cases[] = {{5513, u"View airports"}, {5514, u"View VORs"}, {5515, u"View NDBs"}};
    for (const auto& c : cases) {
        Command(window_, c.id);
        ASSERT_NE(g_pListWindow, nullptr);
        // Kept in a local because the object's m_hWnd is null once the window has closed, and
        // IsWindow needs the old handle.
        HWND list = g_pListWindow->m_hWnd;
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(WindowTitle(list), c.title);
        EXPECT_EQ(window_->m_nSuspendCount, 1);
        EXPECT_EQ(plat::SoftKeyCaption(0), u"Ok");
        plat::PressSoftKey(0);
        plat::RunUntilIdle();
        EXPECT_FALSE(IsWindow(list)) << "Ok closes it";
        EXPECT_EQ(g_pListWindow->m_hWnd, nullptr) << "the object outlives its window";
        EXPECT_EQ(window_->m_nSuspendCount, 0);
    }
    // The object stays behind when its window closes, so the test frees it and clears the global,
    // leaving no dangling pointer for a later test.
    delete g_pListWindow;
    g_pListWindow = nullptr;
}
