/*
 * Keeps the table of operations that flight models reach through GetFlightHost. The pointer starts
 * at a null table of neutral operations, and SetFlightHost turns a null argument back into that
 * table, so the returned reference always has a table behind it.
 */
#include "flight/flight_host.h"

namespace {

// Entries are matched by position, so they must follow the member order of FlightHost; swapping
// two of the same type would still compile.
const FlightHost kNullHost = {
    [] { return 2.0; },
    []() -> WORD* { return nullptr; },
    []() -> WORD* { return nullptr; },
    [] {},
    [](UINT, WPARAM) {},
    [](const CIntSetting& setting) -> INT { return setting.defaultValue; },
    [](const CStringSetting& setting) { return CWString(setting.defaultValue); },

    [](INT, INT) { return 0.0; },
    [](int, INT&, INT&, double&, double&) -> BOOL { return 0; },
    [] {},
    [] {},
    [](CFlightModel*, INT&, INT&, CVector3&) -> BOOL { return 0; },
    [](CFlightModel*) {},
    []() -> BOOL { return 0; },
    [] {},
    [](BOOL) {},
    [](float) -> CAtcStation* { return nullptr; },
    [](CAtcStation*, CFlightModel*) {},

    []() -> BOOL { return 1; },
    [](FlightLoop, BOOL) {},
    [](FlightLoop, INT) {},
    [](FlightCue) {},
    [](const CFlightModel*) {},

    [](CFlightModel*, CAirFile*) {},
    [] {},
    [](BOOL) {},
};

const FlightHost* g_Host = &kNullHost;

} // namespace

const FlightHost& GetFlightHost()
{
    return *g_Host;
}

void SetFlightHost(const FlightHost* host)
{
    g_Host = host ? host : &kNullHost;
}

const FlightHost& NullFlightHost()
{
    return kNullHost;
}
