// The EFIS displays' offscreen drawing, the three tapes, the vertical speed
// bar and the class records.
#include "cockpit/efis.h"

#include <cmath>
#include <new>

#include "cockpit/instrument_panel.h"
#include "core/vecmath.h"
#include "core/wstring.h"
#include "flight/flight_model.h"
#include "platform/clock.h"
#include "platform/gdi.h"
#include "world/sim_view.h"

namespace {

constexpr UINT kCentred = 37;  // DT_CENTER | DT_VCENTER | DT_SINGLELINE

// The nothrow form makes a failed allocation come back as null instead of an exception, so whoever
// runs the factory gets a null object to handle.
template <class T>
CObject* Make()
{
    return new (std::nothrow) T;
}

void Label(HDC hdc, INT x, INT y, double value)
{
    CWString text;
    text.Format(u"%.0f", value);
    ExtTextOutW(hdc, x, y, 0, nullptr, text, static_cast<UINT>(text.GetLength()), nullptr);
}

void Readout(HDC hdc, double value, RECT r)
{
    CWString text;
    text.Format(u"%.0f", value);
    DrawStringInRect(&hdc, text, &r, kCentred);
}

void Line(HDC hdc, INT x1, INT y1, INT x2, INT y2)
{
    MoveToEx(hdc, x1, y1, nullptr);
    LineTo(hdc, x2, y2);
}

// The colour, mode and font stay selected in the DC after the return. The transparent mode keeps a
// label's background from wiping out ticks beneath it.
void TextSetup(HDC hdc)
{
    SetTextColor(hdc, RGB(255, 255, 255));
    SetBkMode(hdc, TRANSPARENT);
    SelectObject(hdc, g_PanelSmallFont);
}

// A vertical tape around v (tape units, one pixel each): ticks every 5
// units, long ones every 10 with their label (t x labelScale), and the
// pointer box with the readout (v x readoutScale). Negative units are not
// drawn. A value that is not finite shows the empty tape.
void DrawVerticalTape(HDC hdc, INT w, INT h, double v, double labelScale, double readoutScale)
{
    // v sits at mid-height and larger values lie higher, so the row is h - yp. With h = 100 and v
    // = 200, first is 150, the tick for 200 lands on row 50 and the one for 210 on row 40.
    const double half = h * 0.5;
    TextSetup(hdc);
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    Rectangle(hdc, 0, 0, w, h);
    SelectObject(hdc, GetStockObject(WHITE_PEN));
    Line(hdc, 0, 0, 0, h);
    if (!std::isfinite(v))
        return;
    // Counted steps: a huge value cannot stall the loop.
    const double first = 5.0 * std::floor((v - half) * 0.2);
    const int steps = h / 5 + 3;
    for (int n = 0; n <= steps; ++n) {
        const double t = first + 5.0 * n;
        if (t > v + (h - half))
            break;
        if (t < 0.0)
            continue;
        const double yp = t - v + half;
        if (yp < -5.0 || yp >= h + 5.0)
            continue;
        const INT y = PanelToInt(h - yp);
        const bool major = std::fmod(t, 10.0) == 0.0;
        Line(hdc, 0, y, major ? 7 : 5, y);
        if (major)
            Label(hdc, 7, PanelToInt(h - yp - 5.0), t * labelScale);
    }
    // The pointer comes after the ticks so that its black fill hides those behind the readout. The
    // white pen is still selected and draws its outline, with the tip at the left edge.
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    const POINT box[5] = {{0, PanelToInt(half)},
                          {5, PanelToInt(half + 5)},
                          {w, PanelToInt(half + 5)},
                          {w, PanelToInt(half - 5)},
                          {5, PanelToInt(half - 5)}};
    Polygon(hdc, box, 5);
    Readout(hdc, v * readoutScale, RECT{5, PanelToInt(half - 4), w, PanelToInt(half + 4)});
}

} // namespace

// The DC goes first because GDI does not delete a bitmap that is still selected into a DC.
CEfisInstrument::~CEfisInstrument()
{
    if (m_hDc)
        DeleteDC(m_hDc);
    if (m_hBitmap)
        DeleteObject(m_hBitmap);
}

// Draws into a bitmap kept between calls and copies it over in one BitBlt, so half-drawn content
// never reaches the panel. The check for a flight model here is what lets the DrawContent methods
// below use it unchecked. An early return leaves m_LastDraw as it was.
void CEfisInstrument::Draw(CInstrumentPanel* panel, CWindowDc* dc)
{
    const INT w = Width();
    const INT h = Height();
    if (!dc || !dc->hdc || w <= 0 || h <= 0 || !GetFlightModel())
        return;
    if (!m_hDc) {
        m_hDc = CreateCompatibleDC(dc->hdc);
        m_hBitmap = CreateCompatibleBitmap(dc->hdc, w, h);
        if (!m_hDc || !m_hBitmap)
            return;
        // A new memory DC holds only a 1 x 1 monochrome bitmap, so nothing useful could be drawn
        // before this selection.
        SelectObject(m_hDc, m_hBitmap);
    }
    CWindowDc offscreen{m_hDc, nullptr};
    DrawContent(panel, &offscreen);
    BitBlt(dc->hdc, m_Rect.left, m_Rect.top, w, h, m_hDc, 0, 0, SRCCOPY);
    m_LastDraw = GetTickCount();
}

