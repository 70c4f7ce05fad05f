// Towing tests: the start world "New York" with the sailplane as the user
// aircraft at its runway threshold, the world as the hosts' current world,
// and a tow plane of the test's own (an object owning a flight model of the
// Rallye) hitched 45000 units ahead, as the tow plane object does it.
#pragma once

#include "flight/flight_host.h"
#include "flight/flight_model.h"
#include "render/model.h"
#include "tests/world/test_view_fixture.h"
#include "world/object3d.h"
#include "world/world_host.h"

// Counts its deletions, so a test sees that the tow plane went.
class TestTowPlane : public CObject3D {
public:
    TestTowPlane() : fm(new CFlightModel(this)) { m_nType = OBJECT_TOWPLANE; }
    ~TestTowPlane() override
    {
        delete fm;
        ++deletions;
    }
    CFlightModel* GetFlightModel() override { return fm; }

    CFlightModel* fm;
    static int deletions;
};

class TowTest : public ViewTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The sailplane (or the named aircraft) at rest where the Cessna stood.
    void LoadGlider(const WCHAR* name = u"Sailplane");
    // A tow plane towing the user aircraft: its program built, engaged,
    // the hooks on, the tow active.
    TestTowPlane* HitchTowPlane();
    // One 20 ms frame of the world's simulation on the virtual clock.
    void Step(int frames = 1);
    double GroundTenFeet(const CFlightModel* fm) const;

    CWorld* world_ = nullptr;
    FlightHost flightHost_{};
    WorldHost worldHost_{};
};
