/*
 * Computes two kinds of 8-bit image in memory and returns their pixels row by row. The sky band
 * depends on the row alone, while the relief samples a sum of bell-shaped hills at each pixel's
 * centre.
 */
#include "tools/datagen/terrain_maps.h"

#include <cmath>

#include "tools/datagen/models.h"

std::vector<uint8_t> SkyBand(bool overcast)
{
    const int columns = 16, rows = 64;
    std::vector<uint8_t> texels((size_t)columns * rows);
    for (int r = 0; r < rows; ++r) {
        // Row 0 at the horizon, lighter; darker toward the top.
        const int level = r * 6 / rows;
        // level runs from 0 to 5 and is halved, so Shade gets 0, 1 or 2: row 40 gives level 3 and
        // shade 1.
        const int colour = overcast ? Shade(9, level / 2) : (r < 6 ? Shade(1, 2) : Shade(4, level / 2));
        for (int c = 0; c < columns; ++c)
            texels[(size_t)r * columns + c] = (uint8_t)colour;
    }
    return texels;
}

std::vector<uint8_t> ReliefPixels(int width, int height, double halfWidthNm, double halfHeightNm,
                                  const std::vector<Hill>& hills)
{
    std::vector<uint8_t> pixels((size_t)width * height, 255);
    for (int row = 0; row < height; ++row) {
        const double z = -halfHeightNm + 2.0 * halfHeightNm * (row + 0.5) / height;
        for (int col = 0; col < width; ++col) {
            const double x = -halfWidthNm + 2.0 * halfWidthNm * (col + 0.5) / width;
            double feet = 0;
            for (const Hill& h : hills) {
                const double dx = x - h.xNm, dz = z - h.zNm;
                const double d2 = (dx * dx + dz * dz) / (h.radiusNm * h.radiusNm);
                // Beyond two radii a hill adds nothing; its share there is already down to
                // exp(-6), about 0.25%.
                if (d2 < 4.0)
                    feet += h.heightFt * std::exp(-d2 * 1.5);
            }
            // A 1600 ft summit gives 100 steps and pixel 155. From about 4080 ft the cap holds the
            // pixel at 0 instead of letting it wrap.
            int steps = (int)std::lround(feet / 16.0);
            if (steps > 255)
                steps = 255;
            pixels[(size_t)row * width + col] = (uint8_t)(255 - steps);
        }
    }
    return pixels;
}
