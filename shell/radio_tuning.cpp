// Navaids by frequency, bearings and tuning.
#include "shell/radio_tuning.h"

#include <cmath>

#include "core/frequency.h"
#include "core/vecmath.h"
#include "flight/flight_model.h"
#include "flight/nav_receiver.h"
#include "world/scenery_file.h"
#include "world/world.h"
#include "world/world_navaids.h"

namespace {

constexpr double kBearingOffset = 1.57079635;

} // namespace

// The result points into the world's own array, so the caller must not free it.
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
    // For example, -90 becomes 270 and 450 becomes 90.
    const float wrapped = static_cast<float>(PositiveRemainder(degrees, 360.0));
    // A tiny negative value wraps to 360 itself in float.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

float RadiansToDegrees360(float radians)
{
    // The last factor is 1/pi, so pi/2 gives 90.
    return AddTurnsWhileNegative(static_cast<float>(radians * 180.0 * 0.31830988148145367));
}

float NavaidBearingDegrees(const CWorld* world, const ScnNavaid* navaid)
{
    const CFlightModel* model = world ? world->m_pUserFlightModel : nullptr;
    // A missing world, flight model or navaid gives 0, which a caller cannot tell from a real
    // bearing of 0.
    if (!model || !navaid)
        return 0.0f;
    const CVector3& at = model->m_Body.m_Position;
    // The differences run from the navaid to the aircraft, and a quarter turn is added. An
    // aircraft 10 units further along x at equal z gives pi/2 + pi/2, hence 180 degrees.
    return RadiansToDegrees360(static_cast<float>(std::atan2(at.x - navaid->x, at.z - navaid->z) + kBearingOffset));
}

void TuneReceiver(const CWorld* world, CNavReceiver& receiver, double frequency)
{
    const CWorldNavaids navaids(world);
    receiver.Tune(frequency, &navaids);
}

