// The autopilot's holds and its program: Fly, the steps, and the builders of
// the tow plane's programs.
#include "flight/autopilot.h"

#include <cmath>
#include <cstring>

#include "core/fixed.h"
#include "flight/flight_host.h"
#include "flight/flight_model.h"
#include "flight/flight_numbers.h"
#include "platform/clock.h"
#include "platform/rand.h"

namespace {

constexpr double kFullTurn = 6.2831854;
constexpr double kSixDegrees = 0.10471975511965977;
constexpr double kThirtyDegrees = 0.5235987755982988;

double Clamp(double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Copies the bits instead of converting the number, so the word 0x3F800000 gives 1.0. Reading the
// INT through a float pointer would break the aliasing rules.
float WordAsFloat(INT word)
{
    float f;
    std::memcpy(&f, &word, sizeof f);
    return f;
}

float SetFloat(const CAutopilotParameterSet& set, int offset)
{
    INT word;
    std::memcpy(&word, set.bytes + offset, sizeof word);
    return WordAsFloat(word);
}

// Zero stands for "not set", so a parameter set cannot ask for a value of exactly 0 here.
double OrDefault(float value, double fallback)
{
    return value == 0.0f ? fallback : static_cast<double>(value);
}

} // namespace

double AngleDifference(double a, double b)
{
    // Brings the difference to the short way round: from 6.2 to 0.1 the raw result is -6.1, and
    // one added turn makes it about 0.18, a small positive change instead of nearly a full turn
    // back.
    double d = b - a;
    while (d > kHalfTurn)
        d -= kFullTurn;
    while (d < -kHalfTurn)
        d += kFullTurn;
    return d;
}

int64_t GetCurrentFileTime()
{
    SYSTEMTIME st;
    GetSystemTime(&st);
    FILETIME ft{};
    SystemTimeToFileTime(&st, &ft);
    // The high word is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. SYSTEMTIME counts whole milliseconds, so the result moves in steps of 10,000
    // units.
    return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

CAutoPilot::~CAutoPilot()
{
    ClearProgram();
}

void CAutoPilot::SetParameters(const CAutopilotParameterSet& set)
{
    // The first word decides whether Fly does anything: with 0 there it only raises a cue and
    // disengages. The scalar settings below fall back to fixed defaults on each call, whatever an
    // earlier set gave.
    std::memcpy(&m_ModeWord, set.bytes, sizeof m_ModeWord);
    m_VerticalSpeedSetting = OrDefault(SetFloat(set, 36), 100.0);
    m_P1 = OrDefault(SetFloat(set, 32), -1.0);
    m_P2 = OrDefault(SetFloat(set, 40), 70.0);
    m_P3 = OrDefault(SetFloat(set, 44), 10.0);
    m_P4 = OrDefault(SetFloat(set, 4), 0.4);
    // The gains keep their values where the set has none.
    static const int kG[3] = {20, 24, 28};
    static const int kH[3] = {8, 12, 16};
    for (int i = 0; i < 3; i++) {
        if (const float g = SetFloat(set, kG[i]); g != 0.0f)
            m_G[i] = g;
        if (const float h = SetFloat(set, kH[i]); h != 0.0f)
            m_H[i] = h;
    }
}

void CAutoPilot::ClearProgram()
{
    for (int i = 0; i < m_Program.GetSize(); i++)
        delete m_Program[i];
    m_Program.RemoveAll();
    // -1 means not started, 0 to size - 1 is the running step, and size means ended. Going back to
    // -1 lets Fly begin a newly built program at its first step.
    m_nCurrentStep = -1;
}

CPilotStep* CAutoPilot::GetCurrentStep()
{
    if (m_nCurrentStep < 0 || m_nCurrentStep >= m_Program.GetSize())
        return nullptr;
    return m_Program[m_nCurrentStep];
}

void CAutoPilot::Advance(CFlightModel* model)
{
    const INT size = m_Program.GetSize();
    // Past the last step the program has ended and stays ended.
    m_nCurrentStep = m_nCurrentStep + 1 < size ? m_nCurrentStep + 1 : size;
    if (m_nCurrentStep >= size) {
        model->m_AutopilotEngaged = 0;
        return;
    }
    // Begin may itself call Advance, as CProfileStep does, so m_nCurrentStep can be further on
    // when this returns. With a profile step at 0, a start from -1 ends up at step 1 or later.
    m_Program[m_nCurrentStep]->Begin(*this, model);
}

void CAutoPilot::GoToStep(INT index, CFlightModel* model)
{
    // A jump outside the program ends it, as running past the last step.
    if (index < 0 || index >= m_Program.GetSize()) {
        m_nCurrentStep = m_Program.GetSize();
        model->m_AutopilotEngaged = 0;
        return;
    }
    m_nCurrentStep = index;
    m_Program[index]->Begin(*this, model);
}

// Gives the index of the first release step, or -1 if there is none. Passing that -1 on to
// GoToStep would end the program.
INT CAutoPilot::FindReleaseStep()
{
    for (int i = 0; i < m_Program.GetSize(); i++) {
        if (m_Program[i]->IsReleaseStep())
            return i;
    }
    return -1;
}

INT CAutoPilot::Fly(CFlightModel* model, double dt)
{
    if (m_ModeWord == 0) {
        // No autopilot in this aircraft: it switches itself off again.
        GetFlightHost().playCue(FlightCue::Stall);
        model->m_AutopilotEngaged = 0;
        return 1;
    }
    const bool programmed = m_Program.GetSize() > 0;
    // A start value of -1 counts as 0 here, so an unstarted program gets in, while an empty one or
    // one that has ended is skipped and just the holds below are flown.
    if ((m_nCurrentStep > 0 ? m_nCurrentStep : 0) < m_Program.GetSize()) {
        if (m_nCurrentStep == -1)
            Advance(model);
        // The first step's Begin may already have ended the program.
        if (CPilotStep* step = GetCurrentStep()) {
            // On 0 the tow has been ended and the model may be gone, so Fly must leave before the
            // control writes below.
            if (!step->Execute(*this, model, dt))
                return 0;
        } else {
            model->m_AutopilotEngaged = 0;
        }
    }
    // Both controls are centred first, so a hold that is off leaves no deflection from the frame
    // before. HoldAltitude and SteerHeading then write their own values.
    model->m_Aileron = 0.0;
    model->m_Elevator = 0.0;
    if (m_PitchControl && m_AltitudeHold)
        HoldAltitude(model, dt);
    if (m_AutoThrottle) {
        // Two fixed settings, no blending: with the defaults, 70 percent at or below the target
        // altitude and 10 percent above it.
        const double throttle = model->m_Body.GetAltitudeTenFeet() > m_TargetAltitude ? m_P3 : m_P2;
        for (int i = 0; i < CFlightModel::MaxEngines; i++)
            model->m_CommandedThrottle[i] = throttle;
        model->m_Rudder = 0.0;
        model->m_FlapTarget = 0.0;
        model->m_Flaps = 0.0;
    }
    SteerHeading(model);
    if (programmed)
        MoveGear(model);
    return 1;
}

void CAutoPilot::HoldAltitude(CFlightModel* model, double dt)
{
    const double altitude = model->m_Body.GetAltitudeTenFeet();
    const double vs = model->GetVerticalSpeed();
    const double setting = m_VerticalSpeedSetting;
    double v = setting;
    // The wanted rate is the smallest of the setting, the altitude error and half the speed, so it
    // fades out near the target. With setting 100, error 50 and speed 80 it is 40.
    v = std::fmin(v, std::fabs(altitude - m_TargetAltitude));
    v = std::fmin(v, model->m_Speed * 0.5);
    m_VerticalSpeedTarget = v;
    // Scales the gain down as the rate nears the demand. In a climb with v = 40, vs = 36 and
    // setting 100, k is 10 * 4 / 100 = 0.4; from a gap of 10 upward it stays at 1. A zero setting
    // skips the division.
    const double k = setting != 0.0 ? std::fmin(1.0, 10.0 * std::fabs(v - vs) / setting) : 1.0;
    int band = 1;
    if (altitude > m_TargetAltitude + 10.0)
        band = 2;
    else if (altitude < m_TargetAltitude - 10.0)
        band = 0;
    m_AltitudeBand = band;
    double g;
    if (band == 0)
        g = vs < v ? m_H[0] : m_G[0];
    else if (band == 1)
        g = vs < 0.0 ? m_H[1] : m_G[1];
    else
        g = vs < -v ? m_H[2] : m_G[2];
    if (altitude < 1.0 && model->m_Speed > 15.0)
        g = -1.0;  // on the ground: rotate for the take-off
    else if (std::fabs(model->m_Body.m_ForceSum.y) > 0.1)
        g = (m_G[band] + m_H[band]) / 2.0;
    // This check comes last so that it overrides the gains chosen above: with g at 0 the command
    // falls back to the midpoint of the two autopilot parameters.
    if (std::fabs(model->m_MeanWingAngle) > kSixDegrees)
        g = 0.0;
    const double u =
        model->m_ElevatorRange * g * k + (model->m_AutopilotParamA + model->m_AutopilotParamB) / 2.0;
    m_ElevatorCommand = u;
    // A low-pass filter with dt in milliseconds: a 16 ms frame closes 16 * 0.00125 = 2 percent of
    // the gap. The elevator thus follows the command over roughly 800 ms instead of jumping with
    // each change of gain.
    m_FilteredElevator += (u - m_FilteredElevator) * dt * 0.00125;
    m_FilteredElevator = Clamp(m_FilteredElevator, model->m_ElevatorNeutral - model->m_ElevatorRange,
                               model->m_ElevatorNeutral + model->m_ElevatorRange);
    model->m_Elevator = m_FilteredElevator;
    // The neutral point follows the filtered elevator within the two parameters. The clamp above
    // used the old neutral, so the new one shifts the limits from the next frame on.
    model->m_ElevatorNeutral =
        std::fmax(model->m_AutopilotParamA, std::fmin(m_FilteredElevator, model->m_AutopilotParamB));
}

void CAutoPilot::SteerHeading(CFlightModel* model)
{
    if (!m_NavigationHold) {
        m_TargetHeading = model->m_SelectedHeading;
    } else {
        CNavReceiver& r = model->m_Nav[0];
        // Intercept angle towards the course: the factor grows with distance up to 20, reached at
        // 2 nm. At 1 nm a deviation of 0.01 gives 0.1 radians, and the next line caps the cut at
        // thirty degrees either way.
        const double cut = std::fmin(10.0 * r.DistanceNm(model), 20.0) * r.CourseDeviation(model);
        m_TargetHeading = r.GetCourse() + Clamp(cut, -kThirtyDegrees, kThirtyDegrees);
        if (r.m_StationKind == 2)
            m_TargetAltitude = std::fabs(r.GlidePathAltitude(model) * 1.1);
    }
    if (!m_HeadingHold && !m_NavigationHold)
        return;
    const double e = AngleDifference(model->GetHeading(), m_TargetHeading);
    // The heading error becomes a bank demand, limited to m_P4, and a quarter of the bank gap
    // becomes the aileron. With error 1.0, limit 0.4 and level wings, b is 0.4 and q is 0.1.
    const double b = Clamp(e, -m_P4, m_P4);
    const double bank = model->m_Body.m_Bank;
    const double q = std::fabs(bank - b) / 4.0;
    // m_P1 is negative, so a is minus the smaller of q and the limit. In the example above a is
    // -0.1: a negative aileron raises the bank value, a positive one lowers it.
    const double a = Clamp(m_P1, -q, q);
    double aileron;
    if (bank < b)
        aileron = a;
    else if (bank > b)
        aileron = -a;
    else
        aileron = e < 0.0 ? a : -a;
    model->m_Aileron = model->m_AileronRange * aileron;
}

void CAutoPilot::MoveGear(CFlightModel* model)
{
    // A fixed gear keeps its wheels. A retractable one is down below 50 (tens
    // of feet) above the terrain and up above it.
    if (model->m_GearTravelTime == 0.0)
        return;
    const CVector3& p = model->m_Body.m_Position;
    // Terrain height comes in world units, 1600 to one altitude unit: a height of 16000 is 10, and
    // the gear goes down below 60.
    const double ground = GetFlightHost().terrainHeight(SaturateToInt(p.x), SaturateToInt(p.z)) / 1600.0;
    const INT down = model->m_Body.GetAltitudeTenFeet() < ground + 50.0 ? 1 : 0;
    // Acts on a change alone, so the tick keeps the moment of the last switch instead of being
    // renewed each frame.
    if (down != model->m_GearDownCommand) {
        model->m_GearDownCommand = down;
        model->m_GearToggleTick = GetTickCount();
    }
}

void CAutoPilot::BuildClimbProgram(CFlightModel*, double groundHeight)
{
    CPilotStep* step = new CPilotStep;
    step->SetAltitudeClimb(groundHeight + 200.0);
    // Must follow SetAltitudeClimb, which turns the check on. Without check or wait the step never
    // finishes, so the plane climbs to the altitude and stays there.
    step->m_AltitudeCheck = 0;
    AppendStep(step);
}

void CAutoPilot::BuildProgram(CFlightModel* model, double groundHeight)
{
    // The profile step takes index 0, so jump targets in the entries count from it. It also
    // guarantees that a jump entry in first place finds a step to attach to.
    AppendStep(new CProfileStep(2));
    const CAutopilotProgram& entries = model->m_AutopilotPrograms[2];
    if (entries.GetSize() > 0) {
        for (int i = 0; i < entries.GetSize(); i++) {
            const INT type = entries[i].words[0];
            const double a = WordAsFloat(entries[i].words[1]);
            const double b = WordAsFloat(entries[i].words[2]);
            if (type == 5) {
                // The jump belongs to the step appended last.
                m_Program[m_Program.GetSize() - 1]->SetNext(SaturateToInt(std::trunc(a)));
                continue;
            }
            CPilotStep* step = nullptr;
            switch (type) {
            case 0:
            case 1:
                step = new CPilotStep;
                step->SetAltitudeClimb(a + groundHeight);
                if (type == 1)
                    step->SetHeading(b);
                break;
            case 2:
                step = new CPilotStep;
                step->SetHeading(a);
                break;
            case 3: step = new CReleaseStep; break;
            case 4:
                step = new CPilotStep;
                step->SetWait(SaturateToInt(std::trunc(a)));
                step->SetNext(CPilotStep::EndTow);
                break;
            default: break;
            }
            if (step)
                AppendStep(step);
        }
        return;
    }
    // The default circuit: climb out in four legs to 600 above the ground,
    // release, turn away and come back down to 100, then end the tow.
    struct Leg {
        double altitude;
        double heading;  // negative: keep the current heading
    };
    static const Leg kClimb[] = {{50.0, -1.0},
                                 {150.0, 0.1745329277777778},
                                 {300.0, 5.410520761111111},
                                 {450.0, 3.4906585555555556},
                                 {600.0, 3.3161256277777778}};
    for (const Leg& leg : kClimb) {
        CPilotStep* step = new CPilotStep;
        step->SetAltitudeClimb(groundHeight + leg.altitude);
        if (leg.heading >= 0.0)
            step->SetHeading(leg.heading);
        AppendStep(step);
    }
    AppendStep(new CReleaseStep);
    CPilotStep* back = new CPilotStep;
    back->SetAltitudeClimb(groundHeight + 100.0);
    back->SetHeading(3.4906585555555556);
    AppendStep(back);
    CPilotStep* end = new CPilotStep;
    end->SetWait(60);
    end->SetNext(CPilotStep::EndTow);
    AppendStep(end);
}

void CPilotStep::SetAltitudeClimb(double altitude)
{
    SetAltitude(altitude);
    m_AltitudeCheck = 1;
}

void CPilotStep::SetAltitude(double altitude)
{
    m_TargetAltitude = altitude;
    // With the keep flag left on, Begin would overwrite this target with the altitude at the start
    // of the step. The check is cleared too, which is why SetAltitudeClimb sets it after this
    // call.
    m_KeepAltitude = 0;
    m_AltitudeCheck = 0;
    m_AltitudeHold = 1;
}

void CPilotStep::SetHeading(double heading)
{
    m_TargetHeading = heading;
    // Otherwise Execute would replace the target with the current heading.
    m_KeepHeading = 0;
    m_HeadingHold = 1;
}

void CPilotStep::SetWait(INT wait)
{
    m_Timed = 1;
    m_Wait = wait;
}

void CPilotStep::Begin(CAutoPilot&, CFlightModel* model)
{
    m_StartTime = GetCurrentFileTime();
    if (m_KeepAltitude)
        m_TargetAltitude = model->m_Body.GetAltitudeTenFeet();
}

INT CPilotStep::Execute(CAutoPilot& ap, CFlightModel* model, double)
{
    ap.m_AltitudeHold = m_AltitudeHold;
    ap.m_HeadingHold = m_HeadingHold;
    ap.m_TargetHeading = m_TargetHeading;
    ap.m_AutoThrottle = m_AutoThrottle;
    ap.m_TargetAltitude = m_TargetAltitude;
    if (m_KeepHeading) {
        ap.m_HeadingHold = 1;
        // Read anew each frame, so outside the navigation hold the heading error is 0 and
        // SteerHeading merely levels the wings.
        ap.m_TargetHeading = model->GetHeading();
    }
    if (m_KeepAltitude)
        ap.m_AltitudeHold = 1;
    // One completion per frame: a step that passed on is not checked again.
    bool done = false;
    // Finish may begin another step, but this frame still flies the targets copied above; the new
    // step's own are copied at the next Fly.
    if (m_Timed && GetCurrentFileTime() > m_StartTime + static_cast<int64_t>(m_Wait)) {
        done = true;
        if (Finish(ap, model) == EndTow)
            return 0;
    }
    // Reached means strictly within 25 units on either side: a climb to 80 passes on once above
    // 55.
    if (!done && m_AltitudeCheck && std::fabs(model->m_Body.GetAltitudeTenFeet() - m_TargetAltitude) < 25.0) {
        if (Finish(ap, model) == EndTow)
            return 0;
    }
    // SteerHeading reloads its target from the selected heading when the navigation hold is off,
    // so without this line the step's heading would be lost.
    model->m_SelectedHeading = ap.m_TargetHeading;
    return 1;
}

INT CPilotStep::Finish(CAutoPilot& ap, CFlightModel* model)
{
    if (m_nNext >= 0) {
        ap.GoToStep(m_nNext, model);
    } else if (m_nNext == EndTow) {
        GetFlightHost().stopTow();
    } else {
        ap.Advance(model);
    }
    return m_nNext;
}

void CReleaseStep::Begin(CAutoPilot& ap, CFlightModel* model)
{
    // The base call records the start time and the altitude to keep before the rope is released.
    CPilotStep::Begin(ap, model);
    GetFlightHost().releaseTowRope();
}

void CProfileStep::Begin(CAutoPilot& ap, CFlightModel* model)
{
    model->SelectAutopilotParameters(m_nSet);
    ap.Advance(model);
}

INT CPursueStep::Execute(CAutoPilot& ap, CFlightModel* model, double dt)
{
    // Cleared first, so the early returns below leave the guns silent.
    model->m_GunsFiring = 0;
    INT tx, tz;
    CVector3 targetVelocity;
    if (!GetFlightHost().pursuitTarget(model, tx, tz, targetVelocity))
        return 1;
    // While the timer runs, the stored heading is flown and the altitude target and throttle stay
    // as last set. The timer counts down in milliseconds of flight time.
    if (m_EvasionTimer > 0.0) {
        ap.m_HeadingHold = 1;
        ap.m_TargetHeading = m_TargetHeading;
        model->m_SelectedHeading = m_TargetHeading;
        m_EvasionTimer -= dt;
        return 1;
    }
    const CVector3& own = model->m_Body.m_Position;
    const double dx = tx - own.x;
    const double dz = tz - own.z;
    const double r2 = dx * dx + dz * dz;
    VectorQ15 theirs, ours;
    const CVector3& v = model->m_Body.m_Velocity;
    NormalizeVector(theirs, SaturateToInt(targetVelocity.x * 32768.0), 0, SaturateToInt(targetVelocity.z * 32768.0));
    NormalizeVector(ours, SaturateToInt(v.x * 32768.0), 0, SaturateToInt(v.z * 32768.0));
    const INT w = DotQ15(theirs.x, theirs.y, theirs.z, ours.x, ours.y, ours.z);
    // The lead grows with the angle between the two tracks: about 100 when they are parallel and
    // 32868 at right angles. Heights are left out of both vectors, so this is horizontal pursuit.
    const double lead = (32768 - w) + 100.0;
    m_TargetHeading = std::atan2(targetVelocity.x * lead + dx, targetVelocity.z * lead + dz);
    model->m_SelectedHeading = m_TargetHeading;
    ap.m_TargetHeading = m_TargetHeading;
    ap.m_HeadingHold = 1;
    ap.m_AltitudeHold = 1;
    // Has to be off, or Fly would overwrite the throttle chosen below with its own two settings.
    ap.m_AutoThrottle = 0;
    VectorQ15 toward;
    NormalizeVector(toward, SaturateToInt(dx), 0, SaturateToInt(dz));
    const INT aim = DotQ15(toward.x, toward.y, toward.z, ours.x, ours.y, ours.z);

    const double ground = GetFlightHost().terrainHeight(SaturateToInt(own.x), SaturateToInt(own.z));
    // At least 80 above the terrain and never under 80: terrain at 32000 gives 20 + 80 = 100.
    const double floor = std::trunc(std::fmax(ground / 1600.0 + 80.0, 80.0));
    const double altitude = model->m_Body.GetAltitudeTenFeet();
    const double bonus = altitude <= 600.0 && r2 >= 5e10 ? 10.0 : 0.0;
    ap.m_TargetAltitude = std::fmax(altitude + bonus, floor);

    // Squared distances spare a root: 1e10 is 100,000 units and 5e10 about 224,000. Throttle rises
    // with the distance.
    const double throttle = r2 < 1e10 ? 80.0 : (r2 < 5e10 ? 90.0 : 95.0);
    for (int i = 0; i < CFlightModel::MaxEngines; i++)
        model->m_CommandedThrottle[i] = throttle;

    if (plat::rand() > 32600) {
        // A short evasion: hold the heading or jink to a random one.
        m_EvasionTimer = 1000.0;
        m_TargetHeading = plat::rand() < 30001 ? model->GetHeading() : plat::rand() * 5.326322258843316e-7;
    }
    // Comes after the random evasion and replaces its timer. The turn is added to the heading just
    // chosen and is flown from the next frame, since the autopilot's target was set earlier.
    if (r2 < 1e9) {
        // Too close: break off to one side.
        m_EvasionTimer = 8000.0;
        m_TargetHeading += plat::rand() < 16385 ? -kRightAngle : kRightAngle;
    }
    // Fires within about 224,000 units when the own track points to the target within some 22
    // degrees, as 30300 / 32768 is a cosine of about 0.925.
    model->m_GunsFiring = r2 < 5e10 && aim > 30300 ? 1 : 0;
    return 1;
}
