// Terrain: the height map's bitmap reader and its samples, the terrain
// height of a world, the choice of tile models, terrain thermals.
#include <gtest/gtest.h>

#include <cstring>

#include "render/model.h"
#include "tests/world/world_fixture.h"
#include "world/clouds.h"
#include "world/terrain.h"
#include "world/world.h"

namespace {

// A 4 x 2 map over (0, 0)-(400, 200): cells of 100 x 100.
CHeightMap& SmallMap(CHeightMap& map)
{
    // Row 0 (south): 255, 250, 245, 240; row 1: 200, 255, 255, 0.
    const std::vector<uint8_t> pixels = {255, 250, 245, 240, 200, 255, 255, 0};
    const std::vector<uint8_t> bmp = BuildHeightMapBmp(4, 2, pixels);
    EXPECT_EQ(map.LoadBytes(bmp.data(), bmp.size()), 1);
    map.SetRect(0, 0, 400, 200);
    return map;
}

TEST(HeightMap, HeightFromIndex)
{
    CHeightMap map;
    EXPECT_EQ(map.HeightFromIndex(255), 0);
    EXPECT_EQ(map.HeightFromIndex(0), 2550);
    EXPECT_EQ(map.HeightFromIndex(250), 50);
    EXPECT_EQ(map.HeightFromIndex(256 + 250), 50) << "only the low byte counts";
}

TEST(HeightMap, BilinearSamplesAndOutsideCorners)
{
    CHeightMap map;
    SmallMap(map);
    EXPECT_EQ(map.GetWidth(), 4);
    EXPECT_EQ(map.GetHeight(), 2);
    struct Case {
        INT x, z, expected;
    };
    const Case cases[] = {
        {0, 0, 3},          // index 255, plus 3
        {100, 0, 53},       // index 250
        {50, 0, 28},        // halfway between 0 and 50
        {0, 100, 553},      // row 1, column 0: index 200
        {50, 50, 153},      // a = 25, b = 275, halfway
        {300, 0, 153},      // the last column: its right corners are outside
        {350, 0, 3 + 75},   // halfway to the outside corner (0)
        {10000, 10000, 3},  // all four corners outside
        {-10000, 0, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.SampleBilinear(c.x, c.z), c.expected) << c.x << "," << c.z;
}

TEST(HeightMap, NearestSampleOutsideTheMapIsZeroWithoutWrapping)
{
    CHeightMap map;
    SmallMap(map);
    // column = floor((x + 50) x 4 / 400 + 0.5), row likewise.
    EXPECT_EQ(map.SampleNearest(-50, -50), 0);
    EXPECT_EQ(map.SampleNearest(50, -50), 50);
    EXPECT_EQ(map.SampleNearest(-50, 50), 550);
    // Column 4 of row 0 would be row 1, column 0 (550) as a flat index.
    EXPECT_EQ(map.PixelAt(4, 0), -1);
    EXPECT_EQ(map.SampleNearest(350, -50), 0);
    EXPECT_EQ(map.SampleNearest(-200, -50), 0);
    EXPECT_EQ(map.SampleNearest(-50, 150), 0);
    EXPECT_EQ(map.SampleNearest(-50, -100000), 0);
    EXPECT_EQ(map.SampleNearest(2147483647, 2147483647), 0);
}

// The cached samples are the map's own, and a new map, a new placement or a
// new scale is never answered from the cache of the old one.
TEST(HeightMap, CachedSamplesFollowTheMapAndItsPlacement)
{
    // Tile vertices lie 256 world units apart, as the samples here.
    constexpr INT k = 256;
    CHeightMap map;
    SmallMap(map);
    map.SetRect(0, 0, 400 * k, 200 * k);
    auto expectSameAsUncached = [&map](const char* what) {
        map.PrepareSampleCache();
        for (INT z = -100; z <= 300; z += 25)
            for (INT x = -100; x <= 500; x += 25)
                ASSERT_EQ(map.SampleNearestCached(x * k, z * k), map.SampleNearest(x * k, z * k))
                    << what << " " << x << "," << z;
    };
    expectSameAsUncached("first map");
    expectSameAsUncached("again, from the cache");
    map.SetRect(100 * k, 0, 500 * k, 200 * k);
    expectSameAsUncached("moved");
    map.m_dScale = 3.0;
    expectSameAsUncached("rescaled");
    // The same size again, most likely in the same memory: other heights.
    std::vector<uint8_t> pixels(8);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (uint8_t)(10 * i);
    const std::vector<uint8_t> bmp = BuildHeightMapBmp(4, 2, pixels);
    ASSERT_EQ(map.LoadBytes(bmp.data(), bmp.size()), 1);
    map.SetRect(100 * k, 0, 500 * k, 200 * k);
    expectSameAsUncached("reloaded");
    map.Free();
    expectSameAsUncached("freed");
}

TEST(HeightMap, RefusesWhatIsNotAnEightBitMap)
{
    std::vector<uint8_t> good = BuildHeightMapBmp(4, 2, std::vector<uint8_t>(8, 1));
    CHeightMap map;
    EXPECT_EQ(map.LoadBytes(good.data(), good.size()), 1);
    struct Spoil {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    };
    const Spoil spoils[] = {
        {"16 bits", 14 + 14, {16, 0}},
        {"two planes", 14 + 12, {2, 0}},
        {"zero width", 14 + 4, {0, 0, 0, 0}},
        {"negative height", 14 + 8, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"huge width", 14 + 4, {0, 0, 0, 0x40}},
        {"300 colours", 14 + 32, {0x2C, 1, 0, 0}},
    };
    for (const Spoil& s : spoils) {
        std::vector<uint8_t> bytes = good;
        std::copy(s.bytes.begin(), s.bytes.end(), bytes.begin() + (long)s.at);
        EXPECT_EQ(map.LoadBytes(bytes.data(), bytes.size()), 0) << s.what;
    }
    std::vector<uint8_t> shortFile(good.begin(), good.end() - 1);
    EXPECT_EQ(map.LoadBytes(shortFile.data(), shortFile.size()), 0) << "pixels cut short";
    EXPECT_EQ(map.LoadBytes(good.data(), 20), 0) << "header cut short";
}

// The terrain ring is centred on the tile under the camera: tile k covers
// k x TILE_SIZE - TILE_HALF up to k x TILE_SIZE + TILE_HALF, on both axes
// and on both sides of the origin alike.
TEST(TerrainTiles, TileUnderAPointIsTheNearestOrigin)
{
    struct Case {
        INT v;
        INT tile;
    };
    const Case cases[] = {
        {0, 0},
        {TILE_HALF - 1, 0},
        {TILE_HALF, 1},
        {-TILE_HALF, 0},
        {-TILE_HALF - 1, -1},
        {(INT)(1.4 * (double)TILE_SIZE), 1},
        {(INT)(1.6 * (double)TILE_SIZE), 2},
        {(INT)(-1.4 * (double)TILE_SIZE), -1},
        {(INT)(-1.6 * (double)TILE_SIZE), -2},
        {10 * TILE_SIZE, 10},
        {-10 * TILE_SIZE, -10},
        {INT32_MAX, 2064},
        {INT32_MIN, -2064},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TileIndexAt(c.v), c.tile) << c.v;
}

class TerrainWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.WriteModel("TILEA");
        folder.WriteModel("TILEB");
    }
    // A 4 x 4 grid of type 0 (TILEA), with one cell of type 1 turned by 2.
    SceneryData GridScenery()
    {
        SceneryData s = MinimalScenery();
        std::strcpy(s.header.groundGrid, "TGRID");
        std::strcpy(s.header.tiles[0], "TILEA");
        std::strcpy(s.header.tiles[1], "TILEB");
        std::vector<uint8_t> cells(16, 0);
        cells[2 * 4 + 3] = 1 | (2 << 6);
        cells[1 * 4 + 1] = 5;  // a type without a model
        folder.WriteBytes("ground/TGRID.iab", BuildGroundGrid(4, 4, cells));
        return s;
    }
    WorldFolder folder;
};

