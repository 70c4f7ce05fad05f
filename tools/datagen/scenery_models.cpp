// The models the world builder loads by name and the models the sample
// sceneries place: ground tiles, runways, clouds, the overcast deck, the far
// ground, landmarks, airport buildings and the traffic aircraft.
//
// Sizes: a file unit is 16 x 2^radius world units (160 world units to the
// foot). Ground tiles use radius 8, so +-127 file units span one tile.
#include <array>
#include <cmath>
#include <cstdio>

#include "tools/datagen/datagen.h"
#include "tools/datagen/models.h"
#include "tools/datagen/scenery_models.h"
#include "world/world.h"

namespace {

// A flat square of n x n faces at height 0 over the tile, so the height map
// can lift every vertex; colour(i, j) picks each face's colour.
//
// Every face of every tile in sight is a part the terrain pass scans, so the
// faces are as few as the relief allows: the wooded hills follow the height
// map at its own resolution (four samples a tile), the lower land in faces
// of half a tile, which keeps the ground pass at about a quarter less work.
constexpr int kHillFaces = 4;
constexpr int kFlatLandFaces = 2;
template <class Colour>
void FlatTile(MeshBuilder& b, int n, Colour colour)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int x0 = -127 + 254 * i / n, x1 = -127 + 254 * (i + 1) / n;
            const int z0 = -127 + 254 * j / n, z1 = -127 + 254 * (j + 1) / n;
            b.Face({{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}}, colour(i, j), V3{0, -100, 0});
        }
}

bool Water(std::vector<uint8_t>& out)
{
    // Open water: one flat part, so it never counts as a solid to fly into.
    MeshBuilder b(8);
    b.Face({{-127, 0, -127}, {127, 0, -127}, {127, 0, 127}, {-127, 0, 127}}, Shade(4, 2), V3{0, -100, 0});
    return b.Build("T_WATER", out);
}

bool Field(std::vector<uint8_t>& out)
{
    MeshBuilder b(8);
    FlatTile(b, kFlatLandFaces, [](int i, int j) { return (i + 2 * j) % 3 == 0 ? Shade(17, 1) : Shade(3, (i + j) % 2); });
    return b.Build("T_FIELD", out);
}

bool Park(std::vector<uint8_t>& out)
{
    MeshBuilder b(8);
    FlatTile(b, kFlatLandFaces, [](int i, int j) { return (i * j) % 3 == 1 ? Shade(16, 1) : Shade(11, 1); });
    return b.Build("T_PARK", out);
}

bool Suburb(std::vector<uint8_t>& out)
{
    // Streets and lots with a few low houses.
    MeshBuilder b(8);
    FlatTile(b, kFlatLandFaces, [](int i, int j) { return (i + j) % 2 ? Shade(9, 2) : Shade(11, 2); });
    for (int k = 0; k < 4; ++k) {
        const int x = -90 + 60 * k, z = -80 + 50 * (k % 2) * 2;
        b.Box(V3{x, 0, z}, V3{x + 8, 3, z + 6}, Shade(14, 1));
    }
    return b.Build("T_SUBURB", out);
}

bool City(std::vector<uint8_t>& out)
{
    // Dense blocks: grey streets and towers of several heights.
    MeshBuilder b(8);
    FlatTile(b, kFlatLandFaces, [](int, int) { return Shade(6, 1); });
    static const int kHeights[9] = {12, 20, 8, 16, 28, 10, 18, 14, 22};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int x = -100 + 75 * i, z = -100 + 75 * j;
            b.Box(V3{x, 0, z}, V3{x + 30, kHeights[3 * i + j], z + 30}, Shade(9, (i + j) % 3));
        }
    return b.Build("T_CITY", out);
}

bool Hills(std::vector<uint8_t>& out)
{
    // Wooded ridges: the height map lifts the ground, a low ridge of its own
    // stands on it.
    MeshBuilder b(8);
    FlatTile(b, kHillFaces, [](int i, int j) { return Shade(16, (i + j) % 2); });
    b.Face({{-100, 0, -20}, {100, 0, -20}, {100, 6, 0}, {-100, 6, 0}}, Shade(16, 2), V3{0, 0, 20});
    b.Face({{-100, 6, 0}, {100, 6, 0}, {100, 0, 20}, {-100, 0, 20}}, Shade(16, 1), V3{0, 0, -20});
    return b.Build("T_HILLS", out);
}

