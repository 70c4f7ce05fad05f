// CWorld: everything one loaded scenery consists of: the object tree, the
// airports and navaids, the ground grid and band images, the height map,
// stars, thermals and clouds, traffic, the user aircraft and the weather.
#pragma once

#include <memory>
#include <vector>

#include "core/array.h"
#include "core/fixed.h"
#include "core/wstring.h"
#include "platform/gdi.h"
#include "platform/types.h"
#include "world/object_tree.h"
#include "world/scenery_file.h"

class CObject3D;
class CModel;
class CMesh;
class CSimView;
class CViewCamera;
class CThermal;
class CCloud;
class CHeightMap;
class CTrafficList;
class CUserAircraft;
class CAIAircraft;
class CFlightModel;
class CMeshPart;
class CTerrainLifts;

// The weather block. Situation files and the Weather dialog read and write
// it whole, in this order.
//
// Wind: a layer's heading is the compass direction the wind comes from, in
// radians (north is +z, east +x, as for aircraft and runways); the wind
// pushes toward the opposite direction, horizontally. The direction triple
// {cos, sin, third} is written with the heading and keeps its place. The
// active runway is the end whose heading is closest to the wind's, so a
// pilot landing on it meets a headwind; the Weather dialog, the ATIS, the
// wind force and the ridge lift all follow this one mapping.
struct CWeatherBlock {
    struct CloudLayer {
        INT base, top;  // world units
    } clouds[4];
    // 0 none, 1 overcast, 2 = 4/5, 3 = 3/5, 4 = 2/5, 5 = 1/5.
    INT cover[4];
    struct WindLayer {
        INT bottom, top;  // world units
    } windLayers[4];
    struct WindDirection {
        double cosHeading, sinHeading, third;
    } windDirection[4];
    float windSpeed[4];
    float windHeading[4];  // radians, the direction the wind comes from
    float turbulence[4];
};

// What the terrain drawing needs of the camera: the paint surface, the
// camera position, its rotation and view matrices.
struct CTerrainCamera {
    class CPaintSurface* surface;
    INT x, y, z;
    MatrixQ15 rotation;  // the camera's rotation matrix
    MatrixQ15 view;      // turns world offsets into view space
};

class CWorld {
public:
    CWorld(const WCHAR* sceneryName, const WCHAR* aircraftName, int populate);
    ~CWorld();
    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;

    void Clear();
    void LoadScenery(const WCHAR* sceneryName, const WCHAR* aircraftName);
    void LoadUserAircraft(const WCHAR* aircraftName, int launch);
    void LoadStars();
    void SetupTrafficAndStations(unsigned int seed);
    static int PlaceObjectOnGround(CObject3D* object, void* heightMap);

    void SimulateAircraft(CSimView* view, int dtMs);
    void Tick(double dtMs);
    void RemoveObject(CObject3D* object);

    // Weather queries.
    int GetLowestCloudLayer(INT* base, INT* cover) const;
    double GetWindHeading(INT altitude) const;
    int IsInOvercast(INT altitude) const;
    INT GetOvercastBaseAbove(INT altitude) const;
    INT GetOvercastTopBelow(INT altitude) const;
    int IsBelowFirstOvercast(INT altitude) const;

    // Airports and runways.
    ScnAirport* FindNearestAirport();
    void ChooseActiveRunway(const ScnAirport* airport, int* runway, int* end);
    void MakeRunwayDescriptor(struct CRunwayDescriptor& out, const ScnAirport* airport, int runway);
    void CreateAirportStations(ScnAirport* airport);
    void CreateAirportObjects(const ScnAirport* airport, CPointerArray& localizers);

    // Clouds and thermals.
    void CreateCloudLayers();
    void GenerateClouds(INT height, INT cover);
    void ClearObjects();
    void WrapClouds(INT x, INT y, INT z);
    void CreateTerrainThermals(const CSceneryFile& scenery);
    // Deletes the thermals that clouds carry, their circlers first.
    void PurgeCloudThermals(CPointerArray& thermals);
    void DeleteThermals();

