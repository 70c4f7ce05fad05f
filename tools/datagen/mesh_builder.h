// A builder of ".ob3" models in file units, on top of the system's mesh
// writer. Coordinates are 16-bit in the file: the writer refuses a model
// whose values do not fit, and Build reports it.
//
// Faces are convex polygons of 3 to 16 vertices in any order; each gets the
// normal of its plane (length 127) turned away from a point inside the
// shape, since only faces turned toward the eye are drawn. The reader puts
// the vertices in the order that matches the normal.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "render/mesh.h"

struct V3 {
    int x, y, z;
};

// An 8-bit texture of palette codes, row after row.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> texels;
};

class MeshBuilder {
public:
    // radius: the model's size exponent (one drawing unit, 16 file units'
    // sixteenth, is 2^radius world units).
    explicit MeshBuilder(int radius);

    // The returned part stays valid while the builder lives.
    CMeshPart& Face(const std::vector<V3>& vertices, int colour, V3 inside);
    // A face seen from both sides (two parts, opposite normals).
    void TwoSided(const std::vector<V3>& vertices, int colour);
    // A face with its own texture laid from vertex 0 (rows toward vertex 1,
    // columns toward the last vertex).
    CMeshPart& TexturedFace(const std::vector<V3>& vertices, int colour, V3 inside,
                            const Texture& texture);
    // The same with the texture laid over a square of its own: its corner
    // 0 is the origin, rows run toward corner 1, columns toward corner 3.
    CMeshPart& TexturedFace(const std::vector<V3>& vertices, int colour, V3 inside,
                            const Texture& texture, const std::array<V3, 4>& square);
    // A face that shows the shared texture of slot id.
    CMeshPart& SlotFace(const std::vector<V3>& vertices, int colour, V3 inside, int slot,
                        const Texture& texture);
    // A face shaded smoothly: each vertex gets the normal from `centre` to
    // it (a rounded surface).
    CMeshPart& SmoothFace(const std::vector<V3>& vertices, int colour, V3 inside, V3 centre);
    // An open line through the points.
    CMeshPart& Polyline(const std::vector<V3>& points, int colour);
    // A sphere of the given radius (file units), pole up.
    CMeshPart& Sphere(V3 centre, int radius, int colour, const Texture* texture);
    // A billboard: a square facing the eye with a 64 x 64 texture. Its
    // width and height fields hold both the texture's size and the square's
    // half side (64 file units).
    CMeshPart& Billboard(V3 centre, const Texture& texture);
    // A dot of the given size (file units).
    CMeshPart& Dot(V3 at, int size, int colour);
    // An axis-aligned box, each face outward.
    void Box(V3 lo, V3 hi, int colour);

    void NamedPoint(int type, V3 at);
    // Depth-sorting groups: their centres; parts name theirs in m_nGroup.
    void Groups(const std::vector<V3>& centres);

    // The ".ob3" bytes; false (and a message naming the model) when the
    // writer refuses the model.
    bool Build(const std::string& name, std::vector<uint8_t>& out);

private:
    CMeshPart& NewPart(int type, int colour);
    void SetFace(CMeshPart& part, const std::vector<V3>& vertices, V3 inside);

    int m_radius;
    std::deque<CMeshPart> m_parts;
    std::deque<std::vector<uint8_t>> m_pixels;  // own pixels, by part
    std::deque<std::vector<CMeshVertex>> m_normals;
    struct Slot {
        int id;
        Texture texture;
    };
    std::vector<Slot> m_slots;
    std::vector<CMeshPoint> m_points;
    std::vector<V3> m_groups;
    std::vector<int> m_ownTexture;   // part index -> m_pixels index or -1
    std::vector<int> m_ownNormals;   // part index -> m_normals index or -1
};
