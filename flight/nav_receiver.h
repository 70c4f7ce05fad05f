// One navigation radio of an aircraft (NAV or ADF): the tuned station's
// position and data. The flight model holds five of them as plain records.
#pragma once

#include "platform/types.h"

class CFlightModel;

class CNavReceiver {
public:
    CNavReceiver() = default;

    // The receiver's answers for the aircraft of a flight model. Until the
    // receivers are tuned to the world's stations, every receiver reports no
    // signal: TO/FROM -1 and no deviation.
    double Bearing(const CFlightModel* model) const;
    double CourseDeviation(const CFlightModel* model);
    double GlideSlopeDeviation(const CFlightModel* model) const;
    double GetCourse() const;

    INT m_StationX = 0;
    INT m_StationY = 0;
    double m_Frequency = 0.0;
    double m_Range = 0.0;
    double m_GlideAngle = 0.0;
    double m_SelectedCourse = 0.785398175;
    double m_StationCourse = 0.0;
    INT m_ToFrom = -1;
    INT m_BackCourse = 0;
    INT m_GlideSlopeOffset = 0;
    INT m_StationKind = 0;
};
