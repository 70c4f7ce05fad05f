// Every operation answers from the main window while there is one
// (g_pMainWindow) and from the application's settings (g_pCurrentApp);
// without them each answers as the null host does.
#include "shell/hosts.h"

#include "flight/flight_host.h"
#include "platform/state_hook.h"
#include "platform/window.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/state_dump.h"
#include "world/world.h"
#include "world/world_host.h"

namespace {

// Builds the tables of functions through which the flight and world layers call up into the
// application, and registers or withdraws them together with the state writer. Each function looks
// up g_pMainWindow or g_pCurrentApp at the moment of the call and stores neither, so the tables
// stay usable while the window comes and goes. The sound functions go through Sound(), whose null
// answer means there is no window and makes them do nothing or report muted.
CSoundManager* Sound()
{
    return g_pMainWindow ? &g_pMainWindow->m_Sound : nullptr;
}

INT ReadInt(const CIntSetting& setting)
{
    // Settings depend on the application object and not on the window, so they can be read before
    // a main window exists; without the application the setting's own default is the answer.
    return g_pCurrentApp ? g_pCurrentApp->ReadSettingInt(setting) : setting.defaultValue;
}

CWString ReadString(const CStringSetting& setting)
{
    return g_pCurrentApp ? g_pCurrentApp->ReadSettingString(setting) : CWString(setting.defaultValue);
}

double TimeCompression()
{
    return g_pMainWindow ? g_pMainWindow->m_TimeCompression : 2.0;
}

WORD* PressedKeys()
{
    // Hands out the window's own array, not a copy, so a write through the pointer changes the
    // window's key state. Callers must expect null.
    return g_pMainWindow ? g_pMainWindow->m_Pressed : nullptr;
}

void LatchKeys()
{
    if (g_pMainWindow)
        g_pMainWindow->LatchKeys();
}

void SetLoop(FlightLoop loop, BOOL on)
{
    CSoundManager* s = Sound();
    if (!s)
        return;
    switch (loop) {
    case FlightLoop::Engine: s->SetEngineLoop(on); break;
    case FlightLoop::Stall: s->SetStallLoop(on); break;
    case FlightLoop::Flaps: s->SetFlapsLoop(on); break;
    case FlightLoop::Vario: s->SetVarioLoop(on); break;
    }
}

// The pitch of a loop, only while it plays.
void SetLoopRate(FlightLoop loop, INT rate)
{
    CSoundManager* s = Sound();
    // Without this test a rate would be sent to the mixer while muted. Below, Owned() is null for
    // a loop that has no channel, and the rate is then dropped; stall and flaps loops have no
    // adjustable rate here.
    if (!s || s->m_bMute)
        return;
    if (loop == FlightLoop::Engine && s->m_pEngineLoop.Owned())
        s->m_Mixer.SetChannelRate(s->m_pEngineLoop.Owned(), rate);
    else if (loop == FlightLoop::Vario && s->m_pVarioLoop.Owned())
        s->m_Mixer.SetChannelRate(s->m_pVarioLoop.Owned(), rate);
}

void PlayCue(FlightCue cue)
{
    CSoundManager* s = Sound();
    if (!s)
        return;
    switch (cue) {
    case FlightCue::Touch: s->PlayTouch(); break;
    case FlightCue::Crash: s->PlayCrash(); break;
    case FlightCue::Gear: s->PlayGear(); break;
    case FlightCue::Fire: s->PlayFire(); break;
    case FlightCue::Click: s->PlayClick(); break;
    case FlightCue::Stall: s->PlayStall(); break;
    }
}

FlightHost MakeFlightHost()
{
    // Starting from the null host gives each entry a valid answer even if nothing below replaces
    // it.
    FlightHost host = NullFlightHost();
    host.timeCompression = TimeCompression;
    host.pressedKeys = PressedKeys;
    host.heldKeys = []() -> WORD* { return g_pMainWindow ? g_pMainWindow->m_Held : nullptr; };
    host.latchKeys = LatchKeys;
    host.post = [](UINT message, WPARAM wParam) {
        if (g_pMainWindow)
            PostMessageW(g_pMainWindow->m_hWnd, message, wParam, 0);
    };
    host.readSettingInt = ReadInt;
    host.readSettingString = ReadString;
    // The world's entries go in at this point, so an assignment further down wins if both set the
    // same entry.
    FillFlightHostFromWorld(host);
    host.soundMuted = []() -> BOOL {
        CSoundManager* s = Sound();
        // No window counts as muted.
        return s ? s->m_bMute : 1;
    };
    host.setLoop = SetLoop;
    host.setLoopRate = SetLoopRate;
    host.playCue = PlayCue;
    host.loadSounds = [](const CFlightModel* model) {
        if (CSoundManager* s = Sound())
            s->LoadAircraftSounds(model);
    };
    host.setPanel = [](CFlightModel* model, CAirFile* file) {
        if (g_pMainWindow)
            g_pMainWindow->m_Panel.SetPanel(model, file);
    };
    host.panelChanged = [] {
        if (g_pMainWindow)
            g_pMainWindow->m_Panel.OnStateChanged();
    };
    host.panelPage = [](BOOL back) {
        if (!g_pMainWindow)
            return;
        if (back)
            g_pMainWindow->m_Panel.PreviousPage();
        else
            g_pMainWindow->m_Panel.NextPage();
    };
    return host;
}

// The entries are matched to WorldHost's members by position alone. Neighbours with the same
// signature, such as the simple render and mid map queries or the fixed guides and slew queries,
// could be swapped without a compile error, so a change to the struct's order must be repeated
// here.
const WorldHost kWorldHost = {
    []() -> CWorld* { return g_pMainWindow ? g_pMainWindow->m_View.m_pWorld : nullptr; },
    [](int on) {
        if (g_pMainWindow)
            g_pMainWindow->Suspend(on);
    },
    []() -> HWND { return g_pMainWindow ? g_pMainWindow->m_hWnd : nullptr; },
    [](const WCHAR* name) {
        if (!g_pMainWindow)
            return;
        // The name is set before the reload, so the reload runs with the new situation name in
        // place.
        g_pMainWindow->m_SituationName = name;
        g_pMainWindow->ReloadCurrentSituation();
    },
    [](const WCHAR* name) {
        if (g_pMainWindow)
            g_pMainWindow->SelectScenery(name);
    },
    [](CWString& line) -> BOOL { return g_pMainWindow && g_pMainWindow->GetMessageLine(line); },

    PressedKeys,
    LatchKeys,
    [] { return g_pMainWindow ? g_pMainWindow->m_fHour : 12.0f; },
    [](const CWorld& world) -> INT { return g_pMainWindow ? g_pMainWindow->m_bSimpleRender : world.m_bSimpleRender; },
    [](const CWorld& world) -> INT { return g_pMainWindow ? g_pMainWindow->m_nMidMap : world.m_bMidMap; },
    []() -> INT { return g_pMainWindow ? g_pMainWindow->m_bFixedGuides : 0; },
    []() -> INT { return g_pMainWindow ? g_pMainWindow->m_bSlew : 0; },
    [] {
        if (g_pMainWindow)
            g_pMainWindow->m_bSlew = !g_pMainWindow->m_bSlew;
    },
    TimeCompression,

    ReadInt,
    ReadString,

    []() -> CSimView* { return g_pMainWindow ? &g_pMainWindow->m_View : nullptr; },
    [](float hour) {
        if (g_pMainWindow)
            g_pMainWindow->SetDayHour(hour);
    },
    [] {
        if (g_pMainWindow)
            ScheduleTempReload(g_pMainWindow);
    },
};

} // namespace

void InstallApplicationHosts()
{
    // The setter receives an address, so the table must outlive this call. Being static, it is
    // built on the first call and reused if the hosts are installed again.
    static const FlightHost flightHost = MakeFlightHost();
    SetFlightHost(&flightHost);
    SetWorldHost(&kWorldHost);
    plat::SetStateWriter(WriteStateDump);
}

void RemoveApplicationHosts()
{
    // Withdraws what InstallApplicationHosts registered; a hook added there needs its counterpart
    // here.
    SetFlightHost(nullptr);
    SetWorldHost(nullptr);
    plat::SetStateWriter(nullptr);
}
