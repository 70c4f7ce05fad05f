// Operations still being written.
#include "flight/flight_model.h"

void CFlightModel::HandleKeys(CSimView*, double) {}
void CFlightModel::Step() {}
void CFlightModel::Simulate(double, CVector3&, CVector3&) {}
void CFlightModel::ElementForce(CForceElement*, double, CVector3&, CVector3&) {}
INT CFlightModel::Load(const CWString&, INT) { return 0; }
// An aircraft without contact points never counts as gear down, so on the ground Simulate lets
// RestOnGround and GroundFriction act on it; a travelling gear counts only above 0.8 extension.
INT CFlightModel::IsGearDown() { return m_ContactPoints.GetSize() > 0 && m_GearExtension > 0.8; }
void CFlightModel::Tick(CSimView*, double, INT) {}
void CFlightModel::BuildDefaultElements() {}
void CFlightModel::BuildContactPoints() {}
void CFlightModel::SetAttitude(double, double, double) {}
