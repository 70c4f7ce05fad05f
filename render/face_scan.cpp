// Face scanning: a part's vertices turned into view space, clipped against
// the ground plane and (for near or offset objects) a widened view pyramid,
// projected and recorded as edges into the paint surface, ready for a
// filler. Also the part-texture lookup and the sphere and billboard parts.
//
// View space: x to the right, y up the screen rows, z forward. Vertices and
// the object's position are in drawing units; products that pass 32 bits at
// ordinary distances are formed in 64 bits.
#include <cstring>
#include <utility>

#include "core/fixed.h"
#include "render/clip.h"
#include "render/face_scan.h"
#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/mesh_math.h"
#include "render/paint.h"
#include "render/palette.h"
#include "render/sphere.h"

namespace {

// Screen position of a view-space point; z = 0 is taken as 1. Far outside
// the surface the result is held to a range the edge walks clip safely.
POINT Project(const CPaintSurface* surface, const VectorQ15& p)
{
    const int64_t z = p.z == 0 ? 1 : p.z;
    const int64_t f = g_FocalLength;
    const int64_t limit = 1 << 28;
    int64_t sx = (int64_t)p.x * f / z, sy = (int64_t)p.y * f / z;
    sx = sx > limit ? limit : (sx < -limit ? -limit : sx);
    sy = sy > limit ? limit : (sy < -limit ? -limit : sy);
    POINT out;
    out.x = (LONG)(sx + surface->centreX);
    out.y = (LONG)(sy + surface->centreY);
    return out;
}

// Project for a list of points, in double precision (ProjectNarrow) for
// focal lengths within 2^20.
void ProjectPoints(const CPaintSurface* surface, const VectorQ15* points, int count, POINT* out)
{
    const int32_t f = g_FocalLength;
    if (f < -(1 << 20) || f > (1 << 20)) {
        for (int i = 0; i < count; ++i)
            out[i] = Project(surface, points[i]);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const VectorQ15& p = points[i];
        out[i] = ProjectNarrow(p.x, p.y, p.z == 0 ? 1 : p.z, f, surface->centreX, surface->centreY);
    }
}

int Intensity(const VectorQ15& n)
{
    const int64_t dot = (int64_t)n.x * g_LightVector[0] + (int64_t)n.y * g_LightVector[1] +
                        (int64_t)n.z * g_LightVector[2];
    return Saturate32(-dot >> 6);
}

// Points (translated, view space) to screen edges after BeginPolygon: a
// polyline is drawn as open lines, every other part closed; with normals the
// edges carry the vertex intensities. Returns 0 when a filler can draw
// nothing of the outline (see CPaintSurface::RecordPolygon).
int RecordEdges(CPaintSurface* surface, const CMeshPart* part, const VectorQ15* points,
                const VectorQ15* normals, int count)
{
    const bool polyline = part->m_nType == MESH_PART_POLYLINE;
    if (!polyline && !normals) {
        POINT screen[kClipListCapacity];
        ProjectPoints(surface, points, count, screen);
        return surface->RecordPolygon(screen, count);
    }
    surface->BeginPolygon();
    if (count < 1)
        return 0;
    POINT first = Project(surface, points[0]);
    surface->MoveTo(first.x, first.y);
    int firstIntensity = normals ? Intensity(normals[0]) : 0;
    int previous = firstIntensity;
    POINT last = first;
    for (int k = 1; k < count; ++k) {
        last = Project(surface, points[k]);
        if (polyline) {
            surface->LineTo(last.x, last.y, part->m_nColour);
        } else {
            int intensity = Intensity(normals[k]);
            surface->EdgeToShaded(last.x, last.y, previous, intensity);
            previous = intensity;
        }
    }
    if (polyline)
        return 1;
    surface->MoveTo(last.x, last.y);
    surface->EdgeToShaded(first.x, first.y, previous, firstIntensity);
    return 1;
}

// Turns the part's vertices (plus the offset) and, when shaded smoothly, its
// vertex normals into the lists. Returns whether normals were turned.
bool TurnPart(const MatrixQ15& matrix, const CMeshPart* part, INT ox, INT oy, INT oz,
              VectorQ15* points, VectorQ15* normals, int* count)
{
    int n = part->m_nVertexCount;
    if (n > MESH_MAX_VERTICES)
        n = MESH_MAX_VERTICES;
    for (int i = 0; i < n; ++i) {
        const CMeshVertex& v = part->m_Vertices[i];
        points[i] = Rotate64(matrix, (int64_t)v.x + ox, (int64_t)v.y + oy, (int64_t)v.z + oz);
    }
    *count = n;
    const bool smooth = part->m_pVertexNormals && g_SmoothShading;
    if (smooth)
        for (int i = 0; i < n; ++i) {
            const CMeshVertex& v = part->m_pVertexNormals[i];
            normals[i] = Rotate64(matrix, v.x, v.y, v.z);
        }
    return smooth;
}

void Translate(VectorQ15* points, int count, INT x, INT y, INT z)
{
    for (int i = 0; i < count; ++i) {
        points[i].x = Saturate32((int64_t)points[i].x + x);
        points[i].y = Saturate32((int64_t)points[i].y + y);
        points[i].z = Saturate32((int64_t)points[i].z + z);
    }
}

// One pass of the pyramid clip: keeps c <= (z k) >> 14 (upper) or
// c >= (z k) >> 14 (lower), c the x or y of the points, adding the crossing
// of every edge that passes the plane. The result is capped at the lists'
// capacity.
int ClipPass(const VectorQ15* in, const VectorQ15* inNormals, int n, VectorQ15* out,
             VectorQ15* outNormals, int axis, int64_t k, bool upper)
{
    int m = 0;
    for (int i = 0; i < n && m < kClipListCapacity; ++i) {
        const VectorQ15& p = in[i];
        const VectorQ15& q = in[i + 1 == n ? 0 : i + 1];
        const int64_t pc = axis == 0 ? p.x : p.y;
        const int64_t qc = axis == 0 ? q.x : q.y;
        const int64_t limit = ((int64_t)p.z * k) >> 14;
        if (upper ? pc <= limit : pc >= limit) {
            if (inNormals)
                outNormals[m] = inNormals[i];
            out[m++] = p;
        }
        const int64_t divisor = ((((int64_t)q.z - p.z) * k) >> 14) - (((qc - pc) * 16383) >> 14);
        if (divisor == 0 || m >= kClipListCapacity)
            continue;
        // t = numerator / divisor (truncated) lies in 0..16383 only when the
        // quotient is 0 or positive and below 16384; most edges fail that
        // without a division.
        const int64_t numerator = pc * 16383 - (int64_t)p.z * k;
        const int64_t an = numerator < 0 ? -numerator : numerator;
        const int64_t ad = divisor < 0 ? -divisor : divisor;
        if ((numerator < 0) != (divisor < 0) ? an >= ad : an >= ad * 16384)
            continue;
        const int64_t t = numerator / divisor;
        if (t < 0 || t >= 16384)
            continue;
        out[m].x = Saturate32(p.x + ((((int64_t)q.x - p.x) * t) >> 14));
        out[m].y = Saturate32(p.y + ((((int64_t)q.y - p.y) * t) >> 14));
        out[m].z = Saturate32(p.z + ((((int64_t)q.z - p.z) * t) >> 14));
        if (inNormals) {
            const VectorQ15& a = inNormals[i];
            const VectorQ15& b = inNormals[i + 1 == n ? 0 : i + 1];
            outNormals[m].x = a.x + (INT)((((int64_t)b.x - a.x) * t) >> 14);
            outNormals[m].y = a.y + (INT)((((int64_t)b.y - a.y) * t) >> 14);
            outNormals[m].z = a.z + (INT)((((int64_t)b.z - a.z) * t) >> 14);
        }
        ++m;
    }
    return m;
}

}  // namespace

