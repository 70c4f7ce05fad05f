// The situation parse on arbitrary bytes: it either takes the file, with
// every string within 511 characters, every number of the flight states,
// weather and hour finite and the covers, view mode, zoom and eye point in
// range, or refuses it with a reason.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "world/situation_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSituationData parsed;
    CWString reason;
    if (!ParseSituation(data, size, parsed, reason)) {
        if (reason.IsEmpty())
            abort();
        return 0;
    }
    if (parsed.version < 257 || parsed.version > 259 || parsed.scenery.GetLength() > 511 ||
        parsed.aircraft.GetLength() > 511 || parsed.text.GetLength() > 511 || parsed.towAircraft.GetLength() > 511)
        abort();
    if (!std::isfinite(parsed.hour) || !FlightStateIsFinite(parsed.flightState) ||
        (parsed.tow && !FlightStateIsFinite(parsed.towState)))
        abort();
    for (INT c : parsed.weather.cover)
        if (c < 0 || c > 5)
            abort();
    INT mode, zoom, eye;
    std::memcpy(&mode, parsed.camera + 32, 4);
    std::memcpy(&zoom, parsed.camera + 3460, 4);
    std::memcpy(&eye, parsed.camera + 3464, 4);
    if (mode < 0 || mode > 5 || zoom <= 0 || eye < 0 || eye > 2)
        abort();
    return 0;
}
