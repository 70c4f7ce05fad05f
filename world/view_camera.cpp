// The view camera: its reset, its turns and the placement of the six view
// modes around the user aircraft, once per frame.
#include "world/view_camera.h"

#include <cstdint>
#include <cstring>

#include "core/settings_defaults.h"
#include "flight/flight_model.h"
#include "platform/rand.h"
#include "render/palette.h"
#include "world/object3d.h"
#include "world/sim_view.h"
#include "world/world.h"
#include "world/world_host.h"

// These offsets fix the layout of the camera block; a member added or resized in its middle stops
// the build here. The last assertion keeps m_pViewed outside the bytes that the constructor
// clears.
static_assert(offsetof(CViewCamera, m_bFast) == 24);
static_assert(offsetof(CViewCamera, m_nMode) == 32);
static_assert(offsetof(CViewCamera, m_x) == 40);
static_assert(offsetof(CViewCamera, m_ViewedSlot) == 52);
static_assert(offsetof(CViewCamera, m_Cleared) == 72);
static_assert(offsetof(CViewCamera, m_Reserved872) == 872);
static_assert(offsetof(CViewCamera, m_AngleSums) == 3288);
static_assert(offsetof(CViewCamera, m_XAxis) == 3300);
static_assert(offsetof(CViewCamera, m_Matrix) == 3372);
static_assert(offsetof(CViewCamera, m_Transposed) == 3408);
static_assert(offsetof(CViewCamera, m_SceneSlot) == 3456);
static_assert(offsetof(CViewCamera, m_nZoom) == 3460);
static_assert(offsetof(CViewCamera, m_Cleared3468) == 3468);
static_assert(offsetof(CViewCamera, m_bExternal) == 3504);
static_assert(offsetof(CViewCamera, m_pViewed) >= kCameraBlockSize);

