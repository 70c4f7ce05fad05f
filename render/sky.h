// The sky and ground painters: the background of a frame from the camera's
// orientation alone (CPaintSurface::FillSky with the horizon band image,
// CPaintSurface::FillSkySimple with a plain horizon). They paint only the
// pixels that the coverage lists leave free and record nothing, so whatever
// the frame draws after them still draws over the background.
#pragma once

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
