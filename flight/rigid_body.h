// State of motion of one aircraft and the integrator that advances it once per
// frame. The result is published to the aircraft's 3D object as a Q15 rotation
// matrix and an integer position, which is how the renderer, the world and the
// instruments see the aircraft.
//
// World frame: x and z horizontal, y up. Body frame: x forward, y up, z along
// the right wing. Heights count 160 units to the foot.
#pragma once

#include "core/vecmath.h"
#include "core/wstring.h"
#include "platform/types.h"

class CPlacement;
class CFlightModel;

// One part-animation channel of the aircraft file, kept as its 16 bytes.
struct CAnimationChannel {
    BYTE bytes[16];
};

// One part-visibility record of the aircraft file, kept as its 12 bytes.
struct CVisibilityRecord {
    BYTE bytes[12];
};

class CRigidBody {
public:
    enum { MaxAnimationChannels = 16, MaxVisibilityRecords = 8 };

    CRigidBody();

    // Moves and turns the body by dt milliseconds (0: refresh only) and
    // publishes the result to the owner object. `model` gives the time
    // compression; it may be null (then 2.0, the "1x" rate).
    void Integrate(const CFlightModel* model, double dt);
    // Height in tens of feet.
    double GetAltitudeTenFeet() const { return m_Position.y * 0.000625; }
    // Terrain height under the body from the current world; 0 with none.
    void UpdateGroundHeight();

    CAnimationChannel m_AnimationChannels[MaxAnimationChannels];
    CVisibilityRecord m_VisibilityRecords[MaxVisibilityRecords];
    CVector3 m_ForceSum;
    CVector3 m_MomentSum;
    INT m_nVisibilityRecords = 0;
    INT m_nAnimationChannels = 0;
    double m_Bank = 0.0;
    double m_Pitch = 0.0;
    double m_Heading = 0.0;
    double m_Dt = 0.0;
    double m_GroundHeight = 0.0;
    CWString m_Registration;
    CVector3 m_Velocity;
    CVector3 m_AngularVelocity;
    CVector3 m_Position;
    CVector3 m_Displacement;
    CVector3 m_PreviousPosition;
    double m_PreviousAltitude = 0.0;
    double m_VelocityScale = 0.0;
    CMatrix3 m_Orientation;
    CMatrix3 m_Transposed;
    CPlacement* m_pOwner = nullptr;
};
