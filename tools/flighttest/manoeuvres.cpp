/*
 * Flies a named aircraft through take-offs, speed sweeps, stalls and a landing in simulated time,
 * and turns the runs into named figures. FlyAll first checks that the aircraft loads, picks its
 * technique by name, then runs the manoeuvres one after another. Each run loads its own aircraft
 * and makes its own pilot, so no trim, speed or position carries over to the next. Within a frame
 * the controls are set first, Frame then flies them, and the results are read afterwards, except
 * the landing's sink, which is read just before.
 */
#include "tools/flighttest/manoeuvres.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/flighttest/bench_aircraft.h"
#include "tools/flighttest/pilot.h"

namespace flighttest {

namespace {

constexpr double kDegree = 0.017453292519943295;

bool Tracing()
{
    // The environment is read once, on the first call; changing the variable later has no effect.
    static const bool on = std::getenv("FLIGHTTEST_TRACE") != nullptr;
    return on;
}

void Trace(const char* what, int frame, const BenchAircraft& a)
{
    if (Tracing() && frame % kFramesPerSecond == 0)
        std::fprintf(stderr, "%s t=%d kias=%.1f fpm=%.0f h=%.0f pitch=%.1f aoa=%.3f el=%.2f ground=%d x=%.0f\n", what,
                     frame / kFramesPerSecond, a.Kias(), a.FeetPerMinute(), a.HeightFeet(), a.PitchDegrees(),
                     a.fm->m_RightWingAngle, a.fm->m_Elevator, a.OnGround() ? 1 : 0, a.DistanceFeet(0.0, 0.0));
}

double Clamp(double v, double low, double high)
{
    return v < low ? low : (v > high ? high : v);
}

// Stays all zero when the aircraft does not load. A sweep then drops the point, since 0 kt is more
// than 3 kt from the speed it asked for.
struct Steady {
    double fpm = 0.0;
    double kias = 0.0;
    double groundRatio = 0.0;
};

// Holds the airspeed at sea level with the power given for `settle` seconds,
// then averages the vertical speed and the airspeed over `measure` seconds.
Steady HoldAndMeasure(const std::string& aircraft, double kias, int power, double flaps, int settle, int measure)
{
    BenchAircraft a;
    Steady s;
    if (!a.Load(aircraft))
        return s;
    a.fm->SetThrottle(power, -1);
    a.fm->m_Throttle[0] = power;
    // Both the target and the present flap setting are written, so the flaps have no travel left
    // to make during the run.
    a.fm->m_FlapTarget = a.fm->m_Flaps = flaps;
    a.PlaceInFlight(kias);
    Pilot pilot(*a.fm);
    // Nothing is recorded here: the pilot's trims and the airspeed need this time to converge, or
    // the averages would include the transient.
    for (int i = 0; i < settle * kFramesPerSecond; i++) {
        pilot.HoldAirspeed(kias);
        a.Frame(true);
        a.HoldSeaLevel();
    }
    const int n = measure * kFramesPerSecond;
    for (int i = 0; i < n; i++) {
        pilot.HoldAirspeed(kias);
        a.Frame(true);
        a.HoldSeaLevel();
        // Each frame adds its share of the mean. With 20 ms frames and 10 s of measuring, n is
        // 500.
        s.fpm += a.FeetPerMinute() / n;
        s.kias += a.Kias() / n;
        s.groundRatio += a.GroundSpeedRatio() / n;
    }
    return s;
}

struct TakeOff {
    // The -1 values mean that the event did not happen, here that the aircraft never lifted off.
    double liftOffKias = -1.0;
    double rollFeet = -1.0;
    double maxGroundKias = 0.0;
    double maxGroundPitchDeg = 0.0;
    double climbFpm = 0.0;        // mean over 60..90 s after lift-off
    double earlySwingDeg = 0.0;   // pitch swing over the first 30 s after lift-off
    double pitchSwingDeg = 0.0;   // over 60..90 s after lift-off
    bool crashed = false;
};

// Full power from rest. kind 0: the standard technique (hands off to the
// rotation speed, then the rotation pitch, then the climb speed held);
// kind 1: hands off throughout; kind 2: the elevator held full back from
// the rotation speed to the lift-off, then the climb speed held.
TakeOff FlyTakeOff(const std::string& aircraft, const Technique& t, int kind)
{
    TakeOff r;
    BenchAircraft a;
    if (!a.Load(aircraft))
        return r;
    a.PlaceOnRunway();
    a.fm->SetThrottle(100, -1);
    Pilot pilot(*a.fm);
    const double restHeight = a.HeightFeet();
    bool rotated = false;
    int liftOff = -1;
    // The limits start crossed over, so a window that received no samples gives high < low and a
    // swing of 0 below.
    double low = 1e9, high = -1e9, earlyLow = 1e9, earlyHigh = -1e9;
    // Long enough for the latest lift-off: one at 120 s needs its last window until 210 s.
    const int frames = 240 * kFramesPerSecond;
    for (int i = 0; i < frames && !a.Crashed(); i++) {
        // Latched, so a dip in airspeed after rotation does not hand the controls back.
        rotated = rotated || a.Kias() >= t.rotateKias;
        bool hands = false;
        if (kind == 0 && rotated) {
            hands = true;
            // A firm pull to the rotation attitude, then held to 50 ft.
            if (liftOff < 0 && a.PitchDegrees() < t.rotatePitchDeg - 1.0)
                a.fm->m_Elevator = a.fm->m_ElevatorNeutral - a.fm->m_ElevatorRange;
            else if (liftOff < 0 || a.HeightFeet() < restHeight + 50.0)
                pilot.HoldPitch(t.rotatePitchDeg * kDegree);
            else
                pilot.HoldAirspeed(t.climbKias);
        } else if (kind == 2 && rotated) {
            hands = true;
            if (liftOff < 0)
                a.fm->m_Elevator = a.fm->m_ElevatorNeutral - a.fm->m_ElevatorRange;
            else
                pilot.HoldAirspeed(t.climbKias);
        }
        // False while nobody has touched the elevator: throughout kind 1, and before the rotation
        // speed in the other two kinds.
        a.Frame(hands);
        Trace(kind == 0 ? "takeoff" : kind == 1 ? "handsoff" : "overrotate", i, a);
        if (liftOff < 0) {
            // Until it is clear of the runway: the wheels may leave it for a
            // moment before the lift-off.
            if (a.OnGround() || a.HeightFeet() < restHeight + 3.0) {
                r.maxGroundKias = std::max(r.maxGroundKias, a.Kias());
                r.maxGroundPitchDeg = std::max(r.maxGroundPitchDeg, a.PitchDegrees());
            } else {
                // This frame becomes the origin of the time windows below. The 30 s between the
                // early and the late window are flown but not recorded.
                liftOff = i;
                r.liftOffKias = a.Kias();
                r.rollFeet = a.DistanceFeet(0.0, 0.0);
            }
            if (i > 120 * kFramesPerSecond)
                break;
        } else if (i < liftOff + 30 * kFramesPerSecond) {
            earlyLow = std::min(earlyLow, a.PitchDegrees());
            earlyHigh = std::max(earlyHigh, a.PitchDegrees());
        } else if (i >= liftOff + 60 * kFramesPerSecond && i < liftOff + 90 * kFramesPerSecond) {
            // The window is 30 s long, so dividing every sample by its frame count makes the sum a
            // mean once the whole window is flown.
            r.climbFpm += a.FeetPerMinute() / (30 * kFramesPerSecond);
            low = std::min(low, a.PitchDegrees());
            high = std::max(high, a.PitchDegrees());
        } else if (i >= liftOff + 90 * kFramesPerSecond) {
            break;
        }
    }
    r.pitchSwingDeg = high > low ? high - low : 0.0;
    r.earlySwingDeg = earlyHigh > earlyLow ? earlyHigh - earlyLow : 0.0;
    r.crashed = a.Crashed();
    return r;
}

struct Stall {
    double warningKias = -1.0;
    double stallKias = -1.0;
};

// Power off, wings level, the airspeed target brought down 1 kt a second
// until the wing passes the angle of its greatest lift.
Stall FlyStall(const std::string& aircraft, double startKias, double flaps)
{
    Stall s;
    BenchAircraft a;
    if (!a.Load(aircraft))
        return s;
    a.fm->SetThrottle(0, -1);
    a.fm->m_FlapTarget = a.fm->m_Flaps = flaps;
    a.PlaceInFlight(startKias);
    Pilot pilot(*a.fm);
    // Read once, after the flaps are set, and used as the stall criterion for the whole run.
    const double peak = PeakLiftAngle(*a.fm);
    for (int i = 0; i < 10 * kFramesPerSecond; i++) {
        pilot.HoldAirspeed(startKias);
        a.Frame(true);
        a.HoldSeaLevel();
    }
    for (int i = 0; i < 120 * kFramesPerSecond; i++) {
        // The target falls a little each frame: from 70 kt it is 60 kt after 500 frames of 20 ms.
        // If the wing never passes the peak, the loop runs out and stallKias stays -1.
        pilot.HoldAirspeed(startKias - static_cast<double>(i) / kFramesPerSecond);
        a.Frame(true);
        a.HoldSeaLevel();
        Trace("stall", i, a);
        // Keeps the first cue only. It is tested before the stall, so a cue that starts on the
        // stall frame itself still counts, with a margin of zero.
        if (s.warningKias < 0.0 && a.StallCue())
            s.warningKias = a.Kias();
        // Both wings must be past the peak; one wing alone, as in a roll or a wing drop, does not
        // end the run.
        if (a.fm->m_RightWingAngle > peak && a.fm->m_LeftWingAngle > peak) {
            s.stallKias = a.Kias();
            break;
        }
    }
    return s;
}

struct Landing {
    double touchdownKias = -1.0;
    double touchdownFpm = 0.0;
    double rollFeet = -1.0;
    bool crashed = false;
};

// A stabilised approach from 300 ft with full flaps at the approach speed,
// 500 ft/min down on the power; the flare from 30 ft at idle; on the
// runway, the brakes held to a stop.
Landing FlyLanding(const std::string& aircraft, const Technique& t)
{
    Landing r;
    BenchAircraft a;
    if (!a.Load(aircraft))
        return r;
    a.fm->m_FlapTarget = a.fm->m_Flaps = 1.0;
    a.PlaceOnApproach(t.approachKias, 300.0);
    Pilot pilot(*a.fm);
    double power = 30.0, powerTrim = 30.0;
    // The height the model reads when standing on its wheels. Subtracting it makes h the clearance
    // above the runway.
    const double rest = a.fm->m_ContactHeight / kUnitsPerFoot;
    bool down = false;
    double touchX = 0.0, touchZ = 0.0;
    for (int i = 0; i < 300 * kFramesPerSecond && !a.Crashed(); i++) {
        const double h = a.HeightFeet() - rest;
        if (!down) {
            if (h > 30.0) {
                pilot.HoldAirspeed(t.approachKias);
                const double error = -500.0 - a.FeetPerMinute();
                // A slow trim plus a direct correction. Sinking at 700 ft/min gives an error of
                // 200: the trim rises by 0.1 and the power stands 10 above it, so from 30 the
                // throttle goes to 40 after truncation.
                powerTrim = Clamp(powerTrim + error * 0.0005, 0.0, 100.0);
                power = Clamp(powerTrim + error * 0.05, 0.0, 100.0);
            } else {
                power = 0.0;
                // The wanted sink shrinks with height: 360 ft/min at 30 ft, 120 at 10 ft. The
                // floor of 60, reached at 5 ft, keeps the aircraft coming down until it touches.
                pilot.HoldVerticalSpeed(-std::max(60.0, h * 12.0));
            }
            a.fm->SetThrottle(static_cast<int>(power), -1);
            // The sink of the last frame in the air: the runway stops the
            // frame that reaches it.
            const double sink = a.FeetPerMinute();
            a.Frame(true);
            Trace("approach", i, a);
            if (a.OnGround()) {
                // Never cleared, so a bounce stays in the rollout and the touchdown figures are
                // those of the first contact.
                down = true;
                r.touchdownKias = a.Kias();
                r.touchdownFpm = sink;
                touchX = a.fm->m_Body.m_Position.x;
                touchZ = a.fm->m_Body.m_Position.z;
            }
        } else {
            a.brakes = true;
            a.fm->SetThrottle(0, -1);
            a.Frame(false);
            Trace("rollout", i, a);
            // Below 1 kt counts as stopped. A crash, or no stop within the 300 s, leaves rollFeet
            // at -1.
            if (a.Kias() < 1.0) {
                r.rollFeet = a.DistanceFeet(touchX, touchZ);
                break;
            }
        }
    }
    r.crashed = a.Crashed();
    return r;
}

}  // namespace

Technique TechniqueOf(const std::string& aircraft)
{
    // The match is exact, case included. The values follow the field order of Technique: this one
    // rotates at 50 kt to 9 degrees, climbs at 70, sweeps 50 to 130 and approaches at 60.
    if (aircraft == "Cessna 150")
        return {50.0, 9.0, 70.0, 50.0, 130.0, 60.0, true};
    if (aircraft == "Socata Rallye")
        return {50.0, 9.0, 70.0, 50.0, 150.0, 60.0, true};
    // Unpowered, so FlyAll uses only the climb speed, as the start of the stall run, and the two
    // sweep limits.
    return {40.0, 5.0, 55.0, 35.0, 90.0, 50.0, false};
}

std::vector<Figure> FlyAll(const std::string& aircraft)
{
    std::vector<Figure> f;
    {
        // The manoeuvres return default figures when loading fails, which would look like results.
        // This trial load lets the caller get an empty list instead.
        BenchAircraft probe;
        if (!probe.Load(aircraft))
            return f;
    }
    const Technique t = TechniqueOf(aircraft);
    if (t.powered) {
        const TakeOff std = FlyTakeOff(aircraft, t, 0);
        f.push_back({"liftoff_kias", std.liftOffKias, "kt"});
        f.push_back({"liftoff_roll_ft", std.rollFeet, "ft"});
        const TakeOff hands = FlyTakeOff(aircraft, t, 1);
        f.push_back({"handsoff_liftoff_kias", hands.liftOffKias, "kt"});
        f.push_back({"handsoff_max_ground_kias", hands.maxGroundKias, "kt"});
        f.push_back({"handsoff_climb_fpm", hands.climbFpm, "ft/min"});
        f.push_back({"handsoff_early_swing_deg", hands.earlySwingDeg, "deg"});
        f.push_back({"handsoff_pitch_swing_deg", hands.pitchSwingDeg, "deg"});
        // Below 1 the pitch oscillation dies out: 10 degrees early and 4 late give 0.4. With no
        // early swing the ratio is set to 1 to avoid dividing by zero.
        f.push_back({"handsoff_swing_decay", hands.earlySwingDeg > 0.0 ? hands.pitchSwingDeg / hands.earlySwingDeg : 1.0,
                     "x"});
        f.push_back({"handsoff_crashed", hands.crashed ? 1.0 : 0.0, "flag"});
        const TakeOff pull = FlyTakeOff(aircraft, t, 2);
        f.push_back({"overrotate_pitch_deg", pull.maxGroundPitchDeg, "deg"});
        f.push_back({"overrotate_liftoff_kias", pull.liftOffKias, "kt"});
        f.push_back({"overrotate_crashed", pull.crashed ? 1.0 : 0.0, "flag"});

        // Full power at every airspeed of the sweep: the best rate, and the
        // fastest airspeed that still holds the height.
        double bestFpm = -1e9, bestKias = 0.0, maxLevel = -1.0, previousFpm = 0.0, previousKias = 0.0;
        double groundRatio = 0.0;
        // The 0.01 keeps the top speed itself in the sweep: 50 to 130 kt makes 17 points.
        for (double v = t.sweepLowKias; v <= t.sweepHighKias + 0.01; v += 5.0) {
            const Steady s = HoldAndMeasure(aircraft, v, 100, 0.0, 30, 10);
            if (Tracing())
                std::fprintf(stderr, "power sweep %.1f kt %.0f ft/min\n", s.kias, s.fpm);
            // The pilot could not hold this speed, so the point says nothing about it. The
            // previous point is kept, and the interpolation below then spans the gap.
            if (std::fabs(s.kias - v) > 3.0)
                continue;
            if (s.fpm > bestFpm) {
                bestFpm = s.fpm;
                bestKias = s.kias;
                groundRatio = s.groundRatio;
            }
            // The first change from climbing to not climbing is interpolated linearly: +100 ft/min
            // at 105 kt and -100 at 110 give 107.5 kt. The two sign tests also keep the divisor
            // above zero.
            if (maxLevel < 0.0 && v > t.sweepLowKias && previousFpm > 0.0 && s.fpm <= 0.0)
                maxLevel = previousKias + (s.kias - previousKias) * previousFpm / (previousFpm - s.fpm);
            previousFpm = s.fpm;
            previousKias = s.kias;
        }
        f.push_back({"climb_fpm", bestFpm, "ft/min"});
        f.push_back({"climb_kias", bestKias, "kt"});
        f.push_back({"max_level_kias", maxLevel, "kt"});
        f.push_back({"ground_speed_ratio", groundRatio, "x"});
    }
    const Stall clean = FlyStall(aircraft, t.climbKias, 0.0);
    f.push_back({"stall_kias", clean.stallKias, "kt"});
    f.push_back({"stall_warning_kias", clean.warningKias, "kt"});
    f.push_back({"stall_warning_margin_kt", clean.warningKias - clean.stallKias, "kt"});
    if (t.powered) {
        const Stall flaps = FlyStall(aircraft, t.climbKias, 1.0);
        f.push_back({"stall_flaps_kias", flaps.stallKias, "kt"});
        f.push_back({"stall_flaps_warning_kias", flaps.warningKias, "kt"});
    }
    // Power off at every airspeed of the sweep: the best ratio of the
    // airspeed to the sink on the instruments, and the least sink.
    double bestRatio = 0.0, bestRatioKias = 0.0, minSink = 1e9, minSinkKias = 0.0;
    // Powered aircraft glide only up to 100 kt, whatever the top of their power sweep.
    const double glideHigh = t.powered ? 100.0 : t.sweepHighKias;
    for (double v = t.sweepLowKias; v <= glideHigh + 0.01; v += 2.5) {
        const Steady s = HoldAndMeasure(aircraft, v, 0, 0.0, 30, 10);
        if (Tracing())
            std::fprintf(stderr, "glide sweep %.1f kt %.0f ft/min\n", s.kias, s.fpm);
        if (std::fabs(s.kias - v) > 3.0)
            continue;
        const double sink = -s.fpm;
        // Airspeed and sink are brought to the same unit before dividing. The test for a positive
        // sink comes first, so a point that holds its height or rises neither divides by zero nor
        // wins.
        if (sink > 0.0 && s.kias * kFeetPerMinutePerKnot / sink > bestRatio) {
            bestRatio = s.kias * kFeetPerMinutePerKnot / sink;
            bestRatioKias = s.kias;
        }
        // Tracked apart from the best ratio, because the least sink usually falls at a lower
        // airspeed.
        if (sink > 0.0 && sink < minSink) {
            minSink = sink;
            minSinkKias = s.kias;
        }
    }
    f.push_back({"glide_ratio", bestRatio, "x"});
    f.push_back({"glide_kias", bestRatioKias, "kt"});
    f.push_back({"min_sink_fpm", minSink, "ft/min"});
    f.push_back({"min_sink_kias", minSinkKias, "kt"});
    if (t.powered) {
        const Landing l = FlyLanding(aircraft, t);
        f.push_back({"touchdown_kias", l.touchdownKias, "kt"});
        f.push_back({"touchdown_fpm", l.touchdownFpm, "ft/min"});
        f.push_back({"landing_roll_ft", l.rollFeet, "ft"});
        f.push_back({"landing_crashed", l.crashed ? 1.0 : 0.0, "flag"});
    }
    return f;
}

}  // namespace flighttest
