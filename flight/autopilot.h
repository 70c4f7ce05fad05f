// The autopilot: the user's heading and altitude hold, and the computer pilot
// of the tow plane, which flies a program of steps. A step sets targets
// (altitude, heading, throttle), waits for its condition (altitude reached,
// time elapsed) and passes on to the next; a step can also release the
// glider, switch the parameter set or chase a target aircraft. Fly runs the
// current step and turns the targets into aileron, elevator, throttle and
// gear commands.
//
// Altitudes are altitude values in tens of feet, headings radians, times
// milliseconds unless said; step waits count 100-nanosecond units of the
// system file time.
#pragma once

#include <cstdint>

#include "core/array.h"
#include "platform/types.h"

class CFlightModel;
class CAutoPilot;

// The 56-byte autopilot parameter set of the aircraft file, as stored; its
// program pointer slot (offset 52) is not used in memory.
struct CAutopilotParameterSet {
    BYTE bytes[56];
};

// One program entry of a parameter set: a type word and two floats (stored
// as their bits).
struct CAutopilotProgramEntry {
    INT words[3];
};

// The program entries of one parameter set.
class CAutopilotProgram : public CArrayOf<CAutopilotProgramEntry> {};

// b - a brought into [-pi, pi].
double AngleDifference(double a, double b);
// The system time as a file time (100-nanosecond units).
int64_t GetCurrentFileTime();

// One step of a program. The defaults hold the heading and the altitude the
// aircraft has when the step begins, with the auto-throttle on.
class CPilotStep {
public:
    enum { NextInOrder = -1, EndTow = -2 };

    virtual ~CPilotStep() = default;
    // Runs the step for one flight-model frame; 0 when the step ended the
    // tow (the tow plane is gone), else 1.
    virtual INT Execute(CAutoPilot& autopilot, CFlightModel* model, double dt);
    virtual INT IsReleaseStep() { return 0; }
    virtual void Begin(CAutoPilot& autopilot, CFlightModel* model);

    // Passes on as the step's next says; returns that next value.
    INT Finish(CAutoPilot& autopilot, CFlightModel* model);

    // Set-up.
    void SetAltitudeClimb(double altitude);
    void SetAltitude(double altitude);
    void SetHeading(double heading);
    void SetWait(INT wait);
    void SetNext(INT next) { m_nNext = next; }

    double m_TargetAltitude = 0.0;
    INT m_AltitudeHold = 0;
    INT m_HeadingHold = 0;
    INT m_KeepHeading = 1;
    INT m_KeepAltitude = 1;
    double m_TargetHeading = 0.0;
    INT m_AutoThrottle = 1;
    // -1 next in order, -2 end the tow, >= 0 jump to that index.
    INT m_nNext = NextInOrder;
    INT m_Timed = 0;
    INT m_Wait = 0;
    int64_t m_StartTime = 0;
    INT m_AltitudeCheck = 0;
};

// Releases the glider when it begins.
class CReleaseStep : public CPilotStep {
public:
    INT IsReleaseStep() override { return 1; }
    void Begin(CAutoPilot& autopilot, CFlightModel* model) override;
};

// Selects a parameter set of the aircraft and passes on at once.
class CProfileStep : public CPilotStep {
public:
    explicit CProfileStep(INT set) : m_nSet(set) {}
    void Begin(CAutoPilot& autopilot, CFlightModel* model) override;

    INT m_nSet;
};

// Chases the owner's pursuit target, with evasions and break-offs.
class CPursueStep : public CPilotStep {
public:
    INT Execute(CAutoPilot& autopilot, CFlightModel* model, double dt) override;
    void Begin(CAutoPilot&, CFlightModel*) override {}

    double m_EvasionTimer = 0.0;  // ms
};

class CPilotStepArray : public CArrayOf<CPilotStep*> {};

class CAutoPilot {
public:
    CAutoPilot() = default;
    ~CAutoPilot();
    CAutoPilot(const CAutoPilot&) = delete;
    CAutoPilot& operator=(const CAutoPilot&) = delete;

    // Copies a stored parameter set, with the defaults for zero values.
    void SetParameters(const CAutopilotParameterSet& set);
    // Flies one flight-model frame of dt ms. 0 when the program ended the
    // tow (the tow plane is gone and nothing of it may be touched), else 1.
    INT Fly(CFlightModel* model, double dt);

    // The program.
    void ClearProgram();
    // Appends a step, which the program then owns.
    void AppendStep(CPilotStep* step) { m_Program.Add(step); }
    CPilotStep* GetCurrentStep();
    void Advance(CFlightModel* model);
    void GoToStep(INT index, CFlightModel* model);
    INT FindReleaseStep();
    // One climb to 200 above the ground height (a tow plane towing nothing).
    void BuildClimbProgram(CFlightModel* model, double groundHeight);
    // The tow program: parameter set 2, then the aircraft file's program of
    // set 2, or the default tow circuit when it has none.
    void BuildProgram(CFlightModel* model, double groundHeight);

    CPilotStepArray m_Program;  // owned
    INT m_nCurrentStep = -1;
    INT m_PitchControl = 1;
    INT m_ModeWord = 0;
    double m_TargetAltitude = 0.0;
    double m_TargetHeading = 0.0;
    // The greatest climb or sink rate the altitude hold asks for.
    double m_VerticalSpeedSetting = 100.0;
    double m_P1 = -1.0;   // aileron limit, negative
    double m_P2 = 70.0;   // throttle percent below the target altitude
    double m_P3 = 10.0;   // throttle percent above it
    INT m_HeadingHold = 0;
    INT m_AltitudeHold = 0;
    INT m_AutoThrottle = 0;
    double m_P4 = 0.4;    // bank limit
    INT m_NavigationHold = 0;
    double m_ElevatorCommand = 0.0;
    double m_FilteredElevator = 0.0;
    // Pitch gains below, near and above the target altitude, and those used
    // when the climb rate lags the demand.
    double m_G[3] = {0.0, 0.0, 0.0};
    double m_H[3] = {0.0, 0.0, 0.0};
    double m_VerticalSpeedTarget = 0.0;
    INT m_AltitudeBand = 1;

private:
    void HoldAltitude(CFlightModel* model, double dt);
    void SteerHeading(CFlightModel* model);
    void MoveGear(CFlightModel* model);
};
