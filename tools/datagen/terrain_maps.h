// The ground files that are pictures rather than lists: the sky band images
// and the height map's relief.
#pragma once

#include <cstdint>
#include <vector>

// A 16 x 64 band image of palette codes: a blue sky darkening upward, or
// the grey underside of an overcast.
std::vector<uint8_t> SkyBand(bool overcast);

struct Hill {
    double xNm, zNm;   // centre, nautical miles from the origin
    double radiusNm;
    double heightFt;
};

// Height-map pixels (palette indices, 255 = sea level, one step 16 ft),
// row 0 the southmost, over a square of halfSizeNm around the origin.
std::vector<uint8_t> ReliefPixels(int width, int height, double halfWidthNm, double halfHeightNm,
                                  const std::vector<Hill>& hills);
