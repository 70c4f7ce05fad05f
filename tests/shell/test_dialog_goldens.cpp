// Golden screens of every dialog and list window of the menu, as the user
// first sees them (looked at when made).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/msgbox.h"
#include "platform/testing.h"
#include "shell/list_windows.h"
#include "tests/shell/modal_steps.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/golden.h"

namespace {

// Compares the 176 by 220 screen with stored pictures while a dialog, the aircraft preview or a
// list is open. Dialogs are modal, so a step copies their pixels before it cancels them, and the
// comparison follows once the command has returned; lists are captured right after the message
// loop goes idle. The pixels are returned as a copy because the screen buffer changes as soon as
// the dialog closes.
std::vector<uint32_t> Screen()
{
    const uint32_t* pixels = plat::ScreenPixelsForTest();
    return std::vector<uint32_t>(pixels, pixels + 176 * 220);
}

} // namespace

TEST_F(MainWindowTest, EveryDialogAndListLooksAsItsGolden)
{
    if (!window_->m_View.GetWorld())
        GTEST_SKIP() << "no world in this data folder";
    // The palette follows the hour, which an earlier test may have changed.
    SendMessageW(window_->m_hWnd, WM_COMMAND, 32784, 0);
    const struct {
        UINT id;
        const char* name;
    } dialogs[] = {
        {5442, "dialog_select_aircraft"}, {32787, "dialog_select_scenery"}, {32794, "dialog_load_situation"},
        {32793, "dialog_save_situation"}, {5528, "dialog_avionics"},        {5529, "dialog_weather"},
        {5543, "dialog_about"},
    };
    for (const auto& d : dialogs) {
        std::vector<uint32_t> shown;
        {
            ModalSteps steps({[&] {
                shown = Screen();
                SendCommand(FrontDialog(), IDCANCEL);
            }});
            SendMessageW(window_->m_hWnd, WM_COMMAND, d.id, 0);
        }
        EXPECT_TRUE(testsupport::MatchGoldenRgb("shell", d.name, 176, 220, shown)) << d.name;
    }
    // The preview, turned by two steps of its timer.
    std::vector<uint32_t> preview;
    {
        // The first step opens the preview and the empty second one just lets it run on. The third
        // captures and cancels it, and the fourth cancels the list underneath, without which the
        // command would not return.
        ModalSteps steps({[&] { plat::PressSoftKey(1); }, [&] {}, [&] {
                              preview = Screen();
                              SendCommand(FrontDialog(), IDCANCEL);
                          },
                          [&] { SendCommand(FrontDialog(), IDCANCEL); }});
        SendMessageW(window_->m_hWnd, WM_COMMAND, 5442, 0);
    }
    EXPECT_TRUE(testsupport::MatchGoldenRgb("shell", "dialog_aircraft_preview", 176, 220, preview));

    const struct {
        UINT id;
        const char* name;
    } lists[] = {{5513, "list_airports"}, {5514, "list_vors"}, {5515, "list_ndbs"}};
    for (const auto& l : lists) {
        SendMessageW(window_->m_hWnd, WM_COMMAND, l.id, 0);
        plat::RunUntilIdle();
        // The picture is taken after this key, so the key belongs to what the golden holds.
        SendMessageW(g_pListWindow->m_hWnd, WM_KEYDOWN, VK_RIGHT, 1);
        EXPECT_TRUE(testsupport::MatchGoldenRgb("shell", l.name, 176, 220, Screen())) << l.name;
        // Closes this list before the next command opens another; the object itself is freed after
        // the loop.
        SendMessageW(g_pListWindow->m_hWnd, WM_COMMAND, IDOK, 0);
    }
    delete g_pListWindow;
    g_pListWindow = nullptr;
}
