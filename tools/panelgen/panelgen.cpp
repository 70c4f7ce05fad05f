// panelgen: draws the instrument panel's resource bitmaps and writes them as
// a generated C++ source of packed 8-bit DIBs:
// - 132, the heading tape: 256 x 16, white marks on a black card, one turn
//   across its width (column = heading x 256 / 360 degrees: N at 0, E at 64,
//   S at 128, W at 192), a mark every 10 degrees, a long one with its
//   number every 30;
// - 133 to 135, the course indicator's flags: 14 x 7, "TO" and "FR" black on
//   white, "OFF" white on red.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "tools/common/dib8.h"

namespace {

// One drawn image on its way to PackDib, which expects width x height pixels without row padding,
// each an index into the palette. The palette may be shorter than 256 entries.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // top row first
    std::vector<RGBQUAD> palette;
};

// The packed DIB of the picture.
std::vector<uint8_t> PackDib(const Picture& p)
{
    std::vector<dib8::Colour> palette;
    for (const RGBQUAD& c : p.palette)
        palette.push_back(dib8::Colour{c.rgbRed, c.rgbGreen, c.rgbBlue});
    std::vector<uint8_t> dib;
    dib8::AppendPacked(dib, p.width, p.height, palette, p.pixels.data(), static_cast<size_t>(p.width));
    return dib;
}

// Takes the usual red, green, blue order and swaps it, since RGBQUAD stores blue first.
RGBQUAD Rgb(int r, int g, int b)
{
    return RGBQUAD{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0};
}

// The heading tape, drawn with the platform's GDI into an 8-bit DIB.
Picture DrawTape()
{
    Picture p;
    p.width = 256;
    p.height = 16;
    // Card, white marks and numbers, orange letters. The colours drawn with below repeat these
    // values exactly, so that GDI's colour matching finds them in the bitmap's colour table;
    // change both together.
    p.palette = {Rgb(16, 16, 16), Rgb(255, 255, 255), Rgb(255, 128, 64)};
    // BITMAPINFO has room for one colour only, so this layout puts all three directly behind the
    // header.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[3];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = p.width;
    // Negative height makes the section top-down, so its memory already has the row order Picture
    // wants.
    info.header.biHeight = -p.height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biClrUsed = 3;
    std::copy(p.palette.begin(), p.palette.end(), info.colours);
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc, bitmap);
    RECT all{0, 0, p.width, p.height};
    HBRUSH black = CreateSolidBrush(RGB(16, 16, 16));
    FillRect(dc, &all, black);
    DeleteObject(black);

    SelectObject(dc, GetStockObject(WHITE_PEN));
    for (int deg = 0; deg < 360; deg += 10) {
        // Integer division rounds down: 10 degrees falls on column 7, 90 on 64 and 350 on 248.
        const int x = deg * 256 / 360;
        const int top = deg % 30 == 0 ? 11 : 13;
        MoveToEx(dc, x, top, nullptr);
        // LineTo leaves out its end point, so aiming at row 16 fills row 15. Long marks cover rows
        // 11 to 15, short ones 13 to 15.
        LineTo(dc, x, p.height);
    }
    LOGFONTW lf = {};
    // A negative height asks for the character height, without the internal leading a positive
    // cell height would include.
    lf.lfHeight = -10;
    lf.lfWeight = FW_BOLD;
    const std::u16string face = u"Tahoma";
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    HFONT font = CreateFontIndirectW(&lf);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    // Labels stand 30 degrees apart and the numbers are tens of degrees, so 12 means 120.
    static const char16_t* kLabels[12] = {u"N", u"3", u"6", u"E", u"12", u"15", u"S", u"21", u"24", u"W", u"30", u"33"};
    for (int i = 0; i < 12; ++i) {
        const std::u16string text = kLabels[i];
        SIZE extent = {};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        const int centre = i * 30 * 256 / 360;
        // Each third label is a compass letter and gets the orange; the numbers are white.
        SetTextColor(dc, i % 3 == 0 ? RGB(255, 128, 64) : RGB(255, 255, 255));
        // A label across an end of the strip is drawn a turn further too,
        // so that N wraps round.
        const int left = centre - extent.cx / 2;
        // An 8-pixel-wide N centred on 0 has left = -4: it is drawn at -4 and again at 252, each
        // half clipped by the bitmap, while -260 is skipped as wholly outside.
        for (int x : {left, left + 256, left - 256}) {
            if (x + extent.cx > 0 && x < 256)
                ExtTextOutW(dc, x, 0, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
        }
    }
    // The pixels belong to the bitmap, so they have to be copied out before it is deleted.
    const uint8_t* src = static_cast<const uint8_t*>(bits);
    const int pitch = (p.width + 3) / 4 * 4;
    p.pixels.resize(static_cast<size_t>(p.width * p.height));
    for (int y = 0; y < p.height; ++y)
        std::copy(src + y * pitch, src + y * pitch + p.width, p.pixels.begin() + y * p.width);
    // The DC goes first, because a bitmap or font should not be deleted while still selected into
    // one.
    DeleteDC(dc);
    DeleteObject(bitmap);
    DeleteObject(font);
    return p;
}

