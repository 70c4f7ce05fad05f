// The panel window: layout, scrolling, paging and the flight model shown.
#include "cockpit/panel_window.h"

#include <cmath>

#include "flight/flight_model.h"
#include "platform/gdi.h"
#include "world/aircraft_objects.h"
#include "world/world.h"
#include "world/world_host.h"

namespace {

// Places the panel surface inside the window's client area and turns page steps into scroll
// offsets. Paging changes the page column and row, ShowPage converts them into m_Scroll, and
// OnSize turns that offset into the surface's position and recounts the pages. Paging therefore
// relies on the client rectangle and page counts stored by the last completed layout. Loading a
// panel resets page and offset before its final layout, then posts a size message to the parent if
// the bitmap height changed.
void OffsetRect(RECT* r, INT dx, INT dy)
{
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
}

} // namespace

CPanelWindow::CPanelWindow()
    : m_pFlightModel(nullptr), m_Client{0, 0, 0, 0}, m_Scroll{0, 0}, m_hFont(nullptr), m_nPageColumn(0),
      m_nPageRow(0), m_nPageColumns(0), m_nPageRows(0), m_pWorld(nullptr), m_nCurrentHeight(0)
{
}

CPanelWindow::~CPanelWindow()
{
    // OnDestroy clears the handle after deleting the font, so this deletes it only when that has
    // not happened.
    if (m_hFont) {
        DeleteObject(m_hFont);
        m_hFont = nullptr;
    }
}

LRESULT CPanelWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The result of the dispatch is dropped: every message also goes to DefaultProc, whose result
    // is returned.
    DispatchFrameMessage(message, wParam, lParam);
    return DefaultProc(hwnd, message, wParam, lParam);
}

int CPanelWindow::OnCreate(const CREATESTRUCTW*)
{
    LOGFONTW font = {};
    font.lfHeight = 12;
    font.lfWeight = FW_NORMAL;
    const WCHAR face[] = u"Tahoma";
    // The bound counts the terminating zero too, so the face name is copied as a complete string
    // of 7 units.
    for (size_t i = 0; i < sizeof(face) / sizeof(face[0]); ++i)
        font.lfFaceName[i] = face[i];
    m_hFont = CreateFontIndirectW(&font);
    m_Surface.CreateSurface(this);
    m_Scroll = POINT{0, 0};
    m_Surface.m_pOwner = this;
    return 0;
}

void CPanelWindow::OnDestroy()
{
    if (m_hFont) {
        DeleteObject(m_hFont);
        m_hFont = nullptr;
    }
}

void CPanelWindow::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hWnd, &ps);
    RECT client;
    GetClientRect(m_hWnd, &client);
    FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    EndPaint(m_hWnd, &ps);
}

void CPanelWindow::OnSize(UINT, int, int)
{
    // Without a surface window there is nothing to place; the stored client rectangle and page
    // counts stay as they were.
    if (!m_Surface.m_hWnd)
        return;
    RECT R;
    GetClientRect(m_hWnd, &R);
    const INT bitmapHeight = m_Surface.m_nHeight;
    if (R.bottom - R.top > bitmapHeight)
        OnPanelShorterThanWindow();
    const INT w = m_Surface.m_nVisibleWidth ? m_Surface.m_nVisibleWidth : m_Surface.m_nWidth;
    const INT h = bitmapHeight;
    RECT s{m_Scroll.x, m_Scroll.y, m_Scroll.x + w, m_Scroll.y + h};
    // The offset is added once more: the surface sits at twice the scroll
    // offset, which the paging relies on.
    OffsetRect(&s, m_Scroll.x, m_Scroll.y);
    // The right and bottom edges are held first, the left and top last, so a surface smaller than
    // the window ends at the top left. Width 500 in a client of 800: 0..500 moves to 300..800,
    // then back to 0..500.
    if (s.right < R.right)
        OffsetRect(&s, R.right - s.right, 0);
    if (s.bottom < R.bottom)
        OffsetRect(&s, 0, R.bottom - s.bottom);
    if (s.left > R.left)
        OffsetRect(&s, R.left - s.left, 0);
    if (s.top > R.top)
        OffsetRect(&s, 0, R.top - s.top);
    m_Client = R;
    MoveWindow(m_Surface.m_hWnd, s.left, s.top, w, h, 1);
    const float rw = static_cast<float>(R.right - R.left);
    const float rh = static_cast<float>(R.bottom - R.top);
    // Rounded up so that a partly filled last page counts: 2000 visible columns in a client of 800
    // give 3. An empty client gives 0 instead of a division by zero.
    m_nPageColumns = rw > 0.0f ? static_cast<INT>(std::ceil(static_cast<float>(m_Surface.m_nVisibleWidth) / rw)) : 0;
    m_nPageRows = rh > 0.0f ? static_cast<INT>(std::ceil(static_cast<float>(bitmapHeight) / rh)) : 0;
}

