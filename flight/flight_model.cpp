// Construction, queries and commands of the flight model.
#include "flight/flight_model.h"

CFlightModel::CFlightModel(CObject3D* owner)
{
    m_Body.m_pOwner = owner;
    static const char16_t* const kSoundNames[SoundNameCount] = {
        u"ENGINE", u"STALL", u"FLAPS", u"CRASH", u"TOUCH", u"GEAR", u"HIT", u"FIRE"};
    for (int i = 0; i < SoundNameCount; i++)
        m_SoundNames[i] = kSoundNames[i];
    m_TowPlaneName = u"RALLYE";
}

CFlightModel::~CFlightModel() {}

void CFlightModel::HandleKeys(CSimView*, double) {}
void CFlightModel::Step() {}
void CFlightModel::Simulate(double, CVector3&, CVector3&) {}
void CFlightModel::ElementForce(CForceElement*, double, CVector3&, CVector3&) {}
INT CFlightModel::Load(const CWString&, INT) { return 0; }
INT CFlightModel::IsGearDown() { return m_ContactPoints.GetSize() > 0 && m_GearExtension > 0.8; }
void CFlightModel::Tick(double) {}
void CFlightModel::FreeElements() {}
double CFlightModel::GetHeading() const { return 0.0; }
double CFlightModel::GetTurnRate() const { return 0.0; }
double CFlightModel::GetVerticalSpeed() const { return 0.0; }
CAtcStation* CFlightModel::GetComStation() const { return nullptr; }
double CFlightModel::GetCurrentMass() const { return m_EmptyMass; }
INT CFlightModel::AnyEngineRunning() const { return 0; }
INT CFlightModel::IsSoundSource() const { return 0; }
double CFlightModel::GetTimeCompression() const { return 2.0; }
INT CFlightModel::GetSecondName(CWString&) const { return 0; }
double CFlightModel::GetTotalEnergy() const { return 0.0; }
void CFlightModel::SelectAutopilotParameters(int) {}
void CFlightModel::SetAutopilot(INT, double, double) {}
void CFlightModel::SetThrottle(INT, INT) {}
void CFlightModel::StartEngines(INT) {}
void CFlightModel::SetHandoffPending() {}
void CFlightModel::SetComFrequency(double) {}
void CFlightModel::Crash(double) {}
void CFlightModel::SetAttitude(double, double, double) {}
