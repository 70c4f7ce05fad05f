// Mesh drawing, face scanning and clipping on small exact-size surfaces: the
// order that decides which part hides which, culling, detail, joints,
// textures and the clip routines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/fixed.h"
#include "render/clip.h"
#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/palette.h"
#include "render/quality.h"
#include "tests/render/memory_surface.h"

namespace {

const MatrixQ15 kIdentity = {{32767, 0, 0, 0, 32767, 0, 0, 0, 32767}};

// A direct palette index as a colour code.
int Index(int i)
{
    return 256 + i;
}

// A square facing the eye (normal toward -z), half side s, in drawing units.
CMeshPart Square(int s, int colour, int dx = 0)
{
    CMeshPart part;
    part.Init(colour, CMeshVertex{0, 0, -127}, CMeshVertex{0, 0, 0});
    CMeshVertex v[4] = {{dx - s, -s, 0}, {dx + s, -s, 0}, {dx + s, s, 0}, {dx - s, s, 0}};
    part.SetVertices(v, 4);
    return part;
}

// A mesh holding copies of the parts (which own nothing).
void SetParts(CMesh& mesh, const std::vector<CMeshPart>& parts)
{
    free(mesh.m_pParts);
    mesh.m_pParts = (CMeshPart*)calloc(parts.size() + 2, sizeof(CMeshPart));
    for (size_t i = 0; i < parts.size(); ++i)
        mesh.m_pParts[i] = parts[i];
    mesh.m_nParts = (INT)parts.size();
    mesh.m_nGroups = 0;
}

class MeshDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BuildFixedPointTables(); }
    void SetUp() override
    {
        CreateSurfacePalette(1.0f, 32, 1.0);
        savedFocal = g_FocalLength;
        g_FocalLength = 64;
        g_RenderMode = MESH_MODE_FULL;
        g_GroundClipPlane.enabled = 0;
        g_MaxDotRadius = 100;
    }
    void TearDown() override { g_FocalLength = savedFocal; }

    int savedFocal = 0;
};

TEST_F(MeshDrawTest, LastPartIsInFrontWithSpansOnAndOff)
{
    // Part 1 is drawn first with spans on (and covers), last with spans off
    // (and paints over): either way it shows in front of part 0.
    for (bool spans : {true, false}) {
        SCOPED_TRACE(spans);
        MemorySurface s(64, 64, spans);
        CMesh mesh;
        SetParts(mesh, {Square(2000, Index(50)), Square(800, Index(60))});
        EXPECT_EQ(mesh.Draw(s.surface.get(), kIdentity, 0, 0, 10000, nullptr, nullptr), 0);
        EXPECT_EQ(s.At(32, 32), 60);
        EXPECT_EQ(s.At(32 + 10, 32), 50);
        EXPECT_EQ(s.At(2, 2), 0);
    }
}

TEST_F(MeshDrawTest, NearerGroupIsInFront)
{
    // Part 0 belongs to group 1, whose centre lies nearer the eye.
    for (bool spans : {true, false}) {
        SCOPED_TRACE(spans);
        MemorySurface s(64, 64, spans);
        CMesh mesh;
        CMeshPart a = Square(800, Index(70)), b = Square(800, Index(80));
        a.m_nGroup = 1;
        b.m_nGroup = 0;
        SetParts(mesh, {a, b});
        mesh.m_nGroups = 2;
        mesh.m_GroupCentres[0] = CMeshVertex{0, 0, 90};
        mesh.m_GroupCentres[1] = CMeshVertex{0, 0, -90};
        mesh.Draw(s.surface.get(), kIdentity, 0, 0, 10000, nullptr, nullptr);
        EXPECT_EQ(s.At(32, 32), 70);
    }
}

