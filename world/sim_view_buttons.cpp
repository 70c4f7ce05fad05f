// The view's thirteen on-screen buttons: their rectangles, taps (a tap fires
// every button whose rectangle holds it), what each does, and their drawing.
#include <cstdint>

#include "platform/clock.h"
#include "platform/gdi.h"
#include "world/sim_view.h"
#include "world/world_host.h"

namespace {

// Lays out, hit-tests, draws and carries out the on-screen buttons. GetViewButtonRect is the
// single source of the layout, so what DrawViewButtons paints is what HandleTap tests. A press
// acts at once through HandleTap, which sends the button number to SlewMove in slew mode and to
// OnViewButton otherwise. The mouse handlers also store the position, the time and a held flag,
// from which StepFrame repeats the tap.
constexpr INT kStrip = 16;
constexpr INT kTurnStep = 1024;
constexpr INT kZoomStep = 4;
constexpr UINT kButtonTextFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// Indexed by button number minus 1, so the order must follow the VIEW_BUTTON_ values.
const WCHAR* const kButtonLabels[VIEW_BUTTON_COUNT] = {u"<",      u">",      u"^",   u"v",   u"Center",
                                                       u"Zoom +", u"Zoom -", u"Ext", u"Int", u"R/C",
                                                       u"Trk",    u"F/B",    u"Map"};

}  // namespace

// Four 16-pixel strips line the edges, and the space between them is split into three columns with
// the zoom buttons above and below the centre. In a 320 x 240 client the columns end at 107 and
// start again at 213, the side rows break at 85 and 154, and Center is 106, 80 to 214, 160. An
// unknown button yields the whole client area.
RECT& CSimView::GetViewButtonRect(RECT& out, int button) const
{
    RECT c{0, 0, 0, 0};
    if (m_hWnd)
        GetClientRect(m_hWnd, &c);
    else
        c = {0, 0, m_Surface.width, m_Surface.height};
    const INT L = c.left, T = c.top, R = c.right, B = c.bottom;
    const INT W = R - L, H = B - T;
    const INT cx = (L + R) / 2, cy = (T + B) / 2;
    const INT h = H - 32;
    const INT leftColumnRight = ((R - kStrip) + (L + kStrip)) / 2 - W / 6;
    const INT rightColumnLeft = ((R - kStrip) + (L + kStrip)) / 2 + W / 6;
    const INT row1 = T + kStrip + h / 3, row2 = T + kStrip + 2 * h / 3;
    switch (button) {
    case VIEW_BUTTON_LEFT: out = {L, T, L + kStrip, B}; break;
    case VIEW_BUTTON_RIGHT: out = {R - kStrip, T, R, B}; break;
    case VIEW_BUTTON_UP: out = {L, T, R, T + kStrip}; break;
    case VIEW_BUTTON_DOWN: out = {L, B - kStrip, R, B}; break;
    case VIEW_BUTTON_CENTER: out = {L + W / 3, T + H / 3, R - W / 3, B - H / 3}; break;
    case VIEW_BUTTON_ZOOM_IN: out = {cx - W / 6, T + kStrip, cx + W / 6, cy - H / 6}; break;
    case VIEW_BUTTON_ZOOM_OUT: out = {cx - W / 6, cy + H / 6, cx + W / 6, B - kStrip}; break;
    case VIEW_BUTTON_EXT: out = {L + kStrip, T + kStrip, leftColumnRight, row1}; break;
    case VIEW_BUTTON_INT: out = {rightColumnLeft, T + kStrip, R - kStrip, row1}; break;
    case VIEW_BUTTON_RC: out = {rightColumnLeft, row1, R - kStrip, row2}; break;
    case VIEW_BUTTON_TRK: out = {L + kStrip, row1, leftColumnRight, row2}; break;
    case VIEW_BUTTON_FB: out = {L + kStrip, row2, leftColumnRight, B - kStrip}; break;
    case VIEW_BUTTON_MAP: out = {rightColumnLeft, row2, R - kStrip, B - kStrip}; break;
    default: out = c; break;
    }
    return out;
}

void CSimView::HandleTap(int x, int y)
{
    // Read once, so all buttons hit by one tap are treated in the same mode.
    const INT slew = GetWorldHost().slew();
    // A tap at (5, 5) lies in both the left and the top strip and so turns yaw and pitch together.
    for (int b = 1; b <= VIEW_BUTTON_COUNT; ++b) {
        RECT r;
        GetViewButtonRect(r, b);
        // Edges included: touching rectangles fire together.
        if (x < r.left || x > r.right || y < r.top || y > r.bottom)
            continue;
        // The button number serves directly as the slew direction. SlewMove ignores Center and the
        // mode buttons, so they do nothing while slewing.
        if (slew)
            SlewMove(b);
        else
            OnViewButton(b);
    }
}

