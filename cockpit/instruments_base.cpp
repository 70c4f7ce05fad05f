// The instrument base, the dial's restore rectangle, the figure tables and
// the two figure drawers.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "cockpit/instrument_panel.h"
#include "cockpit/instruments.h"
#include "core/fixed.h"
#include "platform/gdi.h"
#include "platform/window.h"

// Gives the instruments their default behaviour and turns figure tables into shapes, either
// straight on a device context or in the panel's memory bitmap. Setup converts angle and scale
// once per figure, FigureToDevice places each table point, and the drawers gather points until a
// command draws them. DrawPanelFigure also records the drawn bounds in the dial's restore
// rectangle, which RestoreBackground later passes to the panel to erase the figure. A holder from
// NewWindowDc owns its DC and must end in FreeWindowDc.
CWindowDc* NewWindowDc(HWND window)
{
    return new CWindowDc{GetDC(window), window};
}

// Takes heap holders only, since it deletes them. Null is accepted, and a holder whose GetDC
// failed is freed without a release.
void FreeWindowDc(CWindowDc* dc)
{
    if (!dc)
        return;
    if (dc->hdc)
        ReleaseDC(dc->window, dc->hdc);
    delete dc;
}

// The limits are tested first because converting an out-of-range double to an integer is
// undefined. Values in range lose their fraction toward zero: 3.9 gives 3 and -3.9 gives -3.
INT PanelToInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<INT>(value);
}

