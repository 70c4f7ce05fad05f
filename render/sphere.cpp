// The sphere rasteriser: a textured, lit sphere drawn as a disc.
//
// For every sample (a block of bw x bh pixels) inside the disc the surface
// normal is rebuilt from the position in the disc, its latitude and
// longitude are taken against the model's pole and meridian axes, the
// latitude and longitude map is read, and the texel is shaded by the
// normal's angle to the light. All arithmetic is integer and table-driven:
// the per-draw product tables turn every dot product into three reads.
//
// Spheres neither consult nor mark the coverage lists: every block inside
// the disc is written over whatever the frame holds there.
#include "render/sphere.h"

#include "core/fixed.h"
#include "core/memory.h"
#include "render/paint.h"
#include "render/palette.h"

const int32_t g_SphereRadiusSteps[6] = {1, 40, 60, 80, 110, 150};
int32_t* g_SphereOffsetTable = nullptr;
int32_t* g_SphereProductTables[kSphereProductTables] = {};

int32_t AcosLookup(int32_t v)
{
    if (v >= 0) {
        const int32_t k = (v >> 2) < 8191 ? (v >> 2) : 8191;
        return g_AcosTable[k >> 6];
    }
    const int64_t m = -static_cast<int64_t>(v) >> 2;
    const int32_t k = m < 8191 ? static_cast<int32_t>(m) : 8191;
    return 16383 - g_AcosTable[k >> 6];
}

void InitSphereTables()
{
    if (g_SphereOffsetTable)
        return;
    g_SphereOffsetTable = static_cast<int32_t*>(AllocOrDie(sizeof(int32_t) * kSphereOffsetEntries));
    for (int32_t*& table : g_SphereProductTables)
        table = static_cast<int32_t*>(AllocOrDie(sizeof(int32_t) * kSphereProductEntries));
}

namespace {

enum { kPole = 0, kMeridian = 3, kCross = 6, kLight = 9 };

// Entry k and -k of one product table, from its middle.
void FillProducts(int32_t* table, int32_t component, int shift)
{
    int32_t* middle = table + kSphereProductEntries / 2;
    middle[-256] = 0;
    for (int k = 0; k < 256; ++k) {
        const int32_t v = (k * component) >> shift;
        middle[k] = v;
        middle[-k] = -v;
    }
}

struct Tables {
    const int32_t* t[kSphereProductTables];

