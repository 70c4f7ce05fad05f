// CMesh and CMeshPart: life cycle, scaling, the spread, joint animation and
// the point-in-model test.
#include "render/mesh.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Manages a model's heap blocks, moves its coordinates between file units and drawing units, sets
// joint values and tests points against its surface. Reset makes the empty state: it frees the old
// blocks through ReleaseBlocks and then lays down defaults, and both the constructor and Free go
// through it. ScaleUp shifts by g_ModelShift and records the shift in m_nScaledShift, which
// ScaleDown undoes and ContainsPoint consults to pick its units. SetAnimation only stores joint
// values; the joint matrices follow when CMesh::Draw next runs with g_AnimateJoints on.
INT g_ModelShift = 0;
INT g_TextureVariant = 0;

namespace {

// Truncates a float toward zero, saturating at the ends of the i32 range.
INT TruncSaturate(float v)
{
    if (!(v == v))
        return 0;
    // Casting a float outside the INT range is undefined, so both ends are caught before the cast;
    // 2147483520 is the largest float below 2^31.
    if (v >= 2147483520.0f)
        return 2147483647;
    if (v <= -2147483648.0f)
        return (INT)0x80000000u;
    return (INT)v;
}

void FreeVariants(CMeshTextureVariant* variants)
{
    for (int i = 0; i < MESH_VARIANTS; ++i) {
        free(variants[i].pixels);
        variants[i].pixels = nullptr;
        variants[i].width = 0;
        variants[i].height = 0;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// CMeshPart

void CMeshPart::Init(INT colour, const CMeshVertex& normal, const CMeshVertex& reference)
{
    // Pointers are zeroed, not freed, so a part that still owns blocks must release them before
    // Init.
    memset((void*)this, 0, sizeof(*this));
    m_nType = MESH_PART_FLAT;
    m_Normal = normal;
    m_RefPoint = reference;
    m_nColour = colour;
    m_nScaleU = 1;
    m_nScaleV = 1;
    m_nMode = MESH_MODE_FLAT | MESH_MODE_FULL;
}

void CMeshPart::SetVertices(const CMeshVertex* vertices, int count)
{
    if (count < 0)
        count = 0;
    if (count > MESH_MAX_VERTICES)
        count = MESH_MAX_VERTICES;
    for (int i = 0; i < count; ++i)
        m_Vertices[i] = vertices[i];
    m_nVertexCount = (BYTE)count;
}

void CMeshPart::FreeTexture()
{
    // Call this on the owning part: a copy shares these blocks and would be left pointing at freed
    // memory. Slot textures and vertex normals are not touched.
    free(m_pPixels);
    m_pPixels = nullptr;
    m_nType = MESH_PART_FLAT;
    FreeVariants(m_Variants);
}

int CMeshPart::ComputeSpread() const
{
    // Other types get the top class, which passes the distance threshold in CMesh::Draw even at
    // its cap of 15.
    if (m_nType != MESH_PART_FLAT && m_nType != MESH_PART_TEXTURED && m_nType != MESH_PART_POLYLINE)
        return 15;
    int n = m_nVertexCount;
    if (n > MESH_MAX_VERTICES)
        n = MESH_MAX_VERTICES;
    // No vertices, no spread (the division by n squared would give NaN).
    if (n == 0)
        return 0;
    float sum[3] = {0, 0, 0}, squares[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
        const INT c[3] = {m_Vertices[i].x, m_Vertices[i].y, m_Vertices[i].z};
        for (int a = 0; a < 3; ++a) {
            float v = (float)c[a];
            sum[a] += v;
            squares[a] += v * v;
        }
    }
    float total = 0.0f;
    const float fn = (float)n;
    for (int a = 0; a < 3; ++a) {
        // For a 20 by 20 square from the origin in x and y, x gives (4 * 800 - 40 * 40) / 16 =
        // 100, a deviation of 10; y adds 10, z nothing, and half of 20 is class 10.
        float variance = (fn * squares[a] - sum[a] * sum[a]) / (fn * fn);
        // Rounding can leave a flat axis slightly below zero.
        if (variance > 0.0f)
            total += std::sqrt(variance);
    }
    int spread = TruncSaturate(total / 2.0f);
    return spread > 15 ? 15 : (spread < 0 ? 0 : spread);
}

// ---------------------------------------------------------------------------
// CMesh

CMesh::CMesh()
{
    // Reset frees whatever the pointers hold, so they must be null before its first call.
    memset((void*)this, 0, sizeof(*this));
    Reset();
}

CMesh::~CMesh()
{
    ReleaseBlocks();
}

void CMesh::ReleaseBlocks()
{
    // m_nParts must match the array, or the blocks of parts beyond it leak. Pointers are nulled
    // after freeing, so a second call finds nothing to release.
    if (m_pParts) {
        for (int i = 0; i < m_nParts; ++i) {
            CMeshPart& part = m_pParts[i];
            free(part.m_pPixels);
            part.m_pPixels = nullptr;
            FreeVariants(part.m_Variants);
            free(part.m_pVertexNormals);
            part.m_pVertexNormals = nullptr;
        }
        free(m_pParts);
        m_pParts = nullptr;
    }
    m_nParts = 0;
    for (int i = 0; i < MESH_TEXTURE_SLOTS; ++i) {
        free(m_Slots[i].pixels);
        m_Slots[i].pixels = nullptr;
        FreeVariants(m_Slots[i].variants);
    }
}

void CMesh::Reset()
{
    // Must come before the memset, which wipes the mesh's pointers to these blocks.
    ReleaseBlocks();
    memset((void*)this, 0, sizeof(*this));
    // Two zeroed parts are allocated while m_nParts stays 0; CMesh::Draw reads m_pParts[0] for its
    // single-pixel case without checking the count.
    m_pParts = (CMeshPart*)calloc(2, sizeof(CMeshPart));
    m_nHeaderWord = 420;
    static const INT kCentres[7][3] = {
        {0, 0, 0}, {0, 255, 0}, {0, -255, 0}, {255, 0, 0}, {-255, 0, 0}, {0, 0, 255}, {0, 0, -255},
    };
    m_nGroups = 7;
    for (int i = 0; i < 7; ++i)
        NormalizeVectorQ15(m_GroupCentres[i], kCentres[i][0], kCentres[i][1], kCentres[i][2]);
    m_nHeaderSize = 2472;
    m_nVersion = 266;
    m_fScale = 1.0f;
}

void CMesh::Free()
{
    Reset();
}

void CMesh::ScaleUp()
{
    // A second call would shift the coordinates twice.
    if (m_nScaledShift != 0)
        return;
    const int s = g_ModelShift;
    for (int i = 0; i < m_nParts; ++i) {
        CMeshPart& part = m_pParts[i];
        // Slots past m_nVertexCount are shifted too. With a shift of 4, a coordinate of 100
        // becomes 1600.
        for (int k = 0; k < MESH_MAX_VERTICES; ++k) {
            part.m_Vertices[k].x <<= s;
            part.m_Vertices[k].y <<= s;
            part.m_Vertices[k].z <<= s;
        }
        for (int k = 0; k < 3; ++k) {
            part.m_Plane[k].x <<= s;
            part.m_Plane[k].y <<= s;
            part.m_Plane[k].z <<= s;
        }
    }
    for (int i = 0; i < m_nJoints; ++i) {
        m_Joints[i].pivot.x <<= s;
        m_Joints[i].pivot.y <<= s;
        m_Joints[i].pivot.z <<= s;
    }
    m_nScaledShift = s;
}

void CMesh::ScaleDown()
{
    // The inverse of the ScaleUp that was applied, whatever the model shift
    // is now (0 while drawing).
    const int s = m_nScaledShift;
    // On an unscaled mesh s is 0 and nothing moves.
    for (int i = 0; i < m_nParts; ++i) {
        CMeshPart& part = m_pParts[i];
        for (int k = 0; k < MESH_MAX_VERTICES; ++k) {
            part.m_Vertices[k].x >>= s;
            part.m_Vertices[k].y >>= s;
            part.m_Vertices[k].z >>= s;
        }
        for (int k = 0; k < 3; ++k) {
            part.m_Plane[k].x >>= s;
            part.m_Plane[k].y >>= s;
            part.m_Plane[k].z >>= s;
        }
    }
    for (int i = 0; i < m_nJoints; ++i) {
        m_Joints[i].pivot.x >>= s;
        m_Joints[i].pivot.y >>= s;
        m_Joints[i].pivot.z >>= s;
    }
    m_nScaledShift = 0;
}

CMeshJoint* CMesh::FindAnimRecord(int id)
{
    // If ids repeat, the first match wins here, while SetAnimation sets them all.
    for (int i = 0; i < m_nJoints; ++i)
        if (m_Joints[i].id == id)
            return &m_Joints[i];
    return nullptr;
}

void CMesh::SetAnimation(float t, const INT* channel)
{
    const INT id = channel[0];
    const INT low = channel[2];
    const INT high = channel[3];
    // With low 0, high 8192 and t 0.25 the value is 2048. t is not clamped, so values outside 0..1
    // extrapolate.
    const INT value = TruncSaturate(((float)high - (float)low) * t + (float)low);
    for (int i = 0; i < m_nJoints; ++i)
        if (m_Joints[i].id == id)
            m_Joints[i].value = value;
}

// Follows a line through the point along the third axis and counts the polygons it meets on either
// side. Stored vertices are used, so joint turns are ignored.
int CMesh::ContainsPoint(INT p0, INT p1, INT p2, int strict, int* above, int* below) const
{
    const bool scaled = m_nScaledShift != 0;
    if (scaled) {
        // The shift goes through uint32_t because left-shifting a negative int is not portable.
        // With g_ModelShift at 0, the caller's point must already be in drawing units.
        p0 = (INT)((uint32_t)p0 << g_ModelShift);
        p1 = (INT)((uint32_t)p1 << g_ModelShift);
        p2 = (INT)((uint32_t)p2 << g_ModelShift);
    }
    int countAbove = 0, countBelow = 0;
    for (int i = 0; i < m_nParts; ++i) {
        const CMeshPart& part = m_pParts[i];
        if (part.m_nType != MESH_PART_FLAT && part.m_nType != MESH_PART_TEXTURED)
            continue;
        int n = part.m_nVertexCount;
        if (n > MESH_MAX_VERTICES)
            n = MESH_MAX_VERTICES;
        CMeshVertex normal = part.m_Normal;
        if (normal.x == 0 && normal.y == 0 && normal.z == 0) {
            const CMeshVertex& a = part.m_Vertices[0];
            const CMeshVertex& b = part.m_Vertices[1];
            const CMeshVertex& c = part.m_Vertices[2];
            VectorQ15 e0 = {a.x - b.x, a.y - b.y, a.z - b.z};
            VectorQ15 e1 = {c.x - b.x, c.y - b.y, c.z - b.z};
            FaceNormal127(normal, e0, e1);
        }
        // Such a polygon runs parallel to the line, and the height division below would be by
        // zero.
        if (normal.z == 0 || n == 0)
            continue;
        // Products in 64 bits: drawing-unit coordinates times 16 times the
        // normal pass 32 bits at ordinary model sizes.
        int64_t nx = normal.x, ny = normal.y, nz = normal.z;
        int64_t rx = part.m_RefPoint.x, ry = part.m_RefPoint.y, rz = part.m_RefPoint.z;
        // Brings the reference point to the vertices' units; the factor on the normal cancels in
        // the division by nz.
        if (scaled) {
            nx *= 16;
            ny *= 16;
            nz *= 16;
            rx *= 16;
            ry *= 16;
            rz *= 16;
        }
        int low = 0, high = 0;
        for (int k = 0; k < n; ++k) {
            const CMeshVertex& a = part.m_Vertices[k];
            const CMeshVertex& b = part.m_Vertices[k + 1 == n ? 0 : k + 1];
            // Counting a vertex at exactly p0 on one side only keeps a shared corner from being
            // counted twice, and guarantees that b.x - a.x is not zero below.
            if ((a.x >= p0) == (b.x >= p0))
                continue;
            int64_t q = a.y + ((int64_t)b.y - a.y) * ((int64_t)p0 - a.x) / ((int64_t)b.x - a.x);
            if (q <= p1)
                ++low;
            else
                ++high;
        }
        // A convex outline around the point has one crossing on each side: for a square from 0 to
        // 10 and the point (5, 5), q is 0 and then 10.
        if (low == 0 || high == 0)
            continue;
        // Height of the polygon's plane at (p0, p1), from normal . (point - reference) = 0.
        int64_t h = (nx * rx + ny * ry + nz * rz - nx * p0 - ny * p1) / nz;
        if (h <= p2)
            ++countBelow;
        else
            ++countAbove;
    }
    if (above)
        *above = countAbove;
    if (below)
        *below = countBelow;
    // Strict wants odd counts both ways, as a line leaving a closed surface from inside gives;
    // otherwise one polygon on each side is enough.
    if (strict)
        return (countAbove & 1) && (countBelow & 1) ? 1 : 0;
    return countAbove && countBelow ? 1 : 0;
}
