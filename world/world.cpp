/*
 * Creates and tears down a world, steps its aircraft and objects, and answers cloud and wind
 * questions from the weather block. The constructor reads the settings and hands over to
 * LoadScenery, which calls Clear in turn, so Clear has to work on a world that holds nothing yet.
 * SimulateAircraft advances the flight models and Tick animates the tree. Both follow pointers
 * that RemoveObject redirects, because the tree owns its objects and fields such as m_pTowPlane
 * only borrow them.
 */
#include "world/world.h"

#include <cstring>

#include "core/settings_defaults.h"
#include "flight/flight_model.h"
#include "render/model.h"
#include "world/aircraft_objects.h"
#include "world/atc_station.h"
#include "world/clouds.h"
#include "world/object3d.h"
#include "world/sim_view.h"
#include "world/terrain.h"
#include "world/traffic.h"
#include "world/world_host.h"

namespace {
double g_TickDt = 0.0;
}  // namespace

INT ReadWorldSetting(const CIntSetting& setting)
{
    return GetWorldHost().readSettingInt(setting);
}

// Owned pointers must start as null, since LoadScenery runs Clear, which frees whatever they hold.
CWorld::CWorld(const WCHAR* sceneryName, const WCHAR* aircraftName, int populate)
    : m_bPopulate(populate), m_pGroundGrid(nullptr), m_pGroundGrid2(nullptr), m_nColumns(0), m_nRows(0),
      m_hLabelFont(nullptr), m_TileMeshes{}, m_TileModels{}, m_pBigGround{}, m_pOvercastMesh(nullptr),
      m_pOvercastModel(nullptr),
      m_Visibility{}, m_nZuluOffset(0), m_nNearestDistance(0), m_pDistanceFrom(nullptr), m_Scratch{},
      m_pClearBand(nullptr), m_pOvercastBand(nullptr), m_bTerrainView(0), m_VisibilityBoxes{}, m_DrawLists{},
      m_nDrawCounts{}, m_nTrafficDrawn(0), m_pPoints(nullptr), m_nPoints(0), m_pTraffic(nullptr), m_pUserAircraft(nullptr),
      m_pNearestTarget(nullptr), m_pUserObject(nullptr), m_pChaff(nullptr), m_pTowPlane(nullptr),
      m_pUserFlightModel(nullptr), m_pTowFlightModel(nullptr), m_bTowActive(0), m_bThermalEasy(1),
      m_fRopeTension(0), m_WinchAnchor{}, m_bWinchMode(0), m_fCableLength(0),
      m_pRetiredTowPlane(nullptr), m_pNavaids(nullptr), m_pAirports(nullptr), m_nAirports(0), m_nNavaids(0),
      m_nTerrainRange(5), m_nRenderFar(5), m_dHeaderValue(0), m_Registration{}, m_TrafficTypes{},
      m_nTrafficTypes(0), m_nTrafficCount(0), m_bAirportStations(0), m_bMapView(0), m_pHeightMap(nullptr),
      m_Weather{}, m_bCoarseTexture(0), m_TerrainNormal{},
      m_pCameraObject(nullptr), m_bSimpleRender(0), m_bMidMap(1)
{
    m_nRenderFar = ReadWorldSetting(SETTING_RENDER_FAR);
    m_nTerrainRange = m_nRenderFar;
    m_bSimpleRender = ReadWorldSetting(SETTING_RENDER_SIMPLE);
    m_bMidMap = ReadWorldSetting(SETTING_MISC_MIDMAP);
    // Four default layers without cover: bases at 1280000, 2560000, 3840000 and 5120000, each
    // 160000 thick.
    for (int i = 0; i < 4; ++i) {
        m_Weather.clouds[i].base = 1280000 * (i + 1);
        m_Weather.clouds[i].top = m_Weather.clouds[i].base + 160000;
        m_Weather.cover[i] = 0;
    }
    LoadScenery(sceneryName, aircraftName);
    m_SceneryName = sceneryName;
    m_bThermalEasy = ReadWorldSetting(SETTING_GLID_TERM_EASY);

    LOGFONTW lf{};
    lf.lfHeight = 4;
    lf.lfWeight = 100;
    lf.lfClipPrecision = 1;
    const char16_t face[] = u"Arial";
    std::memcpy(lf.lfFaceName, face, sizeof face);
    m_hLabelFont = CreateFontIndirectW(&lf);

    LoadStars();
}

// Clear leaves the font, the stars and the AI list, so they go here. The list only borrows its
// aircraft, which went with the tree.
CWorld::~CWorld()
{
    Clear();
    m_AIAircraft.RemoveAll();
    m_Root.Clear();
    m_Clouds.RemoveAll();
    if (m_hLabelFont)
        DeleteObject(m_hLabelFont);
    m_hLabelFont = nullptr;
    m_Stars.RemoveAll();
    m_Thermals.RemoveAll();
}

