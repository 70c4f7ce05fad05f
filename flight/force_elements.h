// Force elements: points on the airframe at which lift, drag, weight, thrust
// or ground reaction act, and the airfoil tables of the wings and the tail.
#pragma once

#include "core/vecmath.h"
#include "platform/types.h"

class CForceElement {
public:
    CForceElement() = default;
    CForceElement(const CVector3& position, const CVector3& direction)
        : m_Position(position), m_Direction(direction) {}
    virtual ~CForceElement() = default;

    CVector3 m_Position;        // body frame, model units
    CVector3 m_Direction;       // body frame, or world frame for weight, wind, hook, contacts
    CVector3 m_WorldPosition;   // position turned into the world frame
    CVector3 m_WorldDirection;  // direction as used this step
};

// An element that an aircraft file adds: sail, keel, water rudder, extra
// weight, hull drag, float or thruster, with its five parameters.
class CAuxiliaryElement : public CForceElement {
public:
    enum { Sail, Keel, WaterRudder, ExtraWeight, HullDrag, Float, Thruster };

    SHORT m_Kind = 0;
    double m_P[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
};

// Lift and drag coefficients by angle of attack, as stored in the aircraft
// file (angles ascending, count entries used).
struct AirfoilTable {
    enum { MaxEntries = 8 };
    INT reserved[2];
    float angle[MaxEntries];
    float lift[MaxEntries];
    float drag[MaxEntries];
    INT count;
};

float AirfoilLift(const AirfoilTable* table, double angle);
float AirfoilDrag(const AirfoilTable* table, double angle);
