// The textures of the generated models, drawn procedurally.
#include <cmath>

#include "tools/datagen/models.h"

namespace {

Texture Blank(int w, int h, uint8_t fill)
{
    Texture t;
    t.width = w;
    t.height = h;
    t.texels.assign((size_t)w * h, fill);
    return t;
}

// A 5 x 7 figure of each digit, one row per byte, bit 4 the left column.
const uint8_t kDigits[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

}  // namespace

Texture PuffTexture()
{
    // A soft grey-white ball: white in the middle, greyer toward the rim,
    // transparent outside it.
    Texture t = Blank(64, 64, 247);
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c) {
            double dx = c - 31.5, dy = r - 31.5;
            double d = std::sqrt(dx * dx + dy * dy);
            // A lumpy rim so the puff does not look like a disc.
            double rim = 29.0 + 2.5 * std::sin(std::atan2(dy, dx) * 5.0);
            if (d > rim)
                continue;
            int level = (int)(d / rim * 4.0);
            t.texels[(size_t)r * 64 + c] = (uint8_t)Shade(1, level);
        }
    return t;
}

Texture DoorTexture()
{
    // Sliding hangar doors: vertical panels with dark seams.
    Texture t = Blank(32, 32, (uint8_t)Shade(9, 1));
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            if (c % 8 == 0 || r == 0)
                t.texels[(size_t)r * 32 + c] = (uint8_t)Shade(6, 2);
    return t;
}

Texture SidingTexture()
{
    // Corrugated metal: alternating light and dark ribs.
    Texture t = Blank(32, 32, (uint8_t)Shade(9, 0));
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            if ((c / 2) % 2)
                t.texels[(size_t)r * 32 + c] = (uint8_t)Shade(9, 2);
    return t;
}

Texture TankTexture()
{
    // A latitude and longitude map (64 x 32) of a painted water tank: white
    // with a red band round the middle and a blue cap.
    Texture t = Blank(64, 32, (uint8_t)Shade(1, 0));
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 64; ++c) {
            uint8_t v = (uint8_t)Shade(1, 0);
            if (r >= 14 && r <= 17)
                v = (uint8_t)Shade(2, 0);
            else if (r >= 27)
                v = (uint8_t)Shade(4, 0);
            t.texels[(size_t)r * 64 + c] = v;
        }
    return t;
}

std::vector<uint8_t> NumbersImage()
{
    // 256 columns by 32 rows: digit d in the cell of columns 25 d .. 25 d + 24,
    // its 5 x 7 figure scaled by 4, white paint on a transparent ground.
    const int w = 256, h = 32;
    std::vector<uint8_t> image;
    image.push_back(w & 0xFF);
    image.push_back(w >> 8);
    image.push_back(h & 0xFF);
    image.push_back(h >> 8);
    std::vector<uint8_t> pixels((size_t)w * h, 247);
    for (int d = 0; d < 10; ++d)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                if (!(kDigits[d][row] & (0x10 >> col)))
                    continue;
                for (int dy = 0; dy < 4; ++dy)
                    for (int dx = 0; dx < 4; ++dx) {
                        int x = 25 * d + 2 + col * 4 + dx;
                        int y = 2 + row * 4 + dy;
                        pixels[(size_t)y * w + x] = (uint8_t)Shade(1, 0);
                    }
            }
    image.insert(image.end(), pixels.begin(), pixels.end());
    return image;
}
