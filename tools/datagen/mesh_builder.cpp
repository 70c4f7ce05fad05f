// The model builder of the data generator.
#include "tools/datagen/mesh_builder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/stream.h"

namespace {

// The face normal of length 127 (each component within -127..127), turned
// away from `inside`.
CMeshVertex FaceNormal(const std::vector<V3>& v, V3 inside)
{
    // Newell's method: robust for any convex polygon.
    double nx = 0, ny = 0, nz = 0, cx = 0, cy = 0, cz = 0;
    // The modulo pairs the last vertex with the first to close the outline. The sum's length is
    // twice the area: (0,0,0), (2,0,0), (2,0,2), (0,0,2) gives ny = -8 for an area of 4. The same
    // pass adds up the vertices for their mean.
    for (size_t i = 0; i < v.size(); ++i) {
        const V3& a = v[i];
        const V3& b = v[(i + 1) % v.size()];
        nx += (double)(a.y - b.y) * (a.z + b.z);
        ny += (double)(a.z - b.z) * (a.x + b.x);
        nz += (double)(a.x - b.x) * (a.y + b.y);
        cx += a.x;
        cy += a.y;
        cz += a.z;
    }
    const double n = (double)v.size();
    cx /= n;
    cy /= n;
    cz /= n;
    // The sign of the sum depends on the winding, so callers may list vertices in either
    // direction. For the square above with inside at (1,-5,1), the product is 5 * -8 = -40 and the
    // normal flips to +y. If inside lies in the face's plane the product is 0 and the winding
    // decides.
    if ((cx - inside.x) * nx + (cy - inside.y) * ny + (cz - inside.z) * nz < 0) {
        nx = -nx;
        ny = -ny;
        nz = -nz;
    }
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    CMeshVertex out = {0, 0, 0};
    // Collinear points or fewer than three vertices give a zero sum, and the normal then stays 0,
    // 0, 0 instead of dividing by zero.
    if (length > 0) {
        // No component can exceed the length, so rounding stays within 127: the direction (3,4,0)
        // becomes (76,102,0).
        out.x = (int)std::lround(nx * 127.0 / length);
        out.y = (int)std::lround(ny * 127.0 / length);
        out.z = (int)std::lround(nz * 127.0 / length);
    }
    return out;
}

CMeshVertex ToVertex(V3 v)
{
    return CMeshVertex{v.x, v.y, v.z};
}

}  // namespace

MeshBuilder::MeshBuilder(int radius) : m_radius(radius) {}

// m_parts, m_ownTexture and m_ownNormals grow together, so one index means the same part in all
// three, and -1 means none of its own. Finish with the returned reference before adding another
// part.
CMeshPart& MeshBuilder::NewPart(int type, int colour)
{
    m_parts.emplace_back();
    CMeshPart& part = m_parts.back();
    part.Init(colour, CMeshVertex{0, 0, 0}, CMeshVertex{0, 0, 0});
    part.m_nType = type;
    m_ownTexture.push_back(-1);
    m_ownNormals.push_back(-1);
    return part;
}

void MeshBuilder::SetFace(CMeshPart& part, const std::vector<V3>& vertices, V3 inside)
{
    std::vector<CMeshVertex> v;
    for (const V3& p : vertices)
        v.push_back(ToVertex(p));
    part.SetVertices(v.data(), (int)v.size());
    // The builder methods return a part rather than a status, so the overflow is recorded in the
    // count. It is set after SetVertices so that the marker stands.
    if (vertices.size() > MESH_MAX_VERTICES)
        part.m_nVertexCount = 0xFF;  // refused by Build
    part.m_Normal = FaceNormal(vertices, inside);
    // The first vertex lies on the face, so together with the normal it fixes the plane.
    part.m_RefPoint = v.empty() ? CMeshVertex{0, 0, 0} : v[0];
}

// Only the side on which inside lies matters, not its distance; the normal points away from it.
CMeshPart& MeshBuilder::Face(const std::vector<V3>& vertices, int colour, V3 inside)
{
    CMeshPart& part = NewPart(MESH_PART_FLAT, colour);
    SetFace(part, vertices, inside);
    return part;
}

