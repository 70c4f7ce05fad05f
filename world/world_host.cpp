/*
 * Keeps the one host table in force and supplies the world's side of a flight host. A file-level
 * pointer starts at the null table, and SetWorldHost redirects it for everyone who asks through
 * GetWorldHost. The helpers handed out by FillFlightHostFromWorld mostly look up the current world
 * through that pointer on every call, so they follow a change of world or host without being
 * filled in again. Without a world they do nothing or report zero.
 */
#include "world/world_host.h"

#include "flight/flight_host.h"
#include "flight/flight_model.h"
#include "world/aircraft_objects.h"
#include "world/atc_station.h"
#include "world/effects.h"
#include "world/world.h"

namespace {

// The entries are matched to the fields of WorldHost by position, so both orders must change
// together. Swapping neighbours of the same type, such as simpleRender and midMap, would still
// compile.
const WorldHost kNullHost = {
    []() -> CWorld* { return nullptr; },
    [](int) {},
    []() -> HWND { return nullptr; },
    [](const WCHAR*) {},
    [](const WCHAR*) {},
    [](CWString&) -> BOOL { return 0; },

    []() -> WORD* { return nullptr; },
    [] {},
    [] { return 12.0f; },
    [](const CWorld& world) -> INT { return world.m_bSimpleRender; },
    [](const CWorld& world) -> INT { return world.m_bMidMap; },
    []() -> INT { return 0; },
    []() -> INT { return 0; },
    [] {},
    [] { return 2.0; },

    [](const CIntSetting& setting) -> INT { return setting.defaultValue; },
    [](const CStringSetting& setting) { return CWString(setting.defaultValue); },

    []() -> CSimView* { return nullptr; },
    [](float) {},
    [] {},
};

const WorldHost* g_Host = &kNullHost;

CWorld* World()
{
    return g_Host->currentWorld();
}

double TerrainHeight(INT x, INT z)
{
    CWorld* world = World();
    return world ? static_cast<double>(world->GetTerrainHeight(x, z)) : 0.0;
}

// Accepts layers 0 to 3; on a 0 return the four outputs are left untouched.
BOOL WindLayer(int k, INT& bottom, INT& top, double& heading, double& speed)
{
    CWorld* world = World();
    if (!world || k < 0 || k > 3)
        return 0;
    const CWeatherBlock& w = world->m_Weather;
    bottom = w.windLayers[k].bottom;
    top = w.windLayers[k].top;
    heading = w.windHeading[k];
    speed = w.windSpeed[k];
    return 1;
}

void ReleaseTowRope()
{
    if (CWorld* world = World())
        world->ReleaseTowRope();
}

void StopTow()
{
    if (CWorld* world = World())
        world->StopTow();
}

// The pursuit target of the aircraft object that owns the model.
BOOL PursuitTarget(CFlightModel* model, INT& x, INT& z, CVector3& velocity)
{
    // Each step passes a null on to the next: no world or model, an owner that is not a CObject3D,
    // or no target all end in 0. The target needs a flight model of its own, since the velocity is
    // read from it.
    CWorld* world = World();
    CObject3D* self = world && model ? dynamic_cast<CObject3D*>(model->m_Body.m_pOwner) : nullptr;
    CObject3D* target = self ? self->GetPursuitTarget(world, 0) : nullptr;
    CFlightModel* fm = target ? target->GetFlightModel() : nullptr;
    if (!fm)
        return 0;
    x = target->m_x;
    z = target->m_z;
    velocity = fm->m_Body.m_Velocity;
    return 1;
}

void FireGuns(CFlightModel* model)
{
    if (CWorld* world = World())
        world->FireGuns(model);
}

BOOL HasUserTarget()
{
    CWorld* world = World();
    if (!world || !world->m_pUserAircraft)
        return 0;
    return world->m_pUserAircraft->GetTarget(world) != nullptr;
}

// With own object A targeting B, the first call makes B the user aircraft and the next puts A
// back, not B's target. Either way the current aircraft must have a target.
void ToggleUserTarget()
{
    CWorld* world = World();
    if (!world || !world->m_pUserAircraft)
        return;
    CObject3D* user = world->m_pUserAircraft;
    CObject3D* target = user->GetTarget(world);
    if (!target)
        return;
    // The target takes the user's place for the view, the sounds and
    // IsUserAircraft.
    if (user == world->m_pUserObject)
        world->m_pUserAircraft = target;
    else
        world->m_pUserAircraft = world->m_pUserObject;
}

// Works on m_pUserObject, so the user's own object changes target even while ToggleUserTarget has
// put another in m_pUserAircraft.
void NextEnemy(BOOL back)
{
    CWorld* world = World();
    if (world && world->m_pUserObject)
        world->m_pUserObject->NextTarget(world, back);
}

// The station is used unchecked and must not be null.
void UserHandoff(CAtcStation* station, CFlightModel* model)
{
    station->UpdateUserHandoff(model);
}

} // namespace

// A reference kept across a SetWorldHost call still names the earlier table.
const WorldHost& GetWorldHost()
{
    return *g_Host;
}

void SetWorldHost(const WorldHost* host)
{
    g_Host = host ? host : &kNullHost;
}

const WorldHost& NullWorldHost()
{
    return kNullHost;
}

// Assigns just these members and leaves the rest of the host as the caller had it.
void FillFlightHostFromWorld(FlightHost& host)
{
    host.terrainHeight = TerrainHeight;
    host.windLayer = WindLayer;
    host.releaseTowRope = ReleaseTowRope;
    host.stopTow = StopTow;
    host.pursuitTarget = PursuitTarget;
    host.fireGuns = FireGuns;
    host.hasUserTarget = HasUserTarget;
    host.toggleUserTarget = ToggleUserTarget;
    host.nextEnemy = NextEnemy;
    host.findStation = FindStationByFrequency;
    host.userHandoff = UserHandoff;
}
