// The rigid body's integrator.
#include "flight/rigid_body.h"

CRigidBody::CRigidBody() : m_AnimationChannels{}, m_VisibilityRecords{} {}

void CRigidBody::Integrate(const CFlightModel*, double dt) { m_Dt = dt; }
void CRigidBody::UpdateGroundHeight() {}
