// The program itself, headless, on a program folder of its own: the short
// flight of tests/scripts/short_flight.keys (take-off roll, a turn each way,
// the external view, the panel's second page) ends on the golden screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/png.h"
#include "tests/support/golden.h"
#include "tests/support/program_folder.h"
#include "tests/support/run_program.h"
#include "tests/support/tempdir.h"

namespace {

TEST(ShortFlightScenario, EndsOnTheGoldenScreen)
{
    TempDir dir;
    const std::string folder = CopyProgramFolder(dir);
    const std::string shot = dir.File("shot.png");
    ASSERT_EQ(RunProgram({std::string(TARVEX_BIN_DIR) + "/Tarvex", "--headless", "--data-dir", folder, "--registry",
                          dir.File("registry"), "--seconds", "24", "--keys",
                          std::string(TARVEX_SOURCE_DIR) + "/tests/scripts/short_flight.keys", "--screenshot", shot}),
              0);
    int w = 0, h = 0;
    std::vector<uint32_t> screen;
    ASSERT_TRUE(plat::ReadPngRgb(shot, &w, &h, &screen));
    EXPECT_TRUE(testsupport::MatchGoldenRgb("shell", "short_flight", w, h, screen));
}

} // namespace