TEST_F(MeshDrawTest, CullingNearFarAndOnePixel)
{
    struct Case {
        const char* what;
        INT x, z;
        int result;  // -1: the depth
        bool drawn;
    };
    const Case cases[] = {
        {"near, through the clipped scanner", 0, 4000, 0, true},
        {"straddling the eye", 0, 100, 0, true},
        {"behind", 0, -5000, 0, false},
        {"beside the view cone", 200000, 10000, 0, false},
        {"one pixel", 0, 600000000, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySurface s(64, 64, true);
        CMesh mesh;
        SetParts(mesh, {Square(1000, Index(90))});
        int r = mesh.Draw(s.surface.get(), kIdentity, c.x, 0, c.z, nullptr, nullptr);
        EXPECT_EQ(r, c.result == -1 ? c.z : c.result);
        // The one pixel is the colour code written as it is.
        const int expected = c.result == -1 ? Index(90) & 255 : 90;
        EXPECT_EQ(s.At(32, 32) == expected, c.drawn);
    }
}

TEST_F(MeshDrawTest, BackFacesAndNeverDrawnColour)
{
    MemorySurface s(64, 64, true);
    CMesh mesh;
    CMeshPart away = Square(1000, Index(50));
    away.m_Normal = CMeshVertex{0, 0, 127};
    CMeshPart never = Square(1000, 247);
    SetParts(mesh, {away, never});
    mesh.Draw(s.surface.get(), kIdentity, 0, 0, 10000, nullptr, nullptr);
    EXPECT_EQ(s.Runs(32, 50).size(), 0u);
    for (int x = 0; x < 64; ++x)
        ASSERT_EQ(s.At(x, 32), 0) << x;
}

TEST_F(MeshDrawTest, DistanceLowersTheDetailOfOneMeshOnly)
{
    MemorySurface s(64, 64, true);
    CMesh mesh;
    SetParts(mesh, {Square(1000, Index(50))});
    g_FlatDistance = 1000;
    mesh.Draw(s.surface.get(), kIdentity, 0, 0, 20000, nullptr, nullptr);
    EXPECT_EQ(g_SavedRenderMode, MESH_MODE_FULL);
    EXPECT_EQ(g_RenderMode, MESH_MODE_FULL);
    EXPECT_EQ(g_SmoothShading, 1);
    g_FlatDistance = 240000;
}

TEST_F(MeshDrawTest, FilterHidesForcesAndReplacesParts)
{
    MemorySurface s(64, 64, true);
    CMesh mesh;
    SetParts(mesh, {Square(1000, Index(50))});
    // The filter hands back a scratch copy of another colour: that copy is
    // drawn, and the shared part is left as it was.
    static CMeshPart scratch;
    auto recolour = [](CMesh*, int, INT*, void*, CMeshPart** part) -> int {
        scratch = **part;
        scratch.m_nColour = Index(33);
        *part = &scratch;
        return 1;
    };
    mesh.Draw(s.surface.get(), kIdentity, 0, 0, 10000, recolour, nullptr);
    EXPECT_EQ(s.At(32, 32), 33);
    EXPECT_EQ(mesh.m_pParts[0].m_nColour, Index(50));

    MemorySurface t(64, 64, true);
    auto hide = [](CMesh*, int, INT*, void*, CMeshPart**) -> int { return 0; };
    mesh.Draw(t.surface.get(), kIdentity, 0, 0, 10000, hide, nullptr);
    EXPECT_EQ(t.At(32, 32), 0);
}

TEST_F(MeshDrawTest, WheelJointRidesOnItsLeg)
{
    // A part of joint 211 whose own joint is still is carried by joint 201:
    // a wide bar turned a quarter turn about the z axis stands tall.
    MemorySurface s(64, 64, true);
    CMesh mesh;
    CMeshPart bar;
    bar.Init(Index(50), CMeshVertex{0, 0, -127}, CMeshVertex{0, 0, 0});
    CMeshVertex v[4] = {{-2000, -300, 0}, {2000, -300, 0}, {2000, 300, 0}, {-2000, 300, 0}};
    bar.SetVertices(v, 4);
    bar.m_nJointId = 211;
    SetParts(mesh, {bar});
    mesh.m_nJoints = 2;
    for (int j = 0; j < 2; ++j) {
        CMeshJoint& joint = mesh.m_Joints[j];
        memset(&joint, 0, sizeof(joint));
        joint.id = j == 0 ? 211 : 201;
        joint.value = j == 0 ? 0 : 8192;
        for (int k = 0; k < 9; k += 4) {
            joint.rest[k] = 32767;
            joint.current[k] = 32767;
        }
    }
    mesh.Draw(s.surface.get(), kIdentity, 0, 0, 10000, nullptr, nullptr);
    EXPECT_EQ(s.At(32, 32 + 10), 50);  // tall
    EXPECT_EQ(s.At(32 + 10, 32), 0);   // no longer wide
}

TEST_F(MeshDrawTest, DotRadiusIsLimited)
{
    for (int limit : {100, 3}) {
        SCOPED_TRACE(limit);
        MemorySurface s(240, 240, true);
        CMesh mesh;
        CMeshPart dot;
        dot.Init(Index(40), CMeshVertex{0, 0, -127}, CMeshVertex{0, 0, 0});
        dot.m_nType = MESH_PART_DOT;
        CMeshVertex at{0, 0, 0};
        dot.SetVertices(&at, 1);
        dot.m_nHeight = 4000;  // radius 409 at this depth
        dot.m_nWidth = 4000;
        SetParts(mesh, {dot});
        g_MaxDotRadius = limit;
        mesh.Draw(s.surface.get(), kIdentity, 0, 0, 10000, nullptr, nullptr);
        int drawn = 0;
        for (int x = 0; x < 240; ++x)
            drawn += s.At(x, 120) != 0;
        EXPECT_NEAR(drawn, 2 * limit, 2);
    }
}

TEST_F(MeshDrawTest, PolylineIsOpenAndUnfilled)
{
    MemorySurface s(64, 64, true);
    CMesh mesh;
    CMeshPart line;
    line.Init(40, CMeshVertex{0, 0, -127}, CMeshVertex{0, 0, 0});
    line.m_nType = MESH_PART_POLYLINE;
    CMeshVertex v[3] = {{-3000, -3000, 0}, {3000, -3000, 0}, {3000, 3000, 0}};
    line.SetVertices(v, 3);
    SetParts(mesh, {line});
    mesh.Draw(s.surface.get(), kIdentity, 0, 0, 10000, nullptr, nullptr);
    // The line adds 10 to its colour; the closing diagonal and the inside
    // stay empty.
    EXPECT_GT(s.Runs(32 - 19, 50).size(), 0u);
    EXPECT_EQ(s.At(32, 32), 0);
    EXPECT_EQ(s.At(40, 26), 0);
}

TEST_F(MeshDrawTest, ClippedScannerKeepsManyVerticesWithinItsLists)
{
    // A 16-sided face round the eye crosses every plane of the pyramid and
    // the ground plane; the clipped polygon stays within the scratch lists
    // (the sanitizers watch) and fills the whole surface.
    MemorySurface s(64, 64, true);
    CMesh mesh;
    CMeshPart face;
    face.Init(Index(50), CMeshVertex{0, 0, -127}, CMeshVertex{0, 0, 0});
    CMeshVertex v[16];
    static const int kCos[16] = {1000, 924, 707, 383, 0, -383, -707, -924, -1000, -924, -707, -383, 0, 383, 707, 924};
    for (int i = 0; i < 16; ++i)
        v[i] = CMeshVertex{kCos[i] * 40, kCos[(i + 12) % 16] * 40, (i % 2) * 500 - 250};
    face.SetVertices(v, 16);
    SetParts(mesh, {face});
    g_GroundClipPlane = {1, {0, 32767, 0}, (int64_t)100000 * 32767};
    mesh.Draw(s.surface.get(), kIdentity, 0, 0, 3000, nullptr, nullptr);
    g_GroundClipPlane.enabled = 0;
    EXPECT_EQ(s.At(32, 32), 50);
    EXPECT_EQ(s.At(1, 1), 50);
}

TEST_F(MeshDrawTest, ClippedCombStaysWithinTheLists)
{
    // A comb of 16 vertices: its tips lie beyond the right side of the
    // pyramid and far below, its roots above the top. The right pass leaves
    // 8 roots and 16 crossings; the top pass would make 16 more crossings,
    // beyond the lists' 26 places: the polygon is cut short instead (the
    // sanitizers watch the lists).
    MemorySurface s(64, 64, true);
    CMesh mesh;
    CMeshPart comb;
    comb.Init(Index(50), CMeshVertex{0, 0, -127}, CMeshVertex{0, 0, 0});
    CMeshVertex v[16];
    for (int i = 0; i < 16; ++i)
        v[i] = i % 2 == 0 ? CMeshVertex{-300 + 40 * i, 2000, 0} : CMeshVertex{800 + 10 * i, -2000, 0};
    comb.SetVertices(v, 16);
    const int drawn = mesh.ScanFaceClipped(s.surface.get(), kIdentity, &comb, 0, 0, 1000, 0, 0, 0);
    EXPECT_TRUE(drawn == 0 || drawn == 1);
    if (drawn)
        s.surface->FillFlat(50);
}

TEST_F(MeshDrawTest, FaceBehindTheEyeIsNotScanned)
{
    MemorySurface s(64, 64, true);
    CMesh mesh;
    CMeshPart face = Square(1000, Index(50));
    EXPECT_EQ(mesh.ScanFaceClipped(s.surface.get(), kIdentity, &face, 0, 0, -3000, 0, 0, 0), 0);
}

TEST_F(MeshDrawTest, FaceTextureLookupLeavesThePartAlone)
{
    CMesh mesh;
    BYTE own[16] = {}, ownVariant[4] = {}, slot[64] = {}, slotVariant[9] = {};
    mesh.m_Slots[3].id = 7;
    mesh.m_Slots[3].width = 8;
    mesh.m_Slots[3].height = 8;
    mesh.m_Slots[3].pixels = slot;
    mesh.m_Slots[3].variants[1] = {3, 3, slotVariant};

    CMeshPart withOwn = Square(10, 5);
    withOwn.m_nType = MESH_PART_TEXTURED;
    withOwn.m_pPixels = own;
    withOwn.m_nWidth = 4;
    withOwn.m_nHeight = 4;
    withOwn.m_Variants[1] = {2, 2, ownVariant};
    CMeshPart shared = Square(10, 5);
    shared.m_nType = MESH_PART_TEXTURED;
    shared.m_nSlot = 7;
    shared.m_nWidth = 64;  // stale sizes: the slot's are returned
    shared.m_nHeight = 64;
    CMeshPart none = shared;
    none.m_bNoTexture = 1;

    struct Case {
        const char* what;
        const CMeshPart* part;
        int variant;
        const BYTE* pixels;
        INT w, h;
    };
    const Case cases[] = {
        {"own", &withOwn, 0, own, 4, 4},
        {"own variant", &withOwn, 1, ownVariant, 2, 2},
        {"own, empty variant", &withOwn, 2, own, 4, 4},
        {"slot", &shared, 0, slot, 8, 8},
        {"slot variant", &shared, 1, slotVariant, 3, 3},
        {"slot, empty variant", &shared, 2, slot, 8, 8},
        {"no texture although a slot is named", &none, 0, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_TextureVariant = c.variant;
        INT w = -1, h = -1;
        EXPECT_EQ(mesh.GetFaceTexture(c.part, &w, &h), c.pixels);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
    g_TextureVariant = 0;
    EXPECT_EQ(withOwn.m_nWidth, 4);
    EXPECT_EQ(shared.m_nWidth, 64);
    // The mesh does not own these blocks.
    mesh.m_Slots[3].pixels = nullptr;
    mesh.m_Slots[3].variants[1].pixels = nullptr;
}

TEST(ClipPolygonToPlane, KeepsThePartAboveThePlane)
{
    struct Case {
        const char* what;
        std::vector<VectorQ15> points;
        int64_t distance;
        int count;
    };
    const Case cases[] = {
        {"square half below", {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}}, 0, 4},
        {"diamond cut low", {{0, -100, 0}, {100, 0, 0}, {0, 100, 0}, {-100, 0, 0}}, 50 * 32767, 5},
        {"wholly below", {{0, -100, 0}, {10, -100, 0}, {0, -90, 0}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CClipPlane plane = {1, {0, 32767, 0}, c.distance};
        VectorQ15 points[kClipListCapacity] = {};
        int n = (int)c.points.size();
        for (int i = 0; i < n; ++i)
            points[i] = c.points[i];
        ClipPolygonToPlane(points, &n, &plane);
        EXPECT_EQ(n, c.count);
        const int floor = (int)(-c.distance / 32767);
        for (int i = 0; i < n; ++i)
            EXPECT_GE(points[i].y, floor - 1) << i;
    }
    int none = 0;
    ClipPolygonToPlane(nullptr, &none, nullptr);
    EXPECT_EQ(none, 0);
}

TEST(ClipSegmentToFrustum, MovesEndsOntoThePyramid)
{
    const int saved = g_FocalLength;
    g_FocalLength = 64;
    MemorySurface s(64, 64, false);
    VectorQ15 a = {0, 0, 100}, b = {300, 0, 100};
    EXPECT_EQ(ClipSegmentToFrustum(s.surface.get(), &a, &b), 1);
    EXPECT_EQ(a.x, 0);
    EXPECT_NEAR(b.x, 100, 2);
    EXPECT_EQ(b.z, 100);

    VectorQ15 c = {0, 0, -100}, d = {10, 0, -50};
    EXPECT_EQ(ClipSegmentToFrustum(s.surface.get(), &c, &d), 0);
    g_FocalLength = 0;
    EXPECT_EQ(ClipSegmentToFrustum(s.surface.get(), &a, &b), 0);
    g_FocalLength = saved;
}

}  // namespace

namespace {

// A closed box of flat faces, normals outward, in unscaled coordinates.
void BoxMesh(CMesh& mesh)
{
    struct Face {
        CMeshVertex n;
        CMeshVertex v[4];
    };
    const Face faces[6] = {
        {{0, 0, -127}, {{-10, -10, -10}, {10, -10, -10}, {10, 10, -10}, {-10, 10, -10}}},
        {{0, 0, 127}, {{-10, -10, 10}, {10, -10, 10}, {10, 10, 10}, {-10, 10, 10}}},
        {{-127, 0, 0}, {{-10, -10, -10}, {-10, 10, -10}, {-10, 10, 10}, {-10, -10, 10}}},
        {{127, 0, 0}, {{10, -10, -10}, {10, 10, -10}, {10, 10, 10}, {10, -10, 10}}},
        {{0, -127, 0}, {{-10, -10, -10}, {10, -10, -10}, {10, -10, 10}, {-10, -10, 10}}},
        {{0, 127, 0}, {{-10, 10, -10}, {10, 10, -10}, {10, 10, 10}, {-10, 10, 10}}},
    };
    std::vector<CMeshPart> parts;
    for (const Face& f : faces) {
        CMeshPart part;
        part.Init(5, f.n, f.v[0]);
        part.SetVertices(f.v, 4);
        parts.push_back(part);
    }
    SetParts(mesh, parts);
}

TEST(ContainsPoint, InsideAClosedBoxOnly)
{
    CMesh mesh;
    BoxMesh(mesh);
    struct Case {
        INT x, y, z;
        int result, above, below;
    };
    // The line through the point runs along z: inside, the far face lies
    // above and the near one below.
    const Case cases[] = {
        {0, 0, 0, 1, 1, 1},
        {3, -4, 9, 1, 1, 1},
        {0, 0, 20, 0, 0, 2},
        {0, 0, -20, 0, 2, 0},
        {30, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
        int above = -1, below = -1;
        EXPECT_EQ(mesh.ContainsPoint(c.x, c.y, c.z, 0, &above, &below), c.result);
        EXPECT_EQ(above, c.above);
        EXPECT_EQ(below, c.below);
        EXPECT_EQ(mesh.ContainsPoint(c.x, c.y, c.z, 1, nullptr, nullptr), c.result);
    }
    // A face stored without a normal takes the normal of its vertices; a
    // scaled mesh compares in its own (drawing) units.
    mesh.m_pParts[1].m_Normal = CMeshVertex{0, 0, 0};
    EXPECT_EQ(mesh.ContainsPoint(0, 0, 0, 0, nullptr, nullptr), 1);
    g_ModelShift = 4;
    mesh.ScaleUp();
    g_ModelShift = 0;
    EXPECT_EQ(mesh.ContainsPoint(150, 0, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(mesh.ContainsPoint(170, 0, 0, 0, nullptr, nullptr), 0);
}

TEST(SetAnimation, SetsEveryJointOfTheChannel)
{
    CMesh mesh;
    mesh.m_nJoints = 3;
    mesh.m_Joints[0].id = 200;
    mesh.m_Joints[1].id = 201;
    mesh.m_Joints[2].id = 200;
    const INT channel[4] = {200, 0, 1000, 3000};
    mesh.SetAnimation(0.25f, channel);
    EXPECT_EQ(mesh.m_Joints[0].value, 1500);
    EXPECT_EQ(mesh.m_Joints[1].value, 0);
    EXPECT_EQ(mesh.m_Joints[2].value, 1500);
    // Out of range stays within the integer range.
    mesh.SetAnimation(1e30f, channel);
    EXPECT_EQ(mesh.m_Joints[0].value, INT32_MAX);
}

}  // namespace

TEST(RenderQuality, NeverBelowOnePixel)
{
    const int saved = GetRenderQuality();
    for (int n : {24, 500, 1, 0, -5}) {
        SetRenderQuality(n);
        EXPECT_EQ(GetRenderQuality(), n < 1 ? 1 : n);
    }
    SetRenderQuality(saved);
}
