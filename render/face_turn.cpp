// The quick turn and projection of face vertices (see face_turn.h), and the
// face scan that takes it when it can.
//
// Why it gives the general path's points:
// - Turn: with matrix rows of absolute sum at most 2^16 and a vertex plus
//   offset within 2^28 in size, every row sum lies within 2^44, so after the shift
//   by 15 the turned coordinate lies within 2^29 and is not held; its sum
//   with a position within 2^30 lies within 2^31 and is not held either.
// - Projection: with |f| <= 2^20 the product a = v f (|v| < 2^31) lies below
//   2^51 and is an exact double, as is z. When a / z is an integer the
//   double division gives it exactly. Otherwise it lies at least 1 / |z|
//   from the next integer away from zero, while the correctly rounded
//   quotient is off by at most |a / z| 2^-53, less than 1 / |z| since
//   |a| < 2^53: the rounding never reaches that integer (nor passes the
//   integer toward zero, which is a double too), and the truncation is the
//   integer quotient. Holding to +-2^28 commutes with the
//   truncation, the limit being an integer; the centre is added modulo 2^32
//   as the general path's 64-bit sum cast to 32 bits is.
// - Kept points: a screen point depends on the vertex plus offset alone once
//   the view, the focal length and the centre are fixed, so a point is kept
//   under that sum and the view's generation and handed out for the same sum
//   within the same view.
#include "render/face_turn.h"

#include <cstring>

#include "render/clip.h"
#include "render/face_scan.h"
#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/paint.h"

namespace {

struct CKeptPoint {
    int32_t x, y, z;     // vertex plus offset
    uint32_t generation; // 0: empty
    int32_t sx, sy;
};

constexpr int kKeptBits = 8;
CKeptPoint g_Kept[1 << kKeptBits];
uint32_t g_Generation = 0;

inline bool Within27(int32_t v)
{
    return v >= -(1 << 27) && v < (1 << 27);
}

// The sums of vertex and offset are formed modulo 2^32. With the offset
// within 2^27 a sum beyond the 32-bit range wraps to at least 2^31 - 2^27 in
// size, so a wrapped sum within 2^28 is the true sum: kept sums are all
// within 2^28, and a point is turned only for such a sum.
template <int kCount>
bool Turn(const CFaceView& view, const CMeshPart* part, int n, INT ox, INT oy, INT oz, POINT* out)
{
    if constexpr (kCount > 0)
        n = kCount;
    const CMeshVertex* v = part->m_Vertices;
    const int64_t* e = view.e;
    const uint32_t generation = view.generation;
#pragma GCC unroll 4
    for (int i = 0; i < n; ++i) {
        const int32_t vx = static_cast<int32_t>(static_cast<uint32_t>(v[i].x) + static_cast<uint32_t>(ox));
        const int32_t vy = static_cast<int32_t>(static_cast<uint32_t>(v[i].y) + static_cast<uint32_t>(oy));
        const int32_t vz = static_cast<int32_t>(static_cast<uint32_t>(v[i].z) + static_cast<uint32_t>(oz));
        const uint32_t hash = static_cast<uint32_t>(vx) * 0x9E3779B1u ^
                              static_cast<uint32_t>(vy) * 0x85EBCA77u ^
                              static_cast<uint32_t>(vz) * 0xC2B2AE3Du;
        CKeptPoint& kept = g_Kept[hash >> (32 - kKeptBits)];
        if (kept.generation == generation && kept.x == vx && kept.y == vy && kept.z == vz) {
            out[i].x = kept.sx;
            out[i].y = kept.sy;
            continue;
        }
        if (((static_cast<uint32_t>(vx) + (1u << 28)) | (static_cast<uint32_t>(vy) + (1u << 28)) |
             (static_cast<uint32_t>(vz) + (1u << 28))) >> 29)
            return false;
        const int64_t X = vx, Y = vy, Z = vz;
        const int32_t px = static_cast<int32_t>((e[0] * X + e[1] * Y + e[2] * Z) >> 15) + view.x;
        const int32_t py = static_cast<int32_t>((e[3] * X + e[4] * Y + e[5] * Z) >> 15) + view.y;
        int32_t pz = static_cast<int32_t>((e[6] * X + e[7] * Y + e[8] * Z) >> 15) + view.z;
        if (pz == 0)
            pz = 1;
        const POINT screen = ProjectNarrow(px, py, pz, view.focal, view.centreX, view.centreY);
        out[i] = screen;
        kept = {vx, vy, vz, generation, screen.x, screen.y};
    }
    return true;
}

} // namespace

