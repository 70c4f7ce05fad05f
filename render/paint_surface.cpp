// Paint surface set-up, the DIB section, frames and the background clear.
#include <cstdlib>
#include <cstring>

#include "core/fixed.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "render/paint.h"
#include "render/palette.h"

// Sets up the drawing surface over a DIB section or over memory handed in, and carries it through
// frames to its release. The window path clears the whole object, sizes the coverage lists, builds
// the bitmap from the current palette and leaves the edge tables ready for the first polygon.
// Within a frame, BeginFrame empties the coverage, drawing fills it through MarkSpan, and Clear
// can then paint just the gaps that are left. Present copies the finished picture out, and Destroy
// releases whatever the surface kind says it owns.
CPaintSurface* g_pActiveSurface;

namespace {

int RoundUpTo4(int w)
{
    // Adding 3 and dropping the two low bits rounds up: 317 becomes 320, and 320 stays. DIB rows
    // are padded to 4 bytes, so at 8 bits a pixel the width can then serve as the pitch.
    return (w + 3) & ~3;
}

int LimitHeight(int h)
{
    return h > kPaintMaxHeight ? kPaintMaxHeight : h;
}

} // namespace

int CPaintSurface::InitForWindow(HWND hwnd, int w, int h)
{
    h = LimitHeight(h);
    CreateSurfacePalette(static_cast<float>(g_PaletteBrightness), g_PaletteContrast,
                         g_LightLevel);
    // This wipes pointers and handles without releasing them, so a surface that already owns a
    // bitmap must go through Destroy first.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    if (hwnd) {
        RECT rc{};
        GetClientRect(hwnd, &rc);
        // With a window, its client area replaces the size passed in.
        w = rc.right - rc.left;
        h = LimitHeight(rc.bottom - rc.top);
        POINT topLeft{rc.left, rc.top};
        POINT bottomRight{rc.right, rc.bottom};
        ClientToScreen(hwnd, &topLeft);
        ClientToScreen(hwnd, &bottomRight);
        clientRect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
    window = hwnd;
    // A minimised or empty window ends here with kind still kSurfaceNone, so Destroy has no bitmap
    // to release.
    if (w <= 0)
        return 0;
    if (h < 0)
        h = 0;
    InitSpans(h + 5);
    width = RoundUpTo4(w);
    height = h;
    pitch = width;
    lineLength = width;
    rows = h;
    centreX = width / 2;
    centreY = h / 2;
    rowDirection = 1;
    CreateDib();
    currentX = 0;
    currentY = 0;
    std::memset(edgeTable, 0, sizeof edgeTable);
    std::memset(intensityTable, 0, sizeof intensityTable);
    // The tables hold zeros here, not kEdgeEmpty. Marking every row as touched makes the first
    // BeginPolygon reset them all.
    polygonTop = 0;
    polygonBottom = rows - 1;
    kind = kSurfaceDib;
    ClearSpans();
    return 1;
}

int CPaintSurface::InitForMemory(uint8_t* memory, int w, int h)
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    // The edge tables and coverage lists hold 319 rows.
    h = LimitHeight(h);
    if (w < 0)
        w = 0;
    if (h < 0)
        h = 0;
    pixels = base = bits = memory;
    kind = kSurfaceMemory;
    rowDirection = 1;
    width = w;
    height = h;
    // Unlike a DIB, the width is not rounded, so rows are packed and w * h bytes are enough.
    pitch = lineLength = w;
    rows = h;
    centreX = w / 2;
    centreY = h / 2;
    polygonTop = 0;
    polygonBottom = h - 1;
    return 1;
}

void CPaintSurface::InitSpans(int spanRows)
{
    spans.Init(spanRows);
}

void CPaintSurface::CreateDib()
{
    kind = kSurfaceDib;
    width = RoundUpTo4(width);
    // BITMAPINFO itself declares a single colour entry, so room for the full table is allocated
    // behind the header.
    auto* info = static_cast<BITMAPINFO*>(
        std::calloc(1, sizeof(BITMAPINFOHEADER) + kPaletteSize * sizeof(RGBQUAD)));
    if (!info)
        return;
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = height; // positive: bottom-up
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 8;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biClrUsed = 0; // 256
    for (int i = 0; i < kPaletteSize; ++i) {
        // RGBQUAD stores blue first, the reverse of the palette entry's order.
        info->bmiColors[i] = {g_PaletteEntries[i].peBlue, g_PaletteEntries[i].peGreen,
                              g_PaletteEntries[i].peRed, 0};
    }
    bitmapInfo = info;
    HDC screen = GetDC(nullptr);
    void* dibBits = nullptr;
    bitmap = CreateDIBSection(screen, info, DIB_RGB_COLORS, &dibBits, nullptr, 0);
    memoryDC = CreateCompatibleDC(screen);
    if (memoryDC && bitmap)
        SelectObject(memoryDC, bitmap);
    ReleaseDC(nullptr, screen);
    bits = static_cast<uint8_t*>(dibBits);
    pixels = base = bits;
    pitch = lineLength = width;
    if (pixels && height > 0)
        std::memset(pixels, 0, static_cast<size_t>(width) * height);
}