// The polygon is begun only when its points are ready: turning and clipping
// them does not touch the surface.
int ScanFacePolygon(CPaintSurface* surface, const MatrixQ15& matrix, const CMeshPart* part, INT x,
                    INT y, INT z, INT ox, INT oy, INT oz)
{
    VectorQ15 points[kClipListCapacity];
    VectorQ15 normals[kClipListCapacity];
    int count = 0;
    const bool smooth = TurnPart(matrix, part, ox, oy, oz, points, normals, &count);
    if (g_GroundClipPlane.enabled)
        ClipPolygonToPlane(points, &count, &g_GroundClipPlane, smooth ? normals : nullptr);
    Translate(points, count, x, y, z);
    for (int i = 0; i < count; ++i)
        if (points[i].z == 0)
            points[i].z = 1;
    return RecordEdges(surface, part, points, smooth ? normals : nullptr, count);
}

namespace {

// ScanFaceClipped: -1 when nothing is recorded, else RecordEdges' verdict.
// With a view, the unshaded parts it can turn quickly are turned so.
int ScanClipped(CPaintSurface* surface, const MatrixQ15& matrix, const CMeshPart* part, INT x,
                INT y, INT z, INT ox, INT oy, INT oz, const CFaceView* view)
{
    const int64_t f = g_FocalLength;
    if (f == 0)
        return -1;
    VectorQ15 a[kClipListCapacity], b[kClipListCapacity];
    VectorQ15 an[kClipListCapacity], bn[kClipListCapacity];
    int count = part->m_nVertexCount;
    if (count > MESH_MAX_VERTICES)
        count = MESH_MAX_VERTICES;
    bool smooth = part->m_pVertexNormals && g_SmoothShading;
    if (!view || smooth || g_GroundClipPlane.enabled ||
        !TurnFacePoints(*view, part, count, ox, oy, oz, a)) {
        smooth = TurnPart(matrix, part, ox, oy, oz, a, an, &count);
        if (g_GroundClipPlane.enabled)
            ClipPolygonToPlane(a, &count, &g_GroundClipPlane, smooth ? an : nullptr);
        Translate(a, count, x, y, z);
    }

    // A pyramid 1.5 times as wide and high as the screen's. The slopes
    // change only with the surface size and the focal length, so they are
    // kept from one face to the next.
    static int64_t cached[3] = {-1, -1, -1};
    static int64_t slopes[4];
    if (cached[0] != surface->width || cached[1] != surface->height || cached[2] != f) {
        slopes[0] = (((int64_t)surface->width * 256) / f) * 48;
        slopes[1] = (((int64_t)-surface->width * 256) / f) * 48;
        slopes[2] = (((int64_t)surface->height * 256) / f) * 48;
        slopes[3] = (((int64_t)-surface->height * 256) / f) * 48;
        cached[0] = surface->width;
        cached[1] = surface->height;
        cached[2] = f;
    }
    // Right, left, top, bottom; each pass reads one list and writes the
    // other.
    VectorQ15* in = a;
    VectorQ15* inNormals = smooth ? an : nullptr;
    VectorQ15* out = b;
    VectorQ15* outNormals = smooth ? bn : nullptr;
    for (int pass = 0; pass < 4; ++pass) {
        count = ClipPass(in, inNormals, count, out, outNormals, pass >> 1, slopes[pass],
                         (pass & 1) == 0);
        if (count < 3)
            return -1;
        std::swap(in, out);
        std::swap(inNormals, outNormals);
    }
    for (int i = 0; i < count; ++i)
        if (in[i].z == 0)
            in[i].z = 1;
    return RecordEdges(surface, part, in, inNormals, count);
}

}  // namespace

