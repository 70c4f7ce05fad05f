// Aircraft models, authored with x forward, y up and z toward the right
// wing; file units of 32 world units. The drawing and the ground contact
// read a model's first coordinate as the right wing and its third as
// forward (the object matrix's rows are its z, y and x axes), so every point
// goes into the file with its first and third coordinates exchanged.
#include "tools/datagen/aircraft_models.h"

#include <array>
#include <cmath>

#include "tools/datagen/models.h"

namespace {

V3 ToFile(V3 p)
{
    return V3{p.z, p.y, p.x};
}

std::vector<V3> ToFile(const std::vector<V3>& points)
{
    std::vector<V3> out;
    out.reserve(points.size());
    for (const V3& p : points)
        out.push_back(ToFile(p));
    return out;
}

// The mesh builder, taking points in the authoring axes.
class AirframeBuilder {
public:
    AirframeBuilder() : m_b(1) {}
    CMeshPart& Face(const std::vector<V3>& vertices, int colour, V3 inside)
    {
        return m_b.Face(ToFile(vertices), colour, ToFile(inside));
    }
    void TwoSided(const std::vector<V3>& vertices, int colour) { m_b.TwoSided(ToFile(vertices), colour); }
    CMeshPart& TexturedFace(const std::vector<V3>& vertices, int colour, V3 inside, const Texture& texture)
    {
        return m_b.TexturedFace(ToFile(vertices), colour, ToFile(inside), texture);
    }
    CMeshPart& TexturedFace(const std::vector<V3>& vertices, int colour, V3 inside, const Texture& texture,
                            const std::array<V3, 4>& square)
    {
        return m_b.TexturedFace(ToFile(vertices), colour, ToFile(inside), texture,
                                {ToFile(square[0]), ToFile(square[1]), ToFile(square[2]), ToFile(square[3])});
    }
    CMeshPart& Polyline(const std::vector<V3>& points, int colour) { return m_b.Polyline(ToFile(points), colour); }
    void NamedPoint(int type, V3 at) { m_b.NamedPoint(type, ToFile(at)); }
    bool Build(const std::string& name, std::vector<uint8_t>& out) { return m_b.Build(name, out); }

private:
    MeshBuilder m_b;
};

// A tow plane's point (type 3) that carries an aircraft on top. The carriage
// takes a point's file x, z and y as forward, up and right, so an authored
// point straight ahead lands straight above: the carried aircraft rides 60
// units over the centre.
void CarriagePoint(AirframeBuilder& b)
{
    b.NamedPoint(3, V3{60, 0, 0});
}

struct Section {
    int x;
    int halfWidth;
    int bottom;
    int top;
};

// A fuselage of four-sided sections joined by flat faces, closed at both
// ends.
void Fuselage(AirframeBuilder& b, const std::vector<Section>& s, int colour, int belly)
{
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const Section& a = s[i];
        const Section& c = s[i + 1];
        const V3 inside{(a.x + c.x) / 2, (a.bottom + a.top + c.bottom + c.top) / 4, 0};
        b.Face({{a.x, a.top, -a.halfWidth}, {a.x, a.top, a.halfWidth}, {c.x, c.top, c.halfWidth},
                {c.x, c.top, -c.halfWidth}},
               colour, inside);
        b.Face({{a.x, a.bottom, -a.halfWidth}, {a.x, a.bottom, a.halfWidth}, {c.x, c.bottom, c.halfWidth},
                {c.x, c.bottom, -c.halfWidth}},
               belly, inside);
        b.Face({{a.x, a.bottom, a.halfWidth}, {a.x, a.top, a.halfWidth}, {c.x, c.top, c.halfWidth},
                {c.x, c.bottom, c.halfWidth}},
               colour, inside);
        b.Face({{a.x, a.bottom, -a.halfWidth}, {a.x, a.top, -a.halfWidth}, {c.x, c.top, -c.halfWidth},
                {c.x, c.bottom, -c.halfWidth}},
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

// A thin flat panel (wing, stabiliser) with its top and bottom faces.
void Panel(AirframeBuilder& b, const std::vector<V3>& outline, int top, int bottom)
{
    const V3 below{outline[0].x, outline[0].y - 50, outline[0].z};
    const V3 above{outline[0].x, outline[0].y + 50, outline[0].z};
    b.Face(outline, top, below);
    b.Face(outline, bottom, above);
}

// A wheel seen from the side as an octagon (both faces), at the hub.
void Wheel(AirframeBuilder& b, V3 hub, int radius, int colour)
{
    std::vector<V3> rim;
    for (int i = 0; i < 8; i++) {
        const double a = i * 3.14159265 / 4.0;
        rim.push_back(V3{hub.x + static_cast<int>(std::lround(radius * std::cos(a))),
                         hub.y + static_cast<int>(std::lround(radius * std::sin(a))), hub.z});
    }
    b.TwoSided(rim, colour);
}

// A leg from the airframe down to a wheel hub.
void Leg(AirframeBuilder& b, V3 top, V3 hub, int colour)
{
    b.Polyline({top, V3{(top.x + hub.x) / 2, (top.y + hub.y) / 2, (top.z + hub.z) / 2}, hub}, colour);
}

// The propeller disc the part filter animates (part code 250), seen from
// ahead and from behind: three thin spokes through the hub that show the
// blur frames. The fillers cover the whole row of a face, transparent
// texels included, so a full disc would hide what lies behind it (from the
// cockpit, a third of the view); the spokes leave most of the disc open.
void PropellerDisc(AirframeBuilder& b, int x, int y, int radius)
{
    Texture disc;
    disc.width = 32;
    disc.height = 32;
    disc.texels.assign(32 * 32, 247);
    for (int r = 0; r < 32; r++)
        for (int c = 0; c < 32; c++) {
            const double dx = c - 15.5, dy = r - 15.5;
            if (dx * dx + dy * dy < 15.5 * 15.5 && (r + c) % 3 == 0)
                disc.texels[static_cast<size_t>(r) * 32 + c] = static_cast<uint8_t>(Shade(9, 2));
        }
    // The texture is laid over the square around the disc; each spoke keeps
    // inside the texture's circle.
    const double reach = radius * 0.92;
    const double half = radius / 14.0 > 1.0 ? radius / 14.0 : 1.0;
    const std::array<V3, 4> square = {V3{x, y - radius, -radius}, V3{x, y + radius, -radius},
                                      V3{x, y + radius, radius}, V3{x, y - radius, radius}};
    for (int k = 0; k < 3; ++k) {
        const double a = k * 3.14159265 / 3.0;
        const double cy = std::cos(a), sz = std::sin(a);
        auto at = [&](double along, double across) {
            return V3{x, y + static_cast<int>(std::lround(along * cy - across * sz)),
                      static_cast<int>(std::lround(along * sz + across * cy))};
        };
        const std::vector<V3> spoke = {at(-reach, -half), at(reach, -half), at(reach, half), at(-reach, half)};
        b.TexturedFace(spoke, 256 + Shade(9, 2), V3{x - 10, y, 0}, disc, square).m_nSlot = 250;
        b.TexturedFace(spoke, 256 + Shade(9, 2), V3{x + 10, y, 0}, disc, square).m_nSlot = 250;
    }
}

} // namespace

bool BuildCessna150(std::vector<uint8_t>& out)
{
    // A two-seat high-wing trainer: white with a red cheat line, a strut-
    // braced wing on top of the cabin, a tricycle gear that stays down, a
    // swept fin and a propeller turning in front of the cowling. About 24 ft
    // long with a 33 ft span; the origin is at the belly, 10 units above the
    // wheels' contact patches.
    AirframeBuilder b;
    const int white = Shade(1, 0), under = Shade(1, 1), red = Shade(2, 0), glass = Shade(12, 0);
    const int grey = Shade(6, 0), black = Shade(6, 3);
    Fuselage(b,
             {{-82, 1, 7, 10}, {-45, 4, 4, 14}, {-12, 9, 0, 22}, {18, 10, 0, 23}, {30, 9, 1, 18},
              {42, 6, 4, 14}},
             white, under);
    // Windshield and side windows.
    b.Face({{30, 18, -8}, {30, 18, 8}, {18, 23, 9}, {18, 23, -9}}, glass, V3{10, 10, 0});
    b.Face({{18, 14, 10}, {18, 22, 10}, {-10, 22, 9}, {-10, 14, 9}}, glass, V3{0, 10, 0});
    b.Face({{18, 14, -10}, {18, 22, -10}, {-10, 22, -9}, {-10, 14, -9}}, glass, V3{0, 10, 0});
    // The red cheat line along both sides.
    b.Face({{40, 9, 7}, {40, 11, 7}, {-60, 10, 3}, {-60, 8, 3}}, red, V3{0, 10, 0});
    b.Face({{40, 9, -7}, {40, 11, -7}, {-60, 10, -3}, {-60, 8, -3}}, red, V3{0, 10, 0});
    // High wing with its struts.
    Panel(b, {{20, 24, 0}, {20, 24, 78}, {6, 24, 78}, {2, 24, 0}}, white, under);
    Panel(b, {{20, 24, 0}, {2, 24, 0}, {6, 24, -78}, {20, 24, -78}}, white, under);
    Panel(b, {{20, 24, 78}, {18, 24, 83}, {8, 24, 83}, {6, 24, 78}}, red, red);
    Panel(b, {{20, 24, -78}, {18, 24, -83}, {8, 24, -83}, {6, 24, -78}}, red, red);
    b.Polyline({{12, 2, 9}, {12, 13, 28}, {12, 23, 48}}, grey);
    b.Polyline({{12, 2, -9}, {12, 13, -28}, {12, 23, -48}}, grey);
    // Tail: stabiliser and a swept fin with a red band.
    Panel(b, {{-68, 9, -25}, {-68, 9, 25}, {-84, 9, 22}, {-84, 9, -22}}, white, under);
    b.TwoSided({{-60, 14, 0}, {-78, 38, 0}, {-88, 38, 0}, {-84, 10, 0}}, white);
    b.TwoSided({{-74, 32, 0}, {-77, 36, 0}, {-88, 36, 0}, {-87, 32, 0}}, red);
    // Fixed tricycle gear: nose wheel ahead, mains behind the door.
    Leg(b, V3{36, 2, 0}, V3{36, -7, 0}, grey);
    Wheel(b, V3{36, -7, 0}, 3, black);
    Leg(b, V3{-2, 1, 9}, V3{-6, -7, 24}, grey);
    Leg(b, V3{-2, 1, -9}, V3{-6, -7, -24}, grey);
    Wheel(b, V3{-6, -7, 24}, 3, black);
    Wheel(b, V3{-6, -7, -24}, 3, black);
    // Spinner and propeller.
    b.Face({{42, 6, -4}, {42, 12, -4}, {47, 9, 0}}, red, V3{40, 9, 0});
    b.Face({{42, 6, 4}, {42, 12, 4}, {47, 9, 0}}, red, V3{40, 9, 0});
    PropellerDisc(b, 45, 9, 14);
    b.NamedPoint(0, V3{8, 19, -4});  // the pilot's eye, left seat
    b.NamedPoint(1, V3{0, 0, 0});    // the contact reference
    b.NamedPoint(2, V3{-80, 6, 0});  // the tow hook
    CarriagePoint(b);
    // Two contact points per tyre, fore and aft of each axle.
    for (const V3& tyre : {V3{36, -10, 0}, V3{-6, -10, 24}, V3{-6, -10, -24}}) {
        b.NamedPoint(4, V3{tyre.x + 2, tyre.y, tyre.z});
        b.NamedPoint(4, V3{tyre.x - 2, tyre.y, tyre.z});
    }
    return b.Build("C150", out);
}

bool BuildCessna150Shadow(std::vector<uint8_t>& out)
{
    AirframeBuilder b;
    const int dark = Shade(6, 5);
    const V3 under{0, -10, 0};
    b.Face({{45, 0, -8}, {45, 0, 8}, {-84, 0, 2}, {-84, 0, -2}}, dark, under).m_nFlags = MESH_FLAG_UNLIT;
    b.Face({{20, 0, -83}, {20, 0, 83}, {2, 0, 83}, {2, 0, -83}}, dark, under).m_nFlags = MESH_FLAG_UNLIT;
    b.Face({{-68, 0, -25}, {-68, 0, 25}, {-84, 0, 22}, {-84, 0, -22}}, dark, under).m_nFlags = MESH_FLAG_UNLIT;
    return b.Build("C150_SH", out);
}

bool BuildSailplane(std::vector<uint8_t>& out)
{
    // A single-seat high-performance sailplane of 18 m span: a slender pod
    // and tail boom, long tapered wings with upturned red tips, a T-tail, a
    // long tinted canopy and a nose skid. The origin is at the belly under
    // the wing, which rests on the main wheel.
    AirframeBuilder b;
    const int white = Shade(1, 0), under = Shade(1, 1), red = Shade(2, 0), glass = Shade(12, 0);
    const int black = Shade(6, 3);
    Fuselage(b, {{-90, 5, 1, 5}, {-30, 5, 2, 7}, {-5, 6, 0, 12}, {15, 7, 0, 14}, {40, 5, 1, 11}, {55, 2, 4, 7}},
             white, under);
    b.Face({{42, 11, -4}, {42, 11, 4}, {14, 15, 5}, {14, 15, -5}}, glass, V3{25, 5, 0});
    // Tapered wings: straight inner panels, slimmer outer panels.
    Panel(b, {{10, 12, 6}, {10, 13, 100}, {0, 13, 100}, {-4, 12, 6}}, white, under);
    Panel(b, {{10, 12, -6}, {-4, 12, -6}, {0, 13, -100}, {10, 13, -100}}, white, under);
    Panel(b, {{10, 13, 100}, {8, 15, 144}, {3, 15, 144}, {0, 13, 100}}, white, under);
    Panel(b, {{10, 13, -100}, {0, 13, -100}, {3, 15, -144}, {8, 15, -144}}, white, under);
    b.TwoSided({{8, 15, 144}, {7, 21, 147}, {4, 21, 147}, {3, 15, 144}}, red);
    b.TwoSided({{8, 15, -144}, {7, 21, -147}, {4, 21, -147}, {3, 15, -144}}, red);
    // T-tail.
    b.TwoSided({{-78, 5, 0}, {-86, 30, 0}, {-94, 30, 0}, {-92, 4, 0}}, white);
    Panel(b, {{-84, 30, -20}, {-84, 30, 20}, {-92, 30, 18}, {-92, 30, -18}}, white, under);
    // Main wheel half out of the belly and the nose skid.
    Wheel(b, V3{0, -2, 0}, 3, black);
    b.Polyline({{40, 1, 0}, {30, -3, 0}, {15, -4, 0}}, black);
    b.NamedPoint(0, V3{30, 12, 0});   // the pilot's eye
    b.NamedPoint(1, V3{0, 0, 0});     // the contact reference
    b.NamedPoint(2, V3{50, 3, 0});    // the nose tow hook
    b.NamedPoint(4, V3{0, -5, 0});    // main wheel
    b.NamedPoint(4, V3{30, -4, 0});   // nose skid
    b.NamedPoint(4, V3{-88, 1, 0});   // tail skid
    return b.Build("SAILPLANE", out);
}

bool BuildRallye(std::vector<uint8_t>& out)
{
    // A robust low-wing tow plane: white with blue trim, a wide canopy over
    // the cabin, leading-edge slats along the wing, a tall square fin, a
    // fixed tricycle gear and the tow hook under the tail.
    AirframeBuilder b;
    const int paint = Shade(1, 0), under = Shade(1, 1), blue = Shade(4, 0), glass = Shade(12, 0);
    const int grey = Shade(6, 0), black = Shade(6, 3);
    Fuselage(b,
             {{-80, 2, 8, 12}, {-45, 5, 5, 16}, {-10, 10, 1, 22}, {15, 11, 0, 24}, {30, 10, 2, 18},
              {42, 7, 5, 14}},
             paint, under);
    b.Face({{28, 18, -10}, {28, 18, 10}, {12, 25, 11}, {12, 25, -11}}, glass, V3{10, 10, 0});
    b.Face({{12, 25, -11}, {12, 25, 11}, {-12, 23, 10}, {-12, 23, -10}}, glass, V3{0, 10, 0});
    // Low wing with blue slats along the leading edge.
    Panel(b, {{22, 4, 0}, {22, 7, 78}, {6, 7, 78}, {2, 4, 0}}, paint, under);
    Panel(b, {{22, 4, 0}, {2, 4, 0}, {6, 7, -78}, {22, 7, -78}}, paint, under);
    Panel(b, {{25, 5, 20}, {25, 7, 74}, {22, 7, 74}, {22, 5, 20}}, blue, blue);
    Panel(b, {{25, 5, -20}, {22, 5, -20}, {22, 7, -74}, {25, 7, -74}}, blue, blue);
    // Tail: stabiliser and a tall fin with a blue top.
    Panel(b, {{-66, 10, -27}, {-66, 10, 27}, {-82, 10, 27}, {-82, 10, -27}}, paint, under);
    b.TwoSided({{-62, 15, 0}, {-70, 40, 0}, {-86, 40, 0}, {-84, 12, 0}}, paint);
    b.TwoSided({{-69, 36, 0}, {-70, 40, 0}, {-86, 40, 0}, {-86, 36, 0}}, blue);
    // Fixed gear: nose wheel, mains on the wing.
    Leg(b, V3{36, 4, 0}, V3{36, -7, 0}, grey);
    Wheel(b, V3{36, -7, 0}, 3, black);
    Leg(b, V3{6, 4, 30}, V3{6, -7, 30}, grey);
    Leg(b, V3{6, 4, -30}, V3{6, -7, -30}, grey);
    Wheel(b, V3{6, -7, 30}, 3, black);
    Wheel(b, V3{6, -7, -30}, 3, black);
    b.Face({{42, 7, -5}, {42, 13, -5}, {48, 10, 0}}, blue, V3{40, 10, 0});
    b.Face({{42, 7, 5}, {42, 13, 5}, {48, 10, 0}}, blue, V3{40, 10, 0});
    PropellerDisc(b, 46, 10, 15);
    b.NamedPoint(0, V3{5, 20, -5});   // the pilot's eye
    b.NamedPoint(1, V3{0, 0, 0});     // the contact reference
    b.NamedPoint(2, V3{-82, 8, 0});   // the tow hook under the tail
    CarriagePoint(b);
    for (const V3& tyre : {V3{36, -10, 0}, V3{6, -10, 30}, V3{6, -10, -30}}) {
        b.NamedPoint(4, V3{tyre.x + 2, tyre.y, tyre.z});
        b.NamedPoint(4, V3{tyre.x - 2, tyre.y, tyre.z});
    }
    return b.Build("RALLYE", out);
}

bool BuildRallyeShadow(std::vector<uint8_t>& out)
{
    AirframeBuilder b;
    const int dark = Shade(6, 5);
    const V3 under{0, -10, 0};
    b.Face({{46, 0, -9}, {46, 0, 9}, {-84, 0, 2}, {-84, 0, -2}}, dark, under).m_nFlags = MESH_FLAG_UNLIT;
    b.Face({{25, 0, -78}, {25, 0, 78}, {2, 0, 78}, {2, 0, -78}}, dark, under).m_nFlags = MESH_FLAG_UNLIT;
    b.Face({{-66, 0, -27}, {-66, 0, 27}, {-82, 0, 27}, {-82, 0, -27}}, dark, under).m_nFlags = MESH_FLAG_UNLIT;
    return b.Build("RALLYE_SH", out);
}
