// The panel surface's stylus handling: down, move, up, double tap, long
// press, the yoke, rudder and page-swipe areas and the rubber band.
#include <algorithm>
#include <cstdlib>

#include "cockpit/instrument_panel.h"
#include "cockpit/instruments.h"
#include "cockpit/panel_window.h"
#include "flight/flight_model.h"
#include "platform/gdi.h"
#include "world/world_host.h"

namespace {

// Edges included.
bool InArea(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

float Unit(float v)
{
    // Only NaN differs from itself. Without this test the clamp below would turn NaN into -1, a
    // full deflection.
    if (!(v == v))
        return 0.0f;
    return std::max(-1.0f, std::min(v, 1.0f));
}

} // namespace

// SwipePage changes only m_Scroll here; OnSize is called from OnLButtonUp, when neither the yoke
// nor an instrument had the stroke.
void CInstrumentPanel::OnLButtonDown(WPARAM, INT x, INT y)
{
    const POINT p{x, y};
    CFlightModel* model = GetFlightModel();
    SetCapture(m_hWnd);
    // DrawRubberBand anchors its line at this point, so it must be set before the first band is
    // drawn and stay put until the last one is erased.
    m_DownPoint = p;
    SetTimer(m_hWnd, kLongPressTimer, kLongPressMs, nullptr);
    if (model)
        model->m_StylusHeld = 1;
    m_bRubberBand = 1;
    m_bTouchAreasShown = 1;
    SwipePage(p);
    if (InArea(m_YokeArea, p) && model) {
        model->m_StylusYoke = 1;
        SetYoke(p);
    }
    if (InArea(m_RudderArea, p)) {
        SetRudder(p);
        m_bRudderActive = 1;
    }
    m_pCaptured = nullptr;
    for (int i = 0; i < m_Instruments.GetSize(); ++i) {
        // The first instrument in list order that answers non-zero gets the later drags and the
        // release; those after it are not asked.
        if (m_Instruments[i]->PointerDown(x, y)) {
            m_pCaptured = m_Instruments[i];
            break;
        }
    }
    DrawRubberBand(p);
    CWindowDc* dc = NewWindowDc(m_hWnd);
    DrawTouchAreas(dc);
    FreeWindowDc(dc);
}

void CInstrumentPanel::OnPointerMove(WPARAM, INT x, INT y)
{
    const POINT p{x, y};
    DrawRubberBand(m_LastPoint);
    DrawRubberBand(p);
    if (m_pCaptured)
        m_pCaptured->PointerDrag(x, y);
    CFlightModel* model = GetFlightModel();
    if (model && model->m_StylusYoke)
        SetYoke(p);
    if (m_bRudderActive)
        SetRudder(p);
}

void CInstrumentPanel::OnLButtonUp(WPARAM, INT x, INT y)
{
    KillTimer(m_hWnd, kLongPressTimer);
    // The band comes off while m_bRubberBand is still set; once that is cleared below,
    // DrawRubberBand does nothing.
    DrawRubberBand(m_LastPoint);
    if (m_pCaptured)
        m_pCaptured->PointerUp(x, y);
    CFlightModel* model = GetFlightModel();
    const bool yoke = model && model->m_StylusYoke;
    if (!yoke && !m_pCaptured && m_pOwner) {
        m_pOwner->m_Scroll.x += x - m_DownPoint.x;
        m_pOwner->m_Scroll.y += y - m_DownPoint.y;
        m_pOwner->OnSize(0, 0, 0);
    }
    m_bRubberBand = 0;
    m_bRudderActive = 0;
    m_pCaptured = nullptr;
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
    if (model)
        model->m_StylusYoke = 0;
    m_bTouchAreasShown = 0;
    if (model)
        model->m_StylusHeld = 0;
    RefreshAfterRelease();
}

void CInstrumentPanel::RefreshAfterRelease()
{
    InvalidateRect(m_hWnd, nullptr, 0);
    UpdateWindow(m_hWnd);
    Redraw(1);
}

void CInstrumentPanel::OnLButtonDblClk(WPARAM, INT x, INT y)
{
    const POINT p{x, y};
    CFlightModel* model = GetFlightModel();
    if (model && InArea(m_YokeArea, p)) {
        model->m_Aileron = 0.0;
        model->m_Elevator = 0.0;
    }
    if (model && InArea(m_RudderArea, p))
        model->m_Rudder = 0.0;
    if (m_pOwner)
        m_pOwner->m_Scroll = POINT{0, 0};
}

void CInstrumentPanel::OnTimer(UINT_PTR id)
{
    // DrawRubberBand keeps m_LastPoint current, so this tests for a stylus resting less than 3
    // pixels from its down point on both axes.
    if (std::abs(m_DownPoint.x - m_LastPoint.x) < 3 && std::abs(m_DownPoint.y - m_LastPoint.y) < 3)
        OnLongPress();
    // A window timer repeats until it is killed; this makes it fire once per press.
    KillTimer(m_hWnd, id);
}

// Ends the stroke as if the stylus had lifted at its last point, with the world suspended
// meanwhile. The two suspend calls must stay paired.
void CInstrumentPanel::OnLongPress()
{
    GetWorldHost().suspend(1);
    OnLButtonUp(0, m_LastPoint.x, m_LastPoint.y);
    GetWorldHost().suspend(0);
}

void CInstrumentPanel::SetYoke(POINT p)
{
    CFlightModel* model = GetFlightModel();
    if (!model)
        return;
    const INT cx = (m_YokeArea.left + m_YokeArea.right) / 2;
    const INT cy = (m_YokeArea.top + m_YokeArea.bottom) / 2;
    const INT w = m_YokeArea.right - m_YokeArea.left;
    const INT h = m_YokeArea.bottom - m_YokeArea.top;
    // The offset is divided by the full width, so the area's edge gives half deflection: for an
    // area from 100 to 200, x = 200 gives -0.5. Capture lets the drag go on outside, and x = 250
    // reaches -1.
    const float aileron = w ? -static_cast<float>(p.x - cx) / static_cast<float>(w) : 0.0f;
    const float elevator = h ? -static_cast<float>(p.y - cy) / static_cast<float>(h) : 0.0f;
    model->m_StylusAileron = Unit(aileron);
    model->m_StylusElevator = Unit(elevator);
}

void CInstrumentPanel::SetRudder(POINT p)
{
    CFlightModel* model = GetFlightModel();
    const INT x1 = m_RudderArea.left;
    const INT x2 = m_RudderArea.right;
    if (!model || x2 == x1)
        return;
    // For an area from 0 to 200 the centre gives 0, the left edge +m_RudderRange and the right
    // edge -m_RudderRange.
    model->m_Rudder = static_cast<double>((x1 + x2) / 2 - p.x) * model->m_RudderRange / (x2 - x1) * 2.0;
}

void CInstrumentPanel::SwipePage(POINT p)
{
    if (!InArea(m_SwipeArea, p) || !m_pOwner)
        return;
    HWND main = GetWorldHost().ownerWindow();
    if (!main)
        main = GetParent(m_pOwner->m_hWnd);
    RECT screen;
    if (!main || !GetWindowRect(main, &screen))
        return;
    POINT s = p;
    ClientToScreen(m_hWnd, &s);
    // Half the screen's width of scroll moves the surface, which sits at
    // twice the offset, by one page.
    const INT width = screen.right - screen.left;
    // With the main window 800 wide and its left edge at 0, a tap at screen x = 600 takes 400 from
    // the scroll and one at 200 adds 400.
    if (s.x > (screen.left + screen.right) / 2)
        m_pOwner->m_Scroll.x -= width / 2;
    else
        m_pOwner->m_Scroll.x += width / 2;
}

// XOR drawing makes a second call with the same point undo the first, so the handlers call this in
// pairs: once to show a band, once to erase it.
void CInstrumentPanel::DrawRubberBand(POINT p)
{
    if (!m_bRubberBand || !m_hWnd)
        return;
    HDC hdc = GetDC(m_hWnd);
    const int oldMode = SetROP2(hdc, R2_XORPEN);
    SelectObject(hdc, GetStockObject(WHITE_PEN));
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    MoveToEx(hdc, m_DownPoint.x, m_DownPoint.y, nullptr);
    LineTo(hdc, p.x, p.y);
    Ellipse(hdc, p.x - 2, p.y - 2, p.x + 2, p.y + 2);
    SetROP2(hdc, oldMode);
    ReleaseDC(m_hWnd, hdc);
    m_LastPoint = p;
}
