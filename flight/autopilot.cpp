// The autopilot. Its programs and holds come later: Fly lets the physics run.
#include "flight/autopilot.h"

void CAutoPilot::SetParameters(const CAutopilotParameterSet&) {}

INT CAutoPilot::Fly(CFlightModel*, double) { return 1; }

void CAutoPilot::BuildProgram(CFlightModel*, double) {}

void CAutoPilot::BuildClimbProgram(CFlightModel*, double) {}