// A runway model: grey along z from -l0 to l1 and across x from -w0 to
// w1 (file units), a dashed centre line and a bar across each end. The
// dashes are faces one unit wide, or, with `thinLine`, lines a pixel wide
// (a unit of a long runway's model is some 30 ft: seen from the cockpit a
// face that wide would fill the view).
bool RunwayModel(const std::string& name, int radius, int w0, int w1, int l0, int l1, bool thinLine,
                 std::vector<uint8_t>& out)
{
    MeshBuilder b(radius);
    b.Face({{-w0, 0, -l0}, {w1, 0, -l0}, {w1, 0, l1}, {-w0, 0, l1}}, Shade(6, 0), V3{0, -10, 0});
    const int step = (l0 + l1) / 10;
    for (int z = -l0 + step; z + step / 2 < l1 - step / 2; z += step) {
        if (thinLine)
            b.Polyline({{0, 0, z}, {0, 0, z + step / 2}}, Shade(1, 0));
        else
            b.Face({{0, 0, z}, {1, 0, z}, {1, 0, z + step / 2}, {0, 0, z + step / 2}}, Shade(1, 0), V3{0, -10, 0});
    }
    // The bars lie from half a dash step to three tenths of one from the ends.
    const int inner = step / 2, outer = step * 3 / 10;
    const int across = (w0 + w1) * 3 / 8;
    b.Face({{-across, 0, -l0 + outer}, {across, 0, -l0 + outer}, {across, 0, -l0 + inner}, {-across, 0, -l0 + inner}},
           Shade(1, 0), V3{0, -10, 0});
    b.Face({{-across, 0, l1 - outer}, {across, 0, l1 - outer}, {across, 0, l1 - inner}, {-across, 0, l1 - inner}},
           Shade(1, 0), V3{0, -10, 0});
    return b.Build(name, out);
}

bool Runway(std::vector<uint8_t>& out)
{
    // The runway's ends lie 800 drawing units (50 file units) from its
    // centre along z: pattern point 0 of both ends.
    return RunwayModel("_PISTA", 7, 4, 4, 50, 50, false, out);
}

bool Cloud(std::vector<uint8_t>& out)
{
    // A heap of white balls.
    MeshBuilder b(10);
    b.Sphere(V3{0, 10, 0}, 14, Shade(1, 0), nullptr);
    b.Sphere(V3{-16, 6, 4}, 10, Shade(1, 1), nullptr);
    b.Sphere(V3{15, 5, -3}, 11, Shade(1, 1), nullptr);
    return b.Build("Could", out);
}

bool OvercastDeck(std::vector<uint8_t>& out)
{
    // The overcast layer, laid like a ground tile; seen from above and below.
    MeshBuilder b(8);
    b.TwoSided({{-127, 0, -127}, {127, 0, -127}, {127, 0, 127}, {-127, 0, 127}}, Shade(9, 0));
    return b.Build("_nubescub", out);
}

bool BigGround(const char* name, int colour, std::vector<uint8_t>& out)
{
    // The far ground beyond the tiles: one large flat square, drawn around
    // the eye with the camera's turn only. It lies a little below the eye,
    // so that it is seen from above and its far edges reach nearly to the
    // horizon (about a quarter of a degree below it).
    MeshBuilder b(12);
    const int half = 30000, below = -120;
    b.Face({{-half, below, -half}, {half, below, -half}, {half, below, half}, {-half, below, half}}, colour,
           V3{0, below - 100, 0});
    return b.Build(name, out);
}

bool Chaff(std::vector<uint8_t>& out)
{
    MeshBuilder b(2);
    for (int i = 0; i < 6; ++i)
        b.Dot(V3{(i * 37) % 20 - 10, (i * 17) % 12, (i * 53) % 20 - 10}, 1, Shade(1, 0));
    return b.Build("CHAF", out);
}