// 3 x 5 letters for the flags, one string of 5 rows each.
const char* Glyph(char c)
{
    switch (c) {
    case 'T':
        return "###"
               ".#."
               ".#."
               ".#."
               ".#.";
    case 'O':
        return "###"
               "#.#"
               "#.#"
               "#.#"
               "###";
    case 'F':
        return "###"
               "#.."
               "##."
               "#.."
               "#..";
    case 'R':
        return "##."
               "#.#"
               "##."
               "#.#"
               "#.#";
    // Any other character becomes a blank cell that still takes its place in the text.
    default:
        return "...............";
    }
}

// Draws text centred on a plain field, with index 0 for the field and 1 for the ink. The text must
// fit 14 columns, which allows three letters at most, as nothing clips the writes.
Picture DrawFlag(const char* text, RGBQUAD field, RGBQUAD ink)
{
    Picture p;
    p.width = 14;
    p.height = 7;
    p.palette = {field, ink};
    p.pixels.assign(static_cast<size_t>(p.width * p.height), 0);
    const int n = static_cast<int>(std::string(text).size());
    // Three columns a letter and one between letters: "OFF" takes 11 and starts at column 1, "TO"
    // takes 7 and starts at column 3. The five letter rows land on rows 1 to 5, leaving one clear
    // above and below.
    const int total = n * 3 + (n - 1);
    int x0 = (p.width - total) / 2;
    for (int i = 0; i < n; ++i, x0 += 4) {
        const char* g = Glyph(text[i]);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 3; ++x)
                if (g[y * 3 + x] == '#')
                    p.pixels[static_cast<size_t>((y + 1) * p.width + x0 + x)] = 1;
    }
    return p;
}

// Writes 24 values to a line. The comma after the last value is legal in an initializer.
void WriteArray(FILE* out, const char* name, const std::vector<uint8_t>& bytes)
{
    std::fprintf(out, "const unsigned char %s[%zu] = {\n", name, bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        std::fprintf(out, "%s%u,%s", (i % 24 == 0) ? "    " : "", bytes[i], (i % 24 == 23) ? "\n" : "");
    std::fprintf(out, "\n};\n\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: panelgen OUTPUT.cpp\n");
        return 2;
    }
    const std::vector<uint8_t> tape = PackDib(DrawTape());
    const std::vector<uint8_t> to = PackDib(DrawFlag("TO", Rgb(240, 240, 240), Rgb(0, 0, 0)));
    const std::vector<uint8_t> from = PackDib(DrawFlag("FR", Rgb(240, 240, 240), Rgb(0, 0, 0)));
    const std::vector<uint8_t> off = PackDib(DrawFlag("OFF", Rgb(200, 24, 24), Rgb(255, 255, 255)));

    const std::string path = argv[1];
    // Writing beside the target and renaming at the end keeps a half-written source from appearing
    // under the final name.
    const std::string temp = path + ".tmp";
    FILE* out = std::fopen(temp.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "panelgen: cannot write %s\n", temp.c_str());
        return 1;
    }
    std::fprintf(out, "// Generated by tools/panelgen: the heading tape and the course flags.\n");
    // A const array at namespace scope is private to its source file in C++ unless an earlier
    // declaration makes it extern, so this include has to precede the arrays.
    std::fprintf(out, "#include \"resources/panel_bitmaps.h\"\n\n");
    WriteArray(out, "g_CompassTapeBitmap", tape);
    WriteArray(out, "g_FlagToBitmap", to);
    WriteArray(out, "g_FlagFromBitmap", from);
    WriteArray(out, "g_FlagOffBitmap", off);
    // Closing flushes the buffered text, so a full disk may show only here. If it fails, the
    // rename is skipped and a previous output stays as it was.
    const bool ok = std::fclose(out) == 0;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "panelgen: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
