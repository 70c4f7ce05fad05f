// The ground clip plane and the frustum clip of 3D segments.
#include "render/clip.h"

#include "render/paint.h"

// Clips polygons and 3D segments in integer arithmetic, with 64-bit intermediates.
// ClipPolygonToPlane decides which vertices stay through IsPointAbovePlane, computes the edge
// crossings on its own, and copies the result back from scratch lists. The face scanner runs it on
// turned points before they are translated, because the plane is relative to the object.
// ClipSegmentToFrustum narrows one segment in place against four planes in turn, with slopes taken
// from the surface size and g_FocalLength.
CClipPlane g_GroundClipPlane = {0, {0, 32767, 0}, (int64_t)600 * 32767};

namespace {

INT Saturate32(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : (INT)v);
}

// |v| in 64 bits, so INT_MIN has a magnitude.
int64_t Abs64(int64_t v)
{
    return v < 0 ? -v : v;
}

}  // namespace

int IsPointAbovePlane(const CClipPlane* plane, INT x, INT y, INT z)
{
    const INT nx = plane->normal[0], ny = plane->normal[1], nz = plane->normal[2];
    if (nx == 0 && ny == 0 && nz == 0)
        return 1;
    const int64_t ax = Abs64(nx), ay = Abs64(ny), az = Abs64(nz);
    INT px = x, py = y, pz = z;
    // The divisor is never zero: the all-zero normal has already returned, and ties fall through
    // to z or y with a nonzero component.
    if (ax > ay && ax > az)
        px = Saturate32((int64_t)x + plane->distance / nx);
    else if (az > ay)
        pz = Saturate32((int64_t)z + plane->distance / nz);
    else
        py = Saturate32((int64_t)y + plane->distance / ny);
    // The test is strict, so a result of exactly 0 counts as below.
    return DotQ15(nx, ny, nz, px, py, pz) > 0 ? 1 : 0;
}

void ClipPolygonToPlane(VectorQ15* points, int* count, const CClipPlane* plane, VectorQ15* normals)
{
    if (!plane)
        return;
    int n = *count;
    if (n < 1) {
        *count = 0;
        return;
    }
    if (n > kClipListCapacity)
        n = kClipListCapacity;
    // Scratch lists are needed because one edge can emit two points, and the last edge still reads
    // points[0].
    VectorQ15 out[kClipListCapacity];
    VectorQ15 outNormals[kClipListCapacity];
    int m = 0;
    const int64_t nx = plane->normal[0], ny = plane->normal[1], nz = plane->normal[2];
    const int64_t distance = (INT)(uint32_t)(uint64_t)plane->distance;  // its low 32 bits
    for (int i = 0; i < n && m < kClipListCapacity; ++i) {
        const VectorQ15& p = points[i];
        const VectorQ15& q = points[i + 1 == n ? 0 : i + 1];
        if (IsPointAbovePlane(plane, p.x, p.y, p.z)) {
            if (normals)
                outNormals[m] = normals[i];
            out[m++] = p;
        }
        const int64_t ex = (int64_t)q.x - p.x, ey = (int64_t)q.y - p.y, ez = (int64_t)q.z - p.z;
        const int64_t s = ((nx * ex) >> 15) + ((ny * ey) >> 15) + ((nz * ez) >> 15);
        if (s == 0 || m >= kClipListCapacity)
            continue;
        // t is the Q15 fraction of the way from p to q. With normal y 32767, distance 600 * 32767,
        // p.y = -500 and q.y = -700, s is -200 and t is 16383, which puts the new y at -600.
        const int64_t t = -(nx * p.x + ny * p.y + nz * p.z + distance) / s;
        // A crossing at either end of the edge adds no point.
        if (t >= 1 && t < 32767) {
            out[m].x = Saturate32(p.x + ((ex * t) >> 15));
            out[m].y = Saturate32(p.y + ((ey * t) >> 15));
            out[m].z = Saturate32(p.z + ((ez * t) >> 15));
            if (normals) {
                const VectorQ15& a = normals[i];
                const VectorQ15& b = normals[i + 1 == n ? 0 : i + 1];
                // The blended normal is not rescaled to unit length.
                outNormals[m].x = a.x + (INT)((((int64_t)b.x - a.x) * t) >> 15);
                outNormals[m].y = a.y + (INT)((((int64_t)b.y - a.y) * t) >> 15);
                outNormals[m].z = a.z + (INT)((((int64_t)b.z - a.z) * t) >> 15);
            }
            ++m;
        }
    }
    for (int i = 0; i < m; ++i) {
        // m can exceed the incoming count, so the caller's arrays need room for kClipListCapacity
        // entries.
        points[i] = out[i];
        if (normals)
            normals[i] = outNormals[i];
    }
    *count = m;
}

