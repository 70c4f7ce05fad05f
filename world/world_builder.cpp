// The world builder: a scenery file becomes the contents of a world.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/settings_defaults.h"
#include "flight/flight_model.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/rand.h"
#include "platform/utf8.h"
#include "render/mesh.h"
#include "render/model.h"
#include "world/aircraft_objects.h"
#include "world/atc_station.h"
#include "world/clouds.h"
#include "world/ground_files.h"
#include "world/object3d.h"
#include "world/terrain.h"
#include "world/towing.h"
#include "world/traffic.h"
#include "world/world.h"
#include "world/world_host.h"

// Defined in world/world.cpp and not declared in world.h, so a changed signature has to be changed
// in both places.
INT ReadWorldSetting(const CIntSetting& setting);

namespace {

// Ends the program, so callers go on without a null check after it.
[[noreturn]] void FileMissing(const CWString& path)
{
    CWString text = path + u" missing";
    MessageBoxW(nullptr, text, u"Aerivo", MB_ICONHAND);
    std::exit(-1);
}

// A band image must be there and be one: a file that does not hold what
// its sizes promise is refused as a missing one is. A smaller image is
// zero-filled to the 64 rows of 16 bytes the sky painter reads.
BYTE* ReadBandImage(const CWString& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeDataFile(path, bytes))
        FileMissing(path);
    BYTE* image = ParseBandImage(bytes.data(), bytes.size());
    if (!image)
        FileMissing(path);
    return image;
}

// Converting a double outside the 32-bit range is undefined in C++, so the ends are clamped: 3e9
// becomes 2147483647. Only NaN differs from itself, and it becomes 0.
INT SaturateToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return (INT)v;
}

}  // namespace

