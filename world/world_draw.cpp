// CWorld::Draw: one frame of the world, nearest first. The objects of the
// wide box are gathered from the tree, sorted by distance and drawn through
// the coverage lists, then the ground-level objects, then the sky, terrain
// and big ground fill what is still uncovered. The pass also hands the user
// flight model its thermal lift, collisions, wind and the nearest target.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "flight/flight_model.h"
#include "render/clip.h"
#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/model.h"
#include "render/palette.h"
#include "world/aircraft_objects.h"
#include "world/object3d.h"
#include "world/part_filters.h"
#include "world/sim_view.h"
#include "world/traffic.h"
#include "world/world.h"
#include "world/world_draw.h"
#include "world/world_draw_internal.h"

// Draws one frame from the view's camera and updates the user flight model along the way. Draw
// resets the per-frame values, walks the object tree with GatherDrawObject as its callback, sorts
// the first of the two draw lists and passes both lists to DrawWorldObject. Near objects go first
// because later painting fills what is still uncovered. CFrameState carries the overcast limits
// through both object passes, while the camera and the sort origin sit in globals, since the tree
// callback and the comparator have no parameter for them. The wind step follows the objects
// because it reads the turbulence that clouds add while they are drawn.
INT g_SortCamera[3];
double g_LastLightFactor = 1.0;
DWORD g_SkyTint = 0x00FFFFD0;

namespace {

// 32768 / (2 pi): a full turn is 32768 angle units, so a quarter turn is 8192.
constexpr double kRadiansToAngle = 5215.189098192137;
constexpr int kDrawListSize = 400;
// Set by Draw before the tree walk; GatherDrawObject skips the nearest-target search while it is
// null.
const CViewCamera* g_pDrawCamera = nullptr;

// An object's distance key to the sort camera.
int64_t DistanceKey(CObject3D* o, bool withHeight)
{
    if (o->m_pModel && o->m_pModel->m_bUnderscore)
        return 10000000000LL;
    // The subtraction is widened first because two 32-bit coordinates can differ by more than 32
    // bits hold. Index 1 of the sort camera is z and index 2 is the height.
    const int64_t dx = (int64_t)o->m_x - g_SortCamera[0];
    const int64_t dz = (int64_t)o->m_z - g_SortCamera[1];
    const int64_t dy = (int64_t)o->m_y - g_SortCamera[2];
    return withHeight ? dx * dx + dy * dy + dz * dz : dx * dx + dz * dz;
}

// Converts with truncation toward zero. NaN gives 0 and out-of-range values give the nearest
// limit, because casting either one directly is undefined. As a float, 2147483647 rounds up to
// 2147483648, so the >= test catches the first value that no longer fits.
INT SaturateFloat(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0f)
        return 2147483647;
    if (v <= -2147483648.0f)
        return -2147483647 - 1;
    return (INT)v;
}

}  // namespace

const CViewCamera* GetDrawCamera()
{
    return g_pDrawCamera;
}

// Shifting a 32-bit value by a negative count or by 32 and more is undefined, so callers pass
// computed counts through here.
int ClampShift(int shift)
{
    return shift < 0 ? 0 : (shift > 31 ? 31 : shift);
}

// An offset of 100000 becomes 50000, then 25000, and the result is 2. All three offsets are halved
// together so that the direction survives. The bound of 32768 keeps a product with a Q15 matrix
// element within 32 bits.
int HalveToView(int64_t& dx, int64_t& dy, int64_t& dz)
{
    int n = 0;
    while (dx < -32768 || dx > 32768 || dy < -32768 || dy > 32768 || dz < -32768 || dz > 32768) {
        dx >>= 1;
        dy >>= 1;
        dz >>= 1;
        ++n;
    }
    return n;
}

