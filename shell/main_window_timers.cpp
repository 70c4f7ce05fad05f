// The crash-reload timer (id 100 on the main window): a one-shot that
// restores the situation "temp" a while after a crash.
#include "shell/main_window.h"

#include "platform/clock.h"

DWORD g_ReloadTimerStart = 0;

namespace {

// The timer fires only once this much has passed since it was armed.
constexpr DWORD kReloadMinimumMs = 1000;

} // namespace

void StartReloadTimer(CWindow* window, UINT ms)
{
    g_ReloadTimerStart = GetTickCount();
    SetTimer(window->m_hWnd, kReloadTimer, ms, ReloadTempTimerProc);
}

void ScheduleTempReload(CWindow* window)
{
    StartReloadTimer(window, kReloadDelayMs);
}

void CALLBACK ReloadTempTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    if (GetTickCount() - g_ReloadTimerStart <= kReloadMinimumMs)
        return;
    KillTimer(hwnd, id);
    if (g_pMainWindow)
        g_pMainWindow->ReloadAfterCrash();
}

LRESULT CMainWindow::ReloadCurrentSituation()
{
    RestoreSituation(m_SituationName);
    return 0;
}