// Fills the world in an order that later steps depend on: Clear before anything is allocated, the
// user object before LoadUserAircraft, the grid before the height map that takes its extent from
// it, and the tree's split after the objects are in. The header reference h points into the local
// scenery, so it must not be used after scenery.Free.
void CWorld::LoadScenery(const WCHAR* sceneryName, const WCHAR* aircraftName)
{
    GetWorldHost().suspend(1);
    m_Root.Clear();
    m_Root.SetCapacity(2000);
    m_nTrafficCount = ReadWorldSetting(SETTING_DYN_NUM);
    m_bAirportStations = ReadWorldSetting(SETTING_DYN_ATC);
    m_SceneryName = sceneryName;
    const CWString path = g_ProgramFolder + u"scenery\\" + sceneryName + u".scn";

    CSceneryFile scenery;
    Clear();
    scenery.Load(path, 0);
    DeleteAllStations();
    const ScnHeader& h = scenery.m_Header;

    m_Visibility[0] = h.radius;
    // Doubled in 64 bits, because a large radius would overflow a signed 32-bit product.
    m_Visibility[1] = (INT)((int64_t)h.radius * 2);
    m_Visibility[2] = h.radius / 4;
    m_dHeaderValue = h.extra;
    m_nZuluOffset = h.zuluOffset;
    std::memcpy(m_Registration, h.registration, sizeof m_Registration);
    m_Registration[31] = 0;
    std::memcpy(m_TrafficTypes, h.trafficTypes, sizeof m_TrafficTypes);

    m_pBigGround[0] = GetModel(u"_bigground_blanco");
    m_pBigGround[1] = GetModel(u"_bigground_marron");
    m_pBigGround[2] = GetModel(u"_bigground_azul");
    m_nTrafficTypes = h.trafficTypeCount;

    // Scenery objects, in file order.
    for (INT i = 0; i < h.objectCount; ++i) {
        const ScnObjectRecord& r = scenery.m_pObjects[i];
        CObject3D* o = new CObject3D(GetModel(CWString(r.model)), r.x, r.z, r.y);
        // Repeats are bytes for the fillers: 1 to 255.
        o->m_nRepeatU = (BYTE)(r.repeatU <= 1 ? 1 : (r.repeatU > 255 ? 255 : r.repeatU));
        o->m_nRepeatV = (BYTE)(r.repeatV <= 1 ? 1 : (r.repeatV > 255 ? 255 : r.repeatV));
        o->m_nSizeOverride = (BYTE)r.size;
        o->m_nType = OBJECT_SCENERY;
        // The object gets its own copy of the parts, so it does not depend on the scenery's
        // records.
        if (r.partCount > 0 && r.parts) {
            o->m_nParts = (BYTE)r.partCount;
            o->m_pParts = new ScnObjectPart[r.partCount];
            std::memcpy(o->m_pParts, r.parts, sizeof(ScnObjectPart) * (size_t)r.partCount);
        }
        m_Root.Insert(o);
        o->Rotate(SaturateToInt(r.rotation3), SaturateToInt(r.rotation2), SaturateToInt(r.heading + 8192.0f));
    }

    // Airports with their runway objects, localisers and buildings.
    CPointerArray localizers;
    m_nAirports = h.airportCount;
    // At least one zeroed element is made, so the pointer is valid even for a count of 0.
    m_pAirports = new ScnAirport[m_nAirports > 0 ? m_nAirports : 1]();
    if (m_nAirports > 0)
        std::memcpy(m_pAirports, scenery.m_pAirports, sizeof(ScnAirport) * (size_t)m_nAirports);
    for (INT i = 0; i < m_nAirports; ++i)
        CreateAirportObjects(&m_pAirports[i], localizers);

    m_nPoints = h.pointCount;
    m_pPoints = new ScnPoint[m_nPoints > 0 ? m_nPoints : 1]();
    if (m_nPoints > 0)
        std::memcpy(m_pPoints, scenery.m_pPoints, sizeof(ScnPoint) * (size_t)m_nPoints);

    // The user aircraft and the "CHAF" object.
    CUserAircraft* user = new CUserAircraft();
    // LoadUserAircraft works through this field and m_pUserFlightModel, so both are set before it
    // is called.
    m_pUserObject = user;
    m_pChaff = new CObject3D(GetModel(u"CHAF"), 0, 0, 0);
    user->m_nType = OBJECT_USER;
    m_pUserFlightModel = user->GetFlightModel();
    m_pUserAircraft = user;
    m_pUserFlightModel->m_Body.m_Position.x = h.startX;
    m_pUserFlightModel->m_Body.m_Position.z = h.startZ;
    CWString aircraft = aircraftName ? CWString(aircraftName)
                                     : GetWorldHost().readSettingString(SETTING_MISC_PLANE);
    // Launch is 0 here, which also skips the terrain height test: the height map is not loaded
    // yet.
    LoadUserAircraft(aircraft, 0);
    m_pUserFlightModel->SetAttitude(0, 0, h.startHeading + 3.14159265358979);

    // Ground grid and tile models.
    m_pGroundGrid = nullptr;
    for (CMesh*& mesh : m_TileMeshes)
        mesh = nullptr;
    // The grid is optional: a missing one leaves the world without grid and
    // tile models. One that is there but unusable does the same, with a line
    // on standard error.
    const CWString gridPath = g_ProgramFolder + u"ground\\" + CWString(h.groundGrid) + u".iab";
    std::vector<uint8_t> gridBytes;
    std::string gridFault;
    if (ReadWholeDataFile(gridPath, gridBytes) &&
        !ParseGroundGrid(gridBytes.data(), gridBytes.size(), &m_pGroundGrid, &m_nColumns, &m_nRows, gridFault))
        std::fprintf(stderr, "%s invalid: %s\n", plat::Utf16ToUtf8(gridPath.GetString()).c_str(), gridFault.c_str());
    if (m_pGroundGrid) {
        // The first empty name ends the tile list.
        for (int i = 0; i < SCN_TILE_NAMES && h.tiles[i][0]; ++i) {
            m_TileModels[i] = GetModel(CWString(h.tiles[i]));
            m_TileMeshes[i] = m_TileModels[i]->m_pMesh;
            if (m_TileMeshes[i] && m_TileMeshes[i]->m_nParts > 0 && m_TileMeshes[i]->m_pParts)
                m_TileMeshes[i]->m_pParts[0].m_Normal = {0, 0, 0};
        }
    }

    // Height map: a map the scenery names must be there.
    m_pGroundGrid2 = nullptr;
    if (h.heightMap[0]) {
        const CWString mapPath = g_ProgramFolder + u"ground\\" + CWString(h.heightMap) + u".bmp";
        m_pHeightMap = new CHeightMap();
        if (!m_pHeightMap->Load(mapPath))
            FileMissing(mapPath);
        // The rectangle is centred on the origin and uses whole half-counts: 5 columns give c = 2,
        // so x runs from -2 to 2 tiles.
        const int64_t c = m_nColumns / 2, r = m_nRows / 2;
        m_pHeightMap->SetRect((INT)(-c * TILE_SIZE), (INT)(-r * TILE_SIZE), (INT)(c * TILE_SIZE),
                              (INT)(r * TILE_SIZE));
        // The user aircraft and m_pChaff join the tree further down, so this walk does not move
        // them.
        m_Root.Walk(PlaceObjectOnGround, m_pHeightMap);
    }

    // Navaids: the file's, then the localisers.
    const INT fileNavaids = h.navaidCount > 0 ? h.navaidCount : 0;
    // Localisers follow the file's navaids: with 12 in the file and 3 localisers, the new ones
    // take indices 12 to 14. Their heap records are copied by value and then deleted.
    m_nNavaids = fileNavaids + localizers.GetSize();
    m_pNavaids = new ScnNavaid[m_nNavaids > 0 ? m_nNavaids : 1]();
    if (fileNavaids)
        std::memcpy(m_pNavaids, scenery.m_pNavaids, sizeof(ScnNavaid) * (size_t)fileNavaids);
    for (int i = 0; i < localizers.GetSize(); ++i) {
        m_pNavaids[fileNavaids + i] = *static_cast<ScnNavaid*>(localizers[i]);
        delete static_cast<ScnNavaid*>(localizers[i]);
    }
    localizers.RemoveAll();

    m_pClearBand = ReadBandImage(g_ProgramFolder + u"ground\\" + CWString(h.clearBand) + u".iab");
    m_pOvercastBand = ReadBandImage(g_ProgramFolder + u"ground\\" + CWString(h.overcastBand) + u".iab");
    m_pOvercastModel = GetModel(u"_nubescub");
    m_pOvercastMesh = m_pOvercastModel->m_pMesh;

    m_Root.Insert(m_pUserAircraft);
    m_Root.Insert(m_pChaff);

    CreateTerrainThermals(scenery);
    CreateCloudLayers();
    SetupTrafficAndStations(0);
    GetWorldHost().suspend(0);

    // Boxes are grown only now, when PlaceObjectOnGround has changed the heights of objects it
    // lifted.
    for (int i = 0; i < m_Root.m_nCount; ++i)
        m_Root.GrowBox(m_Root.m_pObjects[i]);
    m_Root.Split(100, 0);
    m_Root.Compact();
    m_Root.SetFullBox();
    scenery.Free();
}

