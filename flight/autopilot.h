// The autopilot: the user's heading and altitude hold and the computer pilot
// of the tow plane. Until its programs are flown, Fly only reports that the
// physics run normally.
#pragma once

#include "core/array.h"
#include "platform/types.h"

class CFlightModel;
class CNavReceiver;

// The 56-byte autopilot parameter set of the aircraft file, as stored; its
// program pointer slot (offset 52) is not used in memory.
struct CAutopilotParameterSet {
    BYTE bytes[56];
};

// One program entry of a parameter set: three words the autopilot reads.
struct CAutopilotProgramEntry {
    INT words[3];
};

// The program entries of one parameter set.
class CAutopilotProgram : public CArrayOf<CAutopilotProgramEntry> {};

class CAutoPilot {
public:
    CAutoPilot() = default;

    // Copies a stored parameter set, with the defaults for zero values.
    void SetParameters(const CAutopilotParameterSet& set);
    // Flies one flight-model step. Returns non-zero when the physics step
    // goes on, 0 when it ends the tick.
    INT Fly(CFlightModel* model, double dt);
    // Stand-ins until the tow pilot's programs are built: the tow program
    // and the climb to 200 above the ground (tens of feet) of a tow plane
    // that tows nothing. Neither builds a step yet.
    void BuildProgram(CFlightModel* model, double groundHeight);
    void BuildClimbProgram(CFlightModel* model, double groundHeight);

    CPointerArray m_Program;
    INT m_nCurrentStep = -1;
    CNavReceiver* m_pApproachReceiver = nullptr;
    INT m_PitchControl = 1;
    INT m_ModeWord = 0;
    double m_TargetAltitude = 0.0;
    double m_TargetHeading = 0.0;
    double m_VerticalSpeedSetting = 100.0;
    double m_P1 = -1.0;
    double m_P2 = 70.0;
    double m_P3 = 10.0;
    INT m_HeadingHold = 0;
    INT m_AltitudeHold = 0;
    INT m_AutoThrottle = 0;
    double m_P4 = 0.4;
    INT m_NavigationHold = 0;
    double m_ElevatorCommand = 0.0;
    double m_FilteredElevator = 0.0;
    double m_G[3] = {0.0, 0.0, 0.0};
    double m_H[3] = {0.0, 0.0, 0.0};
    double m_VerticalSpeedTarget = 0.0;
    INT m_AltitudeBand = 1;
};
