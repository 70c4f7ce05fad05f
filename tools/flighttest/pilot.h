// The bench's closed-loop pilot, one call a 20 ms frame before the frame is
// flown: the elevator holds a pitch (a nose-up elevator is below the trim),
// the ailerons hold a bank (the wings level unless told otherwise), and on
// top of the pitch hold an airspeed or a vertical speed sets the pitch to
// hold. It flies any flight model, alone on the bench or in the program.
#pragma once

#include "flight/flight_model.h"

namespace flighttest {

// The vertical speed of the last frame in feet per minute, as the flight
// model's variometer reads it.
inline double FeetPerMinute(const CFlightModel& fm)
{
    return fm.GetVerticalSpeed() / 1.5 * 60.0;
}

class Pilot {
public:
    explicit Pilot(CFlightModel& fm) : fm_(fm), previousPitch_(fm.m_Body.m_Pitch) {}

    void HoldPitch(double pitchRad);
    // Faster than the target: the nose comes up.
    void HoldAirspeed(double kias);
    // Sinking faster than the target: the nose comes up.
    void HoldVerticalSpeed(double fpm);
    // The bank in radians that the ailerons hold from now on, with the sign
    // of the rigid body's bank angle; 0 keeps the wings level.
    void SetBank(double bankRad) { bank_ = bankRad; }
    // The rudder keeps the ball in the middle: it holds the sideways share
    // of the airflow at zero, as a turn needs; left alone the aircraft
    // slips and sinks faster.
    void HoldBall();

private:
    CFlightModel& fm_;
    double previousPitch_;
    double bank_ = 0.0;
    double pitchTrim_ = 0.0;
    double pitchTarget_ = 0.0;
    bool holdingPitch_ = false;
    double speedTrim_ = 0.0;
    double vsTrim_ = 0.0;
    bool holdingSpeed_ = false;
    bool holdingVs_ = false;
};

}  // namespace flighttest
