// splashgen: draws the start picture, a small aircraft over a lake and hills
// at dusk with the program's title, and writes it as a generated C++ source
// holding a packed 176x220 8-bit DIB.
//
// The picture is rendered in floating-point RGB at four times the size (for
// smooth edges), the title is drawn with the platform's own fonts, and the
// result is reduced to 256 colours by median cut with a light ordered dither.
// The bottom rows stay plain dark ground: the splash puts its progress bar
// at rows 200-210 there and the About box writes two lines of credits 16 and
// 32 pixels above the bottom. The top 20 rows, under the title bar, are
// plain sky.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/wstr.h"
#include "tools/common/dib8.h"

namespace {

constexpr int kWidth = 176;
constexpr int kHeight = 220;
constexpr int kSuper = 4;
constexpr double kHorizon = 132.0;
constexpr double kSunX = 126.0;
constexpr double kSunY = 113.0;
constexpr double kSunRadius = 11.0;

struct Rgb {
    double r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(const Rgb& a, double k)
{
    return {a.r * k, a.g * k, a.b * k};
}

Rgb Add(const Rgb& a, const Rgb& b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}

double Smooth(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// The dusk sky from the zenith (t = 0) to the horizon (t = 1).
Rgb SkyGradient(double t)
{
    static const std::array<std::pair<double, Rgb>, 6> stops = {{
        {0.00, {12, 14, 48}},
        {0.30, {40, 30, 88}},
        {0.55, {112, 52, 108}},
        {0.75, {206, 92, 84}},
        {0.90, {246, 148, 72}},
        {1.00, {255, 204, 120}},
    }};
    t = std::clamp(t, 0.0, 1.0);
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const double u = (t - stops[i - 1].first) / (stops[i].first - stops[i - 1].first);
            return Mix(stops[i - 1].second, stops[i].second, u);
        }
    }
    return stops.back().second;
}

Rgb Sky(double x, double y)
{
    Rgb c = SkyGradient(y / kHorizon);
    const double d = std::hypot(x - kSunX, (y - kSunY) * 1.4);
    c = Add(c, Scale(Rgb{255, 150, 80}, 0.55 * std::exp(-d / 26.0)));
    if (d < kSunRadius * 1.4)
        c = Mix(c, Rgb{255, 238, 176}, Smooth(kSunRadius * 1.4, kSunRadius, d));
    return c;
}

double FarRidge(double x)
{
    return 117.0 - 7.0 * std::sin(x * 0.045 + 1.0) - 5.0 * std::sin(x * 0.11 + 2.3) - 2.5 * std::sin(x * 0.29 + 0.7);
}

// How much of the near hills stands at x: they fall away toward the sun.
double NearRise(double x)
{
    return 1.0 - Smooth(20.0, 112.0, x);
}

double NearRidge(double x)
{
    return kHorizon - NearRise(x) * (16.0 + 5.0 * std::sin(x * 0.08 + 0.4) + 2.0 * std::sin(x * 0.27 + 1.3)) + 1.0;
}

// The foot of the near hills, where they meet the lake.
double NearFoot(double x)
{
    return kHorizon + NearRise(x) * 24.0;
}

double Shore(double x)
{
    return 152.0 + 4.0 * std::sin(x * 0.05 + 0.8) + 2.0 * std::sin(x * 0.17);
}

// A fir tree on the shore: a narrow triangle with its foot at (x0, foot).
bool InTree(double x, double y, double x0, double foot, double height)
{
    if (y > foot || y < foot - height)
        return false;
    const double half = (y - (foot - height)) / height * height * 0.22;
    return std::fabs(x - x0) <= half;
}

Rgb Landscape(double x, double y)
{
    const Rgb farHill{104, 58, 104};
    const Rgb nearHill{56, 34, 70};
    const Rgb ground{34, 24, 44};
    const Rgb groundDeep{16, 12, 24};

    const double shore = Shore(x);
    if (y >= shore) {
        Rgb c = Mix(ground, groundDeep, (y - shore) / 40.0);
        // A faint rim of light along the shore.
        c = Add(c, Scale(Rgb{90, 50, 40}, std::exp(-(y - shore) / 2.0) * 0.5));
        return c;
    }
    static const double trees[][3] = {{14, 0, 13}, {22, 0, 9}, {31, 0, 11}, {40, 0, 7}, {150, 0, 8}, {158, 0, 12},
                                      {166, 0, 9}};
    for (const auto& t : trees)
        if (InTree(x, y, t[0], Shore(t[0]) + 1.0, t[2]))
            return Rgb{24, 16, 32};
    if (y >= NearRidge(x) && y <= NearFoot(x))
        return Mix(nearHill, Rgb{44, 26, 56}, (y - NearRidge(x)) / 18.0);
    if (y < kHorizon) {
        if (y >= FarRidge(x)) {
            // Haze: the far hills take on the glow near the sun.
            const double glow = std::exp(-std::fabs(x - kSunX) / 40.0);
            return Mix(farHill, Rgb{170, 92, 100}, glow * 0.45 + (y - FarRidge(x)) / 60.0);
        }
        return Sky(x, y);
    }
    // The lake mirrors the sky, darker and rippled, with the sun's streak.
    const double mirrored = 2.0 * kHorizon - y;
    const double ripple = std::sin(y * 2.1 + std::sin(x * 0.3) * 1.5) * 0.5 + 0.5;
    Rgb c = Scale(SkyGradient(mirrored / kHorizon), 0.62 + 0.1 * ripple);
    const double streakWidth = 3.0 + (y - kHorizon) * 0.45;
    const double streak = std::exp(-std::pow((x - kSunX) / streakWidth, 2.0)) * (0.4 + 0.6 * ripple);
    c = Mix(c, Rgb{255, 214, 140}, streak * (1.0 - (y - kHorizon) / 30.0));
    return c;
}

struct Point {
    double x, y;
};

bool InPolygon(const std::vector<Point>& poly, double x, double y)
{
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > y) != (poly[j].y > y)) {
            const double cx = poly[j].x + (y - poly[j].y) * (poly[i].x - poly[j].x) / (poly[i].y - poly[j].y);
            if (x < cx)
                inside = !inside;
        }
    }
    return inside;
}

