// The program itself, headless: tests/scripts/aerotow.keys restores the
// sample aero-tow stn\Aerotow.stn through "Fly" > "Load situation". The
// Rallye pulls the sailplane down the runway and into the air, and up to
// the height where it lets it go.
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

// Twenty-odd minutes on: the tow plane has let the glider go at its release
// height and turned away (it is still on its way down), and the glider,
// flown by nobody, glides on high above the ground.
TEST(AerotowScenario, TheRestoredTowReleasesHighAndTheGliderFliesOn)
{
    const StateDump end = RunAerotow(1300);
    EXPECT_EQ(end.at("user.crashed"), "0");
    EXPECT_EQ(end.at("user.crashes"), "0");
    EXPECT_EQ(end.at("tow.active"), "0");
    EXPECT_EQ(end.at("tow.tension"), "0");
    // The tow plane flies the step after its release step, down to 100 tens
    // of feet above the field.
    EXPECT_EQ(end.at("tow.plane"), "1");
    EXPECT_EQ(end.at("tow.step"), "3");
    // Released at about 5750 ft above the field (920000 units), a few
    // hundred feet lower since.
    const double agl = std::stod(end.at("user.agl"));
    EXPECT_GT(agl, 700000.0);
    EXPECT_LT(agl, 965000.0);
}

}  // namespace
