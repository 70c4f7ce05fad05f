// Integer helpers of the mesh drawer and the face scanner: Q15 rotations with
// 64-bit row sums (drawing-unit coordinates times Q15 pass 32 bits at
// ordinary model sizes), held to the 32-bit range.
#pragma once

#include <cstdint>

#include "core/fixed.h"
#include "platform/types.h"

inline INT Saturate32(int64_t v)
{
    // Values mostly fit: one test for them, the holds apart.
    if (v == static_cast<int32_t>(v)) [[likely]]
        return static_cast<INT>(v);
    return v < 0 ? INT32_MIN : INT32_MAX;
}

// (M v) >> 15, each row summed in 64 bits.
inline VectorQ15 Rotate64(const MatrixQ15& m, int64_t x, int64_t y, int64_t z)
{
    const int32_t* e = m.m;
    VectorQ15 out;
    out.x = Saturate32((e[0] * x + e[1] * y + e[2] * z) >> 15);
    out.y = Saturate32((e[3] * x + e[4] * y + e[5] * z) >> 15);
    out.z = Saturate32((e[6] * x + e[7] * y + e[8] * z) >> 15);
    return out;
}
