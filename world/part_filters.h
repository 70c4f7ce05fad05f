// The model-part filters of the world drawing: night lights, beacons,
// sequenced approach flashers, VASI lights coloured by the pilot's glide
// angle, runway-end lights coloured by the direction of approach, the
// spinning propeller disc, and gear, lights, strobes and airbrakes that
// follow the aircraft's state. FilterModelPart is the MeshPartFilter that
// the world passes to CMesh::Draw with the object as the context.
//
// A filter never changes the shared mesh: a part whose colour or texture
// the object's state changes is handed back as a scratch copy that lives
// until the next call, so every drawn part shows the state of the object
// being drawn and no borrowed pixels ever sit in a mesh.
#pragma once

#include "platform/types.h"
#include "render/propeller_frames.h"

class CMesh;
class CMeshPart;
class CObject3D;
class CFlightModel;
class CWorld;
struct ScnTrafficType;

// Part codes (the part's slot byte) with a meaning to the filters.
enum {
    PART_VASI_END2_HIGH = 30,
    PART_VASI_END2_LOW = 31,
    PART_VASI_END1_HIGH = 40,
    PART_VASI_END1_LOW = 41,
    PART_NIGHT_LIGHT = 200,
    PART_BEACON = 201,
    PART_BLINKING_LIGHT = 202,
    PART_RUNWAY_END_GREEN = 210,
    PART_RUNWAY_END_RED = 211,
    PART_FLASHER_FIRST = 220,
    PART_FLASHER_LAST = 224,
};

// What the filters read besides the object: the time of day, the tick, the
// user aircraft's flight model (VASI and runway-end lights) and a traffic
// aircraft's type record (its part rules).
struct CPartFilterEnvironment {
    float hour;                // the main window's time of day
    DWORD tick;                // GetTickCount
    CFlightModel* userModel;   // null when there is no user aircraft
    const ScnTrafficType* (*trafficRules)(CObject3D* object);
};

// The source of the environment: by default the main window's hour, the
// clock and the current world's user flight model. Tests replace it.
extern CPartFilterEnvironment (*g_pfnPartFilterEnvironment)();
CPartFilterEnvironment DefaultPartFilterEnvironment();

// 8.0 <= hour < 21.0.
bool IsDaytime(float hour);

// The filter of CMesh::Draw: the aircraft rules when the object has a flight
// model, else the scenery rules. 0 hides the part.
int FilterModelPart(CMesh* mesh, int partIndex, INT* offset, void* object, CMeshPart** part);
int FilterSceneryPart(CMesh* mesh, int partIndex, INT* offset, CObject3D* object, CMeshPart** part,
                      const CPartFilterEnvironment& environment);
int FilterAircraftPart(CMesh* mesh, int partIndex, INT* offset, CObject3D* object, CMeshPart** part,
                       CFlightModel* model, const CPartFilterEnvironment& environment);

// Is the point (relative to the object, already scaled down by the model's
// size exponent plus one) inside the object's model? The collision test of
// the user aircraft against objects.
int IsPointInsideObject(CWorld* world, CObject3D* object, INT dx, INT dy, INT dz);
