// The program itself, headless: tests/scripts/aerotow.keys restores the
// sample aero-tow stn\Aerotow.stn through "Fly" > "Load situation". The
// Rallye pulls the sailplane down the runway and into the air: at the end
// the glider has come a long way from the threshold and flies above its
// resting height, not crashed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/state_file.h"
#include "tests/support/tempdir.h"

namespace {

// The dump at the end of a run of the script for that many seconds, in a
// program folder and settings of its own.
StateDump RunAerotow(int seconds)
{
    TempDir dir;
    EXPECT_EQ(RunKeyScript(dir, "aerotow.keys", seconds), 0);
    return ReadStateDump(dir.File("end.txt"));
}

TEST(AerotowScenario, TheRestoredTowPullsTheSailplaneIntoTheAir)
{
    // Just restored (the rope slack, nothing moved yet) and 75 s later.
    const StateDump start = RunAerotow(3);
    const StateDump later = RunAerotow(75);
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