TEST_F(TerrainWorldTest, TilesOutsideTheGridUseTheFieldModel)
{
    folder.WriteScenery("grid", GridScenery());
    CWorld world(u"grid", nullptr, 1);
    ASSERT_EQ(world.m_nColumns, 4);
    CModel* field = GetModel(u"_CAMPO");
    CModel* saved = g_FieldModel;
    g_FieldModel = field;
    // Column (X + 2) & 3, row (Z + 2) & 3, inside only for -2 < X, Z < 2.
    struct Case {
        INT X, Z;
        const char16_t* model;
        int rotation;
        int ownModel;
    };
    const Case cases[] = {
        {0, 0, u"TILEA", 0, 1},
        {1, 0, u"TILEB", 2, 1},    // row 2, column 3: turned by 2
        {-1, 0, u"TILEA", 0, 1},
        {-1, -1, u"_CAMPO", 0, 0}, // a cell type without a model
        {2, 0, u"_CAMPO", 0, 0},   // X = columns / 2 is outside
        {-2, 0, u"_CAMPO", 0, 0},
        {5, 0, u"_CAMPO", 0, 0},   // the masked index would be valid
        {0, 6, u"_CAMPO", 0, 0},
    };
    for (const Case& c : cases) {
        CMesh* mesh = nullptr;
        CModel* model = nullptr;
        int rotation = -1;
        const int own = world.SelectTile(c.X, c.Z, &mesh, &model, &rotation, nullptr, nullptr);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->m_Name, CWString(c.model)) << c.X << "," << c.Z;
        EXPECT_EQ(mesh, model->m_pMesh);
        EXPECT_EQ(rotation, c.rotation) << c.X << "," << c.Z;
        EXPECT_EQ(own, c.ownModel) << c.X << "," << c.Z;
    }
    g_FieldModel = saved;
    ReleaseModel(field);
}