CFaceView MakeFaceView(const CPaintSurface* surface, const MatrixQ15& matrix, INT x, INT y, INT z)
{
    CFaceView view;
    view.matrix = &matrix;
    for (int k = 0; k < 9; ++k)
        view.e[k] = matrix.m[k];
    view.x = x;
    view.y = y;
    view.z = z;
    view.focal = g_FocalLength;
    view.centreX = surface->centreX;
    view.centreY = surface->centreY;
    const int32_t* e = matrix.m;
    auto abs64 = [](int64_t v) { return v < 0 ? -v : v; };
    auto within30 = [](int32_t v) { return v >= -(1 << 30) && v < (1 << 30); };
    view.narrow = within30(x) && within30(y) && within30(z) && view.focal >= -(1 << 20) &&
                  view.focal <= (1 << 20);
    for (int r = 0; r < 9; r += 3)
        if (abs64(e[r]) + abs64(e[r + 1]) + abs64(e[r + 2]) > (1 << 16))
            view.narrow = false;
    // After 2^32 views the numbers come round: the old points are dropped.
    if (++g_Generation == 0) {
        std::memset(static_cast<void*>(g_Kept), 0, sizeof g_Kept);
        g_Generation = 1;
    }
    view.generation = g_Generation;
    return view;
}

namespace {

[[gnu::always_inline]] inline bool TurnAndProject(const CPaintSurface* surface,
                                                  const CFaceView& view, const CMeshPart* part,
                                                  int n, INT ox, INT oy, INT oz, POINT* out)
{
    if (!view.narrow || g_FocalLength != view.focal || surface->centreX != view.centreX ||
        surface->centreY != view.centreY || !Within27(ox) || !Within27(oy) || !Within27(oz))
        return false;
    return n == 4 ? Turn<4>(view, part, n, ox, oy, oz, out)
                  : Turn<0>(view, part, n, ox, oy, oz, out);
}

} // namespace

bool TurnAndProjectFace(const CPaintSurface* surface, const CFaceView& view, const CMeshPart* part,
                        int n, INT ox, INT oy, INT oz, POINT* out)
{
    return TurnAndProject(surface, view, part, n, ox, oy, oz, out);
}

int ScanFacePolygon(CPaintSurface* surface, const CFaceView& view, const CMeshPart* part, INT ox,
                    INT oy, INT oz)
{
    if (!(part->m_pVertexNormals && g_SmoothShading) && !g_GroundClipPlane.enabled &&
        part->m_nType != MESH_PART_POLYLINE) {
        int n = part->m_nVertexCount;
        if (n > MESH_MAX_VERTICES)
            n = MESH_MAX_VERTICES;
        POINT screen[MESH_MAX_VERTICES];
        if (TurnAndProject(surface, view, part, n, ox, oy, oz, screen))
            return surface->RecordPolygon(screen, n);
    }
    return ScanFacePolygon(surface, *view.matrix, part, view.x, view.y, view.z, ox, oy, oz);
}

bool TurnFacePoints(const CFaceView& view, const CMeshPart* part, int n, INT ox, INT oy, INT oz,
                    VectorQ15* out)
{
    if (!view.narrow || !Within27(ox) || !Within27(oy) || !Within27(oz))
        return false;
    const CMeshVertex* v = part->m_Vertices;
    const int64_t* e = view.e;
    for (int i = 0; i < n; ++i) {
        // As in Turn, a wrapped sum within 2^28 is the true sum.
        const int32_t vx = static_cast<int32_t>(static_cast<uint32_t>(v[i].x) + static_cast<uint32_t>(ox));
        const int32_t vy = static_cast<int32_t>(static_cast<uint32_t>(v[i].y) + static_cast<uint32_t>(oy));
        const int32_t vz = static_cast<int32_t>(static_cast<uint32_t>(v[i].z) + static_cast<uint32_t>(oz));
        if (((static_cast<uint32_t>(vx) + (1u << 28)) | (static_cast<uint32_t>(vy) + (1u << 28)) |
             (static_cast<uint32_t>(vz) + (1u << 28))) >> 29)
            return false;
        const int64_t X = vx, Y = vy, Z = vz;
        out[i].x = static_cast<int32_t>((e[0] * X + e[1] * Y + e[2] * Z) >> 15) + view.x;
        out[i].y = static_cast<int32_t>((e[3] * X + e[4] * Y + e[5] * Z) >> 15) + view.y;
        out[i].z = static_cast<int32_t>((e[6] * X + e[7] * Y + e[8] * Z) >> 15) + view.z;
    }
    return true;
}
