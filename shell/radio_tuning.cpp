// Navaids by frequency, bearings and tuning.
#include "shell/radio_tuning.h"

#include <cmath>

#include "core/frequency.h"
#include "core/vecmath.h"
#include "flight/flight_model.h"
#include "flight/nav_receiver.h"
#include "world/scenery_file.h"
#include "world/world.h"

namespace {

constexpr double kBearingOffset = 1.57079635;

} // namespace

ScnNavaid* FindNavaidByFrequency(const CWorld* world, float frequency)
{
    if (!world || !world->m_pNavaids)
        return nullptr;
    for (int i = 0; i < world->m_nNavaids; ++i)
        if (FrequenciesEqual(world->m_pNavaids[i].frequency, frequency))
            return &world->m_pNavaids[i];
    return nullptr;
}

float AddTurnsWhileNegative(float degrees)
{
    if (!std::isfinite(degrees))
        return 0.0f;
    const float wrapped = static_cast<float>(PositiveRemainder(degrees, 360.0));
    // A tiny negative value wraps to 360 itself in float.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

float RadiansToDegrees360(float radians)
{
    return AddTurnsWhileNegative(static_cast<float>(radians * 180.0 * 0.31830988148145367));
}

float NavaidBearingDegrees(const CWorld* world, const ScnNavaid* navaid)
{
    const CFlightModel* model = world ? world->m_pUserFlightModel : nullptr;
    if (!model || !navaid)
        return 0.0f;
    const CVector3& at = model->m_Body.m_Position;
    return RadiansToDegrees360(static_cast<float>(std::atan2(at.x - navaid->x, at.z - navaid->z) + kBearingOffset));
}

void TuneReceiver(const CWorld* world, CNavReceiver& receiver, double frequency)
{
    receiver.m_Frequency = frequency;
    const ScnNavaid* navaid = FindNavaidByFrequency(world, static_cast<float>(frequency));
    if (!navaid) {
        receiver.m_Range = 0.0;
        receiver.m_ToFrom = -1;
        return;
    }
    receiver.m_StationX = navaid->x;
    receiver.m_StationY = navaid->z;
    receiver.m_Range = navaid->range;
    receiver.m_GlideAngle = navaid->glideAngle;
    receiver.m_StationCourse = navaid->course;
    receiver.m_BackCourse = navaid->backCourse;
    receiver.m_GlideSlopeOffset = navaid->glideOffset;
    receiver.m_StationKind = navaid->kind;
}