    // Terrain.
    INT GetTerrainHeight(INT x, INT z) const;
    void DrawTerrainTiles(const CTerrainCamera& camera, INT height, CMesh* mesh);
    // The mesh and model of the terrain tile at tile indices X, Z with its
    // rotation: the cell's type inside the grid, else the field model.
    // Returns 1 for a grid cell with a model of its own.
    int SelectTile(INT X, INT Z, CMesh** mesh, CModel** model, int* rotation, INT* column, INT* row) const;
    static int FilterTerrainPart(CMesh* mesh, int partIndex, INT* offset, void* context, CMeshPart** part);
    static INT TileVertexHeight(void* context, INT x, INT y, INT z);

    // Effects: the guns of a flight model whose firing period has passed
    // (effects).
    void FireGuns(CFlightModel* model);

    // Towing and launches (towing and aircraft objects).
    void ReleaseTowRope();
    void StopTow();
    void UpdateTowRope(CSimView* view, int dtMs);
    void LaunchGlider();
    // A winch launch toward the anchor (x, height, z); the anchor stands on
    // the terrain.
    void AttachWinch(double x, double y, double z);
    // The user aircraft at a runway threshold (end 1 or -1; 0 counts as 1),
    // and a glider's launch from there.
    void PlaceOnRunway(const ScnAirport* airport, int runway, int end);
    // The tow station's commands to the tow pilot: a heading in degrees, an
    // altitude in feet, and "follow me" (it chases the user aircraft).
    void TowPilotSetHeading(INT degrees);
    void TowPilotSetAltitude(INT feet);
    void TowPilotFollowMe();
    // The first model point of the type (2 tow hook, 3 carriage point) of
    // the object's model, turned by its orientation; (0, 0, 0) without one.
    static VectorQ15& GetModelPointOffset(VectorQ15& out, CObject3D* object, int type);
    // Deletes the tow plane that StopTow took out of the world, once the
    // tick that may have stopped it is over.
    void DeleteRetiredTowPlane();
    // A new tow plane of that aircraft; tow: it tows the user aircraft
    // (aircraft objects).
    void CreateTowPlane(const WCHAR* name, int tow);
    // A new computer-flown aircraft in the aircraft array.
    CAIAircraft* AddAIAircraft(const WCHAR* name);

    // Drawing: one frame of the world into the view's paint surface, nearest
    // first (world_draw*.cpp). Draw returns 0 when no frame was drawn.
    int Draw(CSimView* view);
    void UpdateVisibilityRects(CSimView* view);
    double GetLightFactor(const CViewCamera& camera) const;
    static void ApplyLightLevel(CSimView* view, double level);
    void DrawFocusModel(CSimView* view);
    int DrawSky(CSimView* view, INT inside, INT height, INT ceiling, INT floor);
    void DrawBigGround(CSimView* view, INT inside, INT height, INT ceiling, INT floor);
    static int GatherDrawObject(CWorld* world, CObject3D* object);
    void AnimateModelParts(CObject3D* object, INT x, INT y, INT z);
    void DrawShadow(CSimView* view, CObject3D* object);
    void DrawMapOverlay(CSimView* view, INT xScale, INT yScale);
    void DrawNavaidMark(CSimView* view, const ScnNavaid& navaid, INT x, INT y, INT drawAll);
    // The wind, ridge lift and turbulence handed to the user flight model.
    void ApplyWind(const CViewCamera& camera);
    CObject3D* GetUserAircraft();
    CObject3D* GetUserTarget();
    CObject3D* NextUserTarget();
    // Thermal lift on the user aircraft and the tow rope's line, once per
    // drawn frame (towing).
    void ApplyThermals(CSimView* view);
    void DrawTowRope(CSimView* view);

