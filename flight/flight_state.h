// The flight state record: the dynamic state of a flight model as one fixed
// block of 816 bytes, stored in saved situations. Doubles are IEEE 64-bit,
// integers 32-bit, both little-endian; vectors three doubles x, y, z,
// matrices nine doubles in row order.
#pragma once

#include <cstddef>

#include "platform/types.h"

constexpr size_t kFlightStateSize = 816;
// Offsets of the record that later readers of the record look at.
constexpr size_t kFlightStatePosition = 48;
constexpr size_t kFlightStateStylusYoke = 700;

// 1 when every double of a record (the fields, the receivers' doubles) is a
// finite number.
int FlightStateIsFinite(const BYTE* record);
