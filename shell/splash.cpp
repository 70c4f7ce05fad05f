// The splash windows and the target of SetSplashProgress.
#include "shell/splash.h"

#include "core/splash.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "shell/application.h"
#include "ui/ui_platform.h"

// Shows a bitmap window with a progress bar and routes loading progress to it. The constructor
// publishes the window in g_pSplashWindow; WM_CREATE then builds the bar, registers
// ShowSplashProgress as the progress target and loads the bitmap. A report is clamped, truncated
// and passed to SetProgress, which moves the bar and pumps messages. Both WM_DESTROY and the
// destructor withdraw the target before the window's parts go.
CSplashWindow* g_pSplashWindow = nullptr;

namespace {

constexpr UINT kProgressId = 100;
constexpr RECT kProgressRect = {10, 200, 170, 210};

// The progress reports of start-up, while the splash window exists.
void ShowSplashProgress(double progress)
{
    if (!g_pSplashWindow)
        return;
    // Truncated toward zero; the reports stay within 0..100.
    if (!(progress > -1000.0))
        progress = -1000.0;
    // A NaN has already become -1000 through the negated test above, so the cast below gets a
    // value that fits an INT.
    if (progress > 1000.0)
        progress = 1000.0;
    g_pSplashWindow->SetProgress(static_cast<INT>(progress));
}

} // namespace

CSplashWindowBase::~CSplashWindowBase()
{
    if (m_hBitmap) {
        DeleteObject(m_hBitmap);
        m_hBitmap = nullptr;
    }
}

LRESULT CSplashWindowBase::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        OnCreate(reinterpret_cast<const CREATESTRUCTW*>(lParam));
    else if (message == WM_PAINT)
        Paint(hwnd);
    // The message goes on to DefaultProc even when handled here, and what OnCreate returned is
    // dropped.
    return DefaultProc(hwnd, message, wParam, lParam);
}

int CSplashWindowBase::OnCreate(const CREATESTRUCTW*)
{
    m_hBitmap = LoadBitmapW(g_hInstance, MAKEINTRESOURCEW(kSplashBitmapId));
    return 0;
}

void CSplashWindowBase::Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, m_hBitmap);
    BitBlt(dc, 0, 0, client.right - client.left, client.bottom - client.top, memory, 0, 0, SRCCOPY);
    // The bitmap must leave the memory DC before the DC goes, because GDI does not delete a bitmap
    // that is still selected.
    SelectObject(memory, old);
    DeleteDC(memory);
    EndPaint(hwnd, &ps);
}

CSplashWindow::CSplashWindow()
{
    g_pSplashWindow = this;
}

CSplashWindow::~CSplashWindow()
{
    SetSplashProgressTarget(nullptr);
    if (g_pSplashWindow == this)
        g_pSplashWindow = nullptr;
    // The window goes while this class's handlers still apply.
    DestroyHandle();
}

LRESULT CSplashWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        OnDestroy();
    // The base turns WM_CREATE into a virtual OnCreate call, so the override below runs first and
    // calls the base version itself.
    return CSplashWindowBase::WindowProc(hwnd, message, wParam, lParam);
}

int CSplashWindow::OnCreate(const CREATESTRUCTW* create)
{
    // The rectangle holds edges, not sizes: 10 to 170 and 200 to 210 give a bar 160 wide and 10
    // high.
    m_Progress.m_hWnd = CreateWindowExW(0, u"msctls_progress32", u"", WS_CHILD | WS_VISIBLE, kProgressRect.left,
                                        kProgressRect.top, kProgressRect.right - kProgressRect.left,
                                        kProgressRect.bottom - kProgressRect.top, m_hWnd,
                                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kProgressId)), g_hInstance,
                                        nullptr);
    SendMessageW(m_Progress.m_hWnd, PBM_SETRANGE32, 0, 100);
    SetSplashProgressTarget(ShowSplashProgress);
    return CSplashWindowBase::OnCreate(create);
}

void CSplashWindow::OnDestroy()
{
    // Once the splash is gone, a later load's progress report must not pump
    // messages inside a half-built world.
    SetSplashProgressTarget(nullptr);
    m_Progress.DestroyHandle();
}

void CSplashWindow::SetProgress(INT v)
{
    // The stored value starts at -1, so a first report of 0 is still shown. After 42.1, a report
    // of 42.9 also truncates to 42 and stops here.
    if (v == m_nProgress)
        return;
    SendMessageW(m_Progress.m_hWnd, PBM_SETPOS, static_cast<WPARAM>(v), 0);
    // Stored before the pump, so a report of the same value made while messages are handled
    // returns at the test above.
    m_nProgress = v;
    if (g_pApp)
        g_pApp->PumpMessages();
}
