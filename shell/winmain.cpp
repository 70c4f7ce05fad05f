// The program's entry: a single instance, the splash while the main window
// loads everything, the message loop, and the shutdown.
#include "platform/resources.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/splash.h"
#include "ui/ui_platform.h"

namespace {

inline constexpr const WCHAR* kSettingsPath = u"Dave'r Ariz\\Aerivo";

// The program's compiled-in resources. The entry point finds them through a
// weak reference, which links nothing in by itself; this reference brings
// them into every program that has WinMain.
[[gnu::used]] const plat::ResourceBundle* const kProgramResources = &g_ProgramResources;

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand)
{
    InitCommonControls();
    SHInitExtraControls();

    g_hInstance = instance;
    g_pApp = new CApplication;

    HWND running = FindWindowW(nullptr, kMainWindowTitle);
    // The settings key is opened even when the program is already running.
    g_pApp->OpenSettingsKey(kSettingsPath);
    if (running) {
        SetForegroundWindow(running);
        return 0;
    }

    CSplashWindow splash;
    splash.Create(nullptr, u"About", WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                  nullptr, 0);
    UpdateWindow(splash.m_hWnd);
    g_pApp->PumpMessages();

    if (!g_pApp->InitApplication())
        return 0;
    g_pApp->m_nShowCommand = showCommand;
    if (!g_pApp->CreateMainWindow())
        return 0;

    splash.DestroyHandle();
    const int exitCode = g_pApp->Run();
    g_pApp->DestroyMainWindow();

    g_pSplashWindow = nullptr;
    return exitCode;
}
