// The propeller disc's part code and its blur frames, which the aircraft
// part filter hands to the mesh drawing as the disc's texture.
#pragma once

#include "platform/types.h"

// The part code (slot byte) of a spinning propeller disc.
enum { PART_PROPELLER = 250 };

// The propeller blur frames ("RES" 101..103), loaded on first use and kept
// until the program ends. Each frame is a copy of the resource's texels with
// its own size; FreePropellerFrames lets tests start afresh.
struct CPropellerFrame {
    INT width;
    INT height;
    BYTE* pixels;
};
const CPropellerFrame* GetPropellerFrame(int index);
void FreePropellerFrames();
// The frame the next propeller disc shows: 0, 1, 2, 0, ...
extern INT g_PropellerFrameCounter;
