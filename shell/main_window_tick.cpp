// The 20 ms tick: one frame of the view, the engine sound, the world's step,
// and every 500 ms the day clock, the panel and the model purge.
#include "shell/main_window.h"

#include "cockpit/efis.h"
#include "flight/flight_model.h"
#include "platform/clock.h"
#include "render/model.h"
#include "world/aircraft_objects.h"
#include "world/world.h"

DWORD g_LastDayClockTick = 0;
INT g_LastFrameTime = 0;

namespace {

// The slow work runs when at least this much time has passed.
constexpr DWORD kDayClockIntervalMs = 500;
// The day clock advances by at most this much per pass.
constexpr INT kDayClockStepLimitMs = 200;
constexpr double kHoursPerMs = 2.777777777777778e-7;

// Runs first on every tick; nothing to do yet.
void BeforeTick() {}

} // namespace

float AdvanceDayClock(float hour, INT frameMs)
{
    // One frame time per pass, not the time elapsed since the last.
    const INT step = frameMs < kDayClockStepLimitMs ? frameMs : kDayClockStepLimitMs;
    return static_cast<float>(static_cast<double>(static_cast<float>(step)) * kHoursPerMs +
                              static_cast<double>(hour));
}

void CMainWindow::OnTimer(UINT_PTR)
{
    Tick();
}

void CMainWindow::Tick()
{
    // The HSI keys of this frame wait for the EFIS HSI's next drawing.
    NoteEfisKeys(m_Pressed);
    BeforeTick();
    if (m_bSlew) {
        m_View.ProcessSlewKeys();
        m_View.StepFrame(0);
        return;
    }
    const INT dt = m_View.StepFrame(1);
    g_LastFrameTime = dt;

    // The world's steps run only while the view holds a world.
    CWorld* world = m_View.m_pWorld;
    if (world) {
        // The engine's loop follows the user aircraft's engines.
        CFlightModel* model = world->m_pUserAircraft ? world->m_pUserAircraft->GetFlightModel() : nullptr;
        if (model) {
            const INT running = model->AnyEngineRunning();
            if (m_Sound.IsEngineLoopPlaying() && !running)
                m_Sound.SetEngineLoop(0);
            else if (!m_Sound.IsEngineLoopPlaying() && running)
                m_Sound.SetEngineLoop(1);
        }
        world->UpdateVisibilityRects(&m_View);
    }
    m_Sound.Update(dt);
    if (world)
        world->Tick(static_cast<double>(dt));

    const DWORD now = GetTickCount();
    if (now - g_LastDayClockTick >= kDayClockIntervalMs) {
        if (g_LastDayClockTick != 0)
            m_fHour = AdvanceDayClock(m_fHour, dt);
        g_LastDayClockTick = now;
        m_Panel.RedrawPanel(0);
        PurgeUnusedModels();
    }
}

namespace {
// How long a message stays on the message line.
constexpr DWORD kMessageLineMs = 5000;
} // namespace

BOOL CMainWindow::GetMessageLine(CWString& line)
{
    // Unsigned difference: "past the expiry" across the wrap of the count.
    if (static_cast<int32_t>(GetTickCount() - m_MessageExpiry) > 0)
        m_MessageLine = u"";
    line = m_MessageLine;
    return !line.IsEmpty();
}

void CMainWindow::SetMessageLine(const WCHAR* text)
{
    m_MessageLine = text;
    m_MessageExpiry = GetTickCount() + kMessageLineMs;
}
