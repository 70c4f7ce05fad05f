// The 8-bit bitmaps the data tools write: the packed device-independent
// bitmap of the program's resources (the 40-byte information header, 256
// colours as blue, green, red, 0, and the rows bottom-up, each padded to 4
// bytes) and the .bmp file of a panel (the same behind a 14-byte file
// header). Little-endian, field by field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dib8 {

struct Colour {
    uint8_t r, g, b;
};

inline void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

inline int Pitch(int width)
{
    return (width + 3) / 4 * 4;
}

// Appends the packed bitmap of `pixels` (palette indices, the top row first,
// `stride` bytes from one row to the next; a row's padding is written as 0),
// with up to 256 colours (the rest black) and the resolution given in
// pixels per metre.
inline void AppendPacked(std::vector<uint8_t>& out, int width, int height, const std::vector<Colour>& palette,
                         const uint8_t* pixels, size_t stride, uint32_t pixelsPerMetre = 0)
{
    const int pitch = Pitch(width);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height)); // positive: rows bottom-up
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(pitch * height));
    Put32(out, pixelsPerMetre);
    Put32(out, pixelsPerMetre);
    Put32(out, 256);
    Put32(out, 0);
    for (size_t i = 0; i < 256; ++i) {
        const Colour c = i < palette.size() ? palette[i] : Colour{0, 0, 0};
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * stride;
        out.insert(out.end(), row, row + width);
        out.insert(out.end(), static_cast<size_t>(pitch - width), 0);
    }
}

// The .bmp file: the file header, then the packed bitmap.
inline std::vector<uint8_t> File(int width, int height, const std::vector<Colour>& palette, const uint8_t* pixels,
                                 size_t stride, uint32_t pixelsPerMetre)
{
    std::vector<uint8_t> out;
    const uint32_t offset = 14 + 40 + 256 * 4;
    Put16(out, 0x4D42);
    Put32(out, offset + static_cast<uint32_t>(Pitch(width) * height));
    Put32(out, 0);
    Put32(out, offset);
    AppendPacked(out, width, height, palette, pixels, stride, pixelsPerMetre);
    return out;
}

} // namespace dib8
