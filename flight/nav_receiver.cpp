// The NAV receivers: tuning to a navaid and the bearing, distance, course
// deviation and glide slope of the aircraft relative to the station.
#include "flight/nav_receiver.h"

#include <cmath>

#include "core/fixed.h"
#include "core/frequency.h"
#include "core/vecmath.h"
#include "flight/flight_model.h"

namespace {

// World units to nautical miles, one part in 900000.
constexpr double kNmPerUnit = 1.111111111111111e-6;
constexpr double kQuarterTurn = 1.57079635;
constexpr double kHalfTurn = 3.1415927;
constexpr double kTurn = 6.2831854;
// 32768 divided by a full turn, so a radian angle becomes the integer angle of FixedSin and
// FixedCos, 32768 steps to the circle.
constexpr double kRadiansToAngle = 5215.189098192137;
constexpr double kTenFeetPerUnit = 0.000625;

} // namespace

INT CNavReceiver::Tune(double frequency, const CNavaidSource* navaids)
{
    m_Frequency = frequency;
    const INT count = navaids ? navaids->GetNavaidCount() : 0;
    for (INT i = 0; i < count; ++i) {
        const NavStation s = navaids->GetNavaid(i);
        if (!FrequenciesEqual(static_cast<double>(s.frequency), frequency))
            continue;
        m_StationX = s.x;
        m_StationY = s.y;
        m_GlideSlopeOffset = s.glideSlopeOffset;
        m_BackCourse = s.backCourse;
        m_Range = s.range;
        SetGlideAngle(s.glideAngle);
        m_StationKind = s.kind;
        m_StationCourse = s.course;
        return 1;
    }
    // Zero range fails the strict "distance < range" test even right above the station, which is
    // how the other methods see that there is no signal.
    m_Range = 0.0;
    return 0;
}

double CNavReceiver::Bearing(const CFlightModel* model) const
{
    if (!model)
        return 0.0;
    const double x = model->m_Body.m_Position.x - m_StationX;
    const double z = model->m_Body.m_Position.z - m_StationY;
    // atan2 gives -pi to pi, so the result lies between about -1.571 and 4.712 and is not wrapped
    // to a full turn.
    return std::atan2(x, z) + kQuarterTurn;
}

double CNavReceiver::DistanceNm(const CFlightModel* model) const
{
    if (!model)
        return 0.0;
    const double x = model->m_Body.m_Position.x - m_StationX;
    const double z = model->m_Body.m_Position.z - m_StationY;
    return std::hypot(z, x) * kNmPerUnit;
}

double CNavReceiver::DistanceNmInRange(const CFlightModel* model) const
{
    if (m_Frequency == 0.0)
        return 0.0;
    const double d = DistanceNm(model);
    return d < m_Range ? d : 0.0;
}

double CNavReceiver::GetCourse() const
{
    // A localiser ignores the pilot's selected course. The choice also places the glide-slope
    // point, which is laid out along this course.
    return m_StationKind == 2 ? m_StationCourse : m_SelectedCourse;
}

double CNavReceiver::CourseDeviation(const CFlightModel* model)
{
    if (!model || m_Frequency == 0.0 || !(DistanceNm(model) < m_Range)) {
        m_ToFrom = -1;
        return 0.0;
    }
    // The added quarter turn cancels the one inside Bearing, leaving course minus atan2. With
    // course 0.785 and the aircraft at x = 0, z = +900000, d is 0.785 and the flag stays 1.
    double d = PositiveRemainder(GetCourse(), kTurn) - Bearing(model) + kQuarterTurn;
    m_ToFrom = 1;
    if (d > kHalfTurn)
        d -= kTurn;
    if (d < -kHalfTurn)
        d += kTurn;
    if (d >= -kQuarterTurn && d <= kQuarterTurn) {
        // A localiser without a back course gives no signal on this half of the circle, and the -1
        // also silences the glide-slope methods.
        if (m_StationKind == 2 && m_BackCourse == 0) {
            m_ToFrom = -1;
            return 0.0;
        }
        return d;
    }
    m_ToFrom = 0;
    // Folds the far half back to within a quarter turn: d = 2.5 returns 0.642, d = -2.356 returns
    // -0.785.
    return d <= 0.0 ? -(d + kHalfTurn) : -(d - kHalfTurn);
}

void CNavReceiver::GlideSlopeOffset(const CFlightModel* model, double& dx, double& height, double& dz) const
{
    const INT a = static_cast<INT>(GetCourse() * kRadiansToAngle);
    // 64 bits keep offset times sine from overflowing; the shift by 15 takes the fixed-point scale
    // out again. The model is not checked here, so callers must do it first.
    const int64_t offset = m_GlideSlopeOffset;
    const double px = m_StationX + static_cast<double>((offset * FixedSin(a)) >> 15);
    const double pz = m_StationY + static_cast<double>((offset * FixedCos(a)) >> 15);
    dx = model->m_Body.m_Position.x - px;
    height = model->m_Body.m_Position.y;
    dz = model->m_Body.m_Position.z - pz;
}

double CNavReceiver::GlideSlopeDeviation(const CFlightModel* model) const
{
    if (!model || m_ToFrom == -1)
        return 0.0;
    double dx, height, dz;
    GlideSlopeOffset(model, dx, height, dz);
    // At the point itself there is no direction to measure.
    if (dx == 0.0 && height == 0.0 && dz == 0.0)
        return 0.0;
    CVector3 v;
    v.x = dx;
    v.y = height;
    v.z = dz;
    CVector3 unit;
    v.Normalized(unit);
    // Rounding could leave the unit vector slightly beyond 1, where acos returns NaN.
    const double up = unit.y > 1.0 ? 1.0 : unit.y < -1.0 ? -1.0 : unit.y;
    // acos measures from the vertical, so e is the elevation angle with its sign turned. At an
    // elevation of 0.04 and a glide angle of 0.052 the result is +0.012.
    const double e = std::acos(up) - kQuarterTurn;
    return m_GlideAngle - std::fabs(e);
}

double CNavReceiver::GlidePathAltitude(const CFlightModel* model) const
{
    if (!model || m_ToFrom == -1)
        return 0.0;
    double dx, height, dz;
    GlideSlopeOffset(model, dx, height, dz);
    // Uses the slant distance, not the ground distance: 1600000 units at a sine of 0.05 give 80000
    // units, or 50 tens of feet.
    return std::sqrt(dx * dx + height * height + dz * dz) * std::sin(m_GlideAngle) * kTenFeetPerUnit;
}