// Adds two parts with the same outline and opposite normals. At least one vertex is required,
// since the first one anchors both test points.
void MeshBuilder::TwoSided(const std::vector<V3>& vertices, int colour)
{
    // Any point off the plane serves as "inside" for one side.
    CMeshVertex n = FaceNormal(vertices, V3{0, 0, 0});
    const V3& a = vertices[0];
    // The normal is about 127 units long, so rounding cannot bring these points back into the
    // plane. Which one is called front depends on the origin, but both sides are built anyway.
    V3 front{a.x + n.x, a.y + n.y, a.z + n.z};
    V3 back{a.x - n.x, a.y - n.y, a.z - n.z};
    Face(vertices, colour, back);
    Face(vertices, colour, front);
}

// The texture is placed by the first vertex and its two neighbours, the second and the last, so
// the outline should start at a corner of the texture. The texels are copied, and the caller's
// texture may go away afterwards.
CMeshPart& MeshBuilder::TexturedFace(const std::vector<V3>& vertices, int colour, V3 inside,
                                     const Texture& texture)
{
    CMeshPart& part = NewPart(MESH_PART_TEXTURED, colour);
    SetFace(part, vertices, inside);
    part.m_Plane[0] = ToVertex(vertices.front());
    part.m_Plane[1] = ToVertex(vertices[1]);
    part.m_Plane[2] = ToVertex(vertices.back());
    part.m_nWidth = texture.width;
    part.m_nHeight = texture.height;
    // The index is taken before the push, so it is that of the entry about to be added.
    m_ownTexture.back() = (int)m_pixels.size();
    m_pixels.push_back(texture.texels);
    return part;
}

// Separates the outline from the texture's placement. Corners 0, 1 and 3 replace the plane points
// set by the other overload, in the same order as the first, second and last vertices of a quad;
// corner 2 follows from them and is not read.
CMeshPart& MeshBuilder::TexturedFace(const std::vector<V3>& vertices, int colour, V3 inside,
                                     const Texture& texture, const std::array<V3, 4>& square)
{
    CMeshPart& part = TexturedFace(vertices, colour, inside, texture);
    part.m_Plane[0] = ToVertex(square[0]);
    part.m_Plane[1] = ToVertex(square[1]);
    part.m_Plane[2] = ToVertex(square[3]);
    return part;
}

// The part carries only the slot number and the dimensions. Its m_ownTexture entry stays -1, so
// Build gives the pixels to the mesh's slot and not to the part.
CMeshPart& MeshBuilder::SlotFace(const std::vector<V3>& vertices, int colour, V3 inside, int slot,
                                 const Texture& texture)
{
    CMeshPart& part = NewPart(MESH_PART_TEXTURED, colour);
    SetFace(part, vertices, inside);
    part.m_Plane[0] = ToVertex(vertices.front());
    part.m_Plane[1] = ToVertex(vertices[1]);
    part.m_Plane[2] = ToVertex(vertices.back());
    part.m_nSlot = (BYTE)slot;
    part.m_nWidth = texture.width;
    part.m_nHeight = texture.height;
    // Only the first texture passed for a slot is kept, while each part takes its dimensions from
    // its own call. Calls that share a slot should therefore pass the same texture.
    bool known = false;
    for (const Slot& s : m_slots)
        known = known || s.id == slot;
    if (!known)
        m_slots.push_back(Slot{slot, texture});
    return part;
}

