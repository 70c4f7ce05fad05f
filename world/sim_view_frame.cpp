// One frame of the 3D view: the frame-time ring, the simulation, the camera,
// the radio stations, the world drawing, the message lines, the copy to the
// window and the view buttons.
#include "platform/clock.h"
#include "world/atc_station.h"
#include "world/sim_view.h"
#include "world/world.h"
#include "world/world_host.h"

// Runs one frame from clock to screen. StepFrame measures the time since the last frame, simulates
// with the average of the ring, then places the camera, so the view follows the aircraft's new
// position. The picture and its messages are finished in the bitmap before it is copied, and the
// buttons are drawn on the window afterwards.
CFrameTimes g_FrameTimes = {{50, 50, 50, 50, 50, 50}, 0, 0, 0};

namespace {

constexpr INT kFrameTimeCap = 520;
constexpr DWORD kTapRepeatDelayMs = 200;

}  // namespace

void ResetFrameTimes()
{
    g_FrameTimes = {{50, 50, 50, 50, 50, 50}, 0, 0, 0};
}

void CSimView::CheckSlewToggle()
{
    const WORD* pressed = GetWorldHost().pressedKeys();
    if (!pressed)
        return;
    // Toggles on the change from up to down, so holding the key switches slew mode once.
    const INT down = pressed[kSlewToggleAction] != 0;
    if (down && !m_bSlewKeyDown)
        GetWorldHost().toggleSlew();
    m_bSlewKeyDown = down;
}

INT CSimView::StepFrame(INT simulate)
{
    if (!m_Surface.bits)
        return 0;
    CheckSlewToggle();
    const DWORD now = GetTickCount();
    INT average = 0;
    if (simulate && g_FrameTimes.hasPrevious) {
        // Unsigned subtraction stays right when the tick counter wraps. The cap keeps a long stall
        // from becoming one huge simulation step.
        DWORD dt = now - g_FrameTimes.previousTick;
        if (dt > (DWORD)kFrameTimeCap)
            dt = kFrameTimeCap;
        g_FrameTimes.times[g_FrameTimes.index % 6] = (INT)dt;
        g_FrameTimes.index = (g_FrameTimes.index + 1) % 6;
        INT sum = 0;
        for (INT t : g_FrameTimes.times)
            sum += t;
        // Five entries of 50 and one of 110 give 360 / 6 = 60 ms.
        average = sum / 6;
        if (m_pWorld)
            m_pWorld->SimulateAircraft(this, average);
    }
    if (m_pWorld)
        UpdateCamera(m_pWorld->GetUserAircraft());
    // Also stored when not simulating, so the first simulated frame after a pause does not count
    // the pause.
    g_FrameTimes.previousTick = now;
    g_FrameTimes.hasPrevious = 1;
    ProcessAllStations(this);

    if (m_Surface.pixels && m_pWorld) {
        if (!m_Surface.BeginFrame(m_Camera.m_nProjectionScale))
            return 0;
        if (!m_pWorld->Draw(this)) {
            m_Surface.EndFrame();
            return average;
        }
        ++m_nFrameCount;
        m_Surface.EndFrame();
        if (m_Surface.memoryDC) {
            SetBkMode(m_Surface.memoryDC, TRANSPARENT);
            DrawOverlays(m_Surface.memoryDC);
        }
        if (m_hWnd) {
            HDC dc = GetDC(m_hWnd);
            SetBkMode(dc, TRANSPARENT);
            m_Surface.Present(dc);
            const INT guides = GetWorldHost().fixedGuides();
            if (m_bTapHeld || guides)
                DrawViewButtons(dc);
            ReleaseDC(m_hWnd, dc);
        }
    }
    // After the first 200 ms the tap fires on each frame that gets here, so the repeat rate
    // follows the frame rate.
    if (m_bTapHeld && now - m_TapTime > kTapRepeatDelayMs)
        HandleTap(m_nTapX, m_nTapY);
    return average;
}
