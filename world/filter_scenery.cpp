// The scenery filter: runway lights (VASI, runway ends, sequenced flashers),
// the airport beacon, traffic part rules and night lights.
#include <cmath>

#include "core/vecmath.h"
#include "flight/flight_model.h"
#include "render/filter_scratch.h"
#include "render/mesh_draw.h"
#include "world/object3d.h"
#include "world/part_filters.h"
#include "world/scenery_file.h"
#include "world/world.h"

namespace {

// Palette codes of the lights: white and red of the fixed shade row, and
// white, red and green of the light rows.
constexpr INT kVasiWhite = 476;
constexpr INT kVasiRed = 477;
constexpr INT kLightWhite = 210;
constexpr INT kLightRed = 211;
constexpr INT kLightGreen = 212;

constexpr double kDegree = 0.01745329277777778;

void SetColour(CMeshPart** part, INT colour)
{
    if ((*part)->m_nColour != colour)
        ScratchPart(part)->m_nColour = colour;
}

// A VASI light at (x, 0, z) seen from the user aircraft: white above the
// glide angle limit, red below it.
void ColourVasi(CMeshPart** part, int code, const CRunwayDescriptor& runway, const CFlightModel* user)
{
    const bool end2 = code == PART_VASI_END2_HIGH || code == PART_VASI_END2_LOW;
    const double x = end2 ? runway.x2 : runway.x1;
    const double z = end2 ? runway.z2 : runway.z1;
    const CVector3& p = user->m_Body.m_Position;
    const CVector3 v(x - p.x, -p.y, z - p.z);
    CVector3 u;
    v.Normalized(u);
    const double angle = std::fabs(std::acos(u.y) - 1.57079635);
    const bool high = code == PART_VASI_END2_HIGH || code == PART_VASI_END1_HIGH;
    const double limit = (high ? 7.5 : 5.5) * kDegree;
    SetColour(part, angle > limit ? kVasiWhite : kVasiRed);
}

// Runway-end lights: green toward an aircraft heading along the runway
// (within 90 degrees of its heading), red toward one heading against it; a
// code 211 light the other way round.
void ColourRunwayEnd(CMeshPart** part, int code, const CRunwayDescriptor& runway, CFlightModel* user)
{
    const double heading = user->GetHeading();
    const double scaled = heading * -5.729577866666166;
    // The heading in tens of degrees, truncated; a value out of range has no
    // meaning here and is taken as 0.
    const int64_t tens = std::isfinite(scaled) && std::fabs(scaled) < 2147483647.0 ? -static_cast<int64_t>(scaled) : 0;
    int64_t d = (tens - runway.heading) % 36;
    if (d < 0)
        d += 36;
    const bool facing = d < 9 || d > 27;
    SetColour(part, (code == PART_RUNWAY_END_RED) == facing ? kLightGreen : kLightRed);
}

} // namespace

int FilterSceneryPart(CMesh*, int, INT*, CObject3D* object, CMeshPart** part,
                      const CPartFilterEnvironment& environment)
{
    g_MaxDotRadius = 3;
    const int k = (*part)->m_nSlot;
    const bool day = IsDaytime(environment.hour);
    const DWORD tick = environment.tick;
    switch (object->GetType()) {
    case OBJECT_RUNWAY: {
        const CRunwayDescriptor* runway = static_cast<const CRunwayDescriptor*>(object->m_pAttached);
        if (k == PART_VASI_END2_HIGH || k == PART_VASI_END2_LOW || k == PART_VASI_END1_HIGH ||
            k == PART_VASI_END1_LOW) {
            if (runway && environment.userModel)
                ColourVasi(part, k, *runway, environment.userModel);
        } else if (k == PART_RUNWAY_END_GREEN || k == PART_RUNWAY_END_RED) {
            if (day)
                return 0;
            if (runway && environment.userModel)
                ColourRunwayEnd(part, k, *runway, environment.userModel);
        } else if (k >= PART_FLASHER_FIRST && k <= PART_FLASHER_LAST) {
            // One of the five lights for 100 ms in turn, 224 first.
            if (day || k != PART_FLASHER_LAST - static_cast<int>((tick / 100) % 5))
                return 0;
        }
        break;
    }
    case OBJECT_BUILDING:
        if (k == PART_BEACON) {
            if (day)
                return 0;
            SetColour(part, ((tick / 1000) & 1) ? kLightGreen : kLightWhite);
        }
        break;
    case OBJECT_TRAFFIC: {
        const ScnTrafficType* rules = environment.trafficRules ? environment.trafficRules(object) : nullptr;
        if (!rules)
            break;
        for (int i = 0; i < 4; ++i) {
            if (rules->hideAlways[i] != 0 && rules->hideAlways[i] == (*part)->m_nJointId)
                return 0;
            if (rules->hideHigh[i] != 0 && rules->hideHigh[i] == k && object->m_y > 48000)
                return 0;
            if (rules->hideDay[i] != 0 && rules->hideDay[i] == k && day)
                return 0;
        }
        break;
    }
    default:
        break;
    }
    if (k == PART_BLINKING_LIGHT && (day || ((tick / 1000) & 1)))
        return 0;
    if (k == PART_NIGHT_LIGHT && day)
        return 0;
    return 1;
}
