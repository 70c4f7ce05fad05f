// stars.dat: directions only; the world turns each star by a random matrix
// of its own when it loads them.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/datagen/datagen.h"
#include "tools/datagen/scenery_writer.h"

bool WriteStars(const std::string& folder)
{
    std::vector<std::array<int32_t, 3>> stars;
    uint32_t state = 20061;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return (double)((state >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < 240; ++i) {
        // Evenly over the sphere: uniform height and angle.
        const double y = next() * 2.0 - 1.0, a = next() * 6.283185307179586;
        const double r = std::sqrt(1.0 - y * y);
        stars.push_back({(int32_t)std::lround(r * std::cos(a) * 1000000.0), (int32_t)std::lround(y * 1000000.0),
                         (int32_t)std::lround(r * std::sin(a) * 1000000.0)});
    }
    return WriteDataFile(folder, "stars.dat", BuildStarCatalogue(stars));
}
