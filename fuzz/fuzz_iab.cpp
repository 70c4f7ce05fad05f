// The ground-grid and band-image readers on arbitrary bytes: a grid has
// power-of-two sizes and every cell allocated; a band image always has the
// 1024 bytes the sky painter reads.
#include <cstdint>
#include <cstdlib>

#include "world/ground_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BYTE* cells = nullptr;
    SHORT columns = 0, rows = 0;
    if (ParseGroundGrid(data, size, &cells, &columns, &rows)) {
        if (columns <= 0 || rows <= 0 || (columns & (columns - 1)) || (rows & (rows - 1)))
            abort();
        volatile BYTE last = cells[(size_t)columns * (size_t)rows - 1];
        (void)last;
    } else if (cells) {
        abort();
    }
    delete[] cells;
    BYTE* band = ParseBandImage(data, size);
    volatile BYTE end = band[BAND_IMAGE_MIN_BYTES - 1];
    (void)end;
    delete[] band;
    return 0;
}