// Serves both the first load and a later change of aircraft. Crash, damage and tow are cleared
// first, so the new aircraft does not inherit them. The name is stored even when there is no
// flight model to load into.
void CWorld::LoadUserAircraft(const WCHAR* aircraftName, int launch)
{
    GetWorldHost().suspend(1);
    if (m_pUserObject) {
        m_pUserObject->ClearCrashed();
        static_cast<CAircraftObject*>(m_pUserObject)->ResetDamage();
    }
    ReleaseTowRope();
    StopTow();
    CFlightModel* fm = m_pUserFlightModel;
    if (fm && m_pUserObject) {
        fm->Load(CWString(aircraftName), 1);
        // A size value of 0 gives scale 0.3, and 9 gives 3.0.
        m_pUserObject->m_fScale = (float)((fm->m_SizeValue + 1.0) * 0.3);
        // An empty model name keeps the present model.
        if (fm->m_ModelName[0])
            m_pUserObject->SetModel(GetModel(CWString(fm->m_ModelName)));
        fm->BuildContactPoints();
        fm->m_Body.Integrate(fm, 0);
        const CVector3& at = fm->m_Body.m_Position;
        // Launches only from less than 1000 units above the terrain: over ground at 5000, a height
        // of 5999 launches and 6000 does not.
        if (launch && fm->m_nAircraftType != 0 &&
            at.y < GetTerrainHeight(SaturateToInt(at.x), SaturateToInt(at.z)) + 1000)
            LaunchGlider();
    }
    m_AircraftName = aircraftName;
    GetWorldHost().suspend(0);
}

