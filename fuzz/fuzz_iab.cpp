// The ground-grid and band-image readers on arbitrary bytes: a grid has
// power-of-two sizes and every cell allocated, or a reason for having none;
// a band image is refused or has the 1024 bytes the sky painter reads.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "world/ground_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BYTE* cells = nullptr;
    SHORT columns = 0, rows = 0;
    std::string reason;
    if (ParseGroundGrid(data, size, &cells, &columns, &rows, reason)) {
        if (columns <= 0 || rows <= 0 || (columns & (columns - 1)) || (rows & (rows - 1)))
            abort();
        volatile BYTE last = cells[(size_t)columns * (size_t)rows - 1];
        (void)last;
    } else if (cells || reason.empty()) {
        abort();
    }
    delete[] cells;
    // A band image is taken only when the file holds every texel its sizes
    // promise and they fit the band.
    BYTE* band = ParseBandImage(data, size);
    const int w = size >= 4 ? (SHORT)(data[0] | data[1] << 8) : 0;
    const int h = size >= 4 ? (SHORT)(data[2] | data[3] << 8) : 0;
    const bool wellFormed =
        w > 0 && h > 0 && (size_t)w * (size_t)h <= std::min(size - 4, (size_t)BAND_IMAGE_MIN_BYTES);
    if ((band != nullptr) != wellFormed)
        abort();
    if (band) {
        volatile BYTE end = band[BAND_IMAGE_MIN_BYTES - 1];
        (void)end;
    }
    delete[] band;
    return 0;
}
