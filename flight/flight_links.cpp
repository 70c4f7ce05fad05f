// The flight model's calls into the world, the main window, the sound, the
// panel and the view.
//
// Some partners still lack an operation the flight model raises (a panel
// page, a view button, a station's hand-off, the guns): those calls are made
// only when the partner's class has the operation, so the physics builds and
// runs without them and picks each one up as soon as it exists.
#include "flight/flight_links.h"

#include "flight/aircraft_objects.h"
#include "flight/flight_model.h"
#include "platform/window.h"
#include "shell/main_window.h"
#include "world/object3d.h"
#include "world/world.h"

namespace {

// The manager is a member of the main window, so the pointer is good only while the window lives.
// The sound cues below fetch it again on each call instead of keeping it.
CSoundManager* Sound()
{
    return g_pMainWindow ? &g_pMainWindow->m_Sound : nullptr;
}

template <class P>
void SetPanel(P* p, CFlightModel* model, CAirFile* file)
{
    // The test depends on P, so it has to stay in a template: in a plain function a missing member
    // would stop the build instead of choosing the other branch. A panel without SetPanel must
    // offer SetFlightModel, and the file is then not passed on.
    if constexpr (requires { p->SetPanel(model, file); })
        p->SetPanel(model, file);
    else
        p->SetFlightModel(model);
}
template <class P>
void StateChanged(P* p)
{
    if constexpr (requires { p->OnStateChanged(); })
        p->OnStateChanged();
}
template <class P>
void Page(P* p, BOOL back)
{
    // Both operations must exist. A panel with just one of them gets an empty body, so paging
    // never works in one direction only.
    if constexpr (requires { p->NextPage(); p->PreviousPage(); }) {
        if (back)
            p->PreviousPage();
        else
            p->NextPage();
    }
}
template <class V>
INT GetMode(V* v)
{
    // A view without the operation reports 0, the same value ViewGetMode returns for a null view,
    // so callers cannot tell these cases from a real mode 0.
    if constexpr (requires { v->GetViewMode(); })
        return v->GetViewMode();
    else
        return 0;
}
template <class V>
void SetMode(V* v, INT mode)
{
    if constexpr (requires { v->SetViewMode(mode); })
        v->SetViewMode(mode);
}
template <class V>
void Button(V* v, INT button)
{
    if constexpr (requires { v->OnViewButton(button); })
        v->OnViewButton(button);
}
template <class W>
void FireGuns(W* w, CFlightModel* model)
{
    if constexpr (requires { w->FireGuns(model); })
        w->FireGuns(model);
}

} // namespace

namespace {
// While this is set it overrides the world's terrain; null means the current world is asked.
TerrainHeightSource g_TerrainSource = nullptr;
} // namespace

void SetTerrainHeightSource(TerrainHeightSource source)
{
    g_TerrainSource = source;
}

CWorld* FlightWorld()
{
    return GetCurrentWorld();
}

double WorldTerrainHeight(INT x, INT z)
{
    // The replacement source is asked first, even when a world exists. With neither, the ground
    // lies at 0.0.
    if (g_TerrainSource)
        return g_TerrainSource(x, z);
    CWorld* world = FlightWorld();
    return world ? static_cast<double>(world->GetTerrainHeight(x, z)) : 0.0;
}

void WorldReleaseTowRope()
{
    if (CWorld* world = FlightWorld())
        world->ReleaseTowRope();
}

void WorldFireGuns(CFlightModel* model)
{
    if (CWorld* world = FlightWorld())
        FireGuns(world, model);
}

BOOL WorldWindLayer(int k, INT& bottom, INT& top, double& heading, double& speed)
{
    CWorld* world = FlightWorld();
    // Layers run from 0 to 3, and k is checked before it indexes the arrays, so k = 4 returns 0
    // just as a missing world does. The four outputs are written only on success; after a 0 the
    // caller's variables hold what they held before.
    if (!world || k < 0 || k > 3)
        return 0;
    const CWeatherBlock& w = world->m_Weather;
    bottom = w.windLayers[k].bottom;
    top = w.windLayers[k].top;
    heading = w.windHeading[k];
    speed = w.windSpeed[k];
    return 1;
}

BOOL FlightWorldHasUserTarget()
{
    CWorld* world = FlightWorld();
    if (!world || !world->m_pUserAircraft)
        return 0;
    // The object asked is the one now in m_pUserAircraft, which after a toggle is the former
    // target and not the user's own object.
    CObject3D* user = world->m_pUserAircraft;
    return user->GetTarget(world) != nullptr;
}