    int32_t Dot(int base, int32_t nx, int32_t ny, int32_t nz) const
    {
        return t[base][nx] + t[base + 1][ny] + t[base + 2][nz];
    }
};

// One member of the family: block bw x bh; the first member takes the
// finer latitude and longitude constants.
template <int kBlockW, int kBlockH, bool kFine>
void Draw(CPaintSurface* s, int px, int py, int pz, int mx, int my, int mz, int radius, int ox,
          int oy, int d, const uint8_t* texture)
{
    if (radius > kSphereMaxRadius || radius <= 0 || !texture || d < 0 || d > 3 || s->height <= 0)
        return;
    InitSphereTables();

    VectorQ15 pole, meridian, cross;
    NormalizeVectorQ15U(pole, px, py, pz);
    NormalizeVectorQ15U(meridian, mx, my, mz);
    CrossQ7(cross, pole, meridian);

    for (int i = 0; i <= 2 * radius; ++i)
        g_SphereOffsetTable[i] = 255 * (i - radius) / radius;
    const int32_t axes[9] = {pole.x, pole.y, pole.z, meridian.x, meridian.y,
                             meridian.z, cross.x, cross.y, cross.z};
    for (int k = 0; k < 9; ++k)
        FillProducts(g_SphereProductTables[k], axes[k], 7);
    for (int k = 0; k < 3; ++k)
        FillProducts(g_SphereProductTables[kLight + k], g_LightVector[k], 8);
    Tables tables;
    for (int k = 0; k < kSphereProductTables; ++k)
        tables.t[k] = g_SphereProductTables[k] + kSphereProductEntries / 2;

    const int columns = 256 >> d;
    const int lastRow = (128 >> d) - 3;
    const int lastColumn = columns - 1;
    const int64_t cx = static_cast<int64_t>(s->centreX) + ox;
    const int64_t cy = static_cast<int64_t>(s->centreY) + oy;
    const int64_t yBegin = cy - radius > 0 ? cy - radius : 0;
    const int64_t yEnd = cy + radius < s->height - kBlockH ? cy + radius : s->height - kBlockH;
    const int64_t xBegin = cx - radius > 0 ? cx - radius : 0;
    const int64_t xEnd = cx + radius < s->width - kBlockW ? cx + radius : s->width - kBlockW;

    for (int64_t y = yBegin; y < yEnd; y += kBlockH) {
        const int32_t ty = g_SphereOffsetTable[y - cy + radius];
        for (int64_t x = xBegin; x < xEnd; x += kBlockW) {
            const int32_t tx = g_SphereOffsetTable[x - cx + radius];
            const int32_t q = ((ty * ty) >> 8) + ((tx * tx) >> 8);
            if (q >= 256)
                continue;
            const int32_t tz = -(g_SqrtTable[2 * (255 - q)] >> 7);
            int32_t a = tables.Dot(kPole, tx, ty, tz);
            const int32_t b = tables.Dot(kMeridian, tx, ty, tz);
            const int32_t e = tables.Dot(kCross, tx, ty, tz);
            const int32_t l = tables.Dot(kLight, tx, ty, tz);
            a = a < -255 ? -255 : (a > 255 ? 255 : a);
            const int32_t theta = AcosLookup(-128 * a);
            int32_t lambda, sine;
            if constexpr (kFine) {
                lambda = theta >> 7;
                sine = FixedSin(lambda << 7) >> 6;
            } else {
                lambda = theta >> 8;
                sine = FixedSin(lambda << 7) >> 8;
            }
            int32_t phi = 0;
            if (sine != 0) {
                int32_t u = kFine ? (b * 256) / sine : (b * 128) / sine;
                u = u < -255 ? -255 : (u > 255 ? 255 : u);
                phi = kFine ? AcosLookup(u * 128) >> 6 : AcosLookup(u * 128) >> 8;
                // The other half of the sphere shows the map mirrored.
                if (e < 0)
                    phi = 255 - phi;
            }
            int32_t row = lambda >> d;
            row = row < 0 ? 0 : (row > lastRow ? lastRow : row);
            int32_t column = phi >> d;
            column = column < 0 ? 0 : (column > lastColumn ? lastColumn : column);
            const int texel = texture[row * columns + column];
            int shadeIndex = kShadeTableCentre - l;
            shadeIndex = shadeIndex < 0 ? 0 : (shadeIndex >= kShadeTableSize ? kShadeTableSize - 1 : shadeIndex);
            const uint8_t colour = static_cast<uint8_t>(texel >= 209 ? texel - 199 : texel + g_ShadeTable[shadeIndex]);
            for (int j = 0; j < kBlockH; ++j) {
                uint8_t* p = s->Row(static_cast<int>(y) + j) + x;
                for (int i = 0; i < kBlockW; ++i)
                    p[i] = colour;
            }
        }
    }
}

} // namespace

void DrawSphere1(CPaintSurface* s, int px, int py, int pz, int mx, int my, int mz, int radius,
                 int ox, int oy, int d, const uint8_t* texture)
{
    Draw<1, 1, true>(s, px, py, pz, mx, my, mz, radius, ox, oy, d, texture);
}

void DrawSphere2(CPaintSurface* s, int px, int py, int pz, int mx, int my, int mz, int radius,
                 int ox, int oy, int d, const uint8_t* texture)
{
    Draw<2, 1, false>(s, px, py, pz, mx, my, mz, radius, ox, oy, d, texture);
}

void DrawSphere3(CPaintSurface* s, int px, int py, int pz, int mx, int my, int mz, int radius,
                 int ox, int oy, int d, const uint8_t* texture)
{
    Draw<2, 2, false>(s, px, py, pz, mx, my, mz, radius, ox, oy, d, texture);
}

void DrawSphere4(CPaintSurface* s, int px, int py, int pz, int mx, int my, int mz, int radius,
                 int ox, int oy, int d, const uint8_t* texture)
{
    Draw<4, 2, false>(s, px, py, pz, mx, my, mz, radius, ox, oy, d, texture);
}

void DrawSphere5(CPaintSurface* s, int px, int py, int pz, int mx, int my, int mz, int radius,
                 int ox, int oy, int d, const uint8_t* texture)
{
    Draw<4, 4, false>(s, px, py, pz, mx, my, mz, radius, ox, oy, d, texture);
}

void DrawSphere6(CPaintSurface* s, int px, int py, int pz, int mx, int my, int mz, int radius,
                 int ox, int oy, int d, const uint8_t* texture)
{
    Draw<8, 4, false>(s, px, py, pz, mx, my, mz, radius, ox, oy, d, texture);
}

void DrawFlatSphere(CPaintSurface* s, int, int, int, int, int, int, int radius, int ox, int oy,
                    int colour)
{
    s->DrawDot(s->centreX + ox, s->centreY + oy, radius, colour);
}
