// The panel surface: its window, the shared drawing objects, drawing and
// erasing the instruments, the touch-area guides and the bitmap's lifetime.
#include "cockpit/instrument_panel.h"

#include <algorithm>
#include <cstring>

#include "cockpit/instruments.h"
#include "cockpit/panel_window.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "world/world_host.h"

// Keeps the panel picture in a memory DC and runs the instruments over it. DrawInstruments first
// has the due instruments restore their background, then draws them; OnPaint copies the bitmap to
// the window and puts the guides on top. The pens, brush and fonts are global state made in
// OnCreate and deleted in OnDestroy, so drawing code can use them only in between. The bitmap has
// to be loaded after the window is created, because OnCreate resets the pixel pointer.
HPEN g_PanelOrangePen = nullptr;
HPEN g_PanelOrangeWidePen = nullptr;
HPEN g_PanelBluePen = nullptr;
HBRUSH g_PanelOrangeBrush = nullptr;
HFONT g_PanelSmallFont = nullptr;
HFONT g_PanelFont = nullptr;

namespace {

constexpr COLORREF kOrange = RGB(255, 128, 64);
constexpr COLORREF kBlue = RGB(128, 128, 255);

HFONT MakeFont(const WCHAR* face, LONG height)
{
    LOGFONTW font = {};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    // Stops one short of the array, so a long name is cut and the zeroed structure still ends it.
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i)
        font.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&font);
}

// Nulling the handle makes a second call harmless and lets OnCreate's null tests make the object
// again.
template <class H>
void DeleteOnce(H& handle)
{
    if (handle) {
        DeleteObject(handle);
        handle = nullptr;
    }
}

} // namespace

CInstrumentPanel::CInstrumentPanel()
    : m_hFlags{nullptr, nullptr, nullptr}, m_hDib(nullptr), m_pOwner(nullptr), m_pPixels(nullptr),
      m_pBackground(nullptr), m_YokeArea{0, 0, 0, 0}, m_SwipeArea{0, 0, 0, 0}, m_RudderArea{0, 0, 0, 0},
      m_bRubberBand(0), m_bRudderActive(0), m_nImageSize(0), m_nPitch(0), m_nVisibleWidth(0), m_nWidth(0),
      m_nHeight(0), m_SkyIndex(255), m_GroundIndex(255), m_bTouchAreasShown(0), m_hMemDc(nullptr),
      m_DownPoint{0, 0}, m_LastPoint{0, 0}, m_pCaptured(nullptr)
{
}

CInstrumentPanel::~CInstrumentPanel()
{
    // After OnDestroy these steps find nothing left, as each leaves null or an empty list behind.
    DeleteInstruments();
    FreeBitmap();
    for (HBITMAP& flag : m_hFlags)
        DeleteOnce(flag);
}

BOOL CInstrumentPanel::CreateSurface(CWindow* parent)
{
    WNDCLASSW existing;
    // A class name can be registered only once in a process, so later surfaces find it here.
    if (!GetClassInfoW(g_hInstance, kPanelSurfaceClass, &existing)) {
        WNDCLASSW wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        wc.lpfnWndProc = CWindow::StaticWindowProc;
        wc.cbWndExtra = 4;
        wc.hInstance = g_hInstance;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
        wc.lpszClassName = kPanelSurfaceClass;
        if (!RegisterClassW(&wc))
            return 0;
    }
    return Create(kPanelSurfaceClass, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, kPanelSurfaceId);
}

LRESULT CInstrumentPanel::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const INT x = GET_X_LPARAM(lParam);
    const INT y = GET_Y_LPARAM(lParam);
    // A nonzero result skips the switch, so a case added below is not reached for those messages;
    // DefaultProc still gets them.
    if (DispatchFrameMessage(message, wParam, lParam))
        return DefaultProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(wParam, x, y);
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown(wParam, x, y);
        // The press is passed on as a first move at the same point, without waiting for
        // WM_MOUSEMOVE.
        OnPointerMove(wParam, x, y);
        break;
    case WM_MOUSEMOVE:
        // While the stylus is held, its moves drag: the rubber band, the
        // yoke, the rudder and the captured instrument follow.
        if (m_bRubberBand)
            OnPointerMove(wParam, x, y);
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(wParam, x, y);
        break;
    case WM_TIMER:
        OnTimer(wParam);
        break;
    default:
        break;
    }
    return DefaultProc(hwnd, message, wParam, lParam);
}

