// The terrain pass keeps each tile's parts lifted onto the height map from
// frame to frame: the kept parts equal the parts lifted anew, and no change
// of height map, mesh, tile or ring lets a kept part outlive what it was
// lifted from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/fixed.h"
#include "render/clip.h"
#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/model.h"
#include "render/palette.h"
#include "tests/render/memory_surface.h"
#include "tools/datagen/scenery_writer.h"
#include "world/terrain.h"
#include "tests/world/world_fixture.h"
#include "world/world.h"

namespace {

bool SameVertex(const CMeshVertex& a, const CMeshVertex& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Every member the drawer reads.
bool SamePart(const CMeshPart& a, const CMeshPart& b)
{
    for (int i = 0; i < MESH_MAX_VERTICES; ++i)
        if (!SameVertex(a.m_Vertices[i], b.m_Vertices[i]))
            return false;
    for (int k = 0; k < 3; ++k)
        if (!SameVertex(a.m_Plane[k], b.m_Plane[k]))
            return false;
    for (int k = 0; k < MESH_VARIANTS; ++k)
        if (a.m_Variants[k].width != b.m_Variants[k].width || a.m_Variants[k].height != b.m_Variants[k].height ||
            a.m_Variants[k].pixels != b.m_Variants[k].pixels)
            return false;
    return a.m_nType == b.m_nType && a.m_nVertexCount == b.m_nVertexCount && a.m_nJointId == b.m_nJointId &&
           SameVertex(a.m_RefPoint, b.m_RefPoint) && SameVertex(a.m_Normal, b.m_Normal) &&
           a.m_nColour == b.m_nColour && a.m_nGroup == b.m_nGroup && a.m_nSlot == b.m_nSlot &&
           a.m_pPixels == b.m_pPixels && a.m_bNoTexture == b.m_bNoTexture && a.m_nWidth == b.m_nWidth &&
           a.m_nHeight == b.m_nHeight && a.m_nMode == b.m_nMode && a.m_nFlags == b.m_nFlags &&
           a.m_pVertexNormals == b.m_pVertexNormals && a.m_nScaleU == b.m_nScaleU && a.m_nScaleV == b.m_nScaleV;
}

class TerrainLiftsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildFixedPointTables();
        UseGeneratedProgramFolder();
        LoadCommonModels();
        CreateSurfacePalette(1.0f, 32, 1.0);
        m_nFocal = g_FocalLength;
        g_FocalLength = 64;
        g_RenderMode = MESH_MODE_FULL;
        g_GroundClipPlane.enabled = 0;
    }
    void TearDown() override
    {
        g_FocalLength = m_nFocal;
        FreeAllModels();
        g_ProgramFolder = CWString();
    }

    // 1000 ft over Kennedy, looking north, dx and dz tiles over.
    static CTerrainCamera Camera(CPaintSurface* surface, int dx = 0, int dz = 0)
    {
        CTerrainCamera camera{};
        camera.surface = surface;
        camera.x = (INT)(9.3 * 900000) + dx * TILE_SIZE;
        camera.y = 160000;
        camera.z = (INT)(-6.8 * 900000) + dz * TILE_SIZE;
        camera.rotation = {{32767, 0, 0, 0, 32767, 0, 0, 0, 32767}};
        camera.view = camera.rotation;
        return camera;
    }
    // The world's ground drawn from the camera dx, dz tiles over.
    static std::vector<uint8_t> Ground(CWorld& world, int dx = 0, int dz = 0)
    {
        MemorySurface surface(176, 160, true);
        surface->BeginFrame(100);
        world.DrawTerrainTiles(Camera(surface.surface.get(), dx, dz), 0, nullptr);
        return surface.Pixels();
    }
    // Reads a map of the world's map size into the world's map, in place,
    // over the same ground: its pixels are the pattern's.
    static void Reload(CWorld& world, int pattern)
    {
        CHeightMap& map = *world.m_pHeightMap;
        const int w = map.GetWidth(), h = map.GetHeight();
        std::vector<uint8_t> pixels((size_t)w * h);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = pattern == 0 ? 255 : (uint8_t)(((i % w) * 37 + (i / w) * 11) * pattern);
        const std::vector<uint8_t> bmp = BuildHeightMapBmp(w, h, pixels);
        const INT x0 = map.m_x0, z0 = map.m_z0, x1 = map.m_x1, z1 = map.m_z1;
        ASSERT_EQ(map.LoadBytes(bmp.data(), bmp.size()), 1);
        map.SetRect(x0, z0, x1, z1);
    }
    // The parts the pass would draw the tile X, Z with, lifted anew into the
    // scratch part (no kept tile), and through a kept tile of the lifts
    // asked twice: the lifted copy made the first time, then the same copy.
    // Returns the parts that lifted.
    static int CompareTile(CWorld& world, CTerrainLifts& lifts, INT X, INT Z)
    {
        CMesh* mesh = nullptr;
        CModel* model = nullptr;
        int rotation = 0;
        CTileContext context{};
        world.SelectTile(X, Z, &mesh, &model, &rotation, &context.column, &context.row);
        if (!mesh)
            return 0;
        context.rotation = rotation;
        context.world = &world;
        context.matrix = TileRotationMatrix(rotation);
        context.x = (INT)((int64_t)X * TILE_SIZE);
        context.z = (INT)((int64_t)Z * TILE_SIZE);
        CTerrainLifts::Tile& tile = lifts.TileAt(X, Z, *mesh, rotation, context.x, 0, context.z);
        int lifted = 0;
        for (int i = 0; i < mesh->m_nParts; ++i) {
            CMeshPart* own = &mesh->m_pParts[i];
            CMeshPart* anew = own;
            context.lifted = nullptr;
            CWorld::FilterTerrainPart(mesh, i, nullptr, &context, &anew);
            const CMeshPart expected = *anew;
            context.lifted = &tile;
            for (int ask = 0; ask < 2; ++ask) {
                CMeshPart* kept = own;
                EXPECT_EQ(CWorld::FilterTerrainPart(mesh, i, nullptr, &context, &kept), 1);
                EXPECT_TRUE(SamePart(*kept, expected)) << X << "," << Z << " part " << i << " ask " << ask;
                EXPECT_EQ(kept == own, anew == own) << "a part lifts kept as it lifts anew";
                EXPECT_NE(kept, anew == own ? nullptr : anew) << "kept parts are not the scratch part";
            }
            lifted += anew != own;
        }
        return lifted;
    }

