// Stand-in 3D view: frame timing and a plain background; the world and its
// drawing come with the view itself.
#include "world/sim_view.h"

#include "platform/clock.h"
#include "platform/gdi.h"

namespace {

// The frame time reported before two frames have been measured.
constexpr INT kNominalFrameMs = 20;
// The view's background while there is nothing to draw.
constexpr COLORREF kEmptyViewColour = RGB(0, 0, 0);

} // namespace

LRESULT CSimView::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(kEmptyViewColour);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return CWindow::WindowProc(hwnd, message, wParam, lParam);
}

INT CSimView::StepFrame(INT)
{
    const DWORD now = GetTickCount();
    if (m_LastFrameTick == 0) {
        m_nFrameTime = kNominalFrameMs;
    } else {
        const DWORD elapsed = now - m_LastFrameTick;
        // The average of the last frame time and this one.
        m_nFrameTime = static_cast<INT>((static_cast<DWORD>(m_nFrameTime) + elapsed) / 2);
    }
    m_LastFrameTick = now;
    if (m_hWnd)
        InvalidateRect(m_hWnd, nullptr, 0);
    return m_nFrameTime;
}

void CSimView::ProcessSlewKeys() {}