int ScanFaceClippedPolygon(CPaintSurface* surface, const MatrixQ15& matrix, const CMeshPart* part,
                           INT x, INT y, INT z, INT ox, INT oy, INT oz)
{
    return ScanClipped(surface, matrix, part, x, y, z, ox, oy, oz, nullptr) > 0 ? 1 : 0;
}

int ScanFaceClippedPolygon(CPaintSurface* surface, const CFaceView& view, const CMeshPart* part,
                           INT ox, INT oy, INT oz)
{
    return ScanClipped(surface, *view.matrix, part, view.x, view.y, view.z, ox, oy, oz, &view) > 0
               ? 1
               : 0;
}

void CMesh::ScanFace(CPaintSurface* surface, const MatrixQ15& matrix, const CMeshPart* part, INT x,
                     INT y, INT z, INT ox, INT oy, INT oz)
{
    ScanFacePolygon(surface, matrix, part, x, y, z, ox, oy, oz);
}

int CMesh::ScanFaceClipped(CPaintSurface* surface, const MatrixQ15& matrix, const CMeshPart* part,
                           INT x, INT y, INT z, INT ox, INT oy, INT oz)
{
    // 1 whenever a polygon was recorded, whether a filler could draw it or
    // not.
    return ScanClipped(surface, matrix, part, x, y, z, ox, oy, oz, nullptr) >= 0 ? 1 : 0;
}

