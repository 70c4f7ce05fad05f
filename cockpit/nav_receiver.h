// One navigation radio of an aircraft (NAV or ADF): the tuned station's
// position and data. The flight model holds five of them as plain records.
#pragma once

#include "platform/types.h"

class CNavReceiver {
public:
    CNavReceiver() = default;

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
