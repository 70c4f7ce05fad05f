// g_HoleList: one free-standing coverage row (the layout of a CSpanBuffer
// row) that the textured square fills with the transparent pixels of the row
// it is painting, so that the row's coverage can leave them out and objects
// drawn later show through.
#pragma once

#include <cstdint>

#include "render/span_buffer.h"

struct CHoleList {
    int16_t count;
    int16_t bounds[kSpanMaxBounds];

    void Clear() { count = 0; }
    void Insert(int lo, int hi) { SpanInsert(&count, bounds, lo, hi); }
};

extern CHoleList g_HoleList;