// A tower of stacked setbacks, each box narrower than the one below.
void Setbacks(MeshBuilder& b, const std::vector<std::array<int, 2>>& steps, int colour)
{
    int base = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const int half = steps[i][0], top = steps[i][1];
        b.Box(V3{-half, base, -half}, V3{half, top, half}, Shade(colour, (int)i % 3));
        base = top;
    }
}

bool EmpireState(std::vector<uint8_t>& out)
{
    // 1454 ft to the tip of the mast; radius 7 (12.8 ft a file unit).
    MeshBuilder b(7);
    Setbacks(b, {{{10, 7}, {7, 66}, {5, 82}, {3, 92}, {2, 100}}}, 17);
    b.Polyline({{0, 100, 0}, {0, 106, 0}, {0, 113, 0}}, Shade(9, 0));
    b.Dot(V3{0, 113, 0}, 1, 2);
    return b.Build("ESB", out);
}

bool OneWorldTrade(std::vector<uint8_t>& out)
{
    // 1776 ft with the spire: a square tower whose faces taper to the roof.
    MeshBuilder b(7);
    const int h = 105;
    b.Box(V3{-8, 0, -8}, V3{8, 15, 8}, Shade(9, 1));
    const int colour = Shade(4, 1);
    b.Face({{-8, 15, -8}, {8, 15, -8}, {5, h, -5}, {-5, h, -5}}, colour, V3{0, 60, 0});
    b.Face({{8, 15, -8}, {8, 15, 8}, {5, h, 5}, {5, h, -5}}, Shade(4, 0), V3{0, 60, 0});
    b.Face({{8, 15, 8}, {-8, 15, 8}, {-5, h, 5}, {5, h, 5}}, colour, V3{0, 60, 0});
    b.Face({{-8, 15, 8}, {-8, 15, -8}, {-5, h, -5}, {-5, h, 5}}, Shade(4, 2), V3{0, 60, 0});
    b.Face({{-5, h, -5}, {5, h, -5}, {5, h, 5}, {-5, h, 5}}, Shade(9, 0), V3{0, 60, 0});
    b.Polyline({{0, h, 0}, {0, h + 15, 0}, {0, h + 33, 0}}, Shade(1, 0));
    return b.Build("ONEWTC", out);
}

bool Chrysler(std::vector<uint8_t>& out)
{
    MeshBuilder b(7);
    Setbacks(b, {{{7, 40}, {5, 60}, {4, 66}, {3, 72}, {1, 82}}}, 9);
    return b.Build("CHRYSLER", out);
}

bool Liberty(std::vector<uint8_t>& out)
{
    // Pedestal and figure, 305 ft; radius 5 (3.2 ft a file unit).
    MeshBuilder b(5);
    b.Box(V3{-20, 0, -20}, V3{20, 10, 20}, Shade(17, 1));
    b.Box(V3{-9, 10, -9}, V3{9, 48, 9}, Shade(17, 0));
    b.Box(V3{-5, 48, -5}, V3{5, 82, 5}, Shade(3, 1));
    b.Sphere(V3{0, 86, 0}, 4, Shade(3, 0), nullptr);
    b.Polyline({{4, 80, 0}, {6, 88, 0}, {7, 95, 0}}, Shade(3, 1));
    b.Dot(V3{7, 96, 0}, 1, 5);
    return b.Build("LIBERTY", out);
}

bool SuspensionBridge(const char* name, int radius, int colour, std::vector<uint8_t>& out)
{
    // A deck between two towers with the main cables, along z.
    MeshBuilder b(radius);
    b.TwoSided({{-3, 8, -120}, {3, 8, -120}, {3, 8, 120}, {-3, 8, 120}}, Shade(6, 1));
    for (int s : {-1, 1}) {
        b.Box(V3{-4, 0, 60 * s - 2}, V3{4, 30, 60 * s + 2}, Shade(colour, 1));
        for (int x : {-3, 3})
            b.Polyline({{x, 9, -120}, {x, 30, -60}, {x, 12, 0}, {x, 30, 60}, {x, 9, 120}}, Shade(colour, 0));
    }
    return b.Build(name, out);
}

