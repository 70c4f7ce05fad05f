// The scenery reader on arbitrary bytes: it either takes the file, with
// every count within what the file holds, at least one airport and every
// name ended inside its field, or refuses it and leaves an empty image.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "world/scenery_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSceneryFile scenery;
    if (scenery.Parse(data, size, 0) != 0) {
        if (scenery.m_pObjects || scenery.m_pAirports || scenery.m_Header.objectCount)
            abort();
        return 0;
    }
    const ScnHeader& h = scenery.m_Header;
    const uint64_t records = (uint64_t)h.objectCount * SCN_OBJECT_SIZE + (uint64_t)h.pointCount * SCN_POINT_SIZE +
                             (uint64_t)h.navaidCount * SCN_NAVAID_SIZE + (uint64_t)h.airportCount * SCN_AIRPORT_SIZE;
    if (records > size || h.trafficTypeCount > SCN_MAX_TRAFFIC_TYPES || h.thermalCount > SCN_MAX_THERMAL_TYPES ||
        h.airportCount < 1)
        abort();
    for (INT i = 0; i < h.objectCount; ++i) {
        const ScnObjectRecord& r = scenery.m_pObjects[i];
        if (strnlen(r.model, sizeof r.model) == sizeof r.model || (r.partCount > 0) != (r.parts != nullptr))
            abort();
        for (INT k = 0; k < r.partCount; ++k)
            if (r.parts[k].vertexCount > 16)
                abort();
    }
    for (INT i = 0; i < h.airportCount; ++i) {
        const ScnAirport& a = scenery.m_pAirports[i];
        if (a.runwayCount < 0 || a.runwayCount > SCN_MAX_RUNWAYS || strnlen(a.name, sizeof a.name) == sizeof a.name)
            abort();
    }
    return 0;
}