// The aircraft seen from below against the sky: a high-wing single engine
// plane, nose toward the upper right. Shapes in its own frame (x forward,
// y toward the right wing), then turned and placed.
struct Aircraft {
    double cx = 56.0, cy = 88.0, heading = -0.62, scale = 1.0;
    std::vector<std::vector<Point>> parts;

    Aircraft()
    {
        parts.push_back({{12, 0}, {10.5, -1.4}, {6, -2}, {-2, -1.8}, {-11, -0.8}, {-15, -0.6},
                         {-15, 0.6}, {-11, 0.8}, {-2, 1.8}, {6, 2}, {10.5, 1.4}});
        parts.push_back({{4.5, -19}, {4.5, 19}, {-0.5, 19}, {-1.5, 17}, {-1.5, -17}, {-0.5, -19}});
        parts.push_back({{-11, -6.5}, {-11, 6.5}, {-14, 6.5}, {-14.6, 5.5}, {-14.6, -5.5}, {-14, -6.5}});
        for (auto& part : parts)
            for (Point& p : part)
                p = ToPicture(p);
    }

    Point ToPicture(Point p) const
    {
        const double c = std::cos(heading), s = std::sin(heading);
        return {cx + (p.x * c - p.y * s) * scale, cy + (p.x * s + p.y * c) * scale};
    }

    bool Covers(double x, double y) const
    {
        for (const auto& part : parts)
            if (InPolygon(part, x, y))
                return true;
        return false;
    }
};