// Airport buildings stand at the centre of the airport's last runway, in
// the runway's units (the world gives them the size class of the airport's
// longest runway) and turned with the runway when the airport's building
// heading is the runway's. The runway model lies along z and is 8 file
// units wide, so the buildings are set well beside it, toward -x, clear of
// the runway and of an aircraft taking off from it.
bool Terminal(std::vector<uint8_t>& out)
{
    // A long terminal along the runway with a control tower beside it.
    MeshBuilder b(5);
    b.Box(V3{-62, 0, -16}, V3{-54, 2, 16}, Shade(9, 0));
    b.Box(V3{-66, 0, 20}, V3{-64, 8, 22}, Shade(9, 1));
    b.Box(V3{-67, 8, 19}, V3{-63, 10, 23}, Shade(12, 1));
    return b.Build("TERMINAL", out);
}

bool SmallTerminal(std::vector<uint8_t>& out)
{
    MeshBuilder b(4);
    b.Box(V3{-30, 0, -6}, V3{-26, 2, 6}, Shade(14, 0));
    return b.Build("FBO", out);
}

// The part codes and the joint the traffic types' part lists name (the
// sceneries' [[traffic]] lists): the gear is hidden high up, the position
// lights by day, and the parts of the joint always (parts that belong to an
// aircraft standing still, never to one on the move).
constexpr int kTrafficGear = 70;
constexpr int kTrafficLight = 71;
constexpr int kTrafficParkedJoint = 1;

// A gear leg with its wheel, a plate along the fuselage seen from both
// sides.
void GearLeg(MeshBuilder& b, int x, int z, int top, int bottom, int colour)
{
    const std::vector<V3> plate = {{x, bottom, z - 2}, {x, bottom, z + 2}, {x, top, z + 2}, {x, top, z - 2}};
    const int middle = (top + bottom) / 2;
    b.Face(plate, colour, V3{x - 1, middle, z}).m_nSlot = kTrafficGear;
    b.Face(plate, colour, V3{x + 1, middle, z}).m_nSlot = kTrafficGear;
}

// Red on the left wing tip, green on the right, white on the tail.
void PositionLights(MeshBuilder& b, int span, int wingY, int wingZ, V3 tail)
{
    b.Dot(V3{-span, wingY, wingZ}, 1, Shade(2, 0)).m_nSlot = kTrafficLight;
    b.Dot(V3{span, wingY, wingZ}, 1, Shade(3, 0)).m_nSlot = kTrafficLight;
    b.Dot(tail, 1, Shade(1, 0)).m_nSlot = kTrafficLight;
}

bool PropPlane(std::vector<uint8_t>& out)
{
    // A small high-wing single: fuselage along z, nose at +z.
    MeshBuilder b(1);
    b.Box(V3{-3, 0, -20}, V3{3, 6, 14}, Shade(1, 0));
    b.Box(V3{-30, 6, 0}, V3{30, 7, 8}, Shade(2, 0));
    b.Box(V3{-10, 2, -20}, V3{10, 3, -15}, Shade(2, 0));
    b.Box(V3{-1, 3, -20}, V3{1, 12, -15}, Shade(2, 1));
    GearLeg(b, 0, 11, 0, -4, Shade(6, 0));
    GearLeg(b, -5, 2, 0, -4, Shade(6, 0));
    GearLeg(b, 5, 2, 0, -4, Shade(6, 0));
    PositionLights(b, 31, 6, 4, V3{0, 12, -20});
    // The propeller standing still.
    b.Polyline({{0, -2, 15}, {0, 8, 15}}, Shade(6, 0)).m_nJointId = kTrafficParkedJoint;
    return b.Build("TRF_PROP", out);
}

