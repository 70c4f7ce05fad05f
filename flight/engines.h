// Engine performance by altitude: the table of the aircraft file and its
// lookups.
#pragma once

#include "platform/types.h"

// Power factor, fuel flow by altitude (altitude values in tens of feet,
// ascending), count points in use.
struct EngineTable {
    enum { MaxEntries = 8 };
    float power[MaxEntries];
    float altitude[MaxEntries];
    float fuelFlow[MaxEntries];
    INT count;
};

// The power factor at altitude h: 1.0 without points or below the table,
// 0.0 above it.
double EngineTablePower(const EngineTable* table, double h);
// The fuel flow at altitude h: 0.0 outside the table.
double EngineTableFuelFlow(const EngineTable* table, double h);