// The offsets are first divided by 2^n to fit the matrix products, then the result is shifted by
// the difference between n and s, which leaves a division by 2^s. For an offset of 100000 along
// one axis and s = 4, n is 2, the halved value is 25000, and a further right shift by 2 gives 6250
// = 100000 / 16.
VectorQ15 ViewPosition(const CViewCamera& camera, int64_t dx, int64_t dy, int64_t dz, int s)
{
    const int n = HalveToView(dx, dy, dz);
    const INT x = (INT)dx, y = (INT)dy, z = (INT)dz;
    const INT* h = camera.HorizontalRow();
    const INT* v = camera.VerticalRow();
    const INT* d = camera.DepthRow();
    VectorQ15 p = {((h[0] * x) >> 15) + ((h[1] * y) >> 15) + ((h[2] * z) >> 15),
                   ((v[0] * x) >> 15) + ((v[1] * y) >> 15) + ((v[2] * z) >> 15),
                   ((d[0] * x) >> 15) + ((d[1] * y) >> 15) + ((d[2] * z) >> 15)};
    if (n - s > 0) {
        const int k = ClampShift(n - s);
        // The left shift goes through unsigned because the coordinates may be negative.
        p = {(INT)((uint32_t)p.x << k), (INT)((uint32_t)p.y << k), (INT)((uint32_t)p.z << k)};
    } else {
        const int k = ClampShift(s - n);
        p = {p.x >> k, p.y >> k, p.z >> k};
    }
    return p;
}