INT CSimView::Turned(INT angle, INT step) const
{
    // The Ext orbit's angles turn without bound; the Map pan stops at the
    // edge of its reach (a held button at full zoom-out would otherwise
    // carry the camera past the 32-bit range to the other side of the
    // world).
    if (m_Camera.m_nMode != VIEW_MAP)
        return angle + step;
    // A zoom of zero or less counts as 1, which keeps the division below valid. The limit shrinks
    // as the zoom value grows.
    const INT zoom = m_Camera.m_nZoom > 0 ? m_Camera.m_nZoom : 1;
    const INT limit = kMaxMapPan / (80 * zoom);
    // A step toward the aircraft is always taken (the zoom may have moved
    // the reach inside the pan).
    const int64_t turned = static_cast<int64_t>(angle) + step;
    // With a limit of 5000, 4500 + 1024 is held at 5000. An angle already at 6000 stays there on
    // an outward step instead of jumping back, while a step of -1024 gives 4976.
    if (step > 0 && turned > limit)
        return angle > limit ? angle : limit;
    if (step < 0 && turned < -limit)
        return angle < -limit ? angle : -limit;
    return static_cast<INT>(turned);
}

void CSimView::OnViewButton(int button)
{
    // A reference, so the changes below act on the camera directly.
    INT& zoom = m_Camera.m_nZoom;
    switch (button) {
    case VIEW_BUTTON_LEFT: m_nExtYaw = Turned(m_nExtYaw, -kTurnStep); break;
    case VIEW_BUTTON_RIGHT: m_nExtYaw = Turned(m_nExtYaw, kTurnStep); break;
    case VIEW_BUTTON_UP: m_nExtPitch = Turned(m_nExtPitch, kTurnStep); break;
    case VIEW_BUTTON_DOWN: m_nExtPitch = Turned(m_nExtPitch, -kTurnStep); break;
    case VIEW_BUTTON_CENTER:
        m_nExtPitch = 0;
        m_nExtYaw = 0;
        // The same zoom values that OnCreate sets as the start values for the map and the external
        // view.
        zoom = m_Camera.m_nMode == VIEW_MAP ? 60 : 100;
        break;
    case VIEW_BUTTON_ZOOM_IN:
        // A smaller value means a closer view, so zooming in subtracts.
        zoom -= kZoomStep;
        if (zoom < kMinZoom)
            zoom = kMinZoom;
        break;
    case VIEW_BUTTON_ZOOM_OUT:
        zoom += kZoomStep;
        if (zoom > kMaxZoom)
            zoom = kMaxZoom;
        if (zoom < kMinZoom)
            zoom = kMinZoom;
        break;
    case VIEW_BUTTON_EXT: SetViewMode(VIEW_EXT); break;
    case VIEW_BUTTON_INT: SetViewMode(VIEW_INT); break;
    case VIEW_BUTTON_RC: SetViewMode(VIEW_RC); break;
    case VIEW_BUTTON_TRK: SetViewMode(VIEW_TRK); break;
    case VIEW_BUTTON_FB: SetViewMode(VIEW_FB); break;
    case VIEW_BUTTON_MAP: SetViewMode(VIEW_MAP); break;
    default: break;
    }
}

void CSimView::DrawViewButtons(HDC dc)
{
    HPEN pen = CreatePen(PS_DASH, 1, RGB(128, 128, 128));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The hollow brush lets Rectangle draw an outline without covering the world picture.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    for (int b = 1; b <= VIEW_BUTTON_COUNT; ++b) {
        RECT r;
        GetViewButtonRect(r, b);
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        DrawStringInRect(&dc, kButtonLabels[b - 1], &r, kButtonTextFlags);
    }
    // A pen must not be selected in a DC when it is deleted, so a stock pen takes the place of the
    // dashed one first.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    (void)oldPen;
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
}

void CSimView::OnMouseDown(UINT, int x, int y)
{
    // Capture brings the button release here even when the pointer has left the window; otherwise
    // the tap would stay held.
    SetCapture(m_hWnd);
    m_TapTime = GetTickCount();
    m_bTapHeld = 1;
    m_nTapX = x;
    m_nTapY = y;
    HandleTap(x, y);
}

void CSimView::OnMouseUp(UINT, int x, int y)
{
    ReleaseCapture();
    m_bTapHeld = 0;
    m_nTapX = x;
    m_nTapY = y;
}

// Moves a held tap along, so the repeats in StepFrame act on the button now under the pointer.
void CSimView::OnMouseMove(UINT, int x, int y)
{
    m_nTapX = x;
    m_nTapY = y;
}