    INT m_nFocal = 0;
};

TEST_F(TerrainLiftsTest, KeptPartsEqualThePartsLiftedAnew)
{
    CWorld world(u"New York", nullptr, 1);
    ASSERT_NE(world.m_pHeightMap, nullptr);
    const INT tx = TileIndexAt(Camera(nullptr).x), tz = TileIndexAt(Camera(nullptr).z);
    // The scenery's own map, then a rougher one read into it in place.
    for (int pattern : {-1, 3}) {
        if (pattern >= 0)
            Reload(world, pattern);
        CTerrainLifts lifts;
        lifts.BeginPass(tx, tz, 5, *world.m_pHeightMap);
        int lifted = 0;
        for (int dx = -5; dx <= 5; ++dx)
            for (int dz = -5; dz <= 5; ++dz)
                lifted += CompareTile(world, lifts, tx + dx, tz + dz);
        EXPECT_GT(lifted, 100) << "the ring's ground parts lift";
    }
}

TEST_F(TerrainLiftsTest, AKeptTileIsMadeAnewWhenAnythingItWasLiftedFromChanges)
{
    CWorld world(u"New York", nullptr, 1);
    ASSERT_NE(world.m_pHeightMap, nullptr);
    CMesh* mesh = world.m_TileMeshes[0];
    CMesh* other = nullptr;
    for (int i = 1; i < 64 && !other; ++i)
        if (world.m_TileMeshes[i] && world.m_TileMeshes[i] != mesh)
            other = world.m_TileMeshes[i];
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_GT(mesh->m_nParts, 0);
    struct Key {
        const char* what;
        INT X, Z;
        CMesh* mesh;
        INT rotation, y;
    };
    // Each against tile 3, 4 of the mesh turned by 1, at height 0.
    const Key changes[] = {
        {"the tile 20 columns on, in the same slot", 23, 4, mesh, 1, 0},
        {"the tile 20 rows on", 3, -16, mesh, 1, 0},
        {"another mesh", 3, 4, other, 1, 0},
        {"another rotation", 3, 4, mesh, 2, 0},
        {"another height", 3, 4, mesh, 1, 5},
    };
    CMeshPart marker{};
    for (const Key& k : changes) {
        CTerrainLifts lifts;
        lifts.BeginPass(3, 4, 7, *world.m_pHeightMap);
        auto tileOf = [&](const Key& key) -> CTerrainLifts::Tile& {
            return lifts.TileAt(key.X, key.Z, *key.mesh, key.rotation, (INT)(key.X * TILE_SIZE), key.y,
                                (INT)(key.Z * TILE_SIZE));
        };
        const Key base{"", 3, 4, mesh, 1, 0};
        tileOf(base).drawn[0] = &marker;
        EXPECT_EQ(tileOf(base).drawn[0], &marker) << "the same tile is kept";
        CTerrainLifts::Tile& changed = tileOf(k);
        EXPECT_EQ(changed.drawn[0], nullptr) << k.what;
        EXPECT_EQ(changed.source, k.mesh->m_pParts) << k.what;
        EXPECT_EQ(lifts.TileCount(), 1) << k.what;
    }

    // The map read anew in place, the mesh's parts written, the ring gone
    // and back.
    CTerrainLifts lifts;
    auto mark = [&] {
        lifts.BeginPass(3, 4, 7, *world.m_pHeightMap);
        CTerrainLifts::Tile& tile = lifts.TileAt(3, 4, *mesh, 1, 3 * TILE_SIZE, 0, 4 * TILE_SIZE);
        tile.drawn[0] = &marker;
    };
    auto kept = [&] {
        lifts.BeginPass(3, 4, 7, *world.m_pHeightMap);
        return lifts.TileAt(3, 4, *mesh, 1, 3 * TILE_SIZE, 0, 4 * TILE_SIZE).drawn[0] == &marker;
    };
    mark();
    EXPECT_TRUE(kept()) << "from pass to pass";
    Reload(world, 3);
    EXPECT_FALSE(kept()) << "a map read in place";
    mark();
    world.m_pHeightMap->m_dScale += 1.0;
    EXPECT_FALSE(kept()) << "another height scale";
    mark();
    const INT saved = mesh->m_pParts[0].m_nColour;
    mesh->m_pParts[0].m_nColour = saved + 1;
    EXPECT_FALSE(kept()) << "a part's colour written";
    mesh->m_pParts[0].m_nColour = saved;
    mark();
    lifts.BeginPass(3 + 9, 4, 7, *world.m_pHeightMap);
    EXPECT_EQ(lifts.TileCount(), 0) << "a tile beyond the ring and its margin is dropped";
    EXPECT_FALSE(kept()) << "the ring back";
    mark();
    lifts.BeginPass(3 + 8, 4, 7, *world.m_pHeightMap);
    EXPECT_EQ(lifts.TileCount(), 1) << "the margin keeps it";
    EXPECT_TRUE(kept());
}