void CWorld::Clear()
{
    // Only the stations this world registered: when a world replaces this
    // one, the new world's stations exist already.
    DeleteStationsOwnedBy(this);
    delete m_pTraffic;
    m_pTraffic = nullptr;
    m_Root.Clear();
    for (int i = 0; i < m_RunwayDescriptors.GetSize(); ++i)
        delete static_cast<CRunwayDescriptor*>(m_RunwayDescriptors[i]);
    m_RunwayDescriptors.RemoveAll();
    // The objects went with the tree.
    m_Clouds.RemoveAll();
    m_pUserAircraft = nullptr;
    m_pUserObject = nullptr;
    m_pNearestTarget = nullptr;
    m_pChaff = nullptr;
    m_pTowPlane = nullptr;
    // A retired plane is no longer in the tree, so clearing the tree did not reach it.
    DeleteRetiredTowPlane();
    m_pCameraObject = nullptr;
    m_pUserFlightModel = nullptr;
    m_pTowFlightModel = nullptr;
    delete[] m_pNavaids;
    m_pNavaids = nullptr;
    delete[] m_pAirports;
    m_pAirports = nullptr;
    m_nAirports = m_nNavaids = 0;
    delete[] m_pGroundGrid;
    m_pGroundGrid = nullptr;
    m_pGroundGrid2 = nullptr;
    m_nColumns = m_nRows = 0;
    delete[] m_pClearBand;
    m_pClearBand = nullptr;
    delete[] m_pOvercastBand;
    m_pOvercastBand = nullptr;
    if (m_pHeightMap) {
        m_pHeightMap->Free();
        delete m_pHeightMap;
    }
    m_pHeightMap = nullptr;
    m_TileBounds.clear();
    m_pTerrainLifts.reset();
    delete[] m_pPoints;
    m_pPoints = nullptr;
    m_nPoints = 0;
    for (int i = 0; i < 3; ++i) {
        if (m_pBigGround[i])
            ReleaseModel(m_pBigGround[i]);
        m_pBigGround[i] = nullptr;
    }
    for (int i = 0; i < 64; ++i) {
        // The tile meshes belong to these models: releasing the model is enough, and the mesh
        // pointer is just dropped.
        if (m_TileModels[i])
            ReleaseModel(m_TileModels[i]);
        m_TileModels[i] = nullptr;
        m_TileMeshes[i] = nullptr;
    }
    if (m_pOvercastModel)
        ReleaseModel(m_pOvercastModel);
    m_pOvercastModel = nullptr;
    m_pOvercastMesh = nullptr;
    DeleteThermals();
}

// Steps the AI aircraft, the tow plane and then the user, so the rope is worked out after the tow
// plane has moved.
void CWorld::SimulateAircraft(CSimView* view, int dtMs)
{
    // A 500 ms frame advances flight by 120 ms: the aircraft slow down instead of taking one large
    // step.
    if (dtMs > 120)
        dtMs = 120;
    for (int i = 0; i < m_AIAircraft.GetSize(); ++i)
        static_cast<CAIAircraft*>(m_AIAircraft[i])->SimulateStep(view, dtMs, m_pCameraObject == m_AIAircraft[i]);
    if (m_pTowFlightModel)
        m_pTowFlightModel->Tick(view, dtMs, m_pTowPlane && m_pCameraObject == m_pTowPlane);
    // A tow plane whose program ended the tow in its own tick goes now.
    DeleteRetiredTowPlane();
    if (!m_pUserFlightModel)
        return;
    // On an active tow, an aircraft of type 2 gets its keys but no Tick; only UpdateTowRope
    // follows.
    if (m_pUserFlightModel->m_nAircraftType == 2 && m_bTowActive) {
        m_pUserFlightModel->HandleKeys(view, dtMs);
        UpdateTowRope(view, dtMs);
        return;
    }
    // True while the camera is on the tow plane or an AI aircraft; with no camera object the user
    // model still gets 1.
    const bool onOther = m_pCameraObject && m_pCameraObject != m_pUserObject &&
                         (m_pCameraObject == m_pTowPlane || m_pCameraObject->m_nType == OBJECT_AI);
    m_pUserFlightModel->Tick(view, dtMs, onOther ? 0 : 1);
    UpdateTowRope(view, dtMs);
}

int CWorld::TickObjectCallback(CObject3D* object, void* argument)
{
    // An object re-filed during the walk into a node not visited yet meets
    // the walk again: the stamp lets it animate once per tick.
    if (object->m_nAnimateStamp == g_AnimateStamp)
        return 0;
    object->m_nAnimateStamp = g_AnimateStamp;
    object->Animate(static_cast<CWorld*>(argument), g_TickDt);
    return 0;
}

void CWorld::Tick(double dtMs)
{
    if (m_pTraffic)
        m_pTraffic->Update(dtMs);
    g_TickDt = dtMs;
    // Zero is skipped when the counter wraps, so a stamp of 0 never matches a running tick.
    if (++g_AnimateStamp == 0)
        ++g_AnimateStamp;
    m_Root.Walk(TickObjectCallback, this);
}

