// The sky and ground painters: the background of a frame from the camera's
// orientation alone (CPaintSurface::FillSky with the horizon band image,
// CPaintSurface::FillSkySimple with a plain horizon). They paint only the
// pixels that the coverage lists leave free and record nothing, so whatever
// the frame draws after them still draws over the background.
#pragma once

#include <cstdint>

class CPaintSurface;

enum {
    // The horizon band image: 64 rows of 16 bytes, row 0 at elevation -767
    // (below the horizon), row 63 ending at 255; the 16 columns repeat every
    // 256 heading units.
    kSkyBandColumns = 16,
    kSkyBandRows = 64,
    kSkyBandSize = kSkyBandColumns * kSkyBandRows,
    kSkyBandLow = -767,
    kSkyBandHigh = 255,
};

// One row of each painter from its edge values: the elevation and heading at
// the first column (L, HL) and at the last column (R, HR). The painters call
// them for every row with the values stepped from the corners.
void FillSkyRow(CPaintSurface* surface, int row, int32_t L, int32_t HL, int32_t R, int32_t HR,
                const uint8_t* band, int colourA, int colourB);
void FillSkySimpleRow(CPaintSurface* surface, int row, int32_t L, int32_t R, int colourA,
                      int colourB);
