// Blits copied by whole rows give the same bytes as the pixel-by-pixel path,
// for every format pair the system uses and for the ones it does not, under
// every kind of clipping: a table of copies, each made both ways from the
// same starting pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "tests/platform/gdi_test_util.h"

namespace {

constexpr int kSourceWidth = 40;
constexpr int kSourceHeight = 30;

// Where a copy lands: the screen through a window DC with a visible region,
// or a DIB section in a memory DC.
enum class Target { Screen, Dib8, Dib32, Dib32TopDown, Dib24 };

struct Copy {
    const char* name;
    int x, y, w, h, sx, sy, sw, sh;   // sw == 0: BitBlt, else StretchBlt
};

const Copy kCopies[] = {
    {"inside", 3, 4, 30, 20, 5, 6, 0, 0},
    {"whole source", 0, 0, kSourceWidth, kSourceHeight, 0, 0, 0, 0},
    {"past the target's edges", -7, -5, 60, 50, 0, 0, 0, 0},
    {"partly outside the source", 2, 2, 40, 30, -6, 10, 0, 0},
    {"one row", 1, 7, 25, 1, 3, 29, 0, 0},
    {"one column", 9, 0, 1, 25, 39, 2, 0, 0},
    {"stretched up", 1, 1, 45, 35, 2, 3, 20, 15},
    {"stretched down", 0, 0, 17, 11, 0, 0, kSourceWidth, kSourceHeight},
    {"mirrored across", 39, 0, -40, 30, 0, 0, 40, 30},
    {"mirrored upside down", 0, 29, 40, -30, 0, 0, 40, 30},
    {"source mirrored", 0, 0, 40, 30, 39, 29, -40, -30},
};

// Visible regions of a window DC whose logical (0, 0) is the screen point
// (10, 30): one rectangle around everything, one that cuts the copies, two
// side by side (copies spanning both), two with a copy wholly inside one.
struct Region {
    const char* name;
    std::vector<RECT> rects;
};

const Region kRegions[] = {
    {"whole screen", {{0, 0, 176, 220}}},
    {"cutting", {{14, 36, 40, 55}}},
    {"two beside", {{10, 30, 25, 80}, {25, 30, 70, 80}}},
    {"L shaped", {{0, 0, 176, 40}, {0, 40, 30, 220}}},
    {"copy inside the second", {{100, 100, 110, 110}, {0, 25, 80, 80}}},
};

std::vector<uint32_t> RandomTable(std::mt19937& rng, size_t entries) {
    std::vector<uint32_t> t(entries);
    for (uint32_t& c : t) c = rng() & 0xFFFFFF;
    return t;
}

void Scramble(std::mt19937& rng, uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(rng());
}

// A destination, its bytes and how to put them back.
struct Destination {
    std::unique_ptr<TestDib> dib;
    HDC dc = nullptr;
    uint8_t* bytes = nullptr;
    size_t size = 0;