void WorldToggleUserTarget()
{
    CWorld* world = FlightWorld();
    if (!world || !world->m_pUserAircraft)
        return;
    // The first toggle puts the target of the user object in m_pUserAircraft. The next one finds
    // that user differs from m_pUserObject and puts the user object back, but it too needs a
    // non-null target, this time from the object now in place.
    CObject3D* user = world->m_pUserAircraft;
    CObject3D* target = user->GetTarget(world);
    if (!target)
        return;
    // The field holds a CUserAircraft; the target takes the user's place for
    // the view, the sounds and IsUserAircraft.
    if (user == world->m_pUserObject)
        world->m_pUserAircraft = static_cast<CUserAircraft*>(target);
    else
        world->m_pUserAircraft = static_cast<CUserAircraft*>(world->m_pUserObject);
}

void WorldNextEnemy(BOOL back)
{
    CWorld* world = FlightWorld();
    // This goes through m_pUserObject and not m_pUserAircraft, so the user's own object changes
    // its target even while another object has taken its place.
    if (world && world->m_pUserObject)
        world->m_pUserObject->NextTarget(world, back);
}

double MainTimeCompression()
{
    return g_pMainWindow ? g_pMainWindow->m_TimeCompression : 2.0;
}

WORD* MainPressedKeys()
{
    // The caller gets the window's own flags, not a copy: what it writes there the window sees.
    return g_pMainWindow ? g_pMainWindow->m_Pressed : nullptr;
}

WORD* MainHeldKeys()
{
    return g_pMainWindow ? g_pMainWindow->m_Held : nullptr;
}

void MainLatchKeys()
{
    if (g_pMainWindow)
        g_pMainWindow->LatchKeys();
}

void MainPost(UINT message, WPARAM wParam)
{
    // Posting queues the message and returns at once, so its handler runs later from the message
    // loop and not in the middle of a flight step.
    if (g_pMainWindow)
        PostMessageW(g_pMainWindow->m_hWnd, message, wParam, 0);
}

BOOL SoundMuted()
{
    CSoundManager* s = Sound();
    // No window counts as muted, so IsSoundSource answers 0 in a run without one.
    return s ? s->m_bMute : 1;
}

void SoundStallLoop(BOOL on)
{
    if (CSoundManager* s = Sound())
        s->SetStallLoop(on);
}

void SoundFlapsLoop(BOOL on)
{
    if (CSoundManager* s = Sound())
        s->SetFlapsLoop(on);
}

void SoundVarioLoop(BOOL on)
{
    if (CSoundManager* s = Sound())
        s->SetVarioLoop(on);
}

void SoundEngineLoop(BOOL on)
{
    if (CSoundManager* s = Sound())
        s->SetEngineLoop(on);
}

void SoundPlayTouch()
{
    if (CSoundManager* s = Sound())
        s->PlayTouch();
}

void SoundPlayCrash()
{
    if (CSoundManager* s = Sound())
        s->PlayCrash();
}

void SoundPlayGear()
{
    if (CSoundManager* s = Sound())
        s->PlayGear();
}

void SoundPlayFire()
{
    if (CSoundManager* s = Sound())
        s->PlayFire();
}

void SoundEngineRate(INT rate)
{
    CSoundManager* s = Sound();
    // A rate can be set only on a loop that exists, so the loop pointer is tested along with the
    // manager. The mute setting is tested here too, while the loop and play cues above hand their
    // call on without looking at it.
    if (s && !s->m_bMute && s->m_pEngineLoop.Owned())
        s->m_Mixer.SetChannelRate(s->m_pEngineLoop.Owned(), rate);
}

void SoundVarioRate(INT rate)
{
    CSoundManager* s = Sound();
    if (s && !s->m_bMute && s->m_pVarioLoop.Owned())
        s->m_Mixer.SetChannelRate(s->m_pVarioLoop.Owned(), rate);
}

void SoundLoadAircraftSounds(const CFlightModel* model)
{
    if (CSoundManager* s = Sound())
        s->LoadAircraftSounds(model);
}

void PanelSetPanel(CFlightModel* model, CAirFile* file)
{
    if (g_pMainWindow)
        SetPanel(&g_pMainWindow->m_Panel, model, file);
}

void PanelStateChanged()
{
    if (g_pMainWindow)
        StateChanged(&g_pMainWindow->m_Panel);
}

void PanelNextPage(BOOL back)
{
    if (g_pMainWindow)
        Page(&g_pMainWindow->m_Panel, back);
}

INT ViewGetMode(CSimView* view)
{
    return view ? GetMode(view) : 0;
}

void ViewSetMode(CSimView* view, INT mode)
{
    if (view)
        SetMode(view, mode);
}

void ViewButton(CSimView* view, INT button)
{
    if (view)
        Button(view, button);
}
