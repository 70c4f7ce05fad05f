// The application object's message loop and start-up steps.
#include "shell/application.h"

#include "ui/softkeys.h"
#include "ui/ui_platform.h"

CApplication* g_pApp = nullptr;

BOOL CApplication::InitApplication()
{
    return 1;
}

BOOL CApplication::PreTranslateMessage(MSG*)
{
    return 0;
}

void CApplication::PumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

int CApplication::Run()
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) == 1) {
        // The dialog last made full screen takes its own keys (it may be
        // long gone: a dead dialog takes nothing).
        if (g_hwndDialog && IsDialogMessageW(g_hwndDialog, &msg))
            continue;
        if (PreTranslateMessage(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
