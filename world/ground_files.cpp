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
    return (SHORT)(uint16_t)(p[0] | (p[1] << 8));
}
bool IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}
}  // namespace

BYTE* ParseBandImage(const uint8_t* data, size_t size)
{
    int w = 0, h = 0;
    if (data && size >= 4) {
        w = Size16(data);
        h = Size16(data + 2);
    }
    const size_t wanted = (w > 0 && h > 0) ? (size_t)w * (size_t)h : 0;
    const size_t held = size >= 4 ? size - 4 : 0;
    const size_t copied = wanted < held ? wanted : held;
    // Only the texels the file holds are kept: a size word cannot make the
    // image larger than the file.
    const size_t allocated = copied < (size_t)BAND_IMAGE_MIN_BYTES ? (size_t)BAND_IMAGE_MIN_BYTES : copied;
    BYTE* image = new BYTE[allocated]();
    if (copied)
        std::memcpy(image, data + 4, copied);
    return image;
}

int ParseGroundGrid(const uint8_t* data, size_t size, BYTE** cells, SHORT* columns, SHORT* rows)
{
    *cells = nullptr;
    *columns = *rows = 0;
    if (!data || size < 4)
        return 0;
    const int c = Size16(data), r = Size16(data + 2);
    if (!IsPowerOfTwo(c) || !IsPowerOfTwo(r))
        return 0;
    // A grid the file does not hold whole is no grid: its sizes are wrong.
    const size_t bytes = (size_t)c * (size_t)r;
    if (size - 4 < bytes)
        return 0;
    *cells = new BYTE[bytes];
    std::memcpy(*cells, data + 4, bytes);
    *columns = (SHORT)c;
    *rows = (SHORT)r;
    return 1;
}