// Integer division drops the half: left 10 and right 15 give 12.
POINT RectCentre(const RECT& rect)
{
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

CInstrument::CInstrument() : m_Kind(-1), m_pOwner(nullptr), m_Name{} {}

CInstrument::~CInstrument()
{
    m_pOwner = nullptr;
}

void CInstrument::Draw(CInstrumentPanel*, CWindowDc*) {}

// Zero lets the panel's press handling go on to the next instrument in its list.
INT CInstrument::PointerDown(INT, INT)
{
    return 0;
}

// The panel calls these two just on the instrument whose PointerDown accepted the press.
void CInstrument::PointerUp(INT, INT) {}
void CInstrument::PointerDrag(INT, INT) {}

CFlightModel* CInstrument::GetFlightModel() const
{
    return m_pOwner ? m_pOwner->GetFlightModel() : nullptr;
}

void CInstrument::SetName(const char* text, int size)
{
    int n = 0;
    // Both limits are tested before the character is read, so an unterminated field is not read
    // past its end. A field of 40 filled bytes gives 31 characters and the terminator.
    while (n < size && n < static_cast<int>(sizeof(m_Name)) - 1 && text[n])
        ++n;
    std::memcpy(m_Name, text, static_cast<size_t>(n));
    m_Name[n] = 0;
}

// The empty rectangle makes RestoreBackground do nothing until a first drawing has set it.
CDial::CDial(CInstrumentPanel* owner) : m_Restore{0, 0, 0, 0}
{
    SetOwner(owner);
}

void CDial::RestoreBackground()
{
    if (m_pOwner && m_Restore.right > m_Restore.left && m_Restore.bottom > m_Restore.top)
        m_pOwner->RestoreRect(m_Restore.left, m_Restore.top, m_Restore.right, m_Restore.bottom);
}

void CDial::SetRestoreRect(INT x1, INT y1, INT x2, INT y2)
{
    const INT pitch = m_pOwner ? m_pOwner->m_nPitch : 0;
    const INT height = m_pOwner ? m_pOwner->m_nHeight : 0;
    // Right and bottom are exclusive when restored: x from 10 to 20 in a wide bitmap gives 8 and
    // 22, so columns 8 to 21 come back. Without an owner the right edge becomes -1, which leaves
    // the rectangle empty.
    m_Restore.left = std::max(x1 - 2, 0);
    m_Restore.top = std::max(y1 - 2, 0);
    m_Restore.right = std::min(pitch - 1, x2 + 2);
    m_Restore.bottom = std::min(height - 1, y2 + 2);
}

// ---- Figure tables ----------------------------------------------------------

const FigurePoint g_NeedleFigure[] = {{0, 0, 1},        {-3276, -1638, 1}, {29491, -1638, 1}, {32768, 0, 1},
                                      {29491, 1638, 1}, {-3276, 1638, 1},  {0, 0, 2},         {0, 0, 0}};
// Starts at the pivot and widens ahead of it, whereas g_NeedleFigure reaches a tenth of the radius
// behind the pivot.
const FigurePoint g_TaillessNeedleFigure[] = {{0, 0, 1},         {3276, 1638, 1},  {29491, 1638, 1}, {32768, 0, 1},
                                              {29491, -1638, 1}, {3276, -1638, 1}, {0, 0, 2},        {0, 0, 0}};
// A small triangle with its base on the rim and its tip pointing inward.
const FigurePoint g_TipTriangleFigure[] = {{32768, -3276, 1}, {32768, 3276, 1}, {29491, 0, 2}, {0, 0, 0}};
const FigurePoint g_AdfArrowFigure[] = {{-32768, 655, 1}, {26214, 655, 1},   {26214, 3276, 1},   {32768, 0, 1},
                                        {26214, -3276, 1}, {26214, -655, 1}, {-32768, -655, 2}, {0, 0, 0}};
// Ends with command 3, so the outline stays unfilled and open at its tail.
const FigurePoint g_BearingArrowFigure[] = {{-26214, 1638, 1},  {26214, 1638, 1},  {26214, 3276, 1},
                                            {32768, 0, 1},      {26214, -3276, 1}, {26214, -1638, 1},
                                            {-26214, -1638, 3}, {0, 0, 0}};
const FigurePoint g_ToFromFigure[] = {{16384, 3276, 1}, {16384, -3276, 1}, {19660, 0, 2}, {0, 0, 0}};
// The two strokes cover only the outer halves, leaving the gap from -16384 to 16384 that
// g_DeviationBarFigure spans. A triangle marks the tail, and five dots on each side of the centre
// lie across the needle.
const FigurePoint g_CourseNeedleFigure[] = {
    {32768, 0, 1},  {16384, 0, 3},   {-16384, 0, 1},  {-32768, 0, 3},  {-32768, 0, 1},  {-26214, 3276, 1},
    {-26214, -3276, 2}, {0, 22937, 4}, {0, 18350, 4}, {0, 13762, 4},   {0, 9175, 4},    {0, 4587, 4},
    {0, -22937, 4}, {0, -18350, 4},  {0, -13762, 4},  {0, -9175, 4},   {0, -4587, 4},   {0, 0, 0}};
const FigurePoint g_DeviationBarFigure[] = {{-16384, 0, 1}, {16384, 0, 3}, {0, 0, 0}};
// The last point repeats the first. Command 5 is drawn by DrawFigure alone; DrawPanelFigure
// ignores it.
const FigurePoint g_HeadingMarkerFigure[] = {{32768, 6553, 1}, {32768, -6553, 1}, {26214, -6553, 1},
                                             {29491, 0, 1},    {26214, 6553, 1},  {32768, 6553, 5},
                                             {0, 0, 0}};
// Its 20 points fit the 24 that DrawPanelFigure collects; DrawFigure keeps only 16.
const FigurePoint g_AirplaneFigure[] = {
    {-327, -9830, 1}, {-327, -983, 1},  {-32768, -983, 1}, {-32768, 983, 1}, {-3276, 983, 1},
    {-3276, 4915, 1}, {-9830, 4915, 1}, {-9830, 5898, 1},  {-3276, 5898, 1}, {-3276, 7864, 1},
    {3276, 7864, 1},  {3276, 5898, 1},  {9830, 5898, 1},   {9830, 4915, 1},  {3276, 4915, 1},
    {3276, 983, 1},   {32768, 983, 1},  {32768, -983, 1},  {327, -983, 1},   {327, -9830, 2},
    {0, 0, 0}};

// ---- Drawers ------------------------------------------------------------------

POINT FigureToDevice(INT x, INT y, INT co, INT si, INT k, INT cx, INT cy)
{
    // The products of coordinate, sine and scale can pass 32 bits, hence the 64-bit arithmetic.
    // Each shift by 15 divides by 32768: x = 32768 with co = 32768, si = 0, k = 100 and cx = 50
    // ends at 50 + 100 = 150.
    const int64_t px = x, py = y;
    const int64_t rx = ((px * co) >> 15) - ((py * si) >> 15);
    const int64_t ry = ((px * si) >> 15) + ((py * co) >> 15);
    const int64_t X = cx + ((rx * k) >> 15);
    const int64_t Y = cy + ((ry * k) >> 15);
    // Keeps far-off points within the signed 16-bit range.
    auto clamp = [](int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, -30000, 30000)); };
    return POINT{clamp(X), clamp(Y)};
}

namespace {

struct FigureSetup {
    INT co, si, k;
};

FigureSetup Setup(double angle, double scale)
{
    const INT a = PanelToInt(angle);
    return FigureSetup{FixedCos(a), FixedSin(a), PanelToInt(scale)};
}

void Grow(RECT& bounds, bool& any, POINT p)
{
    // The first point replaces the bounds; growing from the zero rectangle would always include
    // the origin.
    if (!any) {
        bounds = RECT{p.x, p.y, p.x, p.y};
        any = true;
        return;
    }
    bounds.left = std::min(bounds.left, p.x);
    bounds.top = std::min(bounds.top, p.y);
    bounds.right = std::max(bounds.right, p.x);
    bounds.bottom = std::max(bounds.bottom, p.y);
}

// Source and target use the same coordinates because the window and the bitmap share their origin.
void Show(CWindowDc* dc, HDC source, const RECT& r)
{
    if (dc && dc->hdc && r.right > r.left && r.bottom > r.top)
        BitBlt(dc->hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, source, r.left, r.top, SRCCOPY);
}

} // namespace

