// The program's start-up and shutdown through WinMain, on the virtual clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/splash.h"
#include "platform/clock.h"
#include "platform/input_internal.h"
#include "platform/png.h"
#include "platform/shell_testing.h"
#include "platform/testing.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/splash.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/golden.h"
#include "ui/softkeys.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR cmdLine, int show);

namespace {

std::vector<uint32_t> Screen()
{
    const uint32_t* pixels = plat::ScreenPixelsForTest();
    return std::vector<uint32_t>(pixels, pixels + 176 * 220);
}

struct StartupRecord {
    std::vector<int> progress;  // the values the splash showed, in order
    std::vector<uint32_t> splashScreen;  // the screen when the bar reached its last value
    RECT popup = {0, 0, 0, 0};  // where the soft-key pop-up was last drawn
};

StartupRecord* g_record = nullptr;

void RecordScreenUpdate(HWND, void*)
{
    if (HWND popup = plat::FindWindowByClass(u"PopupMenu"))
        GetWindowRect(popup, &g_record->popup);
    if (g_pSplashWindow && g_pSplashWindow->m_hWnd) {
        const int v = g_pSplashWindow->m_nProgress;
        if (g_record->progress.empty() || g_record->progress.back() != v)
            g_record->progress.push_back(v);
        if (v == 29 && g_record->splashScreen.empty())
            g_record->splashScreen = Screen();
    }
}

void ScheduleKeyPress(DWORD at, UINT vk)
{
    plat::ScheduleKey(at, vk, true);
    plat::ScheduleKey(at + 20, vk, false);
}

void ScheduleScreenshot(DWORD at, const std::string& path)
{
    plat::ScheduledEvent e;
    e.at = GetTickCount() + at;
    e.kind = plat::ScheduledEvent::Screenshot;
    e.path = path;
    plat::Schedule(e);
}

// A full start on a fresh process (the fixed-point tables, which move the
// splash's bar, are built once per process): the splash and its progress,
// the main window with its soft keys, "Options" opened and "Exit" chosen.
// Returns the failures, one per line.
std::string RunStartupToExit()
{
    std::string failures;
    auto fail = [&failures](const std::string& what) { failures += what + "\n"; };

    TempDir dir;
    ResetShell(dir);
    StartupRecord record;
    g_record = &record;
    plat::SetScreenUpdateHook(RecordScreenUpdate, nullptr);

    const std::string popupShot = dir.File("options.png");
    ScheduleKeyPress(500, VK_TSOFT2);
    ScheduleScreenshot(800, popupShot);
    for (DWORD i = 0; i < 5; ++i)
        ScheduleKeyPress(1000 + i * 100, VK_DOWN);
    ScheduleKeyPress(1600, VK_RETURN);

    WCHAR cmdLine[1] = {0};
    const int code = WinMain(GetModuleHandleW(nullptr), nullptr, cmdLine, SW_SHOW);
    plat::SetScreenUpdateHook(nullptr, nullptr);

    if (code != 0)
        fail("exit code " + std::to_string(code));
    if (GetTickCount() - plat::kVirtualStartTick > 10000)
        fail("the run did not end from the menu");

    // Each loading stage moves the bar from its own start; the fixed-point
    // tables move it from 0 to 29 one step at a time. Nothing is shown
    // before the first report (-1) and nothing passes 100.
    const std::vector<int>& seen = record.progress;
    bool tablesRun = false;
    for (size_t i = 0; i + 30 <= seen.size() && !tablesRun; ++i) {
        tablesRun = true;
        for (int v = 0; v < 30 && tablesRun; ++v)
            tablesRun = seen[i + static_cast<size_t>(v)] == v;
    }
    if (!tablesRun)
        fail("no run of progress 0 to 29 in " + std::to_string(seen.size()) + " values");
    for (int v : seen)
        if (v < -1 || v > 100)
            fail("progress " + std::to_string(v));

    if (g_MenuBarInfo.nToolBarId != kMainMenuBar || g_MenuBarInfo.cbSize != 36)
        fail("main window's bar " + std::to_string(g_MenuBarInfo.nToolBarId));
    if (g_pSplashWindow)
        fail("splash pointer left set");
    if (g_pMainWindow)
        fail("main window left");
    // After start-up, progress reports go nowhere.
    SetSplashProgress(50.0);

    if (record.splashScreen.empty()) {
        fail("no screen of the splash");
    } else {
        const auto golden = testsupport::MatchGoldenRgb("shell", "splash", 176, 220, record.splashScreen);
        if (!golden)
            fail(golden.message());
    }
    std::vector<uint32_t> popup;
    int w = 0, h = 0;
    if (!plat::ReadPngRgb(popupShot, &w, &h, &popup) || w != 176 || h != 220) {
        fail("no screenshot of the open Options pop-up");
    } else {
        // The shell's part of the screen: the title bar, the soft-key bar and
        // the pop-up. The view and the panel beneath are their own tests'.
        const RECT& p = record.popup;
        if (p.right <= p.left || p.bottom <= p.top)
            fail("the pop-up was never drawn");
        for (int y = 20; y < 200; ++y)
            for (int x = 0; x < 176; ++x)
                if (x < p.left || x >= p.right || y < p.top || y >= p.bottom)
                    popup[static_cast<size_t>(y) * 176 + static_cast<size_t>(x)] = 0;
        const auto golden = testsupport::MatchGoldenRgb("shell", "main_window_options", 176, 220, popup);
        if (!golden)
            fail(golden.message());
    }
    delete g_pApp;
    g_pApp = nullptr;
    return failures;
}

} // namespace

TEST(StartupDeathTest, StartsShowsTheSplashAndExitsFromTheMenu)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string failures = RunStartupToExit();
            std::fputs(failures.c_str(), stderr);
            std::exit(failures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(StartupTest, SecondInstanceBringsTheFirstToTheFrontAndEnds)
{
    TempDir dir;
    ResetShell(dir);
    g_hSettingsKey = nullptr;
    g_SettingsKeyName = u"";

    // The running instance, and another window in front of it.
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"RunningInstance";
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND running = CreateWindowExW(0, u"RunningInstance", kMainWindowTitle, WS_VISIBLE, 0, 0, 176, 220, nullptr,
                                   nullptr, nullptr, nullptr);
    HWND other = CreateWindowExW(0, u"RunningInstance", u"Other", WS_VISIBLE, 0, 0, 176, 220, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(running, nullptr);
    SetForegroundWindow(other);
    ASSERT_EQ(GetForegroundWindow(), other);

    WCHAR cmdLine[1] = {0};
    EXPECT_EQ(WinMain(GetModuleHandleW(nullptr), nullptr, cmdLine, SW_SHOW), 0);
    EXPECT_EQ(GetForegroundWindow(), running);
    EXPECT_EQ(plat::FindWindowByTitle(u"About"), nullptr) << "no splash";
    EXPECT_EQ(plat::FindWindowByClass(u"AfxWndClass"), nullptr) << "no window of the program";
    EXPECT_EQ(g_pMainWindow, nullptr);
    // The settings key was opened all the same.
    EXPECT_NE(g_hSettingsKey, nullptr);
    EXPECT_EQ(std::u16string(g_SettingsKeyName.GetString()), u"Dave'r Ariz\\Aerivo");
    delete g_pApp;
    g_pApp = nullptr;
}