bool Jet(std::vector<uint8_t>& out)
{
    MeshBuilder b(3);
    b.Box(V3{-4, 0, -40}, V3{4, 8, 40}, Shade(1, 0));
    b.Face({{-4, 3, 0}, {-40, 3, -15}, {-40, 3, -20}, {-4, 3, -12}}, Shade(9, 0), V3{0, 10, 0});
    b.Face({{4, 3, 0}, {4, 3, -12}, {40, 3, -20}, {40, 3, -15}}, Shade(9, 0), V3{0, 10, 0});
    b.Box(V3{-1, 8, -40}, V3{1, 20, -30}, Shade(4, 0));
    GearLeg(b, 0, 30, 0, -3, Shade(6, 0));
    GearLeg(b, -6, -8, 0, -3, Shade(6, 0));
    GearLeg(b, 6, -8, 0, -3, Shade(6, 0));
    PositionLights(b, 40, 3, -18, V3{0, 20, -40});
    // The tow bar at the nose wheel.
    b.Polyline({{0, -3, 31}, {0, -3, 44}}, Shade(6, 0)).m_nJointId = kTrafficParkedJoint;
    return b.Build("TRF_JET", out);
}

}  // namespace

bool WriteSceneryModels(const std::string& folder)
{
    struct Entry {
        const char* name;
        bool (*build)(std::vector<uint8_t>&);
    };
    static const Entry kModels[] = {
        {"T_WATER", Water},
        {"T_FIELD", Field},
        {"T_PARK", Park},
        {"T_SUBURB", Suburb},
        {"T_CITY", City},
        {"T_HILLS", Hills},
        {"_PISTA", Runway},
        {"Could", Cloud},
        {"_nubescub", OvercastDeck},
        {"_bigground_blanco", [](std::vector<uint8_t>& o) { return BigGround("_bigground_blanco", Shade(1, 1), o); }},
        {"_bigground_marron", [](std::vector<uint8_t>& o) { return BigGround("_bigground_marron", Shade(17, 2), o); }},
        {"_bigground_azul", [](std::vector<uint8_t>& o) { return BigGround("_bigground_azul", Shade(4, 2), o); }},
        {"CHAF", Chaff},
        {"ESB", EmpireState},
        {"ONEWTC", OneWorldTrade},
        {"CHRYSLER", Chrysler},
        {"LIBERTY", Liberty},
        {"GWBRIDGE", [](std::vector<uint8_t>& o) { return SuspensionBridge("GWBRIDGE", 7, 9, o); }},
        {"BKBRIDGE", [](std::vector<uint8_t>& o) { return SuspensionBridge("BKBRIDGE", 6, 17, o); }},
        {"VZBRIDGE", [](std::vector<uint8_t>& o) { return SuspensionBridge("VZBRIDGE", 7, 1, o); }},
        {"TERMINAL", Terminal},
        {"FBO", SmallTerminal},
        {"TRF_PROP", PropPlane},
        {"TRF_JET", Jet},
    };
    bool ok = true;
    for (const Entry& e : kModels) {
        std::vector<uint8_t> bytes;
        if (!e.build(bytes)) {
            ok = false;
            continue;
        }
        ok = WriteDataFile(folder, std::string("models/") + e.name + ".ob3", bytes) && ok;
    }
    return ok;
}

std::string RunwayModelName(int lengthFeet, int widthFeet)
{
    return "_RWY" + std::to_string(lengthFeet) + "X" + std::to_string(widthFeet);
}

bool WriteRunwayModel(const std::string& folder, int lengthFeet, int widthFeet)
{
    // The world draws a runway 2^class times its model (one file unit is 16
    // drawing units): the model holds the runway's length and width over
    // that, rounded to whole file units, its centre within half a unit.
    const int rc = RunwayClass(lengthFeet);
    const double unitsPerFoot = 900000.0 / 6076.12;
    const double fileUnit = 16.0 * std::ldexp(1.0, rc < 0 ? 0 : rc);
    const int length = (int)std::lround(lengthFeet * unitsPerFoot / fileUnit);
    const int width = (int)std::lround(widthFeet * unitsPerFoot / fileUnit);
    if (length < 2 || width < 2) {
        std::fprintf(stderr, "datagen: runway %d x %d ft is too small for its model\n", lengthFeet, widthFeet);
        return false;
    }
    std::vector<uint8_t> bytes;
    const std::string name = RunwayModelName(lengthFeet, widthFeet);
    if (!RunwayModel(name, rc < 0 ? 0 : rc, width / 2, width - width / 2, length / 2, length - length / 2, true,
                     bytes))
        return false;
    return WriteDataFile(folder, "models/" + name + ".ob3", bytes);
}
