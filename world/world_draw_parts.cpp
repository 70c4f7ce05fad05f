// The smaller passes of the world drawing: the cockpit model seen when the
// pilot looks away, the part animation of aircraft meshes, shadows, the
// ground clip plane, the map overlay, world-space lines and the wind handed
// to the user flight model.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "flight/flight_model.h"
#include "render/clip.h"
#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/model.h"
#include "render/overlay.h"
#include "render/paint.h"
#include "world/aircraft_objects.h"
#include "world/object3d.h"
#include "world/part_filters.h"
#include "world/sim_view.h"
#include "world/world.h"
#include "world/world_draw.h"
#include "world/world_draw_internal.h"

namespace {

// Draws the smaller pieces of a frame and computes the wind that acts on the user's aircraft.
// DrawFocusModel and the object pass both call AnimateModelParts just before drawing a mesh,
// because joint values are stored in the mesh that objects share. Shadows and map marks reuse the
// helpers that bring world offsets into view space, while lines do their own 64-bit transform and
// clipping. Several results travel through globals such as g_AnimateJoints and g_GroundClipPlane,
// so they hold for whichever mesh is drawn next. ApplyWind expects the turbulence and vertical
// speed gathered earlier in the same frame.
constexpr double kRadiansToAngle = 5215.189098192137;
// View positions beyond this do not animate their joints.
constexpr INT kAnimateReach = 40000;
constexpr INT kClipPlaneHeight = 8200;
// Limit for the horizontal x offset and the height offset of a line end from the camera, in world
// units.
constexpr INT kLineReach = 120000;
// In screen pixels, either side of zero.
constexpr int64_t kMarkReach = 4096;

// Assembles the value byte by byte, so the record needs no alignment and the result does not
// depend on the machine's byte order.
INT ReadIntLE(const BYTE* p)
{
    return (INT)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}

float ReadFloatLE(const BYTE* p)
{
    const uint32_t u = (uint32_t)ReadIntLE(p);
    float f;
    // Copies the bit pattern; a cast would convert the integer's value, and a pointer cast would
    // break the aliasing rules.
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Same rules as the float version in the main drawing: NaN gives 0, the ends are held, and
// fractions are cut toward zero. A double holds 2147483647 exactly.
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

INT ClampToInt(int64_t v)
{
    return (INT)(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
}

}  // namespace

// Draws the user's aircraft around the pilot's eye. The camera sits at the eye, so the model's
// origin is placed at minus the eye position and turned with the view. Without a type 0 point in
// the mesh there is no eye position, and nothing is drawn.
void CWorld::DrawFocusModel(CSimView* view)
{
    const CViewCamera& c = view->m_Camera;
    if (!c.m_bLookingAway || !m_pUserAircraft || !m_pUserAircraft->m_pModel)
        return;
    CMesh* mesh = m_pUserAircraft->m_pModel->m_pMesh;
    if (!mesh)
        return;
    const INT savedMode = g_RenderMode;
    const CMeshPoint* eye = nullptr;
    const int points = mesh->m_nPoints < MESH_MAX_POINTS ? mesh->m_nPoints : MESH_MAX_POINTS;
    // The loop ends at the first point of type 0; later ones are ignored.
    for (int i = 0; i < points && !eye; ++i)
        if (mesh->m_Points[i].type == 0)
            eye = &mesh->m_Points[i];
    if (!eye)
        return;
    VectorQ15 e = {-16 * eye->x, -16 * eye->y, -16 * eye->z};
    CObject3D* scene = c.m_pSceneObject;
    // The scene object's matrix serves as scratch space, so it starts from a reset orientation and
    // the turns do not pile up between frames.
    scene->ResetOrientation();
    CFlightModel* fm = m_pUserAircraft->GetFlightModel();
    if (fm && c.m_nEyePoint >= 0 && c.m_nEyePoint < 3) {
        const BYTE* seat = fm->m_Seats[c.m_nEyePoint].bytes;
        // The record's first two bytes are a little-endian number; the tilt applies when it is 1.
        if ((seat[0] | (seat[1] << 8)) == 1) {
            const double a = ReadFloatLE(seat + 20), b = ReadFloatLE(seat + 24);
            // Interpolates between the angle in radians for flaps 0 and the one for flaps 1. With
            // 0 and 0.1 rad, half flaps give 0.05 rad, or 260 angle units.
            const INT angle = SaturateToInt(((b - a) * fm->m_Flaps + a) * kRadiansToAngle);
            scene->Rotate(angle, 0, 0);
            MatrixQ15 turn;
            // The eye offset is turned by the opposite angle to the scene.
            MakeEulerMatrixQ15(turn, 0, -angle, 0);
            VectorQ15 t;
            TransformVectorQ15(t, turn, e.x, e.y, e.z);
            e = t;
        }
    }
    // 8192 is a quarter turn, so an m_nExtYaw of 8192 leaves the scene unturned here. Rotations do
    // not commute: flap tilt, yaw and pitch must stay in this order.
    scene->Rotate(0, 0, view->m_nExtYaw - 8192);
    scene->Rotate(0, view->m_nExtPitch, 0);
    VectorQ15 t;
    // Needs the finished matrix, so it comes after the last rotation.
    TransformVectorQ15(t, scene->m_Matrix, e.x, e.y, e.z);
    // Raised just for this mesh and cleared right after it, so that the world objects drawn later
    // do not see it.
    g_FocusModelPass = 1;
    AnimateModelParts(m_pUserAircraft, t.x, t.y, t.z);
    mesh->Draw(&view->m_Surface, scene->m_Matrix, t.x, t.y, t.z, FilterModelPart, m_pUserAircraft);
    g_FocusModelPass = 0;
    g_RenderMode = savedMode;
}

// Moves the mesh joints to match the object's flight model. x, y and z are the position the mesh
// is about to be drawn at. Without a flight model or a mesh it returns early and leaves
// g_AnimateJoints as the caller set it.
void CWorld::AnimateModelParts(CObject3D* object, INT x, INT y, INT z)
{
    CFlightModel* fm = object->GetFlightModel();
    CMesh* mesh = object->m_pModel ? object->m_pModel->m_pMesh : nullptr;
    if (!fm || !mesh)
        return;
    if (x < -kAnimateReach || x > kAnimateReach || y < -kAnimateReach || y > kAnimateReach ||
        z < -kAnimateReach || z > kAnimateReach) {
        g_AnimateJoints = 0;
        return;
    }
    g_AnimateJoints = 1;
    int count = fm->m_Body.m_nAnimationChannels;
    // Holds the stored count within the fixed channel array.
    if (count > CRigidBody::MaxAnimationChannels)
        count = CRigidBody::MaxAnimationChannels;
    const float flaps = (float)fm->m_Flaps, aileron = (float)fm->m_AileronRatio;
    const float elevator = (float)fm->m_ElevatorRatio, rudder = (float)fm->m_RudderRatio;
    for (int i = 0; i < count; ++i) {
        const BYTE* b = fm->m_Body.m_AnimationChannels[i].bytes;
        // A channel is four little-endian integers: the first is the joint id, the second selects
        // the source of the movement, and the whole record goes to SetAnimation.
        const INT channel[4] = {ReadIntLE(b), ReadIntLE(b + 4), ReadIntLE(b + 8), ReadIntLE(b + 12)};
        switch (channel[1]) {
        case 1:
        case 11:
            mesh->SetAnimation(flaps, channel);
            break;
        case 2: {
            // Turns the joint a little further on each call instead of setting it from a position.
            // The mask wraps it within one turn of 32768: a value of 100 less a step of 12000 is
            // -11900, which becomes 20868.
            const double step = fm->GetEngineRpm() * 5.0;
            for (int k = 0; k < mesh->m_nJoints && k < MESH_MAX_JOINTS; ++k)
                if (mesh->m_Joints[k].id == channel[0])
                    mesh->m_Joints[k].value = SaturateToInt(mesh->m_Joints[k].value - step) & 0x7FFF;
            break;
        }
        case 3: mesh->SetAnimation(aileron, channel); break;
        // The opposite sign to case 3, so a left and a right surface can move against each other.
        case 4: mesh->SetAnimation(-aileron, channel); break;
        case 5: mesh->SetAnimation(elevator, channel); break;
        case 6: mesh->SetAnimation(rudder, channel); break;
        case 7: mesh->SetAnimation((float)fm->m_GearExtension, channel); break;
        case 8:
            for (int k = 0; k < mesh->m_nJoints && k < MESH_MAX_JOINTS; ++k)
                if (mesh->m_Joints[k].id == channel[0])
                    mesh->m_Joints[k].value = (mesh->m_Joints[k].value - 5121) & 0x7FFF;
            break;
        // Cases 9 and 10 mix two controls on one surface: aileron 0.3 and elevator 0.2 give 0.5
        // here and -0.1 in the next case.
        case 9: mesh->SetAnimation(aileron + elevator, channel); break;
        case 10: mesh->SetAnimation(elevator - aileron, channel); break;
        default: break;
        }
    }
}

// Slides the object's position along the light direction until it reaches the terrain height, then
// draws the flat shadow model there. The height is taken below the object, not at the point where
// the shadow lands.
void CWorld::DrawShadow(CSimView* view, CObject3D* object)
{
    CModel* model = object->GetShadowModel();
    if (!model || !model->m_pMesh)
        return;
    const CViewCamera& c = view->m_Camera;
    const double g = GetTerrainHeight(object->m_x, object->m_z);
    const VectorQ15& l = view->m_LightDirection;
    // Level light does not meet the ground, and the division below needs a nonzero value.
    if (l.y == 0)
        return;
    // For an object 1000 above the ground and light of (16384, -16384, 0), t is 1000 / 16384 and
    // the shadow lands 1000 units along x.
    const double t = (g - object->m_y) / l.y;
    const int64_t px = SaturateToInt(object->m_x + l.x * t);
    const int64_t py = SaturateToInt(object->m_y + l.y * t);
    const int64_t pz = SaturateToInt(object->m_z + l.z * t);
    // Uses the object's own size exponent, so the shadow model is placed in the same units as the
    // object's mesh.
    const VectorQ15 p = ViewPosition(c, px - c.m_x, py - c.m_y, pz - c.m_z, object->GetModelRadius());
    MatrixQ15 heading, R;
    // Heading alone is used; pitch and bank do not change the shadow.
    MakeEulerMatrixQ15(heading, 0, 0, SaturateToInt(object->GetHeading() * kRadiansToAngle));
    MultiplyMatrixQ15T(R, heading, c.m_Matrix);
    object->SetShadowPoint(p.x, p.y, p.z);
    model->m_pMesh->Draw(&view->m_Surface, R, p.x, p.y, p.z, nullptr, nullptr);
}

int SetGroundClipPlane(CWorld*, CObject3D* object, const CViewCamera* camera)
{
    if (!object || !camera || object->m_y >= kClipPlaneHeight) {
        g_GroundClipPlane.enabled = 0;
        return 0;
    }
    g_GroundClipPlane.enabled = 1;
    g_GroundClipPlane.normal[0] = camera->m_Matrix.m[1];
    g_GroundClipPlane.normal[1] = camera->m_Matrix.m[4];
    g_GroundClipPlane.normal[2] = camera->m_Matrix.m[7];
    // Computed in 32 bits, as the plane always was, then widened.
    const INT distance = (INT)((uint32_t)(object->m_y + object->GetOffsetY()) * 32767u);
    g_GroundClipPlane.distance = distance;
    return 1;
}

// Marks airports, then navaids, at their projected ground positions. The scales set the screen
// directions: with yScale = -1 the subtraction below turns into an addition, the same downward y
// as in the object drawing.
void CWorld::DrawMapOverlay(CSimView* view, INT xScale, INT yScale)
{
    const CViewCamera& c = view->m_Camera;
    CPaintSurface& surface = view->m_Surface;
    auto project = [&](INT x, INT z, POINT& screen) -> bool {
        // The marks lie at height 0, so the vertical offset is minus the camera height.
        int64_t dx = (int64_t)x - c.m_x, dy = -(int64_t)c.m_y, dz = (int64_t)z - c.m_z;
        // The number of halvings can be ignored, because a common factor cancels out in the
        // perspective division.
        HalveToView(dx, dy, dz);
        const INT* h = c.HorizontalRow();
        const INT* v = c.VerticalRow();
        const INT* d = c.DepthRow();
        const INT X = (INT)dx, Y = (INT)dy, Z = (INT)dz;
        const INT vh = ((h[0] * X) >> 15) + ((h[1] * Y) >> 15) + ((h[2] * Z) >> 15);
        const INT vv = ((v[0] * X) >> 15) + ((v[1] * Y) >> 15) + ((v[2] * Z) >> 15);
        const INT vd = ((d[0] * X) >> 15) + ((d[1] * Y) >> 15) + ((d[2] * Z) >> 15);
        // Rejects points behind the camera, which would otherwise project mirrored.
        if (vd < 0 && yScale < 0)
            return false;
        POINT p;
        ProjectPointSafe(p, vh, vv, vd);
        const int64_t sx = (int64_t)surface.centreX + (int64_t)p.x * xScale;
        const int64_t sy = (int64_t)surface.centreY - (int64_t)p.y * yScale;
        // A mark this far outside cannot reach the surface; nearer, the
        // primitives clip it. Farther ones would overflow their extents.
        if (sx < -kMarkReach || sx > kMarkReach || sy < -kMarkReach || sy > kMarkReach)
            return false;
        screen.x = (INT)sx;
        screen.y = (INT)sy;
        return true;
    };
    for (INT i = 0; i < m_nAirports; ++i) {
        const ScnAirport& a = m_pAirports[i];
        POINT s;
        if (!project(a.x, a.z, s))
            continue;
        // One byte longer than the stored ident and zero-filled, so the text is terminated even
        // when the ident uses its full width.
        char ident[sizeof a.ident + 1] = {};
        std::memcpy(ident, a.ident, sizeof a.ident);
        surface.DrawDot(s.x, s.y, 5, 2);
        if (g_ResTable110)
            surface.DrawText(ident, s.x + 6, s.y, 12, 247, g_ResTable110);
    }
    for (INT i = 0; i < m_nNavaids; ++i) {
        POINT s;
        if (project(m_pNavaids[i].x, m_pNavaids[i].z, s))
            DrawNavaidMark(view, m_pNavaids[i], s.x, s.y, 0);
    }
}

// An NDB gets three rings, a VOR a square with a circle over it. A localizer is marked like a VOR,
// but only with drawAll set; the map overlay passes 0. Other kinds draw nothing.
void CWorld::DrawNavaidMark(CSimView* view, const ScnNavaid& navaid, INT x, INT y, INT drawAll)
{
    CPaintSurface& surface = view->m_Surface;
    char ident[sizeof navaid.ident + 1] = {};
    std::memcpy(ident, navaid.ident, sizeof navaid.ident);
    if (navaid.kind == NAVAID_NDB) {
        surface.DrawCircle(x, y, 3, 0);
        surface.DrawCircle(x, y, 5, 0);
        surface.DrawCircle(x, y, 7, 0);
        if (g_ResTable110)
            surface.DrawText(ident, x + 6, y, 15, 247, g_ResTable110);
    } else if (navaid.kind == NAVAID_VOR || (navaid.kind == NAVAID_LOCALIZER && drawAll)) {
        surface.FillRect(x - 5, y - 5, x + 5, y + 5, 1);
        surface.DrawCircle(x, y, 5, 0);
        if (g_ResTable110)
            surface.DrawText(ident, x + 6, y, 11, 247, g_ResTable110);
    }
}

void DrawLine3D(CPaintSurface* surface, const CViewCamera* camera, INT ax, INT ay, INT az, INT bx, INT by, INT bz)
{
    if (!surface || !camera)
        return;
    // Widened before subtracting, since the ends may be far apart in the 32-bit range.
    const int64_t a[3] = {(int64_t)ax - camera->m_x, (int64_t)ay - camera->m_y, (int64_t)az - camera->m_z};
    const int64_t b[3] = {(int64_t)bx - camera->m_x, (int64_t)by - camera->m_y, (int64_t)bz - camera->m_z};
    // One end out of reach drops the whole line. The z offset is not tested.
    for (const int64_t* p : {a, b})
        if (p[0] >= kLineReach || p[0] <= -kLineReach || p[1] >= kLineReach || p[1] <= -kLineReach)
            return;
    // Products in 64 bits: offsets up to 120000 (and any z offset) times a
    // Q15 row do not fit 32 bits.
    auto turn = [camera](const int64_t* p) {
        auto row = [p](const INT* r) {
            return ClampToInt(((int64_t)r[0] * p[0] >> 15) + ((int64_t)r[1] * p[1] >> 15) + ((int64_t)r[2] * p[2] >> 15));
        };
        return VectorQ15{row(camera->HorizontalRow()), row(camera->VerticalRow()), row(camera->DepthRow())};
    };
    // Clipping may move either end; a false result means there is nothing to draw.
    VectorQ15 va = turn(a), vb = turn(b);
    if (!ClipSegmentToFrustum(surface, &va, &vb))
        return;
    // Depth 0 would divide by zero in the projection below.
    if (va.z == 0)
        va.z = 1;
    if (vb.z == 0)
        vb.z = 1;
    const INT f = g_FocalLength;
    surface->MoveTo(ClampToInt((int64_t)f * va.x / va.z + surface->centreX),
                    ClampToInt((int64_t)f * va.y / va.z + surface->centreY));
    surface->LineTo(ClampToInt((int64_t)f * vb.x / vb.z + surface->centreX),
                    ClampToInt((int64_t)f * vb.y / vb.z + surface->centreY), 9);
}

// Takes the first of four wind layers that contains the camera's height, then sets wind,
// turbulence and the lift or sink caused by the slope below.
void CWorld::ApplyWind(const CViewCamera& camera)
{
    CFlightModel* fm = m_pUserFlightModel;
    if (!fm)
        return;
    int layer = -1;
    // Both limits are exclusive, so a camera exactly on a boundary is not in that layer.
    for (int i = 0; i < 4 && layer < 0; ++i)
        if (m_Weather.windLayers[i].bottom < camera.m_y && camera.m_y < m_Weather.windLayers[i].top)
            layer = i;
    fm->m_WindElement.m_Position = CVector3();
    if (layer < 0) {
        // Outside the layers just the clouds' share remains: a bump of 2.0 gives 8e-5.
        fm->m_Turbulence = fm->m_TurbulenceBump * 4e-5;
        fm->m_WindElement.m_Direction = CVector3();
        fm->m_WindSpeed = 0.0;
        return;
    }
    const double alt = fm->m_Body.GetAltitudeTenFeet();
    // Slope lift is full below 200, fades linearly and ends at 600; at 400 the factor is 0.5.
    const double g = alt < 200.0 ? 1.0 : (alt > 600.0 ? 0.0 : 1.0 - (alt - 200.0) * 0.0025);
    const CWeatherBlock::WindDirection& d = m_Weather.windDirection[layer];
    const double speed = m_Weather.windSpeed[layer];
    // The wind blows horizontally toward the heading opposite the one it
    // comes from (north +z, east +x): the same vector the wind force uses.
    const double wx = -d.sinHeading, wz = -d.cosHeading;
    // Negative when the wind blows against a slope that faces it; the subtraction below turns that
    // into lift. With along = -0.1, speed 10 and g = 1, the air gains 5.0 upward.
    const double along = (m_TerrainNormal.x / 32768.0) * wx + (m_TerrainNormal.z / 32768.0) * wz;
    fm->m_AirVerticalSpeed -= along * speed * g * 5.0;
    fm->m_Turbulence = (m_Weather.turbulence[layer] + fm->m_TurbulenceBump) * 4e-5;
    // Stores the heading the wind comes from, without the sign change used for wx and wz.
    fm->m_WindElement.m_Direction = CVector3(d.cosHeading, d.sinHeading, d.third);
    fm->m_WindSpeed = speed;
}