int CompareDrawDistance(CObject3D* const* a, CObject3D* const* b)
{
    // One object that uses ground distance is enough to drop the height from both keys, so the two
    // keys compared are measured the same way.
    const bool bothAircraft = (*a)->UsesGroundDistance() == 0 && (*b)->UsesGroundDistance() == 0;
    const int64_t ka = DistanceKey(*a, bothAircraft);
    const int64_t kb = DistanceKey(*b, bothAircraft);
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

void SortDrawList(CObject3D** list, int count)
{
    // Insertion sort: the comparator mixes two distance measures, so it is
    // no strict weak ordering and a library sort may misbehave on it; this
    // one only ever swaps neighbours that compare out of order.
    for (int i = 1; i < count; ++i) {
        CObject3D* item = list[i];
        int j = i - 1;
        // Equal keys stop the shifting, so objects at the same distance keep the order in which
        // the tree walk found them.
        while (j >= 0 && CompareDrawDistance(&list[j], &item) > 0) {
            list[j + 1] = list[j];
            --j;
        }
        list[j + 1] = item;
    }
}

CObject3D* CWorld::GetUserAircraft()
{
    return m_pUserAircraft;
}

CObject3D* CWorld::GetUserTarget()
{
    return m_pUserAircraft ? m_pUserAircraft->GetTarget(this) : nullptr;
}

CObject3D* CWorld::NextUserTarget()
{
    return m_pUserAircraft ? m_pUserAircraft->NextTarget(this, 0) : nullptr;
}

// Builds three squares around the camera, with m_Visibility as half the side length. The sums are
// formed in 64 bits and clamped, so a camera near the edge of the coordinate range gets a cut-off
// box instead of one that wraps round.
void CWorld::UpdateVisibilityRects(CSimView* view)
{
    if (!view)
        return;
    const int64_t cx = view->m_Camera.m_x, cz = view->m_Camera.m_z;
    for (int i = 0; i < 3; ++i) {
        const int64_t r = m_Visibility[i];
        auto clamp = [](int64_t v) -> INT {
            return (INT)(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
        };
        m_VisibilityBoxes[i] = {clamp(cx - r), clamp(cz - r), clamp(cx + r), clamp(cz + r)};
    }
}

// Tree callback that runs for the objects in the wide box; it returns 0 on every path. It does two
// independent jobs: filing the object in a draw list and tracking the nearest target. An object
// outside its box, or one that finds its list full, can still become the nearest target.
int CWorld::GatherDrawObject(CWorld* world, CObject3D* o)
{
    if (!o->IsCollectable() || !o->m_bVisible)
        return 0;
    const int type = o->GetType();
    // The walk covers the wide box 1, so other types need the extra test against their own box 0
    // here.
    const bool wide = type == OBJECT_CLOUD || type == 4 || type == 5 || type == 6;
    const CTreeBox& box = world->m_VisibilityBoxes[wide ? 1 : 0];
    if (box.x0 <= o->m_x && o->m_x <= box.x1 && box.z0 <= o->m_z && o->m_z <= box.z1) {
        const int list = (o->m_pModel && o->m_pModel->m_bUnderscore) ? 1 : 0;
        // Once a list holds 400 objects, further ones are left out of this frame in tree order,
        // before the sort by distance.
        if (world->m_nDrawCounts[list] < kDrawListSize)
            world->m_DrawLists[list][world->m_nDrawCounts[list]++] = o;
    }
    if (o->IsTargetable() && o != world->m_pUserObject && g_pDrawCamera) {
        // Distance here is |dx| + |dz|, without height: offsets of 300 and 400 count as 700, not
        // 500. The cast below fits because d has just been found smaller than a 32-bit value.
        const int64_t d = std::llabs((int64_t)g_pDrawCamera->m_x - o->m_x) +
                          std::llabs((int64_t)g_pDrawCamera->m_z - o->m_z);
        if (d < world->m_nNearestDistance) {
            world->m_pNearestTarget = o;
            world->m_nNearestDistance = (INT)d;
        }
    }
    return 0;
}

struct CFrameState {
    CSimView* view;
    const CViewCamera* camera;
    // Overcast base above the camera, 0 for none. Objects higher than this are left out entirely,
    // including their shadows.
    INT ceiling;
    // Overcast top below the camera, 0 for none. Objects lower than this lose their mesh but can
    // still cast a shadow.
    INT floor;
    // Nonzero when the camera is in the overcast. DrawWorldObject also sets it when the user
    // object is inside a cloud, which then suppresses the meshes of the objects after it and is
    // passed on to DrawSky.
    INT inside;
};

namespace {

// Writes the object's part overrides into its model's shared mesh; returns
// the mesh's own part count so that it can be put back after the drawing.
// The count is kept within the parts the mesh holds, each part within its
// 16 vertices.
INT ApplyPartOverrides(CObject3D* o, CMesh* mesh)
{
    const INT own = mesh->m_nParts;
    // The mesh's own count is returned here as well, so the caller can restore it without knowing
    // whether anything was overridden.
    if (!o->m_nParts || !o->m_pParts)
        return own;
    // A mesh of 8 parts draws 5 for an object with 5 overrides, and 8 for one with 12.
    const int count = o->m_nParts < own ? o->m_nParts : own;
    mesh->m_nParts = count;
    for (int i = 0; i < count; ++i) {
        const ScnObjectPart& r = o->m_pParts[i];
        CMeshPart& part = mesh->m_pParts[i];
        const int n = r.vertexCount < (int)MESH_MAX_VERTICES ? (int)r.vertexCount : (int)MESH_MAX_VERTICES;
        part.m_nVertexCount = (BYTE)n;
        for (int k = 0; k < n; ++k)
            part.m_Vertices[k] = {r.vertices[k][0], r.vertices[k][1], r.vertices[k][2]};
        // A zero planeFlag or a zero colour leaves the value already in the mesh.
        if (r.planeFlag)
            for (int k = 0; k < 3; ++k)
                part.m_Plane[k] = {r.plane[3 * k], r.plane[3 * k + 1], r.plane[3 * k + 2]};
        if (r.colour)
            part.m_nColour = r.colour;
    }
    return own;
}

}  // namespace

static void DrawWorldObject(CWorld* world, CFrameState& f, CObject3D* o, bool sortedPass);

// Draws one object, either through its own DrawCustom or through its model's mesh, and tests the
// user object against it on the mesh path. It may raise f.inside, so the order of calls affects
// what later objects show.
static void DrawWorldObject(CWorld* world, CFrameState& f, CObject3D* o, bool sortedPass)
{
    const CViewCamera& c = *f.camera;
    const int type = o->GetType();
    if (type == OBJECT_TRAFFIC && !IsTrafficOnPath(o))
        return;
    // From inside the cockpit the user's aircraft is left out here, shadow included;
    // DrawFocusModel handles its mesh when the pilot looks away.
    if (o == world->m_pUserAircraft && !c.m_bExternal)
        return;
    if (f.ceiling != 0 && o->m_y > f.ceiling)
        return;
    const int s = o->GetModelRadius();
    VectorQ15 p = ViewPosition(c, (int64_t)o->m_x - c.m_x, (int64_t)o->m_y - c.m_y, (int64_t)o->m_z - c.m_z, s);
    // The mesh keeps its size while its view position is multiplied, so the object stays in the
    // same direction but looks nearer for a scale below 1. A scale of 0.5 halves the distance and
    // doubles the apparent size.
    if (o->m_fScale != 1.0f)
        p = {SaturateFloat((float)p.x * o->m_fScale), SaturateFloat((float)p.y * o->m_fScale),
             SaturateFloat((float)p.z * o->m_fScale)};
    MatrixQ15 R;
    MultiplyMatrixQ15T(R, o->m_Matrix, c.m_Matrix);
    // A wreck is drawn unrotated, its parts displaced by the debris.
    if (o->IsCrashed())
        R = c.m_Matrix;

    CPaintSurface* surface = &f.view->m_Surface;
    VectorQ15 projected = {0, 0, p.z};
    // The division needs a positive depth. For an object at or behind the camera plane the screen
    // point stays 0, 0, and DrawCustom can tell this from projected.z.
    if (p.z > 0) {
        const int64_t sx = (int64_t)p.x * g_FocalLength / p.z + surface->centreX;
        const int64_t sy = (int64_t)p.y * g_FocalLength / p.z + surface->centreY;
        projected.x = (INT)(sx > INT32_MAX ? INT32_MAX : (sx < INT32_MIN ? INT32_MIN : sx));
        projected.y = (INT)(sy > INT32_MAX ? INT32_MAX : (sy < INT32_MIN ? INT32_MIN : sy));
    }
    // A nonzero result means the object has drawn itself; the mesh, the cloud turbulence and the
    // collision test below are then skipped.
    bool drawn = o->DrawCustom(world, f.view, surface, projected) != 0;
    if (!drawn) {
        CMesh* mesh = o->m_pModel ? o->m_pModel->m_pMesh : nullptr;
        const INT ownParts = mesh ? ApplyPartOverrides(o, mesh) : 0;
        g_TextureScale[0] = o->m_nRepeatU ? o->m_nRepeatU : 1;
        g_TextureScale[1] = o->m_nRepeatV ? o->m_nRepeatV : 1;
        g_AnimateJoints = type == OBJECT_TRAFFIC ? 0 : 1;
        // Cleared before PrepareDraw and again after the mesh, so that a plane enabled for one
        // object does not cut the next.
        g_GroundClipPlane.enabled = 0;
        o->PrepareDraw();
        const int64_t dh = (int64_t)c.m_y - o->m_y;
        const bool skip = (f.floor != 0 && o->m_y < f.floor) || f.inside || dh > 3200000 || dh < -3200000;
        if (!skip && mesh) {
            // Joint values live in the shared mesh, so they are set for this object directly
            // before its Draw.
            world->AnimateModelParts(o, p.x, p.y, p.z);
            mesh->Draw(surface, R, p.x + o->GetOffsetX(), p.y + o->GetOffsetY(), p.z + o->GetOffsetZ(),
                       FilterModelPart, o);
        }
        // Restored even when the mesh was skipped, because the overrides have already changed the
        // count.
        if (mesh)
            mesh->m_nParts = ownParts;
        drawn = !skip && mesh;
        g_TextureScale[0] = g_TextureScale[1] = 1;
        g_GroundClipPlane.enabled = 0;
        if (!skip && world->m_pUserObject && o != world->m_pUserObject) {
            CObject3D* u = world->m_pUserObject;
            // Offsets are measured in steps of 2^(s+1), with clouds using 2^s for height. With s =
            // 4 the limit of 2032 steps is 65024 world units, or 32512 for a cloud's height. This
            // cheap box test comes before the exact one.
            const int k = ClampShift(s + 1);
            const int ky = ClampShift(type == OBJECT_CLOUD ? k - 1 : k);
            const int64_t ex = ((int64_t)u->m_x - o->m_x) >> k;
            const int64_t ey = ((int64_t)u->m_y - o->m_y) >> ky;
            const int64_t ez = ((int64_t)u->m_z - o->m_z) >> k;
            if (std::llabs(ex) < 2032 && std::llabs(ey) < 2032 && std::llabs(ez) < 2032) {
                CFlightModel* fm = u->GetFlightModel();
                // Adds up over the clouds in range; two of them give 4.0, which ApplyWind turns
                // into turbulence later in the frame.
                if (type == OBJECT_CLOUD && fm)
                    fm->m_TurbulenceBump += 2.0;
                if (IsPointInsideObject(world, o, (INT)ex, (INT)ey, (INT)ez)) {
                    if (type == OBJECT_CLOUD)
                        f.inside = 1;
                    else if (type != 6 && fm && !(type == OBJECT_TRAFFIC && fm->m_OnGround))
                        // Traffic takes off from and rolls out on the
                        // runway the user starts on and sees nobody: an
                        // aircraft standing or rolling on the ground is
                        // passed through, one in the air is hit.
                        fm->Crash(2.0);
                }
            }
        }
    }
    if (drawn && type == OBJECT_TRAFFIC)
        ++world->m_nTrafficDrawn;
    // Runs after the object itself and even when its mesh was skipped. Objects of the second list
    // get no shadow.
    if (sortedPass && o->GetShadowModel())
        world->DrawShadow(f.view, o);
}

int CWorld::Draw(CSimView* view)
{
    // Starts at the largest value so that the first target the walk finds is accepted.
    m_nNearestDistance = 0x7FFFFFFF;
    m_nTrafficDrawn = 0;
    CPaintSurface& surface = view->m_Surface;
    if (!surface.IsHeightValid())
        return 0;
    UpdateVisibilityRects(view);
    const CViewCamera& c = view->m_Camera;
    g_pDrawCamera = &c;

    const double f = GetLightFactor(c);
    // The palette is rebuilt only after a change of more than 0.1 since the last rebuild, so a
    // slow fade moves in steps: from 1.0, a factor of 0.95 does nothing and 0.85 rebuilds.
    if (std::fabs(f - g_LastLightFactor) > 0.1) {
        g_LastLightFactor = f;
        // A factor of 0.5 gives the bytes 104, 127 and 127, packed as 0x007F7F68.
        g_SkyTint = (DWORD)(BYTE)(INT)(208 * f) | ((DWORD)(BYTE)(INT)(255 * f) << 8) |
                    ((DWORD)(BYTE)(INT)(255 * f) << 16);
        ApplyLightLevel(view, g_LightLevel);
    }

    const double m = c.VerticalRow()[1] / 32768.0;
    float a = (float)(std::acos(m) - 1.57079635);
    // The arc cosine alone cannot tell the two sides apart, so the sign of the row's first element
    // selects the mirrored angle. With the second element at 0 the result is about 0, or about
    // 16384, half a turn, when the first is negative.
    if (c.VerticalRow()[0] < 0)
        a = 3.1415927f - a;
    g_BillboardAngle = SaturateFloat((float)(a * kRadiansToAngle));

    CFlightModel* user = m_pUserFlightModel;
    if (user) {
        // Both are accumulated with += or -= during the frame, so they must start from zero here
        // or the effects would grow from frame to frame.
        user->m_TurbulenceBump = 0.0;
        user->m_AirVerticalSpeed = 0.0;
    }
    g_FlatDistance = 32768;
    g_FarDistance = 98304;

    CFrameState state{view, &c, GetOvercastBaseAbove(c.m_y), GetOvercastTopBelow(c.m_y), IsInOvercast(c.m_y)};
    const int simple = MainSimpleRender(this);
    g_RenderMode = simple < 2 ? MESH_MODE_FULL : MESH_MODE_FLAT;
    if (!surface.IsHeightValid())
        return 0;
    m_nDrawCounts[0] = m_nDrawCounts[1] = 0;
    WrapClouds(c.m_x, c.m_y, c.m_z);
    // The user's own aircraft is the nearest thing in view, so it is drawn before the world
    // objects, with the larger distance limits set above. The limits are then cut to a sixteenth
    // for the objects.
    DrawFocusModel(view);
    g_FlatDistance = 2048;
    g_FarDistance = 6144;

    ApplyThermals(view);
    if (!m_bMapView)
        DrawTowRope(view);
    else
        surface.FillBackground(13);

    // The counts must be zero and the visibility boxes and draw camera set by now, since the
    // callback relies on them.
    m_Root.WalkRect(m_VisibilityBoxes[1], this, GatherDrawObject);
    g_SortCamera[0] = c.m_x;
    g_SortCamera[1] = c.m_z;
    g_SortCamera[2] = c.m_y;
    SortDrawList(m_DrawLists[0], m_nDrawCounts[0]);
    g_ModelShift = 0;

    if (m_pChaff) {
        CObject3D* u = m_pUserAircraft;
        if (user && u && user->m_OnGround && user->IsGearDown()) {
            // Shifts the object back by a sixteenth of the aircraft's x axis vector: a component
            // of 32768 moves it 2048 units.
            m_pChaff->m_x = u->m_x - ((u->m_XAxis.x * 16) >> 8);
            m_pChaff->m_y = 0;
            m_pChaff->m_z = u->m_z - ((u->m_XAxis.z * 16) >> 8);
            MakeEulerMatrixQ15(m_pChaff->m_Matrix, 0, 0, SaturateFloat((float)(user->GetHeading() * kRadiansToAngle)));
            // Falls with airspeed: 1.0 at 2, 0.3 at 10, and held at 0.2 from about 11.1. A smaller
            // scale makes the object look larger. The negated test also turns NaN into 0.2.
            float scale = (float)(1.0 - (user->GetIndicatedAirspeed() - 2.0) * 0.0875);
            if (!(scale > 0.2f))
                scale = 0.2f;
            m_pChaff->m_fScale = scale;
            // The lists are already gathered, so a change of this flag takes effect at the next
            // frame's tree walk.
            m_pChaff->m_bVisible = 1;
        } else {
            m_pChaff->m_bVisible = 0;
        }
    }

    // Pass 0 is the sorted list. Pass 1 holds the models marked m_bUnderscore, in tree order, and
    // fills in behind it.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < m_nDrawCounts[pass]; ++i)
            DrawWorldObject(this, state, m_DrawLists[pass][i], pass == 0);

    g_FlatDistance = 32768;
    g_FarDistance = 98304;
    // A zero from DrawSky ends the frame early, without the map terrain, the wind update or the
    // overlay.
    if (!DrawSky(view, state.inside, c.m_y, state.ceiling, state.floor)) {
        g_pDrawCamera = nullptr;
        return 0;
    }
    if (m_bMapView) {
        CTerrainCamera t = TerrainCameraOf(view);
        DrawTerrainTiles(t, 0, nullptr);
    }
    // Must follow the object passes, which fill m_TurbulenceBump.
    ApplyWind(c);
    if (m_bMapView) {
        // The marks go over the terrain the map shows, not into its gaps.
        const int32_t spans = surface.spansOn;
        surface.spansOn = 0;
        DrawMapOverlay(view, 1, -1);
        surface.spansOn = spans;
    }
    g_pDrawCamera = nullptr;
    return 1;
}
