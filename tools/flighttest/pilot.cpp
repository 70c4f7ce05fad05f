/*
 * Steers the flight model through nested loops: the airspeed and vertical speed holds turn their
 * error into a pitch, and HoldPitch turns that into elevator and aileron. Trims and the previous
 * pitch persist between calls and the gains are per frame, so one hold must run every frame.
 * HoldBall works the rudder independently.
 */
#include "tools/flighttest/pilot.h"

#include <cmath>

#include "tools/flighttest/bench_aircraft.h"

namespace flighttest {

namespace {

constexpr double kDegree = 0.017453292519943295;

double Clamp(double v, double low, double high)
{
    return v < low ? low : (v > high ? high : v);
}

}  // namespace

void Pilot::HoldPitch(double pitchRad)
{
    CFlightModel& fm = fm_;
    const double pitch = fm.m_Body.m_Pitch;
    // A pilot moves the nose smoothly: at most 3 degrees a second.
    if (!holdingPitch_) {
        pitchTarget_ = pitch;
        previousPitch_ = pitch;
    }
    holdingPitch_ = true;
    const double slew = 3.0 * kDegree / kFramesPerSecond;
    // At 50 frames a second this is 0.06 degrees a frame, so a 6 degree change takes 2 s.
    pitchTarget_ += Clamp(pitchRad - pitchTarget_, -slew, slew);
    pitchRad = pitchTarget_;
    const double rate = (pitch - previousPitch_) * kFramesPerSecond;
    previousPitch_ = pitch;
    const double range = fm.m_ElevatorRange;
    const double error = pitchRad - pitch;
    // Limited to full elevator travel, so a long-standing error cannot wind it up further.
    pitchTrim_ = Clamp(pitchTrim_ + error * 3.0 / kFramesPerSecond, -1.0, 1.0);
    const double e = pitchTrim_ + 10.0 * error - 3.0 * rate;
    fm.m_Elevator = fm.m_ElevatorNeutral - Clamp(e, -1.0, 1.0) * range;
    fm.m_Aileron = Clamp((fm.m_Body.m_Bank - bank_) * 20.0, -fm.m_AileronRange, fm.m_AileronRange);
}

void Pilot::HoldAirspeed(double kias)
{
    // Starting from the present pitch avoids a jump when this hold takes over.
    if (!holdingSpeed_)
        speedTrim_ = fm_.m_Body.m_Pitch;
    holdingSpeed_ = true;
    const double error = Clamp(fm_.GetIndicatedAirspeed() - kias, -10.0, 10.0);
    speedTrim_ = Clamp(speedTrim_ + error * 0.00003, -0.35, 0.35);
    // 5 kt too fast asks for about 0.05 rad more pitch.
    HoldPitch(Clamp(speedTrim_ + error * 0.01, -0.35, 0.35));
}

void Pilot::HoldVerticalSpeed(double fpm)
{
    if (!holdingVs_)
        vsTrim_ = fm_.m_Body.m_Pitch;
    holdingVs_ = true;
    const double error = Clamp(fpm - FeetPerMinute(fm_), -500.0, 500.0);
    vsTrim_ = Clamp(vsTrim_ + error * 0.000004, -0.35, 0.35);
    HoldPitch(Clamp(vsTrim_ + error * 0.0002, -0.35, 0.35));
}

void Pilot::HoldBall()
{
    const CRigidBody& b = fm_.m_Body;
    const CVector3& v = b.m_Velocity;
    const double speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Avoids dividing by almost nothing; the rudder stays where it was.
    if (speed < 1.0)
        return;
    // The velocity along the body's sideways axis, as a share of the speed.
    const double slip = (v.x * b.m_Orientation.At(0, 2) + v.y * b.m_Orientation.At(1, 2) +
                         v.z * b.m_Orientation.At(2, 2)) / speed;
    fm_.m_Rudder = Clamp(-20.0 * slip, -fm_.m_RudderRange, fm_.m_RudderRange);
}

}  // namespace flighttest