void CPaintSurface::RecreateDib()
{
    if (kind != kSurfaceDib)
        return;
    std::free(bitmapInfo);
    bitmapInfo = nullptr;
    // The DC goes first, because a bitmap cannot be deleted while it is selected into one.
    if (memoryDC)
        DeleteDC(memoryDC);
    if (bitmap)
        DeleteObject(bitmap);
    memoryDC = nullptr;
    bitmap = nullptr;
    // The colour table is read again from g_PaletteEntries, so palette changes take effect; the
    // picture starts over at index 0.
    CreateDib();
}

void CPaintSurface::Destroy()
{
    if (g_pActiveSurface == this)
        g_pActiveSurface = nullptr;
    spans.Free();
    if (kind == kSurfaceMemory) {
        std::free(bits);
    } else if (kind == kSurfaceDib) {
        std::free(bitmapInfo);
        if (memoryDC)
            DeleteDC(memoryDC);
        if (bitmap)
            DeleteObject(bitmap);
    }
    bitmapInfo = nullptr;
    memoryDC = nullptr;
    bitmap = nullptr;
    pixels = base = bits = nullptr;
    // With the kind reset, a second Destroy frees no pixel memory or bitmap again.
    kind = kSurfaceNone;
}

void CPaintSurface::Present(HDC dc)
{
    if (kind == kSurfaceDib)
        BitBlt(dc, blitX, blitY, width, height, memoryDC, 0, 0, SRCCOPY);
}

int CPaintSurface::BeginFrame(int zoom)
{
    if (suppress)
        return 1;
    ClearSpans();
    if (width == 0)
        return 0;
    // Width 640 at zoom 384 (1.5) gives 512 * 384 >> 8 = 768. Zoom 0 keeps the previous focal
    // length.
    if (zoom != 0) {
        // zoom is 8.8 fixed point: a 320-pixel-wide surface at 1.0 gets 256.
        const int64_t f = ((static_cast<int64_t>(width) * 256 / 320) * zoom) >> 8;
        g_FocalLength = static_cast<int32_t>(f > INT32_MAX ? INT32_MAX : (f < INT32_MIN ? INT32_MIN : f));
    }
    if (frameBegun)
        return 1;
    frameBegun = 1;
    return pixels ? 1 : 0;
}

int CPaintSurface::EndFrame()
{
    frameBegun = 0;
    return 1;
}

int CPaintSurface::IsHeightValid() const
{
    return height >= 0 && height <= 1024;
}

void CPaintSurface::FillBackground(int colour)
{
    if (!suppress)
        Clear(colour);
}

void CPaintSurface::Clear(int colour)
{
    // Each gap is written from its start up to, not including, its end: the
    // last column is never written.
    const uint8_t index = static_cast<uint8_t>(colour);
    for (int r = 0; r < height; ++r) {
        uint8_t* row = Row(r);
        if (!spansOn) {
            if (width > 1)
                std::memset(row, index, width - 1);
            continue;
        }
        const int count = spans.Count(r);
        const int16_t* b = spans.Row(r);
        int a, e, pos;
        // Covered pixels are skipped, so a background cleared after front-to-back drawing leaves
        // the picture intact. The gaps filled here are not recorded as covered.
        for (int found = SpanFirstGap(count, b, 0, width - 1, &a, &e, &pos); found;
             found = SpanNextGap(count, b, 0, width - 1, &a, &e, &pos)) {
            if (e > a)
                std::memset(row + a, index, e - a);
        }
    }
}

void CPaintSurface::MarkSpan(int row, int left, int right)
{
    if (!spansOn || row < 0 || row >= height || row >= kSpanRows)
        return;
    if (left < 0)
        left = 0;
    // Coverage stops at the last column Clear can write: at width 320, a span 310..400 is recorded
    // as 310..318.
    if (right > width - 2)
        right = width - 2;
    spans.Insert(row, left, right);
}

void CPaintSurface::ClearSpans()
{
    spans.ClearCounts(height);
}