BYTE* CMesh::GetFaceTexture(const CMeshPart* part, INT* width, INT* height) const
{
    int v = g_TextureVariant;
    if (v < 0 || v >= MESH_VARIANTS)
        v = 0;
    INT w = 0, h = 0;
    BYTE* pixels = nullptr;
    if (part->m_pPixels) {
        const CMeshTextureVariant& variant = part->m_Variants[v];
        if (variant.pixels) {
            pixels = variant.pixels;
            w = variant.width;
            h = variant.height;
        } else {
            pixels = part->m_pPixels;
            w = part->m_nWidth;
            h = part->m_nType == MESH_PART_SPHERE ? part->m_nWidth >> 1 : part->m_nHeight;
        }
    } else if (!part->m_bNoTexture && part->m_nSlot != 0) {
        for (int i = 0; i < MESH_TEXTURE_SLOTS; ++i) {
            const CMeshTextureSlot& slot = m_Slots[i];
            if (slot.id != part->m_nSlot)
                continue;
            if (slot.variants[v].pixels) {
                pixels = slot.variants[v].pixels;
                w = slot.variants[v].width;
                h = slot.variants[v].height;
            } else if (slot.pixels) {
                pixels = slot.pixels;
                w = slot.width;
                h = slot.height;
            }
            break;
        }
    }
    if (!pixels || w < 1 || h < 1) {
        pixels = nullptr;
        w = 0;
        h = 0;
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return pixels;
}

void CMesh::DrawSpherePart(CPaintSurface* surface, const CMeshPart* part, const MatrixQ15& matrix,
                           INT x, INT y, INT z, BYTE* texture)
{
    if (z <= 0)
        return;
    const CMeshVertex& p0 = part->m_Vertices[0];
    const CMeshVertex& p1 = part->m_Vertices[1];
    const CMeshVertex& p2 = part->m_Vertices[2];
    VectorQ15 pole = Rotate64(matrix, (int64_t)p0.x - p1.x, (int64_t)p0.y - p1.y, (int64_t)p0.z - p1.z);
    VectorQ15 meridian =
        Rotate64(matrix, (int64_t)p2.x - p1.x, (int64_t)p2.y - p1.y, (int64_t)p2.z - p1.z);
    VectorQ15 centre = Rotate64(matrix, p1.x, p1.y, p1.z);
    centre.x = Saturate32((int64_t)centre.x + x);
    centre.y = Saturate32((int64_t)centre.y + y);
    centre.z = Saturate32((int64_t)centre.z + z);
    POINT at = Project(surface, centre);
    const INT ox = at.x - surface->centreX, oy = at.y - surface->centreY;
    const INT r = Saturate32((int64_t)part->m_nHeight * g_FocalLength / z);
    if (r == 0)
        return;
    INT tw = 0, th = 0;
    if (texture)
        GetFaceTexture(part, &tw, &th);
    int d = 3;
    if (tw > 128)
        d = 0;
    else if (tw > 64)
        d = 1;
    else if (tw > 32)
        d = 2;
    // The rasteriser reads a map of (256 >> d) x (128 >> d) texels: a
    // texture of any other size is not handed to it (the sphere is skipped).
    if (texture && (tw != (256 >> d) || th != (128 >> d)))
        texture = nullptr;
    if (g_SavedRenderMode == MESH_MODE_FULL) {
        const int32_t* kSteps = g_SphereRadiusSteps;
        if (r <= kSteps[0]) {
            surface->DrawDot(surface->centreX + ox, surface->centreY + oy, r, part->m_nColour);
            return;
        }
        typedef void (*SphereDrawer)(CPaintSurface*, int, int, int, int, int, int, int, int, int,
                                     int, const uint8_t*);
        static const SphereDrawer kDrawers[6] = {DrawSphere1, DrawSphere2, DrawSphere3,
                                                 DrawSphere4, DrawSphere5, DrawSphere6};
        int which = 5;
        for (int i = 1; i < 6; ++i)
            if (r <= kSteps[i]) {
                which = i - 1;
                break;
            }
        kDrawers[which](surface, pole.x, pole.y, pole.z, meridian.x, meridian.y, meridian.z, r, ox,
                        oy, d, texture);
    } else if (g_SavedRenderMode == MESH_MODE_FLAT) {
        DrawFlatSphere(surface, pole.x, pole.y, pole.z, meridian.x, meridian.y, meridian.z, r, ox,
                       oy, part->m_nColour);
    } else {
        surface->DrawDot(surface->centreX + ox, surface->centreY + oy, r, part->m_nColour);
    }
}

void CMesh::DrawTexturedFace(CPaintSurface* surface, INT x, INT y, INT side, INT angle, INT shift,
                             const CMeshPart* part)
{
    INT w = 0, h = 0;
    BYTE* texture = GetFaceTexture(part, &w, &h);
    // The square reads 2^shift x 2^shift texels: a texture of any other
    // size is not handed to it (the billboard is skipped).
    if (texture && (w != (1 << shift) || h != (1 << shift)))
        texture = nullptr;
    surface->DrawTexturedSquare(x, y, side, angle, shift, texture);
}