INT CEfisInstrument::NeedsRedraw()
{
    return GetTickCount() - m_LastDraw > RedrawIntervalMs();
}

void CSpeedSlider::DrawContent(CInstrumentPanel*, CWindowDc* dc)
{
    DrawVerticalTape(dc->hdc, Width(), Height(), GetFlightModel()->GetIndicatedAirspeed() * 4.0, 1.0, 1.0);
}

void CHeightSlider::DrawContent(CInstrumentPanel*, CWindowDc* dc)
{
    // One pixel is ten feet. At 3,000 ft the tape value is 300: the readout shows 3000 and the
    // tick label 30, in hundreds of feet.
    DrawVerticalTape(dc->hdc, Width(), Height(), GetFlightModel()->m_Body.GetAltitudeTenFeet(), 0.1, 10.0);
}

void CHeadSlider::DrawContent(CInstrumentPanel*, CWindowDc* dc)
{
    HDC hdc = dc->hdc;
    const INT w = Width();
    const INT h = Height();
    // Radians to half degrees, one pixel each: a heading of pi/2 gives 180. Ticks 10 units apart
    // are therefore 5 degrees apart, and labelled ones 10 degrees.
    const double v = GetFlightModel()->GetHeading() * 114.59155733332332;
    const INT half = w / 2;
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    Rectangle(hdc, 0, 0, w, h);
    SelectObject(hdc, GetStockObject(WHITE_PEN));
    Line(hdc, 0, 0, w, 0);
    if (!std::isfinite(v))
        return;
    const double first = 10.0 * std::floor((v - half) * 0.1);
    const int steps = w / 10 + 3;
    for (int n = 0; n <= steps; ++n) {
        const double t = first + 10.0 * n;
        if (t > half + v)
            break;
        const double x = half - t + v;
        if (x < -5.0 || x >= w + 5.0)
            continue;
        const bool major = PositiveRemainder(t, 20.0) == 0.0;
        Line(hdc, PanelToInt(x), 0, PanelToInt(x), major ? 7 : 5);
        if (major) {
            TextSetup(hdc);
            // Negative ticks are kept here, unlike on the vertical tapes, because a heading wraps:
            // t = -20 is -10 degrees and is labelled 350.
            Label(hdc, PanelToInt(x - 10.0), 7, PositiveRemainder(t * 0.5, 360.0));
        }
    }
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    Rectangle(hdc, half - 10, 7, half + 10, h);
    TextSetup(hdc);
    Readout(hdc, PositiveRemainder(v * 0.5, 360.0), RECT{half - 9, 8, half + 9, h - 1});
}

void CVSSlider::DrawContent(CInstrumentPanel*, CWindowDc* dc)
{
    HDC hdc = dc->hdc;
    const INT w = Width();
    const INT h = Height();
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    // One pixel beyond the bitmap on every side, so the outline falls outside it and only the
    // black fill shows.
    Rectangle(hdc, -1, -1, w + 2, h + 2);
    const INT mid = h / 2;
    // A climb moves the end up. With h = 100, a vertical speed of 100 gives row 30, and 250
    // reaches the top edge; beyond that the bitmap clips the bar.
    const INT y = PanelToInt(-(h * GetFlightModel()->GetVerticalSpeed()) * 0.002 + mid);
    SelectObject(hdc, GetStockObject(WHITE_PEN));
    Line(hdc, 3, mid, 3, y);
    // LineTo leaves out its end point, so at zero speed the bar is empty and this dot alone marks
    // the middle.
    Ellipse(hdc, 1, y - 2, 5, y + 2);
}

const CClassRecord g_SpeedSliderClass(u"CSpeedSlider", u"CObject", Make<CSpeedSlider>);
const CClassRecord g_HeightSliderClass(u"CHeightSlider", u"CObject", Make<CHeightSlider>);
const CClassRecord g_HeadSliderClass(u"CHeadSlider", u"CObject", Make<CHeadSlider>);
const CClassRecord g_EfisHsiClass(u"CEfisHSI", u"CObject", Make<CEfisHSI>);
const CClassRecord g_VsSliderClass(u"CVSSlider", u"CObject", Make<CVSSlider>);

// The class records above name CObject as the base, not CEfisInstrument, so the test relies on the
// C++ type. Null comes back for a null pointer or an object of another kind.
CEfisInstrument* AsEfisInstrument(CObject* object)
{
    return dynamic_cast<CEfisInstrument*>(object);
}
