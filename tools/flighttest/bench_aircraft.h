// One aircraft on the flight-test bench: loaded from the program folder with
// its 3D model (the contact points come from the model), flown by a host of
// the bench's own (a flat runway whose height the manoeuvre sets, no keys but
// the brakes, sound cues recorded), read on the flight model's own
// instruments: indicated airspeed, altitude and vertical speed.
#pragma once

#include <memory>
#include <string>

#include "flight/flight_model.h"
#include "render/placement.h"
#include "tools/flighttest/pilot.h"

namespace flighttest {

// Units of the world: 160 to the foot vertically, 900000 to the nautical
// mile horizontally.
constexpr double kUnitsPerFoot = 160.0;
constexpr double kUnitsPerNm = 900000.0;
constexpr double kFeetPerNm = 6076.12;
constexpr double kFeetPerMinutePerKnot = kFeetPerNm / 60.0;
constexpr double kFrameMs = 20.0;
constexpr int kFramesPerSecond = 50;

// The object the flight model moves: the user's aircraft (so that it is the
// source of the sound cues), which counts its crashes and touchdowns.
class BenchOwner : public CPlacement {
public:
    int IsUserAircraft() override { return 1; }
    int Crash(double) override
    {
        crashes++;
        return 0;
    }
    void OnSimulate(double) override { touches++; }
    int crashes = 0;
    int touches = 0;
};

class BenchAircraft {
public:
    BenchAircraft();
    ~BenchAircraft();
    BenchAircraft(const BenchAircraft&) = delete;
    BenchAircraft& operator=(const BenchAircraft&) = delete;

    // Loads the aircraft file of that name from the program folder, with its
    // model and contact points. False when the file or the model is missing.
    bool Load(const std::string& name);
    // At rest on the runway (height 0), heading along +x, engines at idle.
    void PlaceOnRunway();
    // In level flight at sea level with the indicated airspeed along the
    // nose, the runway far below.
    void PlaceInFlight(double kias);
    // In level flight `feet` above the runway (its height 0).
    void PlaceOnApproach(double kias, double feet);

    // One 20 ms frame. The pilot's controls are set before it: with `hands`
    // set the elevator and ailerons stay where the pilot put them, else they
    // centre themselves as the keys' controls do.
    void Frame(bool hands);
    // Pins the altitude at sea level after a frame (the vertical speed of the
    // frame stays as flown): manoeuvres at one air density.
    void HoldSeaLevel();

    double Kias() const { return fm->GetIndicatedAirspeed(); }
    double FeetPerMinute() const { return flighttest::FeetPerMinute(*fm); }
    double HeightFeet() const { return (fm->m_Body.m_Position.y - fm->m_Body.m_GroundHeight) / kUnitsPerFoot; }
    double PitchDegrees() const { return fm->m_Body.m_Pitch * 57.29577951308232; }
    // Ground speed over the indicated airspeed of the last frame.
    double GroundSpeedRatio() const;
    // Horizontal distance from (x, z) in feet of the scenery.
    double DistanceFeet(double x, double z) const;
    bool OnGround() const { return fm->m_OnGround != 0; }
    bool Crashed() const { return fm->m_Crashed != 0 || owner.crashes > 0; }
    // Whether the stall loop cue is playing (switched through the host).
    bool StallCue() const;

private:
    void Launch(double kias, double height, double runway);

public:
    BenchOwner owner;
    std::unique_ptr<CFlightModel> fm;
    // The brakes key.
    bool brakes = false;
};

// The angle of attack at which the wing's lift table peaks: the stall.
double PeakLiftAngle(const CFlightModel& fm);

}  // namespace flighttest
