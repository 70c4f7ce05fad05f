// Reading the panel descriptions field by field and the panel bitmap's
// header, with the checks that keep the panel's drawing inside its buffers.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cockpit/panel_loader.h"
#include "flight/air_file.h"
#include "platform/msgbox.h"
#include "platform/window.h"

namespace {

// Assembles the value byte by byte, so the address needs no alignment and the machine's byte order
// does not matter. The bytes 04 01 00 00 give 260. Each byte is widened to unsigned first, as
// shifting a high byte into an int's sign bit would be unsafe.
INT Le32(const BYTE* p)
{
    return static_cast<INT>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                            static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Le16(const BYTE* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Copies the bit pattern instead of casting the pointer, which would break the aliasing rules. Any
// pattern gets through, including infinities and values that are not numbers, so callers check
// where it matters.
float LeF32(const BYTE* p)
{
    const uint32_t bits = static_cast<uint32_t>(Le32(p));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

RECT LeRect(const BYTE* p)
{
    return RECT{Le32(p), Le32(p + 4), Le32(p + 8), Le32(p + 12)};
}

// A name field of `size` bytes into `out` of `outSize` bytes: cut at the
// first zero or where `out` is full, always ended.
void CopyName(const BYTE* field, int size, char* out, int outSize)
{
    int n = 0;
    // One byte is kept for the terminator: a 32-byte field without a zero gives 31 characters.
    while (n < size && n < outSize - 1 && field[n])
        ++n;
    std::memcpy(out, field, static_cast<size_t>(n));
    out[n] = 0;
}

// The name is joined to the panels folder, so anything that could lead to another folder is
// refused. Two dots in a row are refused anywhere, even in "a..b".
bool IsPlainName(const char* name)
{
    for (const char* c = name; *c; ++c) {
        if (*c == '\\' || *c == '/' || *c == ':')
            return false;
    }
    return std::strstr(name, "..") == nullptr;
}

bool InRange(INT v, INT lo, INT hi)
{
    return v >= lo && v <= hi;
}

// Trusts the smaller of the stated count and the whole records of N bytes actually held. With
// 64-byte needles, 200 bytes hold 3: a count of 5 gives 3, a count of 2 gives 2 and a negative one
// gives 0. A partial record at the end is dropped.
template <size_t N>
size_t RecordsPresent(INT counted, const std::vector<BYTE>& bytes)
{
    const size_t present = bytes.size() / N;
    if (counted <= 0)
        return 0;
    return static_cast<size_t>(counted) < present ? static_cast<size_t>(counted) : present;
}

} // namespace

// Reads just the name, at bytes 4 to 83 of the record, so LoadPanel can find the bitmap before the
// remaining fields are judged.
bool ParsePanelBitmapName(const CPanelDescriptionImage& image, char (&name)[80], std::string& reason)
{
    CopyName(image.record + 4, 80, name, sizeof name);
    if (!IsPlainName(name)) {
        reason = "the bitmap name is not a plain file name";
        return false;
    }
    return true;
}

// Resets the output, then fills it in record order and stops at the first refusal. After a false
// return the output is partly filled, so callers must not build from it.
bool ParsePanelDescription(const CPanelDescriptionImage& image, CPanelDescription& out, std::string& reason)
{
    const BYTE* r = image.record;
    out = CPanelDescription();
    out.kind = Le32(r);
    if (!ParsePanelBitmapName(image, out.bitmap, reason))
        return false;
    out.yoke = LeRect(r + 96);
    out.swipe = LeRect(r + 112);
    out.rudder = LeRect(r + 128);
    out.tape = LeRect(r + 144);
    out.visibleWidth = Le32(r + 160);
    if (out.visibleWidth < 0)
        out.visibleWidth = 0;
    out.attitudeX = Le32(r + 164);
    out.attitudeY = Le32(r + 168);
    out.attitudeRadius = Le32(r + 172);
    // Only the upper limit is tested; zero or a negative radius passes and means no attitude
    // indicator.
    if (out.attitudeRadius > kPanelMaxRadius) {
        reason = "the attitude indicator is larger than the panel can hold";
        return false;
    }
    out.indicatorCount = Le32(r + 492);
    if (out.indicatorCount < 0)
        out.indicatorCount = 0;
    // Four indicators of 76 bytes from offset 188 end at 492, exactly where the count is stored. A
    // larger count would read beyond the indicators and write past the array.
    if (out.indicatorCount > kPanelMaxIndicators)
        out.indicatorCount = kPanelMaxIndicators;
    for (int i = 0; i < out.indicatorCount; ++i) {
        const BYTE* p = r + 188 + 76 * i;
        CPanelIndicatorRecord& ind = out.indicators[i];
        ind.centreX = Le32(p);
        ind.centreY = Le32(p + 4);
        ind.radius = Le32(p + 8);
        ind.kind = Le32(p + 12);
        ind.receiver = Le32(p + 16);
        ind.flag = LeRect(p + 56);
        ind.glideSlope = Le32(p + 72);
        // BuildInstruments makes nothing of other kinds, so their receiver and radius may hold
        // anything.
        if (ind.kind != 0 && ind.kind != 1)
            continue;
        if (!InRange(ind.receiver, 1, kPanelReceiverCount)) {
            reason = "a course indicator names no receiver";
            return false;
        }
        if (!InRange(ind.radius, 0, kPanelMaxRadius)) {
            reason = "a course indicator's radius is out of range";
            return false;
        }
    }
    out.scale = LeF32(r + 500);
    // A value that is not a number is unequal to itself, which the first test catches. Zero passes
    // and is taken as 1.0 by ParsePanelBitmap; infinity passes too and is refused there as too
    // large.
    if (!(out.scale == out.scale) || out.scale < 0.0f) {
        reason = "the bitmap scale is not a positive number";
        return false;
    }

    const size_t needles = RecordsPresent<CPanelDescriptionImage::NeedleSize>(Le32(r + 84), image.needles);
    for (size_t i = 0; i < needles; ++i) {
        const BYTE* p = image.needles.data() + i * CPanelDescriptionImage::NeedleSize;
        CPanelNeedleRecord n{};
        n.centreX = Le32(p);
        n.centreY = Le32(p + 4);
        n.length = Le32(p + 8);
        CopyName(p + 12, 32, n.name, sizeof n.name);
        n.kind = Le32(p + 44);
        n.angleLow = LeF32(p + 48);
        n.low = LeF32(p + 52);
        n.angleHigh = LeF32(p + 56);
        n.high = LeF32(p + 60);
        out.needles.push_back(n);
    }
    const size_t cards = RecordsPresent<CPanelDescriptionImage::CardSize>(Le32(r + 88), image.cards);
    for (size_t i = 0; i < cards; ++i) {
        const BYTE* p = image.cards.data() + i * CPanelDescriptionImage::CardSize;
        CPanelCardRecord c{};
        CopyName(p, 32, c.name, sizeof c.name);
        c.hub = LeRect(p + 32);
        c.card = LeRect(p + 48);
        c.kind = Le32(p + 64);
        // The differences are taken in 64 bits, because extreme edges overflow 32: a right of
        // 2147483647 and a left of -1 give 2147483648, which is then refused as too large.
        const int64_t w = static_cast<int64_t>(c.card.right) - c.card.left;
        const int64_t h = static_cast<int64_t>(c.card.bottom) - c.card.top;
        if (w <= 0 || h <= 0 || w > kPanelMaxCardSide || h > kPanelMaxCardSide) {
            reason = "a rotating card's rectangle is empty or too large";
            return false;
        }
        out.cards.push_back(c);
    }
    const size_t controls = RecordsPresent<CPanelDescriptionImage::ControlSize>(Le32(r + 92), image.controls);
    for (size_t i = 0; i < controls; ++i) {
        const BYTE* p = image.controls.data() + i * CPanelDescriptionImage::ControlSize;
        CPanelControlRecord c{};
        c.rect = LeRect(p);
        c.source = LeRect(p + 16);
        c.type = Le32(p + 32);
        // The action is a signed 16-bit value, so the bytes FF FF read as -1 and fail the range
        // check below.
        c.action = static_cast<SHORT>(Le16(p + 68));
        // The action is checked for key buttons alone; other kinds keep whatever the record holds.
        // The valid range is 0 to 319.
        if (c.type == kKeyButtonKind && !InRange(c.action, 0, kPanelActionCount - 1)) {
            reason = "a key button's action is out of range";
            return false;
        }
        out.controls.push_back(c);
    }
    return true;
}

// Validates the headers before using any size from them, copies the pixels, then works out the
// scaled size. It scales no pixels itself: TakeBitmap does that when the two sizes differ.
bool ParsePanelBitmap(const BYTE* data, size_t size, float scale, CPanelBitmap& out, std::string& reason)
{
    constexpr size_t kFileHeader = 14;
    constexpr size_t kInfoHeader = 40;
    constexpr size_t kPalette = 256 * 4;
    // The minimum is 14 + 40 + 1024 = 1078 bytes. All 256 palette entries must be present even if
    // the header says fewer are used, because the loop below reads them all.
    if (!data || size < kFileHeader + kInfoHeader + kPalette) {
        reason = "the file is shorter than its headers";
        return false;
    }
    const uint32_t pixelOffset = static_cast<uint32_t>(Le32(data + 10));
    const BYTE* h = data + kFileHeader;
    BITMAPINFOHEADER& header = out.header;
    header.biSize = static_cast<DWORD>(Le32(h));
    header.biWidth = Le32(h + 4);
    header.biHeight = Le32(h + 8);
    header.biPlanes = Le16(h + 12);
    header.biBitCount = Le16(h + 14);
    header.biCompression = static_cast<DWORD>(Le32(h + 16));
    header.biSizeImage = static_cast<DWORD>(Le32(h + 20));
    header.biXPelsPerMeter = Le32(h + 24);
    header.biYPelsPerMeter = Le32(h + 28);
    header.biClrUsed = static_cast<DWORD>(Le32(h + 32));
    header.biClrImportant = static_cast<DWORD>(Le32(h + 36));
    if (header.biSize != kInfoHeader || header.biBitCount != 8 || header.biCompression != BI_RGB) {
        reason = "not an uncompressed 8-bit bitmap";
        return false;
    }
    // A top-down bitmap has a negative height and is refused here. These limits also keep the
    // image at no more than 2048 x 320 bytes, so the size arithmetic below cannot overflow.
    if (header.biWidth <= 0 || header.biWidth > kPanelMaxWidth || header.biHeight <= 0 ||
        header.biHeight > kPanelMaxHeight) {
        reason = "the bitmap's size is out of range";
        return false;
    }
    if (header.biClrUsed > 256) {
        reason = "more than 256 colours";
        return false;
    }
    // In a bitmap header, zero used colours means the full 256 for this bit depth.
    out.colourCount = header.biClrUsed ? static_cast<INT>(header.biClrUsed) : 256;
    for (int i = 0; i < 256; ++i) {
        const BYTE* q = data + kFileHeader + kInfoHeader + 4 * i;
        out.palette[i] = RGBQUAD{q[0], q[1], q[2], q[3]};
    }
    out.fileWidth = header.biWidth;
    out.fileHeight = header.biHeight;
    out.filePitch = (out.fileWidth + 3) / 4 * 4;
    const size_t image = static_cast<size_t>(out.filePitch) * static_cast<size_t>(out.fileHeight);
    // The offset is compared with the size before being subtracted from it; the other way round,
    // the unsigned difference could wrap and let a bad offset through.
    if (pixelOffset < kFileHeader + kInfoHeader || pixelOffset > size || size - pixelOffset < image) {
        reason = "the pixels lie beyond the end of the file";
        return false;
    }
    out.filePixels.assign(data + pixelOffset, data + pixelOffset + image);

    if (scale == 0.0f)
        scale = 1.0f;
    if (!(scale == scale) || scale < 0.0f) {
        reason = "the scale is not a positive number";
        return false;
    }
    out.scale = scale;
    // At 1.0 the file's size is kept exactly, odd widths included; the rounding to an even width
    // below applies to other scales.
    if (scale == 1.0f) {
        out.width = out.fileWidth;
        out.height = out.fileHeight;
        return true;
    }
    const float w = static_cast<float>(out.fileWidth) * scale;
    const float hgt = static_cast<float>(out.fileHeight) * scale;
    // Tested before the conversion, since turning a float beyond the integer range into an INT is
    // undefined. The negated form also refuses infinity.
    if (!(w < static_cast<float>(kPanelMaxWidth)) || !(hgt < static_cast<float>(kPanelMaxHeight + 1))) {
        reason = "the scaled panel is too large";
        return false;
    }
    out.width = static_cast<INT>(w);
    // Widths are made even: 642 at 0.5 gives 321 and becomes 322. As the truncated width is at
    // most 2047, rounding up cannot exceed 2048.
    if (out.width & 1)
        out.width += 1;
    out.height = static_cast<INT>(hgt);
    // Truncation can reach zero: a height of 240 at 0.004 gives 0.96 and so 0, which is refused.
    if (out.width <= 0 || out.height <= 0 || out.height > kPanelMaxHeight) {
        reason = "the scaled panel is empty or too tall";
        return false;
    }
    return true;
}

// Finds both colours in one pass, and one entry may win both. The entry RGB(0, 170, 230) is 2 + 1
// + 2 = 5 from the sky. No colour is further than 656 from it or 529 from the ground, so the first
// entry already beats 1000 and 255 remains only when count is zero or less.
void FindSkyAndGround(const RGBQUAD* palette, int count, BYTE& sky, BYTE& ground)
{
    sky = 255;
    ground = 255;
    int bestSky = 1000;
    int bestGround = 1000;
    for (int i = 0; i < count && i < 256; ++i) {
        const int r = palette[i].rgbRed, g = palette[i].rgbGreen, b = palette[i].rgbBlue;
        const int ds = std::abs(r - 2) + std::abs(g - 171) + std::abs(b - 232);
        const int dg = std::abs(r - 84) + std::abs(g - 76) + std::abs(b - 76);
        if (ds < bestSky) {
            bestSky = ds;
            sky = static_cast<BYTE>(i);
        }
        if (dg < bestGround) {
            bestGround = dg;
            ground = static_cast<BYTE>(i);
        }
    }
}

// Callers carry on without an else branch, so this must not return. Exiting skips the destructors
// of the callers' local objects.
void PanelFatal(const WCHAR* text)
{
    MessageBoxW(nullptr, text, u"Aerivo", MB_ICONHAND);
    std::exit(-1);
}