namespace {

// 32768 / (2 x pi): a full turn is 32768 angle units, so a right angle is 8192.
constexpr double kRadiansToAngle = 5215.189098192137;
// The Ext camera: the projection scale's numerator and the F/B re-placement
// distance.
constexpr INT kExtScaleNumerator = 1000 * 120;
constexpr INT kFlyByReach = 100000;

// a' = c a + s b, b' = c b - s a, every product shifted right by 15: the
// same turn as the objects'.
void TurnPair(VectorQ15& a, VectorQ15& b, INT angle)
{
    // Both results are worked out from the old a and b before either is stored; storing a first
    // would feed the turned vector into b.
    const INT c = FixedCos(angle), s = FixedSin(angle);
    const VectorQ15 na = {((c * a.x) >> 15) + ((s * b.x) >> 15), ((c * a.y) >> 15) + ((s * b.y) >> 15),
                          ((c * a.z) >> 15) + ((s * b.z) >> 15)};
    const VectorQ15 nb = {((c * b.x) >> 15) - ((s * a.x) >> 15), ((c * b.y) >> 15) - ((s * a.y) >> 15),
                          ((c * b.z) >> 15) - ((s * a.z) >> 15)};
    a = na;
    b = nb;
}

// A zoom used as a divisor: a zoom from a file may be 0 or negative.
INT ZoomDivisor(INT zoom)
{
    // With zoom 0 the internal view's scale becomes 15360 / 1 instead of a division by zero.
    return zoom > 0 ? zoom : 1;
}

INT SaturateToInt(double v)
{
    // Only NaN differs from itself. It and the out-of-range values are caught first, because
    // casting them to an integer is undefined; the rest truncate toward zero, so -1.9 gives -1.
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<INT>(v);
}

INT ReadViewSetting(const CIntSetting& setting)
{
    return GetWorldHost().readSettingInt(setting);
}

float ReadFloatLE(const BYTE* p)
{
    // Built byte by byte, so the result depends neither on the alignment of p nor on the machine's
    // byte order: 00 00 80 3F gives 0x3F800000, which is 1.0.
    const uint32_t u = (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

}  // namespace

CViewCamera::CViewCamera()
{
    // Must stay ahead of the assignments below, since it would wipe any of those fields that lie
    // inside the block.
    std::memset(static_cast<void*>(this), 0, kCameraBlockSize);
    m_pViewed = nullptr;
    m_pTracked = nullptr;
    // Owned by the camera and deleted in its destructor.
    m_pSceneObject = new CObject3D();
    m_nEyePoint = 0;
    m_nZoom = 100;
}

CViewCamera::~CViewCamera()
{
    delete m_pSceneObject;
}

void CSimView::ResetCamera()
{
    CViewCamera& c = m_Camera;
    NormalizeVector(m_LightDirection, 90, -90, -90);
    c.m_bLookingAway = 0;
    std::memset(c.m_Cleared, 0, sizeof c.m_Cleared);
    c.m_x = c.m_y = c.m_z = 0;
    c.m_pViewed = nullptr;
    c.m_pTracked = nullptr;
    c.m_AngleSums[0] = c.m_AngleSums[1] = c.m_AngleSums[2] = 0;
    c.m_TrkAngles[0] = c.m_TrkAngles[1] = 0;
    // Nonzero makes the external view jump to its place each frame; zero lets it glide there.
    c.m_bFast = ReadViewSetting(SETTING_VIEW_FAST);
    // Set directly before SetViewMode is called below. If the old mode were still external or map,
    // that call would save the zoom of 100 from this reset as that mode's remembered zoom.
    c.m_nMode = VIEW_INT;
    c.m_nProjectionScale = 256;
    c.m_nZoom = 100;
    c.m_VectorA[0] = c.m_VectorA[1] = 0;
    c.m_VectorA[2] = 32767;
    c.m_VectorB[0] = c.m_VectorB[1] = 0;
    c.m_VectorB[2] = 32767;
    c.m_Cleared3468[0] = c.m_Cleared3468[1] = c.m_Cleared3468[2] = 0;
    ResetCameraOrientation();
    UpdateCameraMatrix();
    SetViewMode(VIEW_INT);
}

void CSimView::ResetCameraOrientation()
{
    m_nExtPitch = 0;
    m_nExtYaw = 0;
    m_Camera.m_XAxis = {32767, 0, 0};
    m_Camera.m_YAxis = {0, 32767, 0};
    // Negative so that Z is Y x X, the same handedness as the axes set for the map view.
    m_Camera.m_ZAxis = {0, 0, -32767};
    m_Camera.m_AngleSums[0] = m_Camera.m_AngleSums[1] = m_Camera.m_AngleSums[2] = 0;
    // A turn by nothing: the axes stay as set and the matrices are rebuilt from them.
    RotateCamera(0, 0, 0);
}

// Note the argument order x, z, y. The turns are applied as rz, ry, rx, each about an axis already
// moved by the earlier ones, so one call with several angles differs from separate calls in
// another order.
void CSimView::RotateCamera(INT rx, INT rz, INT ry)
{
    CViewCamera& c = m_Camera;
    c.m_AngleSums[0] += rx;
    c.m_AngleSums[1] += rz;
    c.m_AngleSums[2] += ry;
    // Zero angles are skipped because the shifts in TurnPair round down: even a factor of 32767
    // would turn 32767 into 32766.
    if (rz)
        TurnPair(c.m_XAxis, c.m_YAxis, rz);
    if (ry)
        TurnPair(c.m_XAxis, c.m_ZAxis, ry);
    if (rx)
        TurnPair(c.m_YAxis, c.m_ZAxis, rx);
    UpdateCameraMatrix();
}

void CSimView::UpdateCameraMatrix()
{
    CViewCamera& c = m_Camera;
    // The rows are Z, Y, X, not X, Y, Z. Code that changes the axes directly has to call this
    // method afterwards, or both matrices go stale.
    const VectorQ15* rows[3] = {&c.m_ZAxis, &c.m_YAxis, &c.m_XAxis};
    for (int r = 0; r < 3; ++r) {
        c.m_Matrix.m[3 * r] = rows[r]->x;
        c.m_Matrix.m[3 * r + 1] = rows[r]->y;
        c.m_Matrix.m[3 * r + 2] = rows[r]->z;
    }
    TransposeMatrixQ15(c.m_Transposed, c.m_Matrix);
}

void CSimView::SetViewMode(INT mode)
{
    CViewCamera& c = m_Camera;
    // The external zoom and angles are saved before the code below overwrites them. Choosing the
    // external view while already in it therefore saves and restores the same values.
    if (c.m_nMode == VIEW_EXT) {
        m_nSavedExtZoom = c.m_nZoom;
        m_nSavedExtPitch = m_nExtPitch;
        m_nSavedExtYaw = m_nExtYaw;
    }
    if (mode == VIEW_INT) {
        m_nExtPitch = 0;
        m_nExtYaw = 0;
        c.m_nZoom = 100;
    }
    if (c.m_nMode == VIEW_MAP)
        m_nMapZoom = c.m_nZoom;

    switch (mode) {
    case VIEW_EXT:
        c.m_nZoom = m_nSavedExtZoom;
        m_nExtPitch = m_nSavedExtPitch;
        m_nExtYaw = m_nSavedExtYaw;
        c.m_nMode = VIEW_EXT;
        break;
    case VIEW_TRK: {
        CObject3D* next = nullptr;
        // Entering the tracking view takes the user's current target; choosing it again steps to
        // the next one. With no world nothing is tracked, and UpdateCamera then shows the plain
        // internal view.
        if (m_pWorld)
            next = c.m_nMode != VIEW_TRK ? m_pWorld->GetUserTarget() : m_pWorld->NextUserTarget();
        c.m_pTracked = next;
        c.m_nMode = VIEW_TRK;
        break;
    }
    case VIEW_RC:
    case VIEW_FB: {
        // The divisor sets the scatter in x and z around a point two X axis lengths ahead of the
        // aircraft: about 819 units either way for 20, about 409 for 40.
        const int divisor = mode == VIEW_RC ? 20 : 40;
        CFlightModel* model = GetUserFlightModel();
        CObject3D* aircraft = m_pWorld ? m_pWorld->GetUserAircraft() : nullptr;
        if (model && aircraft) {
            const VectorQ15& ax = aircraft->m_XAxis;
            c.m_x = aircraft->m_x + 2 * ax.x + (plat::rand() - 16383) / divisor;
            const INT r = plat::rand();
            INT h = 0;
            if (r / divisor + 2 * ax.y > 0)
                h = plat::rand() / divisor + 2 * ax.y;
            c.m_y = aircraft->m_y + h;
            c.m_z = aircraft->m_z + 2 * ax.z + (plat::rand() - 16383) / divisor;
        }
        c.m_nMode = mode;
        break;
    }
    case VIEW_MAP:
        // In the map view these two fields count pan steps instead of angles, so zero centres the
        // map on the aircraft.
        m_nExtPitch = 0;
        m_nExtYaw = 0;
        c.m_nZoom = m_nMapZoom;
        c.m_nMode = VIEW_MAP;
        break;
    default:
        c.m_nMode = mode;
        break;
    }
}

void CSimView::UpdateCamera(CObject3D* viewed)
{
    CViewCamera& c = m_Camera;
    CFlightModel* model = viewed ? viewed->GetFlightModel() : nullptr;
    c.m_bLookingAway = 0;
    VectorQ15 light;
    // Uses the matrix left by the previous update, since this frame's axes are set further down.
    TransformVectorQ15(light, c.m_Matrix, m_LightDirection.x, m_LightDirection.y, m_LightDirection.z);
    g_LightVector[0] = light.x;
    g_LightVector[1] = light.y;
    g_LightVector[2] = light.z;
    if (m_pWorld)
        m_pWorld->m_bMapView = 0;
    if (!viewed) {
        if (c.m_y <= 0)
            c.m_y = 0;
        return;
    }
    // Has to come before the tracking branch, which reads the position through m_pTracked.
    ForgetLostTrackedObject();

    auto setTerrainView = [this](INT on) {
        if (m_pWorld)
            m_pWorld->m_bTerrainView = on;
    };

    const INT mode = c.m_nMode;
    if (mode == VIEW_MAP) {
        c.m_AngleSums[0] = c.m_AngleSums[1] = c.m_AngleSums[2] = 0;
        // The X axis is the direction of view, here straight down, with world z up the picture and
        // world x across it.
        c.m_XAxis = {0, -32767, 0};
        c.m_YAxis = {0, 0, 32767};
        c.m_ZAxis = {32767, 0, 0};
        // Yaw steps pan along x and pitch steps along z.
        c.m_x = MapPanPosition(viewed->m_x, c.m_nZoom, m_nExtYaw);
        c.m_y = c.m_nZoom * 300000;
        c.m_z = MapPanPosition(viewed->m_z, c.m_nZoom, m_nExtPitch);
        c.m_nProjectionScale = 256;
        c.m_bLookingAway = 0;
        c.m_bExternal = 1;
        if (m_pWorld)
            m_pWorld->m_bMapView = 1;
        setTerrainView(1);
        UpdateCameraMatrix();
    } else if (mode == VIEW_INT || mode == VIEW_TRK) {
        const bool tracking = mode == VIEW_TRK && c.m_pTracked;
        c.m_pViewed = viewed;
        if (tracking) {
            CObject3D* t = c.m_pTracked;
            c.m_VectorA[0] = t->m_x - viewed->m_x;
            c.m_VectorA[1] = t->m_y - viewed->m_y;
            c.m_VectorA[2] = t->m_z - viewed->m_z;
        }
        c.m_XAxis = viewed->m_XAxis;
        c.m_YAxis = viewed->m_YAxis;
        c.m_ZAxis = viewed->m_ZAxis;
        if (tracking) {
            c.m_bLookingAway = 1;
            VectorQ15 n;
            NormalizeVector(n, c.m_VectorA[0], c.m_VectorA[1], c.m_VectorA[2]);
            // The target's direction in the viewed object's own axes, in the Z, Y, X order of the
            // matrix rows.
            const VectorQ15 local = {DotQ15(n.x, n.y, n.z, c.m_ZAxis.x, c.m_ZAxis.y, c.m_ZAxis.z),
                                     DotQ15(n.x, n.y, n.z, c.m_YAxis.x, c.m_YAxis.y, c.m_YAxis.z),
                                     DotQ15(n.x, n.y, n.z, c.m_XAxis.x, c.m_XAxis.y, c.m_XAxis.z)};
            c.m_VectorA[0] = local.x;
            c.m_VectorA[1] = local.y;
            c.m_VectorA[2] = local.z;
            VectorQ15 angles;
            VectorToAngles(angles, local.x, local.y, local.z);
            c.m_TrkAngles[0] = angles.x;
            c.m_TrkAngles[1] = angles.y;
            c.m_TrkAngles[2] = angles.z;
            // The angles to the target replace the user's look angles, so the two turns further
            // down point the camera at it.
            m_nExtPitch = angles.x;
            m_nExtYaw = angles.y;
        }
        c.m_Matrix = viewed->m_Matrix;
        TransposeMatrixQ15(c.m_Transposed, c.m_Matrix);
        c.m_x = viewed->m_x;
        c.m_y = viewed->m_y + 200;
        c.m_z = viewed->m_z;
        if (model && c.m_nEyePoint >= 0 && c.m_nEyePoint < 3) {
            const BYTE* seat = model->m_Seats[c.m_nEyePoint].bytes;
            // A first 16-bit value of 1 selects a tilt that follows the flaps, between two angles
            // in radians. With 0 and 0.1 at half flaps it is 0.05, or 260 units.
            if ((seat[0] | (seat[1] << 8)) == 1) {
                const double a = ReadFloatLE(seat + 20), b = ReadFloatLE(seat + 24);
                const double p = a + (b - a) * model->m_Flaps;
                RotateCamera(0, SaturateToInt(p * kRadiansToAngle), 0);
            }
        }
        // Yaw comes first, about the aircraft's own Y axis, then pitch about the Z axis it has
        // turned; the other order would tilt the view sideways.
        RotateCamera(0, 0, m_nExtYaw);
        RotateCamera(0, m_nExtPitch, 0);
        // Wraps to 0..32767, one full turn: -100 becomes 32668.
        m_nExtYaw &= 0x7FFF;
        m_nExtPitch &= 0x7FFF;
        c.m_bExternal = 0;
        c.m_nProjectionScale = 15360 / ZoomDivisor(c.m_nZoom);
        setTerrainView(0);
        if (m_nExtYaw > 256 || m_nExtPitch > 256)
            c.m_bLookingAway = 1;
    } else {
        c.m_pViewed = viewed;
        if (mode == VIEW_EXT) {
            const INT cy = FixedCos(m_nExtYaw), sy = FixedSin(m_nExtYaw);
            const INT cp = FixedCos(m_nExtPitch), sp = FixedSin(m_nExtPitch);
            const INT zoom = c.m_nZoom;
            // A point on a sphere around the object, with a radius of about zoom x 128, so 12800
            // at zoom 100. The product of two factors is shifted back by 15 before the zoom is
            // applied, or it would overflow 32 bits.
            const INT tx = viewed->m_x + ((zoom * ((cy * cp) >> 15)) >> 8);
            const INT ty = viewed->m_y + ((zoom * sp) >> 8);
            const INT tz = viewed->m_z + ((zoom * ((sy * cp) >> 15)) >> 8);
            if (c.m_bFast) {
                c.m_x = tx;
                c.m_y = ty;
                c.m_z = tz;
            } else {
                // Closes a tenth of the gap per update. The division truncates, so a gap of 27
                // closes by 2 and one below 10 stays.
                c.m_x += (tx - c.m_x) / 10;
                c.m_y += (ty - c.m_y) / 10;
                c.m_z += (tz - c.m_z) / 10;
                // The body's displacement is added so that the camera travels with the aircraft
                // and the glide only has to close the remaining gap.
                if (model) {
                    const CVector3& d = model->m_Body.m_Displacement;
                    c.m_x += SaturateToInt(d.x);
                    c.m_y += SaturateToInt(d.y);
                    c.m_z += SaturateToInt(d.z);
                }
            }
        }
        // At zoom 100 this is 120000 / 600 = 200; a larger zoom value gives a smaller scale.
        c.m_nProjectionScale = kExtScaleNumerator / (6 * ZoomDivisor(c.m_nZoom));
        INT d[3] = {viewed->m_x - c.m_x, viewed->m_y - c.m_y, viewed->m_z - c.m_z};
        if (mode == VIEW_FB) {
            bool far = false;
            for (INT v : d)
                if (v > kFlyByReach || v < -kFlyByReach)
                    far = true;
            if (far) {
                // The aircraft is out of reach on some axis, so selecting the mode again draws a
                // new spot ahead of it. The differences are then stale and are taken again.
                SetViewMode(VIEW_FB);
                d[0] = viewed->m_x - c.m_x;
                d[1] = viewed->m_y - c.m_y;
                d[2] = viewed->m_z - c.m_z;
            }
        }
        NormalizeVectorExact(c.m_XAxis, d[0], d[1], d[2]);
        VectorQ15 z;
        // Crossing the world's vertical with the view direction gives a level Z axis, so the
        // camera never rolls with the aircraft; Y then follows from the other two.
        CrossQ15(z, 0, 32767, 0, c.m_XAxis.x, c.m_XAxis.y, c.m_XAxis.z);
        NormalizeVectorExact(c.m_ZAxis, z.x, z.y, z.z);
        VectorQ15 y;
        CrossQ15(y, c.m_XAxis.x, c.m_XAxis.y, c.m_XAxis.z, c.m_ZAxis.x, c.m_ZAxis.y, c.m_ZAxis.z);
        NormalizeVectorExact(c.m_YAxis, y.x, y.y, y.z);
        c.m_AngleSums[0] = 0;
        UpdateCameraMatrix();
        c.m_bExternal = 1;
        setTerrainView(1);
    }
    if (c.m_y <= 0)
        c.m_y = 0;
}

INT MapPanOffset(INT zoom, INT steps)
{
    // Multiplied in 64 bits so that the limits are applied to the true product: zoom 100 and 10
    // steps give 80000 before them.
    int64_t offset = static_cast<int64_t>(zoom) * steps * 80;
    if (offset > kMaxMapPan)
        offset = kMaxMapPan;
    if (offset < -kMaxMapPan)
        offset = -kMaxMapPan;
    return static_cast<INT>(offset);
}

INT MapPanPosition(INT position, INT zoom, INT steps)
{
    // The sum is also 64-bit, so a position near the end of the INT range stops there instead of
    // wrapping to the other side of the world.
    int64_t p = static_cast<int64_t>(position) + MapPanOffset(zoom, steps);
    if (p > INT32_MAX)
        p = INT32_MAX;
    if (p < INT32_MIN)
        p = INT32_MIN;
    return static_cast<INT>(p);
}
