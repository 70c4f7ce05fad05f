// The height-map bitmap reader on arbitrary bytes, then samples all over
// and around the map: no sample may read outside the pixels.
#include <cstdint>
#include <cstdlib>

#include "world/terrain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CHeightMap map;
    if (!map.LoadBytes(data, size)) {
        if (map.m_pPixels)
            abort();
        return 0;
    }
    map.SetRect(-1000000, -500000, 1000000, 700000);
    for (INT x = -1200000; x <= 1200000; x += 97531)
        for (INT z = -700000; z <= 900000; z += 86421) {
            map.SampleNearest(x, z);
            map.SampleBilinear(x, z);
        }
    map.SampleNearest(2147483647, -2147483647);
    map.SampleBilinear(-2147483647, 2147483647);
    return 0;
}
