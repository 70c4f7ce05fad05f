// The golden scene: the generated models drawn from several cameras into a
// 176 x 180 surface with the coverage lists on, compared with indexed PNGs
// (top screen line first, the surface's colour table).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "render/palette.h"
#include "tests/render/golden_scene.h"
#include "tests/render/memory_surface.h"
#include "tests/support/golden.h"

namespace {

class GoldenSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BuildFixedPointTables(); }
    void SetUp() override
    {
        CreateSurfacePalette(1.0f, 32, 1.0);
        g_LightVector[0] = 90;
        g_LightVector[1] = 0;
        g_LightVector[2] = 90;
        g_RenderMode = MESH_MODE_FULL;
        // The models come from the data generator's program folder.
        ASSERT_TRUE(scene.Load(TARVEX_BIN_DIR)) << "the program folder has no models: build tarvex_data";
    }

    golden_scene::Scene scene;
};

TEST_F(GoldenSceneTest, CamerasMatchTheirPictures)
{
    std::vector<uint32_t> palette(256);
    for (const golden_scene::Camera& camera : golden_scene::Cameras()) {
        SCOPED_TRACE(camera.name);
        MemorySurface s(176, 180, true);
        scene.Draw(s.surface.get(), camera);
        for (int i = 0; i < 256; ++i)
            palette[i] = ((uint32_t)g_PaletteEntries[i].peRed << 16) |
                         ((uint32_t)g_PaletteEntries[i].peGreen << 8) | g_PaletteEntries[i].peBlue;
        // Memory row 0 is the bottom line of the picture.
        std::vector<uint8_t> top(176 * 180);
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 176; ++x)
                top[(size_t)(179 - y) * 176 + x] = s.At(x, y);
        EXPECT_TRUE(testsupport::MatchGoldenIndexed("render", std::string("scene_") + camera.name, 176,
                                                    180, top, palette));
    }
}

}  // namespace