    Destination(Target target, const Region& region, std::mt19937& rng) {
        switch (target) {
        case Target::Screen:
            dc = plat::CreateWindowDC(nullptr, POINT{10, 30}, region.rects.data(), int(region.rects.size()));
            bytes = reinterpret_cast<uint8_t*>(plat::ScreenPixels());
            size = size_t(plat::ScreenWidth()) * size_t(plat::ScreenHeight()) * 4;
            break;
        case Target::Dib8: dib = std::make_unique<TestDib>(50, 40, 8, RandomTable(rng, 256)); break;
        case Target::Dib32: dib = std::make_unique<TestDib>(50, 40, 32); break;
        case Target::Dib32TopDown: dib = std::make_unique<TestDib>(50, -40, 32); break;
        case Target::Dib24: dib = std::make_unique<TestDib>(50, 40, 24); break;
        }
        if (dib) {
            dc = dib->dc;
            bytes = dib->bits;
            size = size_t(dib->pitch) * size_t(dib->height);
        }
    }
    ~Destination() {
        if (!dib) plat::ReleaseWindowDC(dc);
    }
};

BOOL Run(HDC dst, HDC src, const Copy& c) {
    if (c.sw == 0) return BitBlt(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, SRCCOPY);
    return StretchBlt(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, c.sw, c.sh, SRCCOPY);
}

// Makes the copy pixel by pixel and by rows from the same starting bytes and
// compares the destination's bytes.
void ExpectSameBothWays(HDC dst, uint8_t* bytes, size_t size, HDC src, const Copy& c, std::mt19937& rng) {
    std::vector<uint8_t> start(size);
    Scramble(rng, start.data(), size);
    std::memcpy(bytes, start.data(), size);
    plat::UseRowCopies(false);
    const BOOL expectResult = Run(dst, src, c);
    std::vector<uint8_t> expect(bytes, bytes + size);
    std::memcpy(bytes, start.data(), size);
    plat::UseRowCopies(true);
    EXPECT_EQ(Run(dst, src, c), expectResult);
    ASSERT_TRUE(std::equal(expect.begin(), expect.end(), bytes)) << "the bytes differ";
    EXPECT_NE(expect, start) << "the copy wrote nothing";
}

struct Pair {
    const char* name;
    int sourceBpp;
    size_t tableEntries;   // 8-bit sources: fewer than 256 leaves indices past the table
    Target target;
};

const Pair kPairs[] = {
    {"8 to the screen", 8, 256, Target::Screen},
    {"8 with a short table to the screen", 8, 20, Target::Screen},
    {"32 to the screen", 32, 0, Target::Screen},
    {"8 to 8", 8, 256, Target::Dib8},
    {"8 to 32", 8, 256, Target::Dib32},
    {"8 to 32 top-down", 8, 100, Target::Dib32TopDown},
    {"32 to 32", 32, 0, Target::Dib32},
    {"32 to 8", 32, 0, Target::Dib8},
    {"8 to 24", 8, 256, Target::Dib24},
};

TEST(GdiRowCopy, SameBytesAsPixelByPixelForEveryPairCopyAndRegion) {
    std::vector<uint32_t> saved(plat::ScreenPixels(), plat::ScreenPixels() + 176 * 220);
    std::mt19937 rng(20);
    for (const Pair& pair : kPairs) {
        TestDib src(kSourceWidth, kSourceHeight, pair.sourceBpp, RandomTable(rng, pair.tableEntries));
        Scramble(rng, src.bits, size_t(src.pitch) * kSourceHeight);
        const size_t regions = pair.target == Target::Screen ? std::size(kRegions) : 1;
        for (size_t r = 0; r < regions; ++r) {
            Destination dst(pair.target, kRegions[r], rng);
            ASSERT_NE(dst.dc, nullptr);
            for (const Copy& c : kCopies) {
                SCOPED_TRACE(std::string(pair.name) + ", " + kRegions[r].name + ", " + c.name);
                ExpectSameBothWays(dst.dc, dst.bytes, dst.size, src.dc, c, rng);
            }
        }
    }
    std::copy(saved.begin(), saved.end(), plat::ScreenPixels());
}

// A bitmap copied onto itself reads the pixels as they were before the copy.
TEST(GdiRowCopy, OverlappingCopiesInsideOneBitmap) {
    std::mt19937 rng(7);
    for (int bpp : {8, 32}) {
        TestDib dib(50, 40, bpp, RandomTable(rng, 256));
        const size_t size = size_t(dib.pitch) * 40;
        for (const Copy& c : kCopies) {
            if (c.sw == 0 && c.x == c.sx && c.y == c.sy) continue;   // onto itself: nothing changes
            SCOPED_TRACE(std::to_string(bpp) + " bits, " + c.name);
            ExpectSameBothWays(dib.dc, dib.bits, size, dib.dc, c, rng);
        }
    }
}

// The screen colours of an 8-bit bitmap follow its colour table: a new table
// (as the view's picture gets when the light changes) shows at the next copy.
TEST(GdiRowCopy, ANewColourTableShowsAtTheNextCopy) {
    std::vector<uint32_t> saved(plat::ScreenPixels(), plat::ScreenPixels() + 176 * 220);
    TestDib src(4, 1, 8, SmallPalette());
    src.bits[0] = 2;
    src.bits[1] = 3;
    src.bits[2] = 4;
    src.bits[3] = 15;
    const RECT all{0, 0, 176, 220};
    HDC screen = plat::CreateWindowDC(nullptr, POINT{0, 0}, &all, 1);
    ASSERT_TRUE(BitBlt(screen, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(plat::ScreenPixel(0, 0), 0xFF0000u);
    EXPECT_EQ(plat::ScreenPixel(3, 0), 0xF0F0F0u);
    const RGBQUAD dusk[2] = {{0x40, 0x20, 0x10, 0}, {0x44, 0x33, 0x22, 0}};
    ASSERT_EQ(SetDIBColorTable(src.dc, 2, 2, dusk), 2u);
    ASSERT_TRUE(BitBlt(screen, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(plat::ScreenPixel(0, 0), 0x102040u);
    EXPECT_EQ(plat::ScreenPixel(1, 0), 0x223344u);
    EXPECT_EQ(plat::ScreenPixel(2, 0), 0x0000FFu);
    // A bitmap made compatible with it takes the new table too.
    HBITMAP twin = CreateCompatibleBitmap(src.dc, 4, 1);
    HDC twinDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(twinDc, twin);
    ASSERT_TRUE(BitBlt(twinDc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY));
    ASSERT_TRUE(BitBlt(screen, 10, 0, 4, 1, twinDc, 0, 0, SRCCOPY));
    EXPECT_EQ(plat::ScreenPixel(10, 0), 0x102040u);
    SelectObject(twinDc, old);
    DeleteDC(twinDc);
    DeleteObject(twin);
    plat::ReleaseWindowDC(screen);
    std::copy(saved.begin(), saved.end(), plat::ScreenPixels());
}

}  // namespace