TEST_F(TerrainLiftsTest, TheGroundDrawnFromKeptPartsEqualsTheGroundOfAFreshWorld)
{
    CWorld world(u"New York", nullptr, 1);
    ASSERT_NE(world.m_pHeightMap, nullptr);
    // Fresh worlds draw every part lifted anew: each a reference picture.
    auto fresh = [](int pattern, int dx, int dz) {
        CWorld w(u"New York", nullptr, 1);
        if (pattern >= 0)
            Reload(w, pattern);
        return Ground(w, dx, dz);
    };
    const std::vector<uint8_t> own = fresh(-1, 0, 0);
    const std::vector<uint8_t> rough = fresh(3, 0, 0);
    const std::vector<uint8_t> flat = fresh(0, 0, 0);
    ASSERT_NE(own, rough) << "the maps show";
    ASSERT_NE(rough, flat);

    EXPECT_EQ(Ground(world), own);
    EXPECT_EQ(Ground(world), own) << "the second frame from kept parts";
    // Two maps in turn, read into the same map in place.
    Reload(world, 3);
    EXPECT_EQ(Ground(world), rough);
    Reload(world, 0);
    EXPECT_EQ(Ground(world), flat);
    Reload(world, 3);
    EXPECT_EQ(Ground(world), rough);

    // Twenty tiles east each tile takes the slot of the one it replaces,
    // with the same meshes but other ground under them; then back.
    EXPECT_EQ(Ground(world, 20, 0), fresh(3, 20, 0));
    EXPECT_EQ(Ground(world, 20, 20), fresh(3, 20, 20));
    EXPECT_EQ(Ground(world), rough);
    ASSERT_NE(world.m_pTerrainLifts, nullptr);
    EXPECT_LE(world.m_pTerrainLifts->TileCount(), (2 * 5 + 3) * (2 * 5 + 3)) << "the ring and its margin";

    // The ground vertices of the mesh under the camera written between
    // frames (as an object's part overrides write a shared mesh), and put
    // back.
    CMesh* mesh = nullptr;
    CModel* model = nullptr;
    int rotation = 0;
    world.SelectTile(TileIndexAt(Camera(nullptr).x), TileIndexAt(Camera(nullptr).z), &mesh, &model, &rotation,
                     nullptr, nullptr);
    ASSERT_NE(mesh, nullptr);
    std::vector<CMeshVertex*> ground;
    for (int i = 0; i < mesh->m_nParts; ++i)
        for (int k = 0; k < mesh->m_pParts[i].m_nVertexCount; ++k)
            if (mesh->m_pParts[i].m_Vertices[k].y == 0)
                ground.push_back(&mesh->m_pParts[i].m_Vertices[k]);
    ASSERT_FALSE(ground.empty());
    for (CMeshVertex* v : ground)
        v->y = -4000;
    const std::vector<uint8_t> raised = fresh(3, 0, 0);
    ASSERT_NE(raised, rough) << "the vertices show";
    EXPECT_EQ(Ground(world), raised);
    for (CMeshVertex* v : ground)
        v->y = 0;
    EXPECT_EQ(Ground(world), rough);

    // Cleared and loaded anew: the same world object, new meshes and map.
    world.LoadScenery(u"New York", nullptr);
    EXPECT_EQ(world.m_pTerrainLifts, nullptr);
    EXPECT_EQ(Ground(world), own);
}

}  // namespace
