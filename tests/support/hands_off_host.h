// A test flies a flight model hands-off: while this lives, the flight host
// in force reaches the aircraft with no keys, so a frame stepped as the
// user's with the autopilot off is the physics alone.
#pragma once

#include "flight/flight_host.h"

class HandsOffHost {
public:
    HandsOffHost() : previous_(&GetFlightHost()), host_(GetFlightHost())
    {
        host_.pressedKeys = []() -> WORD* { return nullptr; };
        SetFlightHost(&host_);
    }
    ~HandsOffHost() { SetFlightHost(previous_); }
    HandsOffHost(const HandsOffHost&) = delete;
    HandsOffHost& operator=(const HandsOffHost&) = delete;

private:
    const FlightHost* previous_;
    FlightHost host_;
};
