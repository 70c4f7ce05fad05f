// The filters' common entry, their environment and the point-in-object
// test.
#include "world/part_filters.h"

#include "core/fixed.h"
#include "flight/flight_model.h"
#include "platform/clock.h"
#include "render/mesh.h"
#include "render/model.h"
#include "world/object3d.h"
#include "world/traffic.h"
#include "world/world.h"
#include "world/world_host.h"

CPartFilterEnvironment DefaultPartFilterEnvironment()
{
    // The fields are sampled at the call, and userModel is null when there is no world or no user
    // flight model.
    CPartFilterEnvironment e;
    e.hour = GetWorldHost().hour();
    e.tick = GetTickCount();
    CWorld* world = GetWorldHost().currentWorld();
    e.userModel = world ? world->m_pUserFlightModel : nullptr;
    e.trafficRules = GetTrafficTypeRecord;
    return e;
}

// Called without a null check for every part that is filtered, so a replacement must be a valid
// function.
CPartFilterEnvironment (*g_pfnPartFilterEnvironment)() = DefaultPartFilterEnvironment;

bool IsDaytime(float hour)
{
    return hour >= 8.0f && hour < 21.0f;
}

int FilterModelPart(CMesh* mesh, int partIndex, INT* offset, void* context, CMeshPart** part)
{
    CObject3D* object = static_cast<CObject3D*>(context);
    // With nothing to judge by, the part is drawn as it is.
    if (!object || !part || !*part)
        return 1;
    const CPartFilterEnvironment environment = g_pfnPartFilterEnvironment();
    if (CFlightModel* model = object->GetFlightModel())
        return FilterAircraftPart(mesh, partIndex, offset, object, part, model, environment);
    return FilterSceneryPart(mesh, partIndex, offset, object, part, environment);
}

int IsPointInsideObject(CWorld*, CObject3D* object, INT dx, INT dy, INT dz)
{
    if (!object || !object->m_pModel || !object->m_pModel->m_pMesh)
        return 0;
    VectorQ15 p;
    // Doubling undoes the extra halving of the offsets: with size exponent 2, a distance of 800
    // arrives as 800 / 8 = 100 and becomes 200, which is 800 / 4, the mesh's own scale.
    TransformVectorQ15(p, object->m_Matrix, 2 * dx, 2 * dy, 2 * dz);
    // ContainsPoint wants somewhere to put these two; they are not used afterwards.
    int above = 0, below = 0;
    return object->m_pModel->m_pMesh->ContainsPoint(p.x, p.y, p.z, 0, &above, &below);
}