int CInstrumentPanel::OnCreate(const CREATESTRUCTW*)
{
    for (int i = 0; i < 3; ++i) {
        // Resources 133, 134 and 135, in that order.
        if (!m_hFlags[i])
            m_hFlags[i] = LoadBitmapW(g_hInstance, MAKEINTRESOURCEW(133 + i));
    }
    m_nVisibleWidth = 0;
    // FreeBitmap takes a null pointer to mean that there is no bitmap, so one loaded before this
    // point would no longer be freed.
    m_pPixels = nullptr;
    m_bRudderActive = 0;
    if (!g_PanelOrangePen)
        g_PanelOrangePen = CreatePen(PS_SOLID, 1, kOrange);
    if (!g_PanelOrangeWidePen)
        g_PanelOrangeWidePen = CreatePen(PS_SOLID, 2, kOrange);
    if (!g_PanelBluePen)
        g_PanelBluePen = CreatePen(PS_SOLID, 1, kBlue);
    if (!g_PanelOrangeBrush)
        g_PanelOrangeBrush = CreateSolidBrush(kOrange);
    if (!g_PanelSmallFont)
        g_PanelSmallFont = MakeFont(u"Nina", 8);
    if (!g_PanelFont)
        g_PanelFont = MakeFont(u"Nina", 10);
    m_pCaptured = nullptr;
    return 0;
}

void CInstrumentPanel::DeleteSharedObjects()
{
    DeleteOnce(g_PanelOrangePen);
    DeleteOnce(g_PanelOrangeWidePen);
    DeleteOnce(g_PanelBluePen);
    DeleteOnce(g_PanelOrangeBrush);
    DeleteOnce(g_PanelSmallFont);
    DeleteOnce(g_PanelFont);
}

void CInstrumentPanel::OnDestroy()
{
    KillTimer(m_hWnd, kLongPressTimer);
    DeleteSharedObjects();
    for (HBITMAP& flag : m_hFlags)
        DeleteOnce(flag);
    ClearInstruments();
}

// Instruments are not drawn here. What they put straight on the window, as the EFIS displays do,
// is covered by the copy until their next Draw.
void CInstrumentPanel::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hWnd, &ps);
    RECT client;
    GetClientRect(m_hWnd, &client);
    FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    if (m_pPixels && m_hMemDc) {
        // A visible width of 0 means the whole bitmap.
        const INT w = m_nVisibleWidth ? m_nVisibleWidth : m_nWidth;
        BitBlt(hdc, 0, 0, w, m_nHeight, m_hMemDc, 0, 0, SRCCOPY);
    }
    if (AreTouchAreasShown()) {
        CWindowDc dc{hdc, m_hWnd};
        DrawTouchAreas(&dc);
    }
    EndPaint(m_hWnd, &ps);
}

void CInstrumentPanel::AddInstrument(CInstrument* instrument)
{
    if (instrument)
        m_Instruments.Add(instrument);
}

void CInstrumentPanel::DrawInstruments(INT force)
{
    if (!m_hWnd)
        return;
    // All erasing is done before any drawing; restoring each instrument just before its own Draw
    // could wipe an overlapping one drawn a moment earlier. NeedsRedraw is asked in both passes,
    // so asking must not use up the answer.
    RestoreBackgrounds();
    // Without a user aircraft there is nothing to show.
    if (!GetFlightModel())
        return;
    CWindowDc* dc = NewWindowDc(m_hWnd);
    for (int i = 0; i < m_Instruments.GetSize(); ++i) {
        CInstrument* instrument = m_Instruments[i];
        if (force || instrument->NeedsRedraw())
            instrument->Draw(this, dc);
    }
    FreeWindowDc(dc);
}