void DrawFigure(CInstrument*, CWindowDc* dc, double angle, double scale, INT cx, INT cy, const FigurePoint* figure,
                INT offsetX, INT offsetY, INT white)
{
    if (!dc || !dc->hdc || !figure || figure[0].command == 0)
        return;
    HDC hdc = dc->hdc;
    const FigureSetup s = Setup(angle, scale);
    constexpr int kMaxPoints = 16;
    POINT points[kMaxPoints];
    int n = 0;
    for (const FigurePoint* e = figure; e->command != 0; ++e) {
        // The offset is added before the rotation, so a shifted part turns with its figure.
        const POINT p = FigureToDevice(e->x + offsetX, e->y + offsetY, s.co, s.si, s.k, cx, cy);
        // A dot is drawn at once and leaves the points collected so far alone.
        if (e->command == 4) {
            if (white) {
                SelectObject(hdc, GetStockObject(WHITE_PEN));
                SelectObject(hdc, GetStockObject(WHITE_BRUSH));
            }
            Ellipse(hdc, p.x - 1, p.y - 1, p.x + 1, p.y + 1);
            continue;
        }
        // Points beyond the buffer are dropped, but their command is still carried out.
        if (n < kMaxPoints)
            points[n++] = p;
        if (e->command == 1)
            continue;
        if (e->command == 5) {
            SelectObject(hdc, GetStockObject(NULL_BRUSH));
            SelectObject(hdc, g_PanelOrangeWidePen);
            Polygon(hdc, points, n);
        } else if (e->command == 2 || e->command == 3) {
            // Without white, the pen and brush already selected in the DC are used, so the caller
            // chooses the colour.
            if (white) {
                SelectObject(hdc, GetStockObject(WHITE_PEN));
                SelectObject(hdc, GetStockObject(WHITE_BRUSH));
            }
            if (e->command == 2)
                Polygon(hdc, points, n);
            else
                Polyline(hdc, points, n);
        }
        n = 0;
    }
}

void DrawPanelFigure(CDial* instrument, CWindowDc* dc, double angle, double scale, INT cx, INT cy,
                     const FigurePoint* figure, INT offsetX, INT offsetY)
{
    if (!instrument)
        return;
    CInstrumentPanel* panel = instrument->m_pOwner;
    // With nothing to draw, the old rectangle is cleared so that a later erase does not touch the
    // bitmap.
    if (!panel || !panel->m_hMemDc || !figure || figure[0].command == 0) {
        instrument->ClearRestoreRect();
        return;
    }
    HDC mem = panel->m_hMemDc;
    const FigureSetup s = Setup(angle, scale);
    // Starts from the previous figure's region. Erasing changed just the bitmap, so the window
    // still shows the old needle until this region is copied too.
    RECT update = instrument->m_Restore;
    bool haveUpdate = update.right > update.left && update.bottom > update.top;
    RECT bounds{0, 0, 0, 0};
    bool any = false;
    constexpr int kMaxPoints = 24;
    POINT points[kMaxPoints];
    int n = 0;
    for (const FigurePoint* e = figure; e->command != 0; ++e) {
        const POINT p = FigureToDevice(e->x + offsetX, e->y + offsetY, s.co, s.si, s.k, cx, cy);
        Grow(bounds, any, p);
        switch (e->command) {
        case 1:
            if (n < kMaxPoints)
                points[n++] = p;
            break;
        case 2:
        case 3: {
            if (n < kMaxPoints)
                points[n++] = p;
            SelectObject(mem, GetStockObject(WHITE_PEN));
            SelectObject(mem, GetStockObject(WHITE_BRUSH));
            if (e->command == 2)
                Polygon(mem, points, n);
            else
                Polyline(mem, points, n);
            n = 0;
            // The old needle's region and the new one's, with the margin the
            // restore rectangle keeps.
            RECT drawn{bounds.left - 2, bounds.top - 2, bounds.right + 3, bounds.bottom + 3};
            // An old region from x = 8 to 22 and a new one from 30 to 43 are copied as 8 to 43, so
            // the old needle vanishes and the new one appears in one blit.
            if (haveUpdate) {
                update.left = std::min(update.left, drawn.left);
                update.top = std::min(update.top, drawn.top);
                update.right = std::max(update.right, drawn.right);
                update.bottom = std::max(update.bottom, drawn.bottom);
            } else {
                update = drawn;
                haveUpdate = true;
            }
            Show(dc, mem, update);
            break;
        }
        case 4:
            SelectObject(mem, GetStockObject(WHITE_PEN));
            SelectObject(mem, GetStockObject(WHITE_BRUSH));
            Ellipse(mem, p.x - 1, p.y - 1, p.x + 1, p.y + 1);
            // Dots are shown on their own, because a table may end with them after the last stroke
            // has been copied.
            Show(dc, mem, RECT{p.x - 1, p.y - 1, p.x + 1, p.y + 1});
            break;
        default:
            break;
        }
    }
    // Stored only after the loop: the bounds now cover the whole figure, and the old rectangle was
    // needed above.
    if (any)
        instrument->SetRestoreRect(bounds.left, bounds.top, bounds.right, bounds.bottom);
    else
        instrument->ClearRestoreRect();
}