    CPointerArray m_Thermals;  // CThermal*, owned
    CArrayOf<VectorQ15> m_Stars;
    INT m_bPopulate;
    BYTE* m_pGroundGrid;
    BYTE* m_pGroundGrid2;
    SHORT m_nColumns;
    SHORT m_nRows;
    HFONT m_hLabelFont;
    CMesh* m_TileMeshes[64];
    CModel* m_TileModels[64];
    CModel* m_pBigGround[3];
    CMesh* m_pOvercastMesh;
    CModel* m_pOvercastModel;  // holds the overcast mesh's model
    INT m_Visibility[3];  // r, 2r, r / 4
    INT m_nZuluOffset;
    INT m_nNearestDistance;
    CObject3D* m_pDistanceFrom;
    INT m_Scratch[2];
    BYTE* m_pClearBand;
    BYTE* m_pOvercastBand;
    INT m_bTerrainView;
    CTreeBox m_VisibilityBoxes[3];
    CPointerArray m_Clouds;  // CCloud*, owned by the tree
    CObjectTreeNode m_Root;
    CObject3D* m_DrawLists[2][400];
    INT m_nDrawCounts[2];
    // Traffic aircraft drawn in the last frame (counted by Draw).
    INT m_nTrafficDrawn;
    ScnPoint* m_pPoints;
    INT m_nPoints;
    CTrafficList* m_pTraffic;
    // The aircraft the user flies and views: the user object, or after the
    // target swap (F5) the target that took its place.
    CObject3D* m_pUserAircraft;
    CObject3D* m_pNearestTarget;
    CObject3D* m_pUserObject;
    CObject3D* m_pChaff;
    CObject3D* m_pTowPlane;
    CFlightModel* m_pUserFlightModel;
    CFlightModel* m_pTowFlightModel;
    CPointerArray m_AIAircraft;  // CAIAircraft*, owned by the tree
    // The runway objects' descriptors: the objects do not own what is
    // attached to them, so the world does.
    CPointerArray m_RunwayDescriptors;
    INT m_bTowActive;
    INT m_bThermalEasy;  // GLID\TERM_EASY
    float m_fRopeTension;
    // The winch: the anchor (x, height, z), 1 while the launch is by winch,
    // and the cable still out (units; it reels in as the launch goes on).
    double m_WinchAnchor[3];
    INT m_bWinchMode;
    float m_fCableLength;
    // The tow plane StopTow unlinked from the world, deleted after the tick.
    CObject3D* m_pRetiredTowPlane;
    ScnNavaid* m_pNavaids;
    ScnAirport* m_pAirports;
    INT m_nAirports;
    INT m_nNavaids;
    INT m_nTerrainRange;
    INT m_nRenderFar;
    double m_dHeaderValue;
    char m_Registration[32];
    ScnTrafficType m_TrafficTypes[SCN_MAX_TRAFFIC_TYPES];
    INT m_nTrafficTypes;
    INT m_nTrafficCount;    // Dyn\Num
    INT m_bAirportStations; // Dyn\ATC
    INT m_bMapView;
    CHeightMap* m_pHeightMap;
    // The terrain pass's bounds of each tile mesh it has drawn (model
    // units, before the height map lifts the ground), for the view-pyramid
    // test that skips tiles out of sight. The meshes live as long as the
    // world, so the list is emptied with it.
    struct CTileBounds {
        const class CMesh* mesh;
        INT lo[3], hi[3];
    };
    std::vector<CTileBounds> m_TileBounds;
    // The terrain pass's lifted ground parts of the tiles around the
    // camera, kept from frame to frame; made at the first pass over a
    // height map and emptied with the world.
    std::unique_ptr<CTerrainLifts> m_pTerrainLifts;
    CWString m_SceneryName;
    CWString m_AircraftName;
    CWeatherBlock m_Weather;
    // Terrain state set by the camera and the terrain pass.
    INT m_bCoarseTexture;
    VectorQ15 m_TerrainNormal;
    // The camera's viewed object, set by the view: the user aircraft is
    // stepped as not user-controlled while the camera follows another
    // aircraft.
    CObject3D* m_pCameraObject;
    // RENDER\SIMPLE and MISC\MIDMAP as read when the world was made.
    INT m_bSimpleRender;
    INT m_bMidMap;

private:
    static int TickObjectCallback(CObject3D* object, void* world);
};

// The runway descriptor attached to each runway object: the heading byte
// and the two end points (pattern point 0 with side +1 and -1).
struct CRunwayDescriptor {
    INT heading;
    INT x1, z1;
    INT x2, z2;
};

// A random direction of the upper half of the sky, length 32767.
VectorQ15& MakeRandomStar(VectorQ15& out);

// Pattern point leg 0..12 of a runway; side 0 counts as +1. The height is
// written for the legs that have one.
POINT& GetPatternPoint(CWorld* world, POINT& out, const ScnAirport* airport, int runway, int side, INT* height,
                       int leg, int reverse);
// int(log2(length x 0.032)); a length of 0 or less has class 0.
int RunwayClass(int length);
