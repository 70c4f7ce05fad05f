// Palette colours, shade tables and colour codes.
#include "render/palette.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/window.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

PALETTEENTRY g_PaletteEntries[kPaletteSize];
int32_t g_ShadeTable[kShadeTableSize];
int32_t g_ShadeClamp[kShadeClampSize];
double g_PaletteBrightness = 1.0;
int32_t g_PaletteContrast = 32;
double g_LightLevel = 1.0;
double g_PaletteLightLevel = 1.0;
HPALETTE g_hPalette;
int32_t g_LightVector[3] = {90, 0, 90};

namespace {

struct Rgb {
    int r, g, b;
};

const Rgb kBaseColour[kBaseColours] = {
    {0, 0, 0},       {255, 255, 255}, {230, 27, 10},   {125, 173, 95},  {60, 74, 239},
    {223, 220, 98},  {100, 100, 100}, {214, 105, 239}, {91, 78, 95},    {128, 128, 128},
    {135, 189, 176}, {156, 207, 143}, {56, 96, 127},   {110, 160, 150}, {207, 128, 80},
    {239, 235, 45},  {80, 100, 75},   {224, 159, 112}, {243, 133, 16},
};

// A colour channel computed in floating point, limited to 0..255.
BYTE Channel(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    return static_cast<BYTE>(v);
}

void SetEntry(int index, double r, double g, double b, BYTE flags)
{
    g_PaletteEntries[index] = {Channel(r), Channel(g), Channel(b), flags};
}

int ShadeLevel(int value, int minimum)
{
    int level = value < 10 ? value : 10;
    if (level < minimum)
        level = minimum;
    return level < 0 ? 0 : level;
}

// The unlimited level of entry i at scale 256: ((480 - i) x 11) >> 8, since
// (256 x 480 - 256 i) >> 8 is exactly 480 - i. It falls as i grows, so each
// level holds one run of entries; firstBelow[L] is where the levels below L
// begin (entry 0 has level 20, entry 639 level -7).
struct DepthRuns {
    int firstBelow[kShadeLevels + 1];
};

constexpr DepthRuns MakeDepthRuns()
{
    DepthRuns runs{};
    for (int level = 0; level <= kShadeLevels; ++level) {
        int i = 0;
        while (i < kShadeTableSize && (((480 - i) * 11) >> 8) >= level)
            ++i;
        runs.firstBelow[level] = i;
    }
    return runs;
}

constexpr DepthRuns kDepthRuns = MakeDepthRuns();

// Entries [from, to) of the shade table set to value, four at a time.
void FillEntries(int from, int to, int32_t value)
{
    int32_t* p = g_ShadeTable + from;
    int32_t* const end = g_ShadeTable + to;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(value);
    for (; end - p >= 4; p += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
#endif
    for (; p < end; ++p)
        *p = value;
}

} // namespace

void BuildDepthShadeTable(int scale, int minimumLevel)
{
    const int minimum = minimumLevel < 10 ? minimumLevel : 10;
    if (scale == 256) {
        // Every entry is its level limited to max(minimum, 0)..10: runs of
        // levels 10 down to that limit, which takes the rest.
        const int lowest = minimum > 0 ? minimum : 0;
        int from = 0;
        for (int level = 10; level > lowest; --level) {
            const int to = kDepthRuns.firstBelow[level];
            FillEntries(from, to, 10 + kBaseColours * level);
            from = to;
        }
        FillEntries(from, kShadeTableSize, 10 + kBaseColours * lowest);
        return;
    }
    for (int i = 0; i < kShadeTableSize; ++i) {
        const int value = (((scale * 480 - scale * i) >> 8) * 11) >> 8;
        g_ShadeTable[i] = 10 + kBaseColours * ShadeLevel(value, minimum);
    }
}

LOGPALETTE* BuildPalette(int contrast, double brightness, double lightLevel)
{
    HDC screen = GetDC(nullptr);
    std::memset(g_PaletteEntries, 0, sizeof g_PaletteEntries);
    GetSystemPaletteEntries(screen, 0, kPaletteSize, g_PaletteEntries);
    ReleaseDC(nullptr, screen);
    for (PALETTEENTRY& e : g_PaletteEntries)
        e.peFlags = 255;
    BuildDepthShadeTable(256, 0);
    for (int i = 0; i < kShadeClampSize; ++i)
        g_ShadeClamp[i] = i < 219 ? i : ((i - 10) % kBaseColours) + 200;

    // Contrast 128 makes all levels equal; below it higher levels are darker.
    const double k = contrast * 0.0078125 - 1.0;
    for (int level = 0; level <= kShadeLevels; ++level) {
        const double factor =
            level == kShadeLevels ? 0.862 : ((level * (1.0 / 11.0)) * k + 1.0) * brightness;
        for (int b = 0; b < kBaseColours; ++b) {
            const Rgb& c = kBaseColour[b];
            SetEntry(10 + kBaseColours * level + b, c.r * factor, c.g * factor, c.b * factor,
                     g_PaletteEntries[10 + kBaseColours * level + b].peFlags);
        }
    }
    for (int b = 0; b < 8; ++b) {
        const Rgb& c = kBaseColour[b];
        g_PaletteEntries[238 + b] = {BYTE(c.r), BYTE(c.g), BYTE(c.b), 255};
    }
    SetEntry(247, 208 * brightness, 255 * brightness, 255 * brightness, 0);
    for (int n = 0; n < 4; ++n)
        SetEntry(250 + n, (149 + 21 * n) * brightness, 255 * brightness, 255 * brightness, 0);
    g_PaletteEntries[0].peFlags = 0;
    g_PaletteEntries[1] = {0, 0, 0, 0};

    if (g_hPalette) {
        DeleteObject(g_hPalette);
        g_hPalette = nullptr;
    }
    auto* palette = static_cast<LOGPALETTE*>(
        std::malloc(sizeof(LOGPALETTE) + (kPaletteSize - 1) * sizeof(PALETTEENTRY)));
    if (!palette)
        return nullptr;
    palette->palVersion = 0x300;
    palette->palNumEntries = kPaletteSize;
    std::memcpy(palette->palPalEntry, g_PaletteEntries, sizeof g_PaletteEntries);
    AdjustPaletteSaturation(palette, lightLevel);
    return palette;
}

void AdjustPaletteSaturation(LOGPALETTE* palette, double factor)
{
    const float f = static_cast<float>(factor);
    // Stored as a byte without clamping, as the phone did; a factor within
    // 0..1 keeps every channel in range.
    auto adjust = [&](BYTE c, float grey) {
        const float v = (float(c) - grey) * f + grey;
        const long n = std::isfinite(v) && std::fabs(v) < 2e9f ? long(v) : 0;
        return static_cast<BYTE>(n & 255);
    };
    const int n = palette->palNumEntries < int(kPaletteSize) ? palette->palNumEntries : int(kPaletteSize);
    for (int i = 0; i < n; ++i) {
        PALETTEENTRY& e = palette->palPalEntry[i];
        const float grey = (float(e.peRed) + float(e.peGreen) + float(e.peBlue)) / 3.0f;
        e.peRed = adjust(e.peRed, grey);
        e.peGreen = adjust(e.peGreen, grey);
        e.peBlue = adjust(e.peBlue, grey);
        g_PaletteEntries[i] = e;
    }
}

void CreateSurfacePalette(float brightness, int contrast, double lightLevel)
{
    LOGPALETTE* palette = BuildPalette(contrast, brightness, lightLevel);
    if (palette) {
        g_hPalette = CreatePalette(palette);
        std::free(palette);
    }
    g_PaletteLightLevel = lightLevel;
}

void SetPaletteBrightness(float brightness)
{
    g_PaletteBrightness = brightness;
}
