// glyphgen: writes the generated source of the renderer's resources of type
// "RES": 110, the 256 x 16 glyph sheet of the 3D picture's text, and 101 to
// 103, the three propeller blur frames. Each resource starts with a 4-byte
// header (i16 width, i16 height, little-endian) and continues with its
// palette codes row by row.
//
// The glyphs are our own 5 x 7 letters in 7 x 8 cells. Glyph row r is drawn
// on the surface's row y + r, higher on the screen, so each band of 8 rows
// is stored bottom row first, band 0 (glyphs 0..31) first.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSheetWidth = 256;
constexpr int kSheetHeight = 16;
constexpr int kCell = 7;
constexpr unsigned char kBackground = 247;
constexpr unsigned char kInk = 0;

struct Glyph {
    const char* rows[7]; // top row first, '#' marks ink
};

// Glyphs 0..40: digits, letters, ':', '%', '-', '/', '='.
const Glyph kGlyphs[] = {
    {{".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}}, // 0
    {{"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}}, // 1
    {{".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}}, // 2
    {{"####.", "....#", "....#", ".###.", "....#", "....#", "####."}}, // 3
    {{"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}}, // 4
    {{"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}}, // 5
    {{"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}}, // 6
    {{"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}}, // 7
    {{".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}}, // 8
    {{".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}}, // 9
    {{".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}}, // A
    {{"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}}, // B
    {{".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}}, // C
    {{"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."}}, // D
    {{"#####", "#....", "#....", "####.", "#....", "#....", "#####"}}, // E
    {{"#####", "#....", "#....", "####.", "#....", "#....", "#...."}}, // F
    {{".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}}, // G
    {{"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}}, // H
    {{".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}}, // I
    {{"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}}, // J
    {{"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}}, // K
    {{"#....", "#....", "#....", "#....", "#....", "#....", "#####"}}, // L
    {{"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}}, // M
    {{"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}}, // N
    {{".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}}, // O
    {{"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}}, // P
    {{".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}}, // Q
    {{"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}}, // R
    {{".####", "#....", "#....", ".###.", "....#", "....#", "####."}}, // S
    {{"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}}, // T
    {{"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}}, // U
    {{"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}}, // V
    {{"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}}, // W
    {{"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}}, // X
    {{"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}}, // Y
    {{"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}}, // Z
    {{".....", "..#..", "..#..", ".....", "..#..", "..#..", "....."}}, // :
    {{"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}}, // %
    {{".....", ".....", ".....", "#####", ".....", ".....", "....."}}, // -
    {{"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}}, // /
    {{".....", ".....", "#####", ".....", "#####", ".....", "....."}}, // =
};

std::vector<unsigned char> WithHeader(int w, int h, const std::vector<unsigned char>& texels)
{
    std::vector<unsigned char> out(4 + texels.size());
    out[0] = static_cast<unsigned char>(w & 255);
    out[1] = static_cast<unsigned char>((w >> 8) & 255);
    out[2] = static_cast<unsigned char>(h & 255);
    out[3] = static_cast<unsigned char>((h >> 8) & 255);
    std::copy(texels.begin(), texels.end(), out.begin() + 4);
    return out;
}

std::vector<unsigned char> GlyphSheet()
{
    std::vector<unsigned char> sheet(kSheetWidth * kSheetHeight, kBackground);
    const int count = static_cast<int>(sizeof(kGlyphs) / sizeof(kGlyphs[0]));
    for (int g = 0; g < count; ++g) {
        const int band = g / 32, column = (g % 32) * kCell;
        // Design row 0 is the top line; the cell's bottom row (r = 0) and
        // its two right columns stay blank.
        for (int design = 0; design < 7; ++design) {
            const int r = 7 - design;
            for (int j = 0; j < 5; ++j)
                if (kGlyphs[g].rows[design][j] == '#')
                    sheet[(band * 8 + r) * kSheetWidth + column + j] = kInk;
        }
    }
    return sheet;
}

// A blurred propeller disc of 32 x 32 codes: two blades as soft grey
// streaks at the frame's angle over a light disc, transparent (247) outside.
// The disc's model shows the frame on thin spokes only, so inside the circle
// every texel is drawn: a light blur rather than holes.
std::vector<unsigned char> PropellerFrame(int frame)
{
    const int size = 32;
    std::vector<unsigned char> texels(size * size, kBackground);
    const double pi = 3.14159265358979;
    const double blade = frame * pi / 3.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x - 15.5, dy = y - 15.5;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r > 15.5)
                continue;
            if (r < 2.0) {
                texels[y * size + x] = 6; // the hub, dark grey
                continue;
            }
            double a = std::atan2(dy, dx) - blade;
            a = std::fmod(std::fmod(a, pi) + pi, pi); // two blades
            const double off = std::fmin(a, pi - a);
            if (off < 0.18)
                texels[y * size + x] = 8; // the blade, dark
            else if (off < 0.45)
                texels[y * size + x] = 9; // its blur, grey
            else
                texels[y * size + x] = 28; // the disc, a light grey
        }
    return texels;
}

void WriteArray(FILE* out, const char* name, const std::vector<unsigned char>& bytes)
{
    std::fprintf(out, "extern const unsigned char %s[%zu];\n", name, bytes.size());
    std::fprintf(out, "const unsigned char %s[%zu] = {", name, bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        std::fprintf(out, "%s%u,", i % 24 == 0 ? "\n    " : "", bytes[i]);
    std::fprintf(out, "\n};\n\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: glyphgen OUTPUT.cpp\n");
        return 2;
    }
    const std::string path = argv[1];
    const std::string temporary = path + ".tmp";
    FILE* out = std::fopen(temporary.c_str(), "w");
    if (!out) {
        std::perror(temporary.c_str());
        return 1;
    }
    std::fprintf(out, "// Generated by tools/glyphgen: the glyph sheet and the propeller frames.\n");
    std::fprintf(out, "#include \"resources/glyph_resources.h\"\n\n");
    WriteArray(out, "g_GlyphSheetResource", WithHeader(kSheetWidth, kSheetHeight, GlyphSheet()));
    const char* frames[3] = {"g_PropellerFrame1Resource", "g_PropellerFrame2Resource", "g_PropellerFrame3Resource"};
    for (int f = 0; f < 3; ++f)
        WriteArray(out, frames[f], WithHeader(32, 32, PropellerFrame(f)));
    if (std::fclose(out) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        return 1;
    }
    return 0;
}