// Fields that borrow the object are redirected or cleared before the tree lets go of it. Null is
// ignored.
void CWorld::RemoveObject(CObject3D* object)
{
    if (!object)
        return;
    RemoveQueuedMessagesFor(object);
    if (m_pNearestTarget == object)
        m_pNearestTarget = nullptr;
    // The user may fly on with another aircraft's view (the target swap) or
    // watch it from the camera: both return to the user's own aircraft.
    if (static_cast<const void*>(m_pUserAircraft) == object)
        m_pUserAircraft = static_cast<CUserAircraft*>(m_pUserObject);
    if (m_pCameraObject == object)
        m_pCameraObject = m_pUserObject;
    // The user object is the user's own aircraft object; the user-aircraft
    // field may point at another aircraft while the user flies it.
    if (CUserAircraft* user = static_cast<CUserAircraft*>(m_pUserObject))
        if (user->m_pCurrentTarget == object)
            user->m_pCurrentTarget = nullptr;
    // After the target swap the user-aircraft field may name the object
    // going away: the user's own aircraft takes its place again.
    if (m_pUserAircraft == object)
        m_pUserAircraft = m_pUserObject;
    if (m_pCameraObject == object)
        m_pCameraObject = m_pUserObject;
    if (m_pTowPlane == object) {
        m_pTowPlane = nullptr;
        m_pTowFlightModel = nullptr;
        m_bTowActive = 0;
    }
    for (int i = 0; i < m_AIAircraft.GetSize(); ++i)
        if (m_AIAircraft[i] == object) {
            m_AIAircraft.RemoveAt(i);
            break;
        }
    m_Root.Remove(object, 1);
}

// Compares bases, so the layers need not be sorted. With cover 0 at 1280000 and cover 3 at 2560000
// it gives 2560000 and 3 and returns 1. Without a covered layer the base is 10000000 and the cover
// 0. Either output pointer may be null.
int CWorld::GetLowestCloudLayer(INT* base, INT* cover) const
{
    INT best = 10000000, found = 0;
    for (int i = 0; i < 4; ++i) {
        if (m_Weather.clouds[i].base < best && m_Weather.cover[i] != 0) {
            best = m_Weather.clouds[i].base;
            found = m_Weather.cover[i];
        }
    }
    if (base)
        *base = best;
    if (cover)
        *cover = found;
    return found != 0;
}

// Degrees from the first layer that holds the altitude; 1.5 radians gives about 85.9. The bottom
// belongs to a layer and the top does not, so touching layers never both match. 1000 means no
// layer.
double CWorld::GetWindHeading(INT altitude) const
{
    for (int i = 0; i < 4; ++i)
        if (m_Weather.windLayers[i].bottom <= altitude && altitude < m_Weather.windLayers[i].top)
            return m_Weather.windHeading[i] * 57.29577866666166;
    return 1000.0;
}

namespace {
bool IsOvercast(const CWeatherBlock& w, int i)
{
    return w.clouds[i].base != 0 && w.cover[i] == 1;
}
// Widens the layer by 2500 each way, without the lower limit: for 1280000 to 1440000, altitude
// 1277500 is outside, 1277501 and 1442500 are inside.
bool InBand(const CWeatherBlock& w, int i, INT altitude)
{
    return w.clouds[i].base - 2500 < altitude && altitude <= w.clouds[i].top + 2500;
}
}  // namespace

int CWorld::IsInOvercast(INT altitude) const
{
    for (int i = 0; i < 4; ++i)
        if (IsOvercast(m_Weather, i) && InBand(m_Weather, i, altitude))
            return 1;
    return 0;
}

// Returns 0 both when no overcast lies above and when the altitude is inside a band. The first
// match wins, so the nearest base is found only if the layers rise with their index. With overcast
// at 2560000, altitude 1000000 gives 2560000 but 2558000 gives 0.
INT CWorld::GetOvercastBaseAbove(INT altitude) const
{
    for (int i = 0; i < 4; ++i) {
        if (!IsOvercast(m_Weather, i))
            continue;
        if (InBand(m_Weather, i, altitude))
            return 0;
        if (altitude <= m_Weather.clouds[i].base)
            return m_Weather.clouds[i].base;
    }
    return 0;
}

// Searches from the last layer down. Unlike GetOvercastBaseAbove it passes over a band that holds
// the altitude: inside layer 1, with layer 0 overcast too, it returns layer 0's top.
INT CWorld::GetOvercastTopBelow(INT altitude) const
{
    for (int i = 3; i >= 0; --i)
        if (IsOvercast(m_Weather, i) && !InBand(m_Weather, i, altitude) && m_Weather.clouds[i].top < altitude)
            return m_Weather.clouds[i].top;
    return 0;
}

// Only the first layer with cover 1 decides, without the 2500 margin. An altitude equal to the
// base counts as below, so IsInOvercast can be true as well. No overcast, or a base of 0 or less,
// gives 1.
int CWorld::IsBelowFirstOvercast(INT altitude) const
{
    for (int i = 0; i < 4; ++i) {
        if (m_Weather.cover[i] != 1)
            continue;
        if (m_Weather.clouds[i].base > 0)
            return altitude <= m_Weather.clouds[i].base;
        return 1;
    }
    return 1;
}
