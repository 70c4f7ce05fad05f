/*
 * Loads whole files and turns their bytes into new[] arrays that the caller must free. Both
 * parsers expect two little-endian signed 16-bit sizes and then one byte per texel or cell. They
 * compare the product of the sizes with size - 4 before allocating, so a failed parse leaves
 * nothing to free.
 */
#include "world/ground_files.h"

#include <cstring>

#include "core/datafile.h"

int ReadWholeDataFile(const WCHAR* path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    CDataFile file;
    if (!file.Open(path, 0))
        return 0;
    uint8_t chunk[65536];
    for (;;) {
        DWORD n = file.Read(chunk, sizeof chunk);
        // A count above the buffer size, such as -1 turned unsigned, ends the loop as 0 does, so
        // insert never reads past chunk.
        if (n == 0 || n > sizeof chunk)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    file.Close();
    return 1;
}

namespace {
int Size16(const uint8_t* p)
{
    // The bytes FF FF give -1, not 65535, and both parsers reject it.
    return (SHORT)(uint16_t)(p[0] | (p[1] << 8));
}
bool IsPowerOfTwo(int n)
{
    // n & (n - 1) clears the lowest set bit: 8 & 7 is 0, 12 & 11 is 8. The n > 0 test is needed
    // because 0 would pass as well.
    return n > 0 && (n & (n - 1)) == 0;
}
}  // namespace

BYTE* ParseBandImage(const uint8_t* data, size_t size)
{
    if (!data || size < 4)
        return nullptr;
    const int w = Size16(data), h = Size16(data + 2);
    if (w <= 0 || h <= 0)
        return nullptr;
    // The sizes must be held by the file and fit the band: the painter
    // shows no texel beyond its 1024 bytes.
    const size_t texels = (size_t)w * (size_t)h;
    if (texels > size - 4 || texels > (size_t)BAND_IMAGE_MIN_BYTES)
        return nullptr;
    BYTE* image = new BYTE[BAND_IMAGE_MIN_BYTES]();
    std::memcpy(image, data + 4, texels);
    return image;
}

int ParseGroundGrid(const uint8_t* data, size_t size, BYTE** cells, SHORT* columns, SHORT* rows,
                    std::string& reason)
{
    *cells = nullptr;
    *columns = *rows = 0;
    if (!data || size < 4) {
        reason = "the file is shorter than its sizes";
        return 0;
    }
    const int c = Size16(data), r = Size16(data + 2);
    if (!IsPowerOfTwo(c) || !IsPowerOfTwo(r)) {
        reason = "its sizes are not powers of two";
        return 0;
    }
    // A grid the file does not hold whole is no grid: its sizes are wrong.
    const size_t bytes = (size_t)c * (size_t)r;
    // size is at least 4 here, so the subtraction cannot wrap.
    if (size - 4 < bytes) {
        reason = "the file holds fewer cells than its sizes say";
        return 0;
    }
    *cells = new BYTE[bytes];
    std::memcpy(*cells, data + 4, bytes);
    *columns = (SHORT)c;
    *rows = (SHORT)r;
    return 1;
}
