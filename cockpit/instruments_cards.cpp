// The heading tape, the rotating cards and the attitude indicator: the
// instruments that move pixels of the panel bitmap rather than draw needles.
#include <algorithm>
#include <cmath>

#include "cockpit/instrument_panel.h"
#include "cockpit/instruments.h"
#include "cockpit/panel_loader.h"
#include "core/fixed.h"
#include "flight/flight_model.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "ui/window.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kTapeWidth = 256;
constexpr int kTapeHeight = 16;
constexpr int kTapeBitmap = 132;

} // namespace

// ---- Heading tape ---------------------------------------------------------------

CCompassTape::CCompassTape(CInstrumentPanel* owner, INT x1, INT y1, INT x2, INT y2)
    : m_hStrip(nullptr), m_hStripDc(nullptr), m_Rect{x1, y1, x2, y2}
{
    SetOwner(owner);
    m_hStrip = LoadBitmapW(g_hInstance, MAKEINTRESOURCEW(kTapeBitmap));
    if (!m_hStrip)
        PanelFatal(u"Missing bitmap");
    m_hStripDc = CreateCompatibleDC(nullptr);
    SelectObject(m_hStripDc, m_hStrip);
}

CCompassTape::~CCompassTape()
{
    // A bitmap cannot be deleted while it is selected into a DC, so the DC goes first.
    if (m_hStripDc)
        DeleteDC(m_hStripDc);
    if (m_hStrip)
        DeleteObject(m_hStrip);
}

void CCompassTape::Draw(CInstrumentPanel*, CWindowDc* dc)
{
    CFlightModel* model = GetFlightModel();
    if (!model || !dc || !dc->hdc)
        return;
    const int W = kTapeWidth;
    // fmod keeps the heading's sign, so p may be negative; the additions below bring left and
    // right into 0 to 255.
    const double heading = std::fmod(model->m_Body.m_Heading, kTwoPi);
    const INT p = PanelToInt(W * heading / kTwoPi) % W;
    const INT width = m_Rect.right - m_Rect.left;
    const INT height = m_Rect.bottom - m_Rect.top;
    const INT half = width / 2;
    INT left = (p - half) % W;
    INT right = (p + half) % W;
    if (left < 0)
        left += W;
    if (right < 0)
        right += W;
    // Column p lands in the middle of the window. With a width of 100 and a heading of pi / 2, p
    // is 64 and columns 14 to 113 lie in one piece. This holds for windows up to 256 wide, one
    // turn.
    if (left < right) {
        StretchBlt(dc->hdc, m_Rect.left, m_Rect.top, width, height, m_hStripDc, left, 0, width, kTapeHeight,
                   SRCCOPY);
    } else {
        // Here the window spans the strip's seam. Width 100 and heading 0 give left = 206 and
        // right = 50: columns 0 to 49 go 50 pixels in, and columns 206 to 255 fill the first 50.
        StretchBlt(dc->hdc, m_Rect.left + W - left, m_Rect.top, right, height, m_hStripDc, 0, 0, right, kTapeHeight,
                   SRCCOPY);
        StretchBlt(dc->hdc, m_Rect.left, m_Rect.top, W - left, height, m_hStripDc, left, 0, W - left, kTapeHeight,
                   SRCCOPY);
    }
}

// ---- Rotating card ----------------------------------------------------------------