// Shades the face as a piece of a ball around centre: each vertex gets its own normal, pointing
// away from that point. The face normal still comes from inside.
CMeshPart& MeshBuilder::SmoothFace(const std::vector<V3>& vertices, int colour, V3 inside, V3 centre)
{
    CMeshPart& part = Face(vertices, colour, inside);
    std::vector<CMeshVertex> normals;
    for (const V3& v : vertices) {
        double dx = v.x - centre.x, dy = v.y - centre.y, dz = v.z - centre.z;
        double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        // A vertex at the centre has no direction; dividing by 1 leaves it a zero normal.
        if (length == 0)
            length = 1;
        normals.push_back(CMeshVertex{(int)std::lround(dx * 127 / length),
                                      (int)std::lround(dy * 127 / length),
                                      (int)std::lround(dz * 127 / length)});
    }
    m_ownNormals.back() = (int)m_normals.size();
    m_normals.push_back(normals);
    return part;
}

// Needs at least one point, because the first becomes the reference point.
CMeshPart& MeshBuilder::Polyline(const std::vector<V3>& points, int colour)
{
    CMeshPart& part = NewPart(MESH_PART_POLYLINE, colour);
    std::vector<CMeshVertex> v;
    for (const V3& p : points)
        v.push_back(ToVertex(p));
    part.SetVertices(v.data(), (int)v.size());
    part.m_RefPoint = v[0];
    return part;
}

CMeshPart& MeshBuilder::Sphere(V3 centre, int radius, int colour, const Texture* texture)
{
    CMeshPart& part = NewPart(MESH_PART_SPHERE, colour);
    // Vertex 1 is the centre, vertex 0 the pole, vertex 2 the meridian.
    CMeshVertex v[3] = {
        {centre.x, centre.y + radius, centre.z},
        {centre.x, centre.y, centre.z},
        {centre.x + radius, centre.y, centre.z},
    };
    part.SetVertices(v, 3);
    part.m_RefPoint = v[1];
    // The drawer sizes a sphere as height x focal length / depth, the depth
    // in drawing units: the height holds the radius in drawing units.
    part.m_nHeight = radius * 16;
    part.m_nMode = MESH_MODE_FLAT | MESH_MODE_FULL | MESH_MODE_FAR;
    // Only the width is taken from the texture, since the height already holds the radius. Build
    // works out the rows from the width.
    if (texture) {
        part.m_nWidth = texture->width;
        m_ownTexture.back() = (int)m_pixels.size();
        m_pixels.push_back(texture->texels);
    }
    return part;
}

// Both dimensions come from the texture's width, so only square textures pass the size check in
// Build: 32 wide needs 1024 texels.
CMeshPart& MeshBuilder::Billboard(V3 centre, const Texture& texture)
{
    const int half = texture.width;
    CMeshPart& part = NewPart(MESH_PART_BILLBOARD, 0);
    CMeshVertex v = ToVertex(centre);
    part.SetVertices(&v, 1);
    part.m_RefPoint = v;
    part.m_nWidth = half;
    part.m_nHeight = half;
    m_ownTexture.back() = (int)m_pixels.size();
    m_pixels.push_back(texture.texels);
    return part;
}

CMeshPart& MeshBuilder::Dot(V3 at, int size, int colour)
{
    CMeshPart& part = NewPart(MESH_PART_DOT, colour);
    CMeshVertex v = ToVertex(at);
    part.SetVertices(&v, 1);
    part.m_RefPoint = v;
    part.m_nWidth = size;
    part.m_nHeight = size;
    part.m_nMode = MESH_MODE_FLAT | MESH_MODE_FULL | MESH_MODE_FAR;
    return part;
}

