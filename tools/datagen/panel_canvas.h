// The panel bitmaps' drawing: the palette the generated panels share, an
// 8-bit canvas drawn pixel by pixel or through GDI and written as a bitmap
// file, a small pixel font for numbers, and the little-endian writers of
// the panel description's fields.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "tools/common/dib8.h"

namespace panelgen {

inline constexpr double kPi = 3.14159265358979;

inline double Rad(double degrees)
{
    return degrees * kPi / 180.0;
}

// The palette: the panel's own colours first, the sky and ground colours
// the attitude indicator looks for exactly.
enum : uint8_t {
    Black,
    White,
    Sky,
    Ground,
    Orange,
    PanelGrey,
    PanelLight,
    PanelDark,
    BezelColour,
    FaceColour,
    Green,
    Yellow,
    Red,
    MidGrey,
    LightGrey,
    ScrewColour,
    LabelColour,
    ColourCount
};

inline constexpr uint8_t kColours[ColourCount][3] = {
    {0, 0, 0},       {255, 255, 255}, {2, 171, 232},   {84, 76, 76},    {255, 128, 64},  {62, 64, 70},
    {92, 96, 104},   {34, 35, 39},    {18, 18, 20},    {8, 8, 10},      {40, 200, 64},   {250, 210, 40},
    {230, 40, 40},   {140, 140, 146}, {205, 205, 210}, {120, 124, 132}, {225, 225, 200},
};

class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height)
    {
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colours[256];
        } info = {};
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = width_;
        info.header.biHeight = -height_;
        info.header.biPlanes = 1;
        info.header.biBitCount = 8;
        info.header.biClrUsed = 256;
        for (int i = 0; i < 256; ++i)
            info.colours[i] = Palette(i);
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits_, nullptr, 0);
        SelectObject(dc_, bitmap_);
        SetBkMode(dc_, TRANSPARENT);
    }
    ~Canvas()
    {
        DeleteDC(dc_);
        DeleteObject(bitmap_);
        for (HFONT f : fonts_)
            DeleteObject(f);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    static RGBQUAD Palette(int i)
    {
        if (i < ColourCount)
            return RGBQUAD{kColours[i][2], kColours[i][1], kColours[i][0], 0};
        // The rest: a grey ramp, never used by the drawing.
        const BYTE v = static_cast<BYTE>((i - ColourCount) * 255 / (255 - ColourCount));
        return RGBQUAD{v, v, v, 0};
    }
    static COLORREF Ref(uint8_t c) { return RGB(kColours[c][0], kColours[c][1], kColours[c][2]); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return (width_ + 3) / 4 * 4; }
    uint8_t* Row(int y) { return static_cast<uint8_t*>(bits_) + y * Pitch(); }

    void Put(int x, int y, uint8_t c)
    {
        if (x >= 0 && x < width_ && y >= 0 && y < height_)
            Row(y)[x] = c;
    }
    void Fill(int x1, int y1, int x2, int y2, uint8_t c)
    {
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                Put(x, y, c);
    }
    // Every pixel whose centre lies within radius r of (cx, cy).
    void Disc(double cx, double cy, double r, uint8_t c)
    {
        for (int y = static_cast<int>(cy - r - 1); y <= cy + r + 1; ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= cx + r + 1; ++x)
                if (std::hypot(x - cx, y - cy) <= r)
                    Put(x, y, c);
    }
    // A ring between two radii over screen angles a0..a1 (degrees, 0 right,
    // clockwise).
    void Arc(double cx, double cy, double r0, double r1, double a0, double a1, uint8_t c)
    {
        for (int y = static_cast<int>(cy - r1 - 1); y <= cy + r1 + 1; ++y)
            for (int x = static_cast<int>(cx - r1 - 1); x <= cx + r1 + 1; ++x) {
                const double d = std::hypot(x - cx, y - cy);
                if (d < r0 || d > r1)
                    continue;
                double a = std::atan2(y - cy, x - cx) * 180.0 / kPi;
                while (a < a0)
                    a += 360.0;
                if (a <= a1)
                    Put(x, y, c);
            }
    }
    // A radial mark at screen angle a (degrees) from radius r0 to r1.
    void Tick(double cx, double cy, double a, double r0, double r1, uint8_t c, int width = 1)
    {
        const double ca = std::cos(Rad(a)), sa = std::sin(Rad(a));
        const int steps = static_cast<int>((r1 - r0) * 3) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double r = r0 + (r1 - r0) * i / steps;
            const int x = static_cast<int>(std::lround(cx + ca * r));
            const int y = static_cast<int>(std::lround(cy + sa * r));
            Put(x, y, c);
            if (width > 1) {
                // The second pixel beside the mark, across it.
                Put(static_cast<int>(std::lround(cx + ca * r - sa * 0.9)),
                    static_cast<int>(std::lround(cy + sa * r + ca * 0.9)), c);
            }
        }
    }
    void Line(int x1, int y1, int x2, int y2, uint8_t c)
    {
        const int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        for (int i = 0; i <= n; ++i)
            Put(x1 + (n ? (x2 - x1) * i / n : 0), y1 + (n ? (y2 - y1) * i / n : 0), c);
    }
    void Polygon(const std::vector<POINT>& points, uint8_t c)
    {
        HBRUSH brush = CreateSolidBrush(Ref(c));
        HPEN pen = CreatePen(PS_SOLID, 1, Ref(c));
        SelectObject(dc_, brush);
        SelectObject(dc_, pen);
        ::Polygon(dc_, points.data(), static_cast<int>(points.size()));
        SelectObject(dc_, GetStockObject(NULL_BRUSH));
        SelectObject(dc_, GetStockObject(BLACK_PEN));
        DeleteObject(brush);
        DeleteObject(pen);
    }
    // Text centred on (cx, cy).
    void Text(const std::u16string& text, int cx, int cy, int height, int weight, uint8_t c)
    {
        LOGFONTW lf = {};
        lf.lfHeight = -height;
        lf.lfWeight = weight;
        const std::u16string face = u"Tahoma";
        std::copy(face.begin(), face.end(), lf.lfFaceName);
        HFONT font = CreateFontIndirectW(&lf);
        fonts_.push_back(font);
        SelectObject(dc_, font);
        SetTextColor(dc_, Ref(c));
        SIZE extent = {};
        GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &extent);
        ExtTextOutW(dc_, cx - extent.cx / 2, cy - extent.cy / 2, 0, nullptr, text.c_str(),
                    static_cast<UINT>(text.size()), nullptr);
    }

    // The .bmp file of the picture.
    std::vector<uint8_t> File()
    {
        std::vector<dib8::Colour> palette(256);
        for (int i = 0; i < 256; ++i) {
            const RGBQUAD q = Palette(i);
            palette[i] = dib8::Colour{q.rgbRed, q.rgbGreen, q.rgbBlue};
        }
        return dib8::File(width_, height_, palette, Row(0), static_cast<size_t>(Pitch()), 2835);
    }

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    void* bits_ = nullptr;
    std::vector<HFONT> fonts_;
};

// Small text centred on (cx, cy), one column between letters; digits only.
void SmallText(Canvas& c, const std::string& text, int cx, int cy, uint8_t colour);

void Put32(uint8_t* p, int32_t v);
void PutF32(uint8_t* p, float f);
void PutRect(uint8_t* p, int x1, int y1, int x2, int y2);
// A 72-byte control record: rectangle, source rectangle, type and the key
// button's action.
std::array<uint8_t, 72> ControlRecord(RECT rect, RECT source, int type, int16_t action = 0);

} // namespace panelgen
