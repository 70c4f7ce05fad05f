// A clean platform with its own registry for each shell test, and a main
// window made as CApplication::CreateMainWindow makes it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/testing.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "tests/support/tempdir.h"
#include "ui/window.h"

// Resets the platform and the framework's globals, with settings in a fresh
// registry file.
inline void ResetShell(const TempDir& dir)
{
    plat::ResetPlatform();
    plat::SetRegistryFile(dir.File("registry"));
    g_bWndClassRegistered = 0;
    g_hInstance = GetModuleHandleW(nullptr);
    g_LastDayClockTick = 0;
}

// A main window that records the ids its OnTimer sees.
class CRecordingMainWindow : public CMainWindow {
public:
    void OnTimer(UINT_PTR id) override
    {
        timerIds.push_back(id);
        CMainWindow::OnTimer(id);
    }
    std::vector<UINT_PTR> timerIds;
};

// An application whose CreateMainWindow makes a CRecordingMainWindow the way
// CApplication::CreateMainWindow makes its window.
class CTestApplication : public CApplication {
public:
    BOOL CreateMainWindow() override
    {
        CRecordingMainWindow* window = new CRecordingMainWindow;
        m_pMainWindow = window;
        m_pMainWnd = window;
        window->Suspend(1);
        window->Create(nullptr, kMainWindowTitle, WS_VISIBLE, 0, 0, 200, 200, nullptr, 0);
        ShowWindow(window->m_hWnd, SW_MAXIMIZE);
        UpdateWindow(window->m_hWnd);
        window->Suspend(0);
        return 1;
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetShell(dir_);
        app_.OpenSettingsKey(u"Dave'r Ariz\\Aerivo");
        ASSERT_TRUE(app_.CreateMainWindow());
        window_ = static_cast<CRecordingMainWindow*>(app_.m_pMainWindow);
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(window_->m_hWnd, nullptr);
    }
    void TearDown() override { app_.DestroyMainWindow(); }

    // Whether the 20 ms tick runs: ticks seen in 100 ms of the loop.
    int TicksIn100Ms()
    {
        window_->timerIds.clear();
        plat::RunFor(100);
        int ticks = 0;
        for (UINT_PTR id : window_->timerIds)
            ticks += id == kTickTimer;
        return ticks;
    }

    TempDir dir_;
    CTestApplication app_;
    CRecordingMainWindow* window_ = nullptr;
};
