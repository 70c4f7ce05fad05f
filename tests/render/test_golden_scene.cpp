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
    for (const golden_scene::Camera& camera : golden_scene::Cameras()) {
        SCOPED_TRACE(camera.name);
        MemorySurface s(176, 180, true);
        scene.Draw(s.surface.get(), camera);
        EXPECT_TRUE(testsupport::MatchGoldenIndexed("render", std::string("scene_") + camera.name, 176,
                                                    180, golden_scene::TopLineFirst(s.surface.get()),
                                                    golden_scene::SurfaceColours()));
    }
}

}  // namespace