// The file holds a signed 16-bit count and then records of three 32-bit words, low byte first. If
// it opens, its stars are used however few they are; otherwise up to 90 random ones are made.
void CWorld::LoadStars()
{
    m_Stars.RemoveAll();
    CDataFile file;
    if (file.Open(g_ProgramFolder + u"stars.dat", 0)) {
        BYTE countBytes[2] = {};
        file.Read(countBytes, 2);
        const int count = (SHORT)(countBytes[0] | (countBytes[1] << 8));
        for (int i = 0; i < count; ++i) {
            MatrixQ15 turn;
            // Each record gets its own random turn, so the sky differs with the state of the
            // random generator.
            const int a = plat::rand(), b = plat::rand(), c = plat::rand();
            MakeEulerMatrixQ15(turn, a, b, c);
            BYTE record[12];
            // A file that ends early keeps the stars read so far.
            if (file.Read(record, 12) != 12)
                break;
            INT v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = (INT)((uint32_t)record[4 * k] | ((uint32_t)record[4 * k + 1] << 8) |
                             ((uint32_t)record[4 * k + 2] << 16) | ((uint32_t)record[4 * k + 3] << 24));
            VectorQ15 unit, star;
            NormalizeVector(unit, v[0], v[1], v[2]);
            TransformVectorQ15(star, turn, unit.x, unit.y, unit.z);
            // Stars turned to or below the horizon are dropped, so the list can be shorter than
            // the count.
            if (star.y > 0)
                m_Stars.Add(star);
        }
        file.Close();
        return;
    }
    for (int i = 0; i < 90; ++i) {
        VectorQ15 star;
        MakeRandomStar(star);
        if (star.y > 0)
            m_Stars.Add(star);
    }
}

// The height is never negative, unlike x and z: a roll of 20000 gives 3616 for x or z, but 10000
// for y. Separate statements fix the order of the rolls, which function arguments would not.
VectorQ15& MakeRandomStar(VectorQ15& out)
{
    const INT x = plat::rand() - 16384;
    const INT y = plat::rand() / 2;
    const INT z = plat::rand() - 16384;
    return NormalizeVector(out, x, y, z);
}

// Replaces traffic and stations. A seed other than 0 restarts the random sequence from that value,
// while 0 takes the tick count. Without populating or with a traffic count below 1, no stations
// are made either.
void CWorld::SetupTrafficAndStations(unsigned int seed)
{
    DeleteAllStations();
    // The tree lives on here, so the aircraft are taken out before their list goes; Clear empties
    // the whole tree instead.
    if (m_pTraffic)
        m_pTraffic->RemoveAircraft();
    delete m_pTraffic;
    m_pTraffic = nullptr;
    if (m_bPopulate == 0 || m_nTrafficCount < 1)
        return;
    m_pTraffic = new CTrafficList();
    g_TrafficClock = 0;
    plat::srand(seed ? seed : GetTickCount());
    // A failed spawn drops only the traffic list; the stations are still made.
    if (!m_pTraffic->Spawn(this, m_nTrafficCount)) {
        delete m_pTraffic;
        m_pTraffic = nullptr;
    }
    // The stations registered from here on are this world's.
    g_pStationOwner = this;
    if (m_bAirportStations) {
        new CDepartureStation(121.45f);
        for (INT i = 0; i < m_nAirports; ++i)
            CreateAirportStations(&m_pAirports[i]);
    }
    new CTowStation(108.11f);
}

// Height 0 stands for "on the ground", so objects with a height of their own keep it. The sample
// is multiplied by 256: 12 becomes 3072. A null height map changes nothing.
int CWorld::PlaceObjectOnGround(CObject3D* object, void* heightMap)
{
    if (object->m_y == 0 && heightMap)
        object->m_y = static_cast<CHeightMap*>(heightMap)->SampleBilinear(object->m_x, object->m_z) << 8;
    return 0;
}
