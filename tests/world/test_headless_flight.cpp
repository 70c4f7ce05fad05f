// The program itself, headless: start, ten seconds on the virtual clock with
// full power, a screenshot. The view at the top of the screen shows the sky
// of the golden cockpit frame in its top rows and ground below.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/png.h"
#include "tests/support/program_folder.h"
#include "tests/support/run_program.h"
#include "tests/support/tempdir.h"

namespace {

TEST(HeadlessFlightTest, TenSecondsAtFullPowerShowSkyAboveGround)
{
    TempDir dir;
    // '1' is Power Up on the phone's keys: held for three seconds.
    {
        std::ofstream keys(dir.File("keys.txt"));
        keys << "500 down 1\n3500 up 1\n";
    }
    const std::string shot = dir.File("shot.png");
    ASSERT_EQ(RunProgram({std::string(TARVEX_BIN_DIR) + "/Tarvex", "--headless", "--data-dir", CopyProgramFolder(dir),
                          "--registry", dir.File("registry"),
                   "--seconds", "10", "--keys", dir.File("keys.txt"), "--screenshot", shot}),
              0);
    int w = 0, h = 0;
    std::vector<uint32_t> screen;
    ASSERT_TRUE(plat::ReadPngRgb(shot, &w, &h, &screen));
    ASSERT_EQ(w, 176);
    ASSERT_EQ(h, 220);

    // The golden cockpit frame's colours: those of its top rows are sky.
    int gw = 0, gh = 0;
    std::vector<uint8_t> indices;
    std::vector<uint32_t> palette;
    ASSERT_TRUE(plat::ReadPngIndexed(std::string(TARVEX_SOURCE_DIR) + "/tests/world/golden/view_internal.png", &gw,
                                     &gh, &indices, &palette));
    std::set<uint32_t> sky;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < gw - 1; ++x)
            sky.insert(palette[indices[(size_t)y * gw + x]]);

    // The view starts below the 20-row title bar; the panel takes the
    // screen's lower part, so the ground is looked for just below the
    // horizon, in the view's lower rows.
    const int viewTop = 20;
    int skyPixels = 0, topPixels = 0;
    for (int y = viewTop + 2; y < viewTop + 20; ++y)
        for (int x = 1; x < w - 2; ++x, ++topPixels)
            skyPixels += sky.count(screen[(size_t)y * w + x]) ? 1 : 0;
    EXPECT_EQ(skyPixels, topPixels) << "the top rows are sky";

    int groundPixels = 0, lowPixels = 0;
    for (int y = viewTop + 70; y < viewTop + 85; ++y)
        for (int x = 1; x < w - 2; ++x, ++lowPixels)
            groundPixels += sky.count(screen[(size_t)y * w + x]) ? 0 : 1;
    EXPECT_EQ(groundPixels, lowPixels) << "the lower rows are ground";
}

}  // namespace
