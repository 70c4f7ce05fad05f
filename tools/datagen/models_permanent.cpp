// The models the program cannot start without: the shadow, the smoke puff,
// the ground field, the circling bird and the circling glider.
//
// Model axes: x forward, y up, z toward the right wing.
#include "tools/datagen/models.h"

namespace {

// One cross-section of a body along x: half width and the y range.
struct Section {
    int x;
    int halfWidth;
    int bottom;
    int top;
};

// A body of four-sided sections joined by flat faces, closed at both ends.
void Body(MeshBuilder& b, const std::vector<Section>& s, int colour, int bellyColour)
{
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const Section& a = s[i];
        const Section& c = s[i + 1];
        const V3 inside{(a.x + c.x) / 2, (a.bottom + a.top + c.bottom + c.top) / 4, 0};
        b.Face({{a.x, a.top, -a.halfWidth}, {a.x, a.top, a.halfWidth}, {c.x, c.top, c.halfWidth},
                {c.x, c.top, -c.halfWidth}},
               colour, inside);
        b.Face({{a.x, a.bottom, -a.halfWidth}, {a.x, a.bottom, a.halfWidth},
                {c.x, c.bottom, c.halfWidth}, {c.x, c.bottom, -c.halfWidth}},
               bellyColour, inside);
        b.Face({{a.x, a.bottom, a.halfWidth}, {a.x, a.top, a.halfWidth}, {c.x, c.top, c.halfWidth},
                {c.x, c.bottom, c.halfWidth}},
               colour, inside);
        b.Face({{a.x, a.bottom, -a.halfWidth}, {a.x, a.top, -a.halfWidth},
                {c.x, c.top, -c.halfWidth}, {c.x, c.bottom, -c.halfWidth}},
               colour, inside);
    }
    for (const Section* end : {&s.front(), &s.back()}) {
        const Section& e = *end;
        const Section& next = end == &s.front() ? s[1] : s[s.size() - 2];
        b.Face({{e.x, e.bottom, -e.halfWidth}, {e.x, e.bottom, e.halfWidth}, {e.x, e.top, e.halfWidth},
                {e.x, e.top, -e.halfWidth}},
               colour, V3{next.x, (next.bottom + next.top) / 2, 0});
    }
}

// A flat wing panel with a top and a bottom face.
void Panel(MeshBuilder& b, const std::vector<V3>& outline, int top, int bottom)
{
    V3 below{outline[0].x, outline[0].y - 50, outline[0].z};
    V3 above{outline[0].x, outline[0].y + 50, outline[0].z};
    b.Face(outline, top, below);
    b.Face(outline, bottom, above);
}

}  // namespace

bool BuildShadow(std::vector<uint8_t>& out)
{
    // A light aircraft's silhouette on the ground, seen from above: dark and
    // unlit, whatever the sun.
    MeshBuilder b(1);
    const int dark = Shade(6, 5);
    const V3 under{0, -10, 0};
    b.Face({{50, 0, -6}, {50, 0, 6}, {-70, 0, 3}, {-70, 0, -3}}, dark, under).m_nFlags = MESH_FLAG_UNLIT;
    b.Face({{12, 0, -82}, {12, 0, 82}, {-5, 0, 82}, {-5, 0, -82}}, dark, under).m_nFlags = MESH_FLAG_UNLIT;
    b.Face({{-58, 0, -22}, {-58, 0, 22}, {-70, 0, 22}, {-70, 0, -22}}, dark, under).m_nFlags =
        MESH_FLAG_UNLIT;
    return b.Build("SOMBRA", out);
}

bool BuildSmokePuff(std::vector<uint8_t>& out)
{
    // A puff about twelve feet across.
    MeshBuilder b(0);
    b.Billboard(V3{0, 0, 0}, PuffTexture());
    return b.Build("HUMO", out);
}

bool BuildField(std::vector<uint8_t>& out)
{
    // One terrain tile, +-127 file units, as a patchwork of fields. Every
    // vertex lies at height 0 so that the height map can lift it.
    MeshBuilder b(8);
    static const int kLines[5] = {-127, -64, 0, 63, 127};
    static const int kColours[3] = {3, 11, 16};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            int x0 = kLines[i], x1 = kLines[i + 1], z0 = kLines[j], z1 = kLines[j + 1];
            b.Face({{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}}, kColours[(i * 2 + j) % 3],
                   V3{0, -100, 0});
        }
    return b.Build("_CAMPO", out);
}

bool BuildBird(std::vector<uint8_t>& out)
{
    // A soaring bird, about two metres across: a dark body, broad fingered
    // wings held slightly up, a fan tail.
    MeshBuilder b(0);
    const int body = Shade(8, 0), wing = Shade(8, 1), head = Shade(17, 2);
    Body(b, {{-12, 2, -2, 2}, {0, 3, -3, 3}, {10, 2, -2, 2}}, body, body);
    b.Box(V3{10, -2, -2}, V3{15, 2, 2}, head);
    b.TwoSided({{5, 1, 2}, {-5, 1, 2}, {-9, 4, 20}, {-6, 6, 33}, {2, 5, 30}}, wing);
    b.TwoSided({{5, 1, -2}, {-5, 1, -2}, {-9, 4, -20}, {-6, 6, -33}, {2, 5, -30}}, wing);
    b.TwoSided({{-10, 0, -1}, {-10, 0, 1}, {-20, 0, 6}, {-21, 0, 0}, {-20, 0, -6}}, body);
    return b.Build("bird", out);
}

bool BuildGlider(std::vector<uint8_t>& out)
{
    // A white sailplane of about fifteen metres' span: a slim pod and boom,
    // long straight wings with red tips, a T-tail and a tinted canopy.
    MeshBuilder b(1);
    const int white = Shade(1, 0), under = Shade(1, 1), red = Shade(2, 0), glass = Shade(12, 0);
    Body(b,
         {{-75, 1, 2, 5}, {-20, 3, -1, 6}, {0, 5, -5, 7}, {25, 6, -6, 8}, {40, 2, -3, 2}},
         white, under);
    b.Face({{32, 9, -4}, {32, 9, 4}, {12, 9, 4}, {12, 9, -4}}, glass, V3{20, 0, 0});
    // Wings: white inner panels, red outer ones.
    Panel(b, {{3, 7, 5}, {3, 7, 105}, {-9, 7, 105}, {-12, 7, 5}}, white, under);
    Panel(b, {{3, 7, -5}, {3, 7, -105}, {-9, 7, -105}, {-12, 7, -5}}, white, under);
    Panel(b, {{3, 7, 105}, {1, 7, 123}, {-7, 7, 123}, {-9, 7, 105}}, red, red);
    Panel(b, {{3, 7, -105}, {1, 7, -123}, {-7, 7, -123}, {-9, 7, -105}}, red, red);
    // Fin and stabiliser on top of it.
    b.TwoSided({{-62, 5, 0}, {-70, 26, 0}, {-78, 26, 0}, {-76, 4, 0}}, white);
    Panel(b, {{-68, 26, -22}, {-68, 26, 22}, {-76, 26, 22}, {-76, 26, -22}}, white, under);
    b.NamedPoint(0, V3{25, 10, 0});  // the pilot's eye
    b.NamedPoint(2, V3{40, -3, 0});  // the tow hook
    return b.Build("planeador", out);
}
