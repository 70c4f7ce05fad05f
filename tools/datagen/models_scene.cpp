// Scene models: buildings and landmarks that between them show every kind
// of face the renderer draws (flat, shaded smoothly, textured with their own
// or a shared texture, lines, spheres, billboards and dots).
#include <cmath>

#include "tools/datagen/models.h"

bool BuildHangar(std::vector<uint8_t>& out)
{
    // A round-roofed hangar: corrugated walls (a shared texture), sliding
    // doors across the front (its own texture), a smooth vaulted roof.
    MeshBuilder b(4);
    const V3 inside{0, 12, 0};
    // Textured faces carry a direct palette index (256 + index) as their
    // colour: it is what they show wherever they are drawn without texels.
    const int wall = 256 + 10 + Shade(9, 0), door = 256 + 10 + Shade(9, 1), roof = Shade(12, 1);
    const Texture siding = SidingTexture();
    b.SlotFace({{-40, 0, 30}, {-40, 25, 30}, {40, 25, 30}, {40, 0, 30}}, wall, inside, 1, siding);
    b.SlotFace({{-40, 0, -30}, {-40, 25, -30}, {40, 25, -30}, {40, 0, -30}}, wall, inside, 1, siding);
    b.SlotFace({{-40, 0, -30}, {-40, 25, -30}, {-40, 25, 30}, {-40, 0, 30}}, wall, inside, 1, siding);
    b.TexturedFace({{40, 25, -30}, {40, 0, -30}, {40, 0, 30}, {40, 25, 30}}, door, inside, DoorTexture());
    // The vault: an arc over the walls, four bays wide.
    static const int kArcZ[5] = {-30, -15, 0, 15, 30};
    static const int kArcY[5] = {25, 34, 37, 34, 25};
    for (int i = 0; i < 4; ++i) {
        b.SmoothFace({{-40, kArcY[i], kArcZ[i]}, {40, kArcY[i], kArcZ[i]},
                      {40, kArcY[i + 1], kArcZ[i + 1]}, {-40, kArcY[i + 1], kArcZ[i + 1]}},
                     roof, inside, V3{0, 0, 0});
    }
    for (int x : {-40, 40}) {
        std::vector<V3> gable;
        for (int i = 0; i < 5; ++i)
            gable.push_back(V3{x, kArcY[i], kArcZ[i]});
        b.Face(gable, Shade(9, 0), V3{0, 28, 0});
    }
    return b.Build("HANGAR", out);
}

bool BuildWaterTower(std::vector<uint8_t>& out)
{
    // A painted tank on four braced legs with a red warning light on top.
    MeshBuilder b(3);
    const int steel = Shade(6, 0);
    for (int sx : {-1, 1})
        for (int sz : {-1, 1})
            // Three points, so that the near-object clipping (which keeps
            // polygons of three points or more) keeps the leg.
            b.Polyline({{10 * sx, 0, 10 * sz}, {8 * sx, 20, 8 * sz}, {6 * sx, 40, 6 * sz}}, steel);
    b.Polyline({{-9, 12, -9}, {9, 12, -9}, {9, 12, 9}, {-9, 12, 9}, {-9, 12, -9}}, steel);
    b.Polyline({{-7, 30, -7}, {7, 30, -7}, {7, 30, 7}, {-7, 30, 7}, {-7, 30, -7}}, steel);
    const Texture tank = TankTexture();
    b.Sphere(V3{0, 50, 0}, 12, Shade(1, 0), &tank);
    b.Dot(V3{0, 63, 0}, 1, 2);
    return b.Build("WATERTOWER", out);
}

bool BuildHouse(std::vector<uint8_t>& out)
{
    // A small house with a pitched roof and a chimney. The body and the roof
    // are separate groups, ordered by depth as the view turns.
    MeshBuilder b(3);
    const int walls = Shade(17, 0), roof = Shade(14, 1), door = Shade(6, 1), window = Shade(12, 0);
    b.Groups({V3{0, 7, 0}, V3{0, 20, 0}});
    b.Box(V3{-14, 0, -10}, V3{14, 14, 10}, walls);
    b.Face({{15, 0, -3}, {15, 9, -3}, {15, 9, 3}, {15, 0, 3}}, door, V3{0, 7, 0});
    b.Face({{-3, 6, 11}, {-3, 11, 11}, {5, 11, 11}, {5, 6, 11}}, window, V3{0, 7, 0});
    b.Face({{-3, 6, -11}, {-3, 11, -11}, {5, 11, -11}, {5, 6, -11}}, window, V3{0, 7, 0});
    const V3 under{0, 15, 0};
    std::vector<CMeshPart*> top;
    top.push_back(&b.Face({{-15, 14, -11}, {15, 14, -11}, {15, 24, 0}, {-15, 24, 0}}, roof, under));
    top.push_back(&b.Face({{-15, 14, 11}, {15, 14, 11}, {15, 24, 0}, {-15, 24, 0}}, roof, under));
    top.push_back(&b.Face({{14, 14, -10}, {14, 14, 10}, {14, 24, 0}}, walls, under));
    top.push_back(&b.Face({{-14, 14, -10}, {-14, 14, 10}, {-14, 24, 0}}, walls, under));
    for (CMeshPart* p : top)
        p->m_nGroup = 1;
    return b.Build("HOUSE", out);
}

bool BuildTree(std::vector<uint8_t>& out)
{
    // A broadleaf tree: a brown trunk and a rounded crown shaded smoothly.
    MeshBuilder b(3);
    b.Box(V3{-2, 0, -2}, V3{2, 12, 2}, Shade(17, 4));
    // The crown: a top, two staggered rings of six and a bottom, every
    // vertex normal pointing out from the crown's centre.
    const V3 c{0, 25, 0};
    const V3 top{0, 38, 0}, bottom{0, 11, 0};
    V3 upper[6], lower[6];
    for (int i = 0; i < 6; ++i) {
        const double a = i * 3.14159265 / 3, b2 = a + 3.14159265 / 6;
        upper[i] = V3{(int)std::lround(10 * std::cos(a)), 30, (int)std::lround(10 * std::sin(a))};
        lower[i] = V3{(int)std::lround(12 * std::cos(b2)), 20, (int)std::lround(12 * std::sin(b2))};
    }
    const int leaves = Shade(16, 0), shadow = Shade(16, 1);
    for (int i = 0; i < 6; ++i) {
        const int j = (i + 1) % 6;
        b.SmoothFace({top, upper[i], upper[j]}, Shade(3, 1), c, c);
        b.SmoothFace({upper[i], upper[j], lower[i]}, leaves, c, c);
        b.SmoothFace({upper[j], lower[j], lower[i]}, leaves, c, c);
        b.SmoothFace({bottom, lower[i], lower[j]}, shadow, c, c);
    }
    return b.Build("TREE", out);
}
