// Soft-key bars, full-screen dialogs and the Back key.
#include "ui/softkeys.h"

#include "ui/window.h"

SHMENUBARINFO g_MenuBarInfo = {};
HWND g_hwndDialog = nullptr;

namespace {

// The record's size as the shell expects it.
constexpr DWORD kMenuBarInfoSize = 36;
// Override the key, and deliver it to the bar's parent as WM_HOTKEY.
constexpr LPARAM kOverrideBackKey = MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY);

} // namespace

BOOL CreateMenuBar(CWindow* window, UINT barId)
{
    g_MenuBarInfo = SHMENUBARINFO{};
    g_MenuBarInfo.cbSize = kMenuBarInfoSize;
    g_MenuBarInfo.hwndParent = window->m_hWnd;
    g_MenuBarInfo.dwFlags = 0;
    g_MenuBarInfo.nToolBarId = barId;
    g_MenuBarInfo.hInstRes = g_hInstance;
    g_MenuBarInfo.nBmpId = 0;
    g_MenuBarInfo.cBmpImages = 0;
    return SHCreateMenuBar(&g_MenuBarInfo);
}

BOOL CreateOkCancelMenuBar(CWindow* window)
{
    return CreateMenuBar(window, kOkCancelMenuBar);
}

void InitDialogFullScreen(CWindow* dialog)
{
    g_hwndDialog = dialog->m_hWnd;
    SHINITDLGINFO info = {};
    info.dwMask = SHIDIM_FLAGS;
    info.hDlg = dialog->m_hWnd;
    info.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
    SHInitDialog(&info);
}

void OverrideBackKey(CWindow*)
{
    SendMessageW(g_MenuBarInfo.hwndMB, SHCMBM_OVERRIDEKEY, VK_ESCAPE, kOverrideBackKey);
}

void ForwardBackKey(UINT message, WPARAM wParam, LPARAM lParam)
{
    SHSendBackToFocusWindow(message, wParam, lParam);
}