void CInstrumentPanel::RestoreBackgrounds()
{
    // Runs against the drawing order, so an instrument on top is taken off before the one beneath
    // it.
    for (int i = m_Instruments.GetSize() - 1; i >= 0; --i) {
        if (m_Instruments[i]->NeedsRedraw())
            m_Instruments[i]->RestoreBackground();
    }
}

void CInstrumentPanel::Redraw(INT force)
{
    DrawInstruments(force);
    // The guides go on last, since the instruments would otherwise paint over them.
    if (AreTouchAreasShown() && m_hWnd) {
        CWindowDc* dc = NewWindowDc(m_hWnd);
        DrawTouchAreas(dc);
        FreeWindowDc(dc);
    }
}

BOOL CInstrumentPanel::AreTouchAreasShown() const
{
    return m_bTouchAreasShown || GetWorldHost().fixedGuides();
}

void CInstrumentPanel::DrawTouchAreas(CWindowDc* dc)
{
    if (!dc || !dc->hdc)
        return;
    HDC hdc = dc->hdc;
    HPEN dashed = CreatePen(PS_DASH, 1, RGB(255, 255, 255));
    SelectObject(hdc, dashed);
    SetTextColor(hdc, RGB(128, 0, 0));
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    SetBkMode(hdc, TRANSPARENT);
    auto outline = [&](const RECT& r) {
        // Areas that were not set are all zero and are skipped here.
        if (r.right > r.left && r.bottom > r.top)
            Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    };
    outline(m_YokeArea);
    outline(m_RudderArea);
    outline(m_SwipeArea);
    for (int i = 0; i < m_Instruments.GetSize(); ++i) {
        if (m_Instruments[i]->IsInteractive())
            outline(m_Instruments[i]->GetTouchRect());
    }
    // GDI does not delete a pen that is still selected, so a stock pen takes its place first.
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    DeleteObject(dashed);
}

void CInstrumentPanel::RestoreRect(INT x1, INT y1, INT x2, INT y2)
{
    if (!m_pPixels || !m_pBackground)
        return;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    // Clipped to the pitch, not the width: rows of an 8-bit DIB are padded to a multiple of four
    // bytes, so a width of 238 has a pitch of 240 and the padding may be copied too.
    x2 = std::min(x2, m_nPitch);
    y2 = std::min(y2, m_nHeight);
    if (x2 <= x1 || y2 <= y1)
        return;
    // One byte to the pixel, so the column count is the byte count. With a height of 320, y = 0 is
    // the last row in memory, row 319.
    for (INT y = y1; y < y2; ++y)
        std::memcpy(PixelRow(y) + x1, BackgroundRow(y) + x1, static_cast<size_t>(x2 - x1));
}

void CInstrumentPanel::DeleteInstruments()
{
    for (int i = 0; i < m_Instruments.GetSize(); ++i)
        delete m_Instruments[i];
    m_Instruments.RemoveAll();
    // The captured instrument is one of those just deleted, so the pointer must not outlive them.
    m_pCaptured = nullptr;
}

void CInstrumentPanel::ClearInstruments()
{
    // Restoring needs both the instruments and the pixels, so it comes before either is released.
    RestoreBackgrounds();
    DeleteInstruments();
    FreeBitmap();
}

void CInstrumentPanel::FreeBitmap()
{
    if (!m_pPixels)
        return;
    // The DC goes first, because a bitmap still selected into a DC cannot be deleted.
    DeleteDC(m_hMemDc);
    m_hMemDc = nullptr;
    DeleteObject(m_hDib);
    m_hDib = nullptr;
    delete[] m_pBackground;
    m_pBackground = nullptr;
    // The pixels belong to the DIB section and went with it, so the pointer is only cleared; the
    // background is a separate array and needs its own delete[].
    m_pPixels = nullptr;
    m_nWidth = m_nHeight = m_nPitch = m_nImageSize = 0;
}

CFlightModel* CInstrumentPanel::GetFlightModel() const
{
    // Null without an owner, which makes DrawInstruments stop after restoring the backgrounds.
    return m_pOwner ? m_pOwner->GetFlightModel() : nullptr;
}