// The centre serves as inside for all six faces, so their normals point outward whatever the
// winding. The halves are whole numbers, so the box needs at least 2 units along each axis for the
// centre to lie between its faces.
void MeshBuilder::Box(V3 lo, V3 hi, int colour)
{
    const V3 c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    Face({{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}}, colour, c);
    Face({{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}, colour, c);
    Face({{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}}, colour, c);
    Face({{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}}, colour, c);
    Face({{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}}, colour, c);
    Face({{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}, colour, c);
}

// Types may repeat, as with several contact points, and the order of the calls is kept. Build
// checks the number of points.
void MeshBuilder::NamedPoint(int type, V3 at)
{
    m_points.push_back(CMeshPoint{type, at.x, at.y, at.z});
}

// Replaces the whole list; a second call does not add to the first.
void MeshBuilder::Groups(const std::vector<V3>& centres)
{
    m_groups = centres;
}

// Reads the collected parts without changing them and writes out only on success, so a failed
// build leaves the caller's bytes as they were.
bool MeshBuilder::Build(const std::string& name, std::vector<uint8_t>& out)
{
    CMesh mesh;
    mesh.m_nRadius = m_radius;
    // Checked before any copying, because the loops below index the mesh's arrays with no test of
    // their own.
    if (m_points.size() > MESH_MAX_POINTS || m_groups.size() > MESH_MAX_GROUPS ||
        m_slots.size() > MESH_TEXTURE_SLOTS) {
        std::fprintf(stderr, "datagen: model %s has too many points, groups or slots\n", name.c_str());
        return false;
    }
    mesh.m_nPoints = (INT)m_points.size();
    for (size_t i = 0; i < m_points.size(); ++i)
        mesh.m_Points[i] = m_points[i];
    mesh.m_nGroups = (INT)m_groups.size();
    for (size_t i = 0; i < m_groups.size(); ++i)
        mesh.m_GroupCentres[i] = ToVertex(m_groups[i]);
    for (size_t i = 0; i < m_slots.size(); ++i) {
        CMeshTextureSlot& slot = mesh.m_Slots[i];
        const Texture& t = m_slots[i].texture;
        slot.id = m_slots[i].id;
        slot.width = t.width;
        slot.height = t.height;
        slot.pixels = (BYTE*)malloc(t.texels.size());
        memcpy(slot.pixels, t.texels.data(), t.texels.size());
    }
    // The array the mesh starts with gives way to a zeroed one with room for every part and two
    // more. It comes from calloc to match the free used here.
    free(mesh.m_pParts);
    mesh.m_pParts = (CMeshPart*)calloc(m_parts.size() + 2, sizeof(CMeshPart));
    for (size_t i = 0; i < m_parts.size(); ++i) {
        CMeshPart& part = mesh.m_pParts[i];
        part = m_parts[i];
        // The count rises with each copied part, so on an early return the mesh counts no part
        // that has not been filled in.
        mesh.m_nParts = (INT)i + 1;
        if (part.m_nVertexCount > MESH_MAX_VERTICES) {
            std::fprintf(stderr, "datagen: model %s: part %zu has too many vertices\n", name.c_str(), i);
            return false;
        }
        if (m_ownTexture[i] >= 0) {
            const std::vector<uint8_t>& texels = m_pixels[m_ownTexture[i]];
            // A sphere's height is its scaled radius and not a row count, so its texture has half
            // as many rows as columns: 64 wide means 32 rows and 2048 texels.
            const size_t rows = part.m_nType == MESH_PART_SPHERE ? part.m_nWidth >> 1 : part.m_nHeight;
            // The part keeps a bare pointer and its dimensions, with no length, so the two must
            // agree before the texels are handed over.
            if (texels.size() != rows * (size_t)part.m_nWidth) {
                std::fprintf(stderr, "datagen: model %s: part %zu has a texture of the wrong size\n",
                             name.c_str(), i);
                return false;
            }
            part.m_pPixels = (BYTE*)malloc(texels.size());
            memcpy(part.m_pPixels, texels.data(), texels.size());
        }
        if (m_ownNormals[i] >= 0) {
            const std::vector<CMeshVertex>& normals = m_normals[m_ownNormals[i]];
            part.m_pVertexNormals = (CMeshVertex*)malloc(normals.size() * sizeof(CMeshVertex));
            memcpy(part.m_pVertexNormals, normals.data(), normals.size() * sizeof(CMeshVertex));
        }
    }
    CMemoryStream stream;
    if (!mesh.Write(&stream)) {
        std::fprintf(stderr, "datagen: model %s does not fit the .ob3 format\n", name.c_str());
        return false;
    }
    // Copied out while the local stream still exists.
    out.assign(stream.m_pBuffer, stream.m_pBuffer + stream.m_nSize);
    return true;
}
