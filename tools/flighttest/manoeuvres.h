// The bench's manoeuvres: each flies one aircraft from a fresh start with
// simple closed-loop pilots (a pitch or an airspeed held with the elevator,
// wings kept level with the ailerons, a power setting) and reports figures
// read on the flight model's instruments, in knots, feet, feet per minute
// and seconds.
#pragma once

#include <string>
#include <vector>

namespace flighttest {

struct Figure {
    std::string name;
    double value;
    std::string unit;
};

// How an aircraft is flown on the bench: its rotation speed, the pitch the
// pilot rotates to, the speeds the sweeps cover.
struct Technique {
    double rotateKias;
    double rotatePitchDeg;
    double climbKias;        // held after lift-off
    double sweepLowKias;     // climb, level and glide sweeps
    double sweepHighKias;
    double approachKias;     // stabilised approach with full flaps
    bool powered;
};

// The technique of an aircraft, by its file name (a sailplane's default when
// the name is not one of the three).
Technique TechniqueOf(const std::string& aircraft);

// Flies every manoeuvre of the aircraft (powered ones only for an aircraft
// with an engine) and returns its figures in order. An empty list: the
// aircraft or its model could not be loaded.
std::vector<Figure> FlyAll(const std::string& aircraft);

}  // namespace flighttest
