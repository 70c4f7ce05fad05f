// Stand-in of the aircraft objects: the user aircraft and the glider launch
// the world builder calls.
#include "flight/aircraft_objects.h"

#include "flight/flight_model.h"
#include "world/world.h"

CUserAircraft::CUserAircraft()
    : CObject3D(nullptr, 0, -10000, 30000), m_pNode(nullptr), m_pFlightModel(new CFlightModel(this)),
      m_nTargetIndex(0), m_pCurrentTarget(nullptr), m_nCrashState(0)
{
}

CUserAircraft::~CUserAircraft()
{
    delete m_pFlightModel;
}

void CWorld::LaunchGlider()
{
}