TEST_F(TerrainWorldTest, TerrainHeightAndPlacementOnTheGround)
{
    SceneryData s = GridScenery();
    std::strcpy(s.header.heightMap, "RELIEF");
    s.objects.push_back(MakeObject("HOUSE", 0, 0, 0));
    s.objects.push_back(MakeObject("HOUSE", 0, 0, 777));
    // 4 x 4 pixels over the grid's (-2, -2)..(2, 2) tiles.
    folder.WriteBytes("ground/RELIEF.bmp", BuildHeightMapBmp(4, 4, std::vector<uint8_t>(16, 245)));
    folder.WriteScenery("relief", s);
    CWorld world(u"relief", nullptr, 1);
    ASSERT_NE(world.m_pHeightMap, nullptr);
    EXPECT_EQ(world.m_pHeightMap->m_x0, -2 * 1040384);
    EXPECT_EQ(world.m_pHeightMap->m_z1, 2 * 1040384);
    EXPECT_EQ(world.GetTerrainHeight(0, 0), (100 + 3) << 8);
    int placed = 0, kept = 0;
    for (int i = 0; i < world.m_Root.m_nCount; ++i) {
        CObject3D* o = world.m_Root.m_pObjects[i];
        if (o->m_pModel && o->m_pModel->m_Name == u"HOUSE") {
            placed += o->m_y == (103 << 8);
            kept += o->m_y == 777;
        }
    }
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(kept, 1);
}

TEST_F(TerrainWorldTest, TerrainThermalsOverTheirCellTypes)
{
    SceneryData s = GridScenery();
    s.header.thermalCount = 1;
    s.header.thermalTypes[0] = 1;
    s.header.thermalFactors[0] = 100.0f;  // always: rand() < 50 x 100 x 50
    folder.WriteScenery("thermals", s);
    CWorld world(u"thermals", nullptr, 1);
    ASSERT_EQ(world.m_Thermals.GetSize(), 1) << "one cell of type 1";
    const CThermal* t = static_cast<const CThermal*>(world.m_Thermals[0]);
    EXPECT_EQ(t->m_pOwner, nullptr);
    // Row 2, column 3 of a 4 x 4 grid.
    EXPECT_EQ(t->m_x, (INT)((3 - 2 + 0.5) * 1048575.0));
    EXPECT_EQ(t->m_z, (INT)((2 - 2 - 0.5) * 1048575.0));
    EXPECT_EQ(t->m_nCeiling, 800000);
    EXPECT_GE(t->m_nRadius, 6250 * 16);
    EXPECT_EQ(t->m_nOuterRadius, (INT)(t->m_nRadius * 1.5));
}

}  // namespace