namespace {

// One plane of the frustum: a point is inside when c <= (z k) >> 8 (upper)
// or c >= (z k) >> 8 (lower), c being x or y.
bool Inside(const VectorQ15& p, int axis, int64_t k, bool upper, bool rejectBehind)
{
    if (rejectBehind && p.z < 0)
        return false;
    const int64_t c = axis == 0 ? p.x : p.y;
    const int64_t limit = ((int64_t)p.z * k) >> 8;
    return upper ? c <= limit : c >= limit;
}

// Moves p (outside) to the plane's crossing with the segment p..q. False when
// the segment runs along the plane.
bool MoveToCrossing(VectorQ15& p, const VectorQ15& q, int axis, int64_t k)
{
    const int64_t pc = axis == 0 ? p.x : p.y;
    const int64_t qc = axis == 0 ? q.x : q.y;
    const int64_t divisor = ((((int64_t)q.z - p.z) * k) >> 8) - (((qc - pc) * 255) >> 8);
    if (divisor == 0)
        return false;
    // t is in 1/256 steps. For k = 256, p.x = 200, q.x = 0 and both z = 100, the divisor is 200
    // and t is 127, so p.x becomes 100, which equals the limit.
    const int64_t t = (pc * 255 - (int64_t)p.z * k) / divisor;
    p.x = Saturate32(p.x + ((t * ((int64_t)q.x - p.x)) >> 8));
    p.y = Saturate32(p.y + ((t * ((int64_t)q.y - p.y)) >> 8));
    p.z = Saturate32(p.z + ((t * ((int64_t)q.z - p.z)) >> 8));
    return true;
}

}  // namespace

int ClipSegmentToFrustum(const CPaintSurface* surface, VectorQ15* a, VectorQ15* b)
{
    const int64_t f = g_FocalLength;
    if (f == 0)
        return 0;
    // Slopes are in 1/256 units: width 640 with focal length 320 gives 512, so x may reach 2z.
    const int64_t kw = ((int64_t)surface->width * 256) / f;
    const int64_t kw2 = ((int64_t)-surface->width * 256) / f;
    const int64_t kh = ((int64_t)surface->height * 256) / f;
    const int64_t kh2 = ((int64_t)-surface->height * 256) / f;
    struct Plane {
        int axis;
        int64_t k;
        bool upper;
    };
    const Plane planes[4] = {{0, kw, true}, {0, kw2, false}, {1, kh, true}, {1, kh2, false}};
    for (int i = 0; i < 4; ++i) {
        const Plane& pl = planes[i];
        // Only the first plane also rejects points with negative z.
        const bool behind = i == 0;
        const bool ina = Inside(*a, pl.axis, pl.k, pl.upper, behind);
        const bool inb = Inside(*b, pl.axis, pl.k, pl.upper, behind);
        if (!ina && !inb)
            return 0;
        // At most one end moves per plane, since both being outside has already returned. A later
        // return of 0 can leave a or b already moved.
        if (!ina && !MoveToCrossing(*a, *b, pl.axis, pl.k))
            return 0;
        if (!inb && !MoveToCrossing(*b, *a, pl.axis, pl.k))
            return 0;
    }
    return 1;
}