std::vector<Rgb> RenderScene()
{
    const Aircraft plane;
    std::vector<Rgb> image(kWidth * kHeight, Rgb{0, 0, 0});
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < kSuper; ++sy) {
                for (int sx = 0; sx < kSuper; ++sx) {
                    const double x = px + (sx + 0.5) / kSuper;
                    const double y = py + (sy + 0.5) / kSuper;
                    Rgb c = Landscape(x, y);
                    if (plane.Covers(x, y))
                        c = Rgb{30, 22, 42};
                    sum = Add(sum, c);
                }
            }
            image[py * kWidth + px] = Scale(sum, 1.0 / (kSuper * kSuper));
        }
    }
    // Stars in the dark upper sky, fewer toward the glow.
    uint32_t seed = 0x2468ACE1u;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    for (int i = 0; i < 60; ++i) {
        const int x = static_cast<int>(next() % kWidth);
        const int y = static_cast<int>(next() % 70);
        const double fade = 1.0 - y / 70.0;
        if (static_cast<double>(next() % 100) / 100.0 > fade)
            continue;
        Rgb& c = image[y * kWidth + x];
        c = Mix(c, Rgb{236, 232, 255}, 0.35 + 0.55 * fade * (next() % 100) / 100.0);
    }
    // Navigation lights: red on the left wing tip, green on the right, a
    // white one on the tail.
    const Point left = plane.ToPicture({1.5, -19.5});
    const Point right = plane.ToPicture({1.5, 19.5});
    const Point tail = plane.ToPicture({-15.5, 0});
    image[static_cast<int>(left.y) * kWidth + static_cast<int>(left.x)] = Rgb{255, 40, 40};
    image[static_cast<int>(right.y) * kWidth + static_cast<int>(right.x)] = Rgb{60, 255, 90};
    image[static_cast<int>(tail.y) * kWidth + static_cast<int>(tail.x)] = Rgb{255, 255, 255};
    return image;
}

// Draws text with the platform's fonts into a coverage mask of the picture's
// size: drawn at four times the size and averaged down.
std::vector<double> TextMask(const std::u16string& text, int pixelHeight, int weight, int top, int maxWidth)
{
    const int w = kWidth * kSuper, h = kHeight * kSuper;
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = w;
    info.header.biHeight = -h;
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biClrUsed = 2;
    info.colours[1] = RGBQUAD{255, 255, 255, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);

    int height = pixelHeight * kSuper;
    HFONT font = nullptr;
    SIZE extent = {};
    for (;;) {
        LOGFONTW lf = {};
        lf.lfHeight = -height;
        lf.lfWeight = weight;
        const std::u16string face = u"Tahoma";
        std::copy(face.begin(), face.end(), lf.lfFaceName);
        if (font)
            DeleteObject(font);
        font = CreateFontIndirectW(&lf);
        SelectObject(dc, font);
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        if (extent.cx <= maxWidth * kSuper || height <= 8 * kSuper)
            break;
        height -= kSuper;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    ExtTextOutW(dc, (w - extent.cx) / 2, top * kSuper, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()),
                nullptr);

    std::vector<double> mask(kWidth * kHeight, 0.0);
    const uint8_t* p = static_cast<const uint8_t*>(bits);
    const int stride = (w + 3) & ~3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (p[y * stride + x])
                mask[(y / kSuper) * kWidth + x / kSuper] += 1.0 / (kSuper * kSuper);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return mask;
}

void DrawTitle(std::vector<Rgb>& image)
{
    struct Line {
        std::u16string text;
        int size, weight, top;
        Rgb colour;
    };
    const Line lines[] = {
        {u"Dazo's", 12, FW_NORMAL, 25, Rgb{255, 206, 128}},
        {u"Flight Simulator", 18, FW_BOLD, 39, Rgb{255, 244, 226}},
    };
    for (const Line& line : lines) {
        const std::vector<double> mask = TextMask(line.text, line.size, line.weight, line.top, 164);
        // A soft dark shadow one pixel down and right, then the text.
        for (int y = kHeight - 1; y >= 1; --y)
            for (int x = kWidth - 1; x >= 1; --x) {
                const double m = mask[(y - 1) * kWidth + (x - 1)];
                if (m > 0)
                    image[y * kWidth + x] = Mix(image[y * kWidth + x], Rgb{8, 6, 24}, m * 0.8);
            }
        for (int i = 0; i < kWidth * kHeight; ++i)
            if (mask[i] > 0)
                image[i] = Mix(image[i], line.colour, mask[i]);
    }
}

using Colour = dib8::Colour;

