// The program itself, headless: tests/scripts/aerotow.keys restores the
// sample aero-tow stn\Aerotow.stn through "Fly" > "Load situation". The
// Rallye pulls the sailplane down the runway and into the air: at the end
// the glider has come a long way from the threshold and flies above its
// resting height, not crashed.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/program_folder.h"
#include "tests/support/run_program.h"
#include "tests/support/tempdir.h"

namespace {

std::map<std::string, std::string> RunAerotow(const TempDir& dir, const std::string& folder, const char* seconds)
{
    const std::string state = dir.File(std::string("state") + seconds + ".txt");
    EXPECT_EQ(RunProgram({std::string(TARVEX_BIN_DIR) + "/Tarvex", "--headless", "--data-dir", folder, "--registry",
                          dir.File(std::string("registry") + seconds), "--seconds", seconds, "--keys",
                          std::string(TARVEX_SOURCE_DIR) + "/tests/scripts/aerotow.keys", "--state-out", state}),
              0);
    std::map<std::string, std::string> values;
    std::ifstream in(state);
    std::string line;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        if (space != std::string::npos)
            values[line.substr(0, space)] = line.substr(space + 1);
    }
    return values;
}

TEST(AerotowScenario, TheRestoredTowPullsTheSailplaneIntoTheAir)
{
    TempDir dir;
    const std::string folder = CopyProgramFolder(dir);
    // Just restored (the rope slack, nothing moved yet) and 75 s later.
    const auto start = RunAerotow(dir, folder, "3");
    const auto later = RunAerotow(dir, folder, "75");
    for (const auto* v : {&start, &later}) {
        ASSERT_EQ(v->count("aircraft"), 1u);
        EXPECT_EQ(v->at("aircraft"), "Sailplane");
        EXPECT_EQ(v->at("user.crashed"), "0");
        EXPECT_EQ(v->at("user.crashes"), "0");
    }
    const double dx = std::stod(later.at("user.x")) - std::stod(start.at("user.x"));
    const double dz = std::stod(later.at("user.z")) - std::stod(start.at("user.z"));
    // About a nautical mile (900000 units) down the runway behind the tow.
    EXPECT_GT(std::sqrt(dx * dx + dz * dz), 900000.0);
    // On the ground the sailplane's height above it is held at its contact
    // height, 160 units (1 ft); towed it has lifted off the runway.
    EXPECT_DOUBLE_EQ(std::stod(start.at("user.agl")), 160.0);
    EXPECT_GT(std::stod(later.at("user.agl")), 200.0);
}

}  // namespace