CRotatingCard::CRotatingCard(CInstrumentPanel* owner, INT cx1, INT cy1, INT cx2, INT cy2, INT hx1, INT hy1, INT hx2,
                             INT hy2)
    : m_Angle(0), m_LastAngle(kNoAngle), m_Card{cx1, cy1, cx2, cy2}, m_Hub{hx1, hy1, hx2, hy2}, m_hMask(nullptr),
      m_pMask(nullptr), m_MaskPitch(0)
{
    SetOwner(owner);
    const INT w = cx2 - cx1;
    const INT h = cy2 - cy1;
    // A card without a size, or with too large a one, gets no mask, and Draw then returns at its
    // null test.
    if (w <= 0 || h <= 0 || w > kPanelMaxCardSide || h > kPanelMaxCardSide)
        return;
    // BITMAPINFO itself has room for one colour only. Entry 0 stays black from the zero fill and
    // entry 1 is white, so white fills write 1 into the mask and black ones 0.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = w;
    info.header.biHeight = -h;  // top-down: mask row = card row
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = 2;
    info.colours[1] = RGBQUAD{255, 255, 255, 0};
    void* bits = nullptr;
    m_hMask = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_hMask)
        return;
    m_pMask = static_cast<BYTE*>(bits);
    // Rows of a DIB are padded to 4 bytes: a width of 61 gives a pitch of 64.
    m_MaskPitch = (w + 3) / 4 * 4;
    std::fill(m_pMask, m_pMask + static_cast<size_t>(m_MaskPitch) * static_cast<size_t>(h), BYTE{0});
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, m_hMask);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Ellipse(dc, 0, 0, w, h);
    const INT hw = hx2 - hx1;
    const INT hh = hy2 - hy1;
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // Cuts the hub out of the disc and leaves a ring. Only the hub's size counts; the hole is
    // centred on the card wherever m_Hub lies.
    Ellipse(dc, (w - hw) / 2, (h - hh) / 2, (w - hw) / 2 + hw, (h - hh) / 2 + hh);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
}

CRotatingCard::~CRotatingCard()
{
    // The DIB section owns the memory m_pMask points to, so this frees both.
    if (m_hMask)
        DeleteObject(m_hMask);
}

INT CRotatingCard::CurrentAngle(CFlightModel* model) const
{
    double value = 0.0;
    switch (m_Kind) {
    case 0:
    case 3:
        value = model->m_Body.m_Heading;
        break;
    case 1:
        value = model->m_Nav[0].m_SelectedCourse;
        break;
    case 2:
        value = model->m_Nav[1].m_SelectedCourse;
        break;
    default:
        break;
    }
    // A quarter turn, 1.5708 radians, gives 8192. Kinds without a case above give 0.
    return PanelToInt(value * (1.0 / kTwoPi) * 32768.0);
}

void CRotatingCard::Draw(CInstrumentPanel* panel, CWindowDc* dc)
{
    CFlightModel* model = GetFlightModel();
    if (!model || !panel || !panel->m_pPixels || !m_pMask)
        return;
    const INT angle = CurrentAngle(model);
    // m_LastAngle starts as kNoAngle, which lets the first Draw through. After that the costly
    // pixel loop runs only when the angle has changed by at least one unit.
    if (angle == m_LastAngle)
        return;
    m_Angle = angle;
    const INT co = FixedCos(angle);
    const INT si = FixedSin(angle);
    const INT w = m_Card.right - m_Card.left;
    const INT h = m_Card.bottom - m_Card.top;
    const INT centreX = m_Card.left + w / 2;
    const INT centreY = m_Card.top + h / 2;
    const INT width = panel->m_nWidth;
    const INT height = panel->m_nHeight;
    // This split covers all h rows for odd sizes too: h = 61 runs dy from -30 to 30, which are
    // mask rows 0 to 60.
    for (INT dy = -h / 2; dy < h - h / 2; ++dy) {
        const INT y = centreY + dy;
        if (y < 0 || y >= height)
            continue;
        const BYTE* mask = m_pMask + static_cast<size_t>(dy + h / 2) * static_cast<size_t>(m_MaskPitch);
        BYTE* row = panel->PixelRow(y);
        for (INT dx = -w / 2; dx < w - w / 2; ++dx) {
            const INT x = centreX + dx;
            if (!mask[dx + w / 2] || x < 0 || x >= width)
                continue;
            // Works backwards from each target pixel to its source, so the turned ring has no
            // holes. With co = 0 and si = 32768, the pixel 10 to the right of the centre takes its
            // colour from 10 below it.
            const INT sx = centreX + ((dx * co) >> 15) - ((dy * si) >> 15);
            const INT sy = centreY + ((dx * si) >> 15) + ((dy * co) >> 15);
            // Near the bitmap's edge the turned point may fall outside it:
            // the pixel keeps its colour.
            if (sx < 0 || sx >= width || sy < 0 || sy >= height)
                continue;
            // The source is the background, not the bitmap being written, so repeated turns do not
            // add up their rounding errors.
            row[x] = panel->BackgroundRow(sy)[sx];
        }
    }
    if (m_Kind == 0) {
        CWindowDc mem{panel->m_hMemDc, nullptr};
        // The marker lies over the turned ring, so it must follow the loop. Angle 0 points right,
        // hence the quarter turn taken off: a selected heading equal to the current one gives
        // -8192, straight up.
        DrawFigure(this, &mem, (model->m_SelectedHeading - 1.57079635 - model->GetHeading()) * kRadiansToAngle,
                   w / 2 - 3, centreX, centreY, g_HeadingMarkerFigure, 0, 0, 0);
    }
    if (dc && dc->hdc)
        BitBlt(dc->hdc, m_Card.left, m_Card.top, w, h, panel->m_hMemDc, m_Card.left, m_Card.top, SRCCOPY);
    m_LastAngle = angle;
}

