// Flight tests: aircraft written from their sources into a temporary program
// folder, a flight model with an owner object that records what the flight
// model tells it, and helpers that fly it frame by frame at the view's 20 ms.
#pragma once

#include <memory>
#include <string>

#include "core/datafile.h"
#include "core/wstring.h"
#include "flight/flight_model.h"
#include "tests/support/tempdir.h"
#include "tools/datagen/air_writer.h"
#include "world/object3d.h"

// The aircraft object stand-in: counts crashes and remembers touchdowns.
class RecordingOwner : public CObject3D {
public:
    int Crash(double impact) override
    {
        crashes++;
        lastImpact = impact;
        return 0;
    }
    void OnSimulate(double value) override
    {
        touches++;
        lastTouch = value;
    }
    int crashes = 0;
    double lastImpact = 0.0;
    int touches = 0;
    double lastTouch = 0.0;
};

// A program folder of its own for the test, holding aircraft files.
class AircraftFolder {
public:
    AircraftFolder();
    ~AircraftFolder();
    // Writes aircraft\<name>.air.
    void Write(const std::string& name, const AirImage& image);
    // Writes the raw bytes as aircraft\<name>.air.
    void WriteBytes(const std::string& name, const std::string& bytes);
    // Writes the aircraft of data/aircraft/<source>.toml; returns its name.
    std::string WriteSource(const std::string& source);
    const TempDir& Dir() const { return dir_; }

private:
    TempDir dir_;
    CWString saved_;
};

// A flight model flying without world, keys or window.
struct TestAircraft {
    RecordingOwner owner;
    std::unique_ptr<CFlightModel> fm;
    TestAircraft() : fm(std::make_unique<CFlightModel>(&owner)) {}
    // Loads without the panel.
    void Load(const std::string& name);
    // Places it at rest on the ground at height `ground` + contact height,
    // heading along +x, engines stopped flags as loaded.
    void PlaceOnGround();
    // Places it in level flight at the height (world units) with the speed
    // (velocity units) along its nose.
    void PlaceInFlight(double height, double speed);
    // One 20 ms frame flown by the test (not by the keys; by the autopilot
    // only when the test engages it); the ground friction is the rolling
    // one, or the braking one while `brakes` is set.
    void Frame(double dt = 20.0);
    void Frames(int n, double dt = 20.0);
    double Ias() const { return fm->GetIndicatedAirspeed(); }
    bool brakes = false;
    double HeightAboveGround() const { return fm->m_Body.m_Position.y - fm->m_Body.m_GroundHeight; }
};

// Converts: 160 world units to the foot vertically, 900000 to the nautical
// mile horizontally.
constexpr double kUnitsPerFoot = 160.0;
constexpr double kUnitsPerNm = 900000.0;
constexpr double kFeetPerNm = 6076.12;
