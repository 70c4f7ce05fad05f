// The small pixel font and the description field writers.
#include "tools/datagen/panel_canvas.h"

#include <cstring>

namespace panelgen {

namespace {

// A 3 x 5 pixel font for the numbers on the faces: at this size a drawn
// font reads better than a scaled one.
const char* SmallGlyph(char ch)
{
    // Each glyph is five rows of three, top row first; the blank default has all 15 characters
    // too, so SmallText can index any result.
    switch (ch) {
    case '0': return "####.##.##.####";
    case '1': return ".#.##..#..#.###";
    case '2': return "###..#####..###";
    case '3': return "###..####..####";
    case '4': return "#.##.####..#..#";
    case '5': return "####..###..####";
    case '6': return "####..####.####";
    case '7': return "###..#..#..#..#";
    case '8': return "####.#####.####";
    case '9': return "####.####..####";
    default: return "...............";
    }
}

} // namespace

void SmallText(Canvas& c, const std::string& text, int cx, int cy, uint8_t colour)
{
    const int n = static_cast<int>(text.size());
    // Four columns a character less the last gap: "120" is 11 wide and starts at cx - 5.
    const int width = n * 4 - 1;
    int x0 = cx - width / 2;
    const int y0 = cy - 2;
    for (int i = 0; i < n; ++i, x0 += 4) {
        const char* g = SmallGlyph(text[static_cast<size_t>(i)]);
        // Only '#' pixels are written, so the face shows through the rest.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 3; ++x)
                if (g[y * 3 + x] == '#')
                    c.Put(x0 + x, y0 + y, colour);
    }
}

void Put32(uint8_t* p, int32_t v)
{
    // Shifting an unsigned copy fixes the byte order whatever the host's: -2 becomes FE FF FF FF.
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = u & 0xFF;
    p[1] = (u >> 8) & 0xFF;
    p[2] = (u >> 16) & 0xFF;
    p[3] = (u >> 24) & 0xFF;
}

void PutF32(uint8_t* p, float f)
{
    uint32_t u;
    // Copies the bit pattern, not the value: 1.0f is stored as 00 00 80 3F.
    std::memcpy(&u, &f, sizeof u);
    Put32(p, static_cast<int32_t>(u));
}

void PutRect(uint8_t* p, int x1, int y1, int x2, int y2)
{
    // Fills 16 bytes, which the caller must have room for.
    Put32(p, x1);
    Put32(p + 4, y1);
    Put32(p + 8, x2);
    Put32(p + 12, y2);
}

std::array<uint8_t, 72> ControlRecord(RECT rect, RECT source, int type, int16_t action)
{
    // Zeroed first, because bytes 36 to 67 and 70 to 71 are not set below.
    std::array<uint8_t, 72> r{};
    PutRect(&r[0], rect.left, rect.top, rect.right, rect.bottom);
    PutRect(&r[16], source.left, source.top, source.right, source.bottom);
    Put32(&r[32], type);
    r[68] = static_cast<uint8_t>(action & 0xFF);
    r[69] = static_cast<uint8_t>((action >> 8) & 0xFF);
    return r;
}

} // namespace panelgen