void OnPanelShorterThanWindow() {}

void CPanelWindow::SetFlightModel(CFlightModel* model)
{
    m_pFlightModel = model;
    OnSize(0, 0, 0);
}

CFlightModel* CPanelWindow::GetFlightModel()
{
    CWorld* world = GetWorldHost().currentWorld();
    if (!world)
        world = m_pWorld;
    if (world) {
        CObject3D* user = world->m_pUserAircraft;
        CFlightModel* model = user ? user->GetFlightModel() : nullptr;
        // This getter can store a new model and lay the window out again; the comparison keeps
        // calls with an unchanged model from doing so.
        if (model != m_pFlightModel)
            SetFlightModel(model);
    }
    return m_pFlightModel;
}

void CPanelWindow::SetPanel(CFlightModel* model, CAirFile* file)
{
    SetFlightModel(model);
    m_Surface.LoadPanel(file, nullptr);
    OnSize(0, 0, 0);
    m_Scroll = POINT{0, 0};
    m_nPageColumn = 0;
    m_nPageRow = 0;
    OnSize(0, 0, 0);
    // The main window gives the panel the bitmap's rows: it lays itself out
    // again once the world that is loading this aircraft is complete.
    if (m_nCurrentHeight != m_Surface.m_nHeight) {
        // Stored before posting, so the parent already finds the new height through
        // GetCurrentHeight when it handles the message.
        m_nCurrentHeight = m_Surface.m_nHeight;
        if (HWND parent = GetParent(m_hWnd))
            PostMessageW(parent, WM_SIZE, SIZE_RESTORED, 0);
    }
}

void CPanelWindow::RedrawPanel(INT force)
{
    m_Surface.Redraw(force);
}

void CPanelWindow::NextPage()
{
    if (m_nPageColumn < m_nPageColumns - 1) {
        ++m_nPageColumn;
    } else {
        m_nPageColumn = 0;
        m_nPageRow = m_nPageRow + 1 < m_nPageRows ? m_nPageRow + 1 : 0;
    }
    ShowPage();
}

void CPanelWindow::PreviousPage()
{
    if (m_nPageColumn > 0) {
        --m_nPageColumn;
    } else {
        m_nPageColumn = m_nPageColumns - 1;
        m_nPageRow = m_nPageRow > 0 ? m_nPageRow - 1 : m_nPageRows - 1;
    }
    ShowPage();
}

void CPanelWindow::ShowPage()
{
    const INT rw = m_Client.right - m_Client.left;
    const INT rh = m_Client.bottom - m_Client.top;
    // The surface sits at twice the scroll offset: half a width of scroll
    // per page lands every page, also beyond the second, on its columns
    // (the last one held to the panel's end by the layout).
    m_Scroll.x = m_nPageColumns > 1 ? -(rw * m_nPageColumn / 2) : 0;
    m_Scroll.y = m_nPageRows > 1 ? -((m_Surface.m_nHeight - rh) * m_nPageRow / m_nPageRows) : 0;
    OnSize(0, 0, 0);
}