// ---- Attitude indicator ------------------------------------------------------------

CAttitudeIndicator::CAttitudeIndicator(CInstrumentPanel* owner)
{
    SetOwner(owner);
    m_Spans.Init(100);
}

CAttitudeIndicator::~CAttitudeIndicator()
{
    m_Spans.Free();
}

void CAttitudeIndicator::Draw(CInstrumentPanel* panel, CWindowDc* dc)
{
    CFlightModel* model = GetFlightModel();
    if (!model || !panel || !panel->m_pPixels)
        return;
    const float b = static_cast<float>(model->m_Body.m_Bank * kRadiansToAngle);
    double p = model->m_Body.m_Pitch;
    // Between a quarter and three quarters of a turn the aircraft is upside down, so pitch moves
    // the horizon the other way.
    if (8192.0f < b && b < 24576.0f)
        p = -p;
    const INT r = m_Radius;
    const INT x = m_CentreX;
    // 40 pixels to the radian: a pitch of 0.25 puts the horizon 10 pixels lower.
    const INT y = m_CentreY + PanelToInt(40.0 * p);
    // Rows of the span buffer are the panel's rows, y down.
    const INT rows = std::min<INT>(panel->m_nHeight, kSpanRows);
    m_Spans.ClearCounts(rows);
    m_Spans.AddDisc(m_CentreX, m_CentreY, r, 0, 0, panel->m_nWidth - 1, rows);
    const INT bank = PanelToInt(b);
    const INT co = FixedCos(bank);
    const INT si = FixedSin(bank);
    const INT ex = static_cast<INT>((static_cast<int64_t>(r) * co) >> 15);
    const INT ey = static_cast<INT>((static_cast<int64_t>(r) * si) >> 15);
    // One turn is added to a negative bank: -100 becomes 32668, which counts as upright.
    float turned = b < 0.0f ? b + 32768.0f : b;
    const bool upright = turned <= 8192.0f || turned >= 24576.0f;
    // The colours are chosen by what lies above and below the horizon line on the screen, so they
    // swap when the aircraft is inverted.
    const INT above = upright ? panel->m_SkyIndex : panel->m_GroundIndex;
    const INT below = upright ? panel->m_GroundIndex : panel->m_SkyIndex;
    const INT first = std::max(m_CentreY - r, 0);
    const INT end = std::min(m_CentreY + r + 1, rows);
    // The bitmap's rows are bottom-up: row y lies at the last row minus y.
    BYTE* top = panel->m_pPixels + static_cast<ptrdiff_t>(panel->m_nHeight - 1) * panel->m_nPitch;
    // The negative pitch steps down the screen from top: with 480 rows, row 0 starts 479 pitches
    // into the buffer.
    m_Spans.FillTwoTone(top, -panel->m_nPitch, first, end, above, below, x - ex, y + ey, x + ex, y - ey, 0);
    if (dc && dc->hdc && panel->m_hMemDc)
        BitBlt(dc->hdc, m_CentreX - r, m_CentreY - r, 2 * r, 2 * r, panel->m_hMemDc, m_CentreX - r, m_CentreY - r,
               SRCCOPY);
}
