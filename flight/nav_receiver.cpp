// The NAV receivers' answers. No receiver is tuned to a station yet, so each
// reports no signal.
#include "flight/nav_receiver.h"

#include <cmath>

#include "flight/flight_model.h"

double CNavReceiver::Bearing(const CFlightModel* model) const
{
    if (!model)
        return 0.0;
    const double x = model->m_Body.m_Position.x - m_StationX;
    const double z = model->m_Body.m_Position.z - m_StationY;
    return std::atan2(x, z) + 1.57079635;
}

double CNavReceiver::CourseDeviation(const CFlightModel*)
{
    m_ToFrom = -1;
    return 0.0;
}

double CNavReceiver::GlideSlopeDeviation(const CFlightModel*) const
{
    return 0.0;
}

double CNavReceiver::GetCourse() const
{
    return m_StationKind == 2 ? m_StationCourse : m_SelectedCourse;
}
