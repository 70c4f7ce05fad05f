// A long run of the main window on the virtual clock: an hour idle on the
// runway at the New York start, then ten minutes of slew over the scenery
// and beyond it, in the pattern a user flies with the arrows. The flight
// state stays finite, the world's object count stays bounded and, in builds
// without sanitizers, the process's peak memory stays small. Under the
// sanitizers, which run many times slower, the run is a twentieth as long.
#include <sys/resource.h>

#include <cmath>

#include "flight/flight_model.h"
#include "tests/shell/shell_fixture.h"
#include "world/sim_view.h"
#include "world/world.h"

namespace {

#ifdef TARVEX_SANITIZERS
constexpr DWORD kShortenedBy = 20;
#else
constexpr DWORD kShortenedBy = 1;
#endif

int CountObject(CObject3D*, void* count)
{
    ++*static_cast<int*>(count);
    return 0;
}

int ObjectCount(CWorld* world)
{
    int count = 0;
    world->m_Root.Walk(CountObject, &count);
    return count;
}

bool Finite(const CVector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every number of the flight state that the step integrates.
void ExpectFiniteFlightState(const CFlightModel* fm)
{
    ASSERT_NE(fm, nullptr);
    const CRigidBody& b = fm->m_Body;
    EXPECT_TRUE(Finite(b.m_Position)) << b.m_Position.x << " " << b.m_Position.y << " " << b.m_Position.z;
    EXPECT_TRUE(Finite(b.m_Velocity));
    EXPECT_TRUE(Finite(b.m_AngularVelocity));
    EXPECT_TRUE(std::isfinite(b.m_Bank) && std::isfinite(b.m_Pitch) && std::isfinite(b.m_Heading));
}

class LongRunTest : public MainWindowTest {
protected:
    // Runs `ms` of the loop, a minute at a time, checking the state after each.
    void RunChecked(DWORD ms)
    {
        for (DWORD done = 0; done < ms && !HasFatalFailure(); done += 60000) {
            ASSERT_TRUE(plat::RunFor(std::min<DWORD>(60000, ms - done)));
            ExpectFiniteFlightState(window_->m_View.GetUserFlightModel());
            const int count = ObjectCount(window_->m_View.m_pWorld);
            maxObjects = std::max(maxObjects, count);
        }
    }
    // The arrow's action held down, the others let go.
    void HoldArrow(int action)
    {
        for (int a : {37, 38, 39, 40}) {
            window_->m_Held[a] = a == action;
            window_->m_Pressed[a] = a == action;
        }
    }
    int maxObjects = 0;
};

TEST_F(LongRunTest, AnHourOnTheRunwayAndTenMinutesOfSlewStayFiniteBoundedAndSmall)
{
    CWorld* world = window_->m_View.m_pWorld;
    ASSERT_NE(world, nullptr);
    const int startObjects = ObjectCount(world);
    ASSERT_GT(startObjects, 0);

    RunChecked(3600000 / kShortenedBy);
    EXPECT_LE(maxObjects, startObjects + 64) << "objects pile up on the runway";

    // Ten minutes of slew: two seconds on each arrow in turn, north, east,
    // south, west, each leg up to the slew step's limit; then back to flying.
    window_->m_bSlew = 1;
    const int arrows[] = {38, 39, 40, 37};
    for (DWORD leg = 0; leg < 300 / kShortenedBy && !HasFatalFailure(); ++leg) {
        HoldArrow(arrows[leg % 4]);
        ASSERT_TRUE(plat::RunFor(2000));
        ExpectFiniteFlightState(window_->m_View.GetUserFlightModel());
        maxObjects = std::max(maxObjects, ObjectCount(window_->m_View.m_pWorld));
    }
    HoldArrow(0);
    window_->m_bSlew = 0;
    RunChecked(60000 / kShortenedBy);
    EXPECT_LE(maxObjects, startObjects + 64) << "objects pile up in slew";

#ifndef TARVEX_SANITIZERS
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 40 * 1024) << "peak memory in KiB";
#endif
}

}  // namespace