// Median cut: boxes of colours split at the median of their widest channel
// until there are `count` of them; each box gives its mean.
std::vector<Colour> MedianCut(const std::vector<Colour>& pixels, size_t count)
{
    std::vector<std::vector<Colour>> boxes = {pixels};
    auto range = [](const std::vector<Colour>& box, int channel) {
        int lo = 255, hi = 0;
        for (const Colour& c : box) {
            const int v = channel == 0 ? c.r : channel == 1 ? c.g : c.b;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return hi - lo;
    };
    while (boxes.size() < count) {
        size_t best = boxes.size();
        double bestScore = 0;
        int bestChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2)
                continue;
            for (int ch = 0; ch < 3; ++ch) {
                const double score = range(boxes[i], ch) * std::sqrt(static_cast<double>(boxes[i].size()));
                if (score > bestScore) {
                    bestScore = score;
                    best = i;
                    bestChannel = ch;
                }
            }
        }
        if (best == boxes.size() || bestScore <= 0)
            break;
        std::vector<Colour>& box = boxes[best];
        auto key = [bestChannel](const Colour& c) { return bestChannel == 0 ? c.r : bestChannel == 1 ? c.g : c.b; };
        std::sort(box.begin(), box.end(), [&](const Colour& a, const Colour& b) { return key(a) < key(b); });
        std::vector<Colour> upper(box.begin() + static_cast<long>(box.size() / 2), box.end());
        box.resize(box.size() / 2);
        boxes.push_back(std::move(upper));
    }
    std::vector<Colour> palette;
    for (const auto& box : boxes) {
        double r = 0, g = 0, b = 0;
        for (const Colour& c : box) {
            r += c.r;
            g += c.g;
            b += c.b;
        }
        const double n = static_cast<double>(box.size());
        palette.push_back({static_cast<uint8_t>(std::lround(r / n)), static_cast<uint8_t>(std::lround(g / n)),
                           static_cast<uint8_t>(std::lround(b / n))});
    }
    std::sort(palette.begin(), palette.end(), [](const Colour& a, const Colour& b) {
        return a.r + a.g + a.b < b.r + b.g + b.b;
    });
    while (palette.size() < 256)
        palette.push_back({0, 0, 0});
    return palette;
}

uint8_t ToByte(double v)
{
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: splashgen OUTPUT.cpp\n");
        return 2;
    }
    std::vector<Rgb> image = RenderScene();
    DrawTitle(image);

    // A light ordered dither keeps the gradients free of bands.
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<Colour> pixels(image.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb& c = image[y * kWidth + x];
            const double d = (bayer[y & 3][x & 3] - 7.5) * 0.4;
            pixels[y * kWidth + x] = {ToByte(c.r + d), ToByte(c.g + d), ToByte(c.b + d)};
        }
    const std::vector<Colour> palette = MedianCut(pixels, 256);

    // Every pixel as its nearest colour of the palette.
    std::vector<uint8_t> indices(pixels.size());
    for (size_t p = 0; p < pixels.size(); ++p) {
        const Colour& c = pixels[p];
        int best = 0;
        long bestDistance = -1;
        for (int i = 0; i < 256; ++i) {
            const long dr = c.r - palette[i].r, dg = c.g - palette[i].g, db = c.b - palette[i].b;
            const long distance = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        indices[p] = static_cast<uint8_t>(best);
    }
    std::vector<uint8_t> dib;
    dib8::AppendPacked(dib, kWidth, kHeight, palette, indices.data(), kWidth);

    const std::string path = argv[1];
    const std::string temp = path + ".tmp";
    FILE* out = std::fopen(temp.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "splashgen: cannot write %s\n", temp.c_str());
        return 1;
    }
    std::fprintf(out, "// Generated by tools/splashgen: the start picture, bitmap 130.\n");
    std::fprintf(out, "#include \"resources/splash_bitmap.h\"\n\n");
    std::fprintf(out, "const unsigned char g_SplashBitmap[kSplashBitmapSize] = {\n");
    for (size_t i = 0; i < dib.size(); ++i)
        std::fprintf(out, "%s%u,%s", (i % 24 == 0) ? "    " : "", dib[i], (i % 24 == 23) ? "\n" : "");
    std::fprintf(out, "\n};\n");
    const bool ok = std::fclose(out) == 0;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "splashgen: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
