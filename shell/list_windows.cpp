// The list windows' frame: rows painted from the first visible one, the
// scroll bar, the focus over the hits, the keys, and the nav radio question.
#include "platform/resources.h"
#include "ui/ui_platform.h"
#include "shell/list_windows.h"

#include "shell/main_window.h"
#include "ui/softkeys.h"

// Runs a full-screen list whose rows and hits are supplied by derived classes. OnCreate suspends
// the simulation and has BuildList make the rows; OnPaint draws from m_nFirstRow down and lets
// PaintItem collect the hits that are on screen. The keys scroll by whole rows or move m_nFocus
// over those hits, and Enter or OK passes the focused index to Activate. Since m_Hits is rebuilt
// at each paint, a hit index has meaning only until the rows are scrolled.
CListWindow* g_pListWindow = nullptr;

namespace {

constexpr int kScrollBarWidth = 6;
constexpr int kMaxPaintedRows = 20;
constexpr int kFontHeight = 12;
constexpr UINT kNavQuestionText = 5522;
constexpr int kNavQuestionControl = 1026;
constexpr UINT kChooseNav1Command = 5526;
constexpr UINT kChooseNav2Command = 5527;

HFONT MakeListFont(LONG weight, BYTE underline)
{
    LOGFONTW font = {};
    font.lfHeight = kFontHeight;
    font.lfWeight = weight;
    font.lfUnderline = underline;
    const WCHAR face[] = u"Nina";
    // sizeof counts the terminating zero too, so the copied face name is terminated.
    for (size_t i = 0; i < sizeof face / sizeof face[0]; ++i)
        font.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&font);
}

} // namespace

// A focus of -1 means that no hit is focused; the brush and fonts stay null until OnCreate makes
// them.
CListWindow::CListWindow(CWorld* world)
    : m_pWorld(world), m_nTotalHeight(0), m_nScroll(0), m_nFirstRow(0), m_nFocus(-1), m_hRowBrush(nullptr),
      m_hBoldFont(nullptr), m_hNormalFont(nullptr)
{
}

CListWindow::~CListWindow()
{
    if (m_hNormalFont)
        DeleteObject(m_hNormalFont);
    if (m_hBoldFont)
        DeleteObject(m_hBoldFont);
    if (m_hRowBrush)
        DeleteObject(m_hRowBrush);
    DestroyHandle();
}

LRESULT CListWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A message the frame has handled skips the switch, so it is not acted on a second time, but
    // it still reaches DefaultProc.
    if (DispatchFrameMessage(message, wParam, lParam))
        return DefaultProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            OnOK();
        break;
    default:
        break;
    }
    return DefaultProc(hwnd, message, wParam, lParam);
}

int CListWindow::OnCreate(const CREATESTRUCTW*)
{
    m_hRowBrush = CreateSolidBrush(RGB(224, 224, 255));
    m_hBoldFont = MakeListFont(700, 1);
    m_hNormalFont = MakeListFont(400, 0);
    // Suspended before BuildList, because the rows are sorted by distance from the user aircraft.
    if (g_pMainWindow)
        g_pMainWindow->Suspend(1);
    m_nTotalHeight = BuildList();
    m_nScroll = 0;
    m_nFirstRow = 0;
    CreateMenuBar(this, kOkMenuBar);
    OverrideBackKey(this);
    return 0;
}

void CListWindow::OnDestroy()
{
    // Pairs with the Suspend(1) in OnCreate; without it the simulation would stay suspended after
    // the list is gone.
    if (g_pMainWindow)
        g_pMainWindow->Suspend(0);
}

void CListWindow::Close()
{
    if (m_hWnd)
        DestroyWindow(m_hWnd);
    // With the handle cleared, a second Close does nothing. OnOK relies on this, since Activate
    // may already have closed the window.
    m_hWnd = nullptr;
}

void CListWindow::OnOK()
{
    // Without a valid focus, OK just closes. It also closes when Activate leaves the list open,
    // whereas Enter in OnKeyDown does not.
    if (m_nFocus >= 0 && m_nFocus < GetHitCount())
        Activate(m_nFocus);
    Close();
}

void CListWindow::OnHotKey(const CHotKeyMessage&, UINT key, UINT modifiers)
{
    // Only the release of the key closes the list, so the window is still there to receive it.
    if (key == VK_ESCAPE && (modifiers & kHotKeyUpFlag))
        Close();
}

void CListWindow::OnKeyDown(UINT key, UINT, UINT)
{
    const int hits = GetHitCount();
    switch (key) {
    case VK_UP:
        if (m_nFirstRow > 0) {
            // The repaint collects different hits, so the old focus index would point at another
            // text.
            m_nFocus = -1;
            --m_nFirstRow;
            // m_nScroll stays the sum of the heights above m_nFirstRow. Going up, the index moves
            // first and the newly shown row's height is taken off; going down, the height is added
            // before the index moves. With a first row of 63, Down gives 63 and Up returns to 0.
            m_nScroll -= GetRowHeight(m_nFirstRow);
            InvalidateRect(m_hWnd, nullptr, TRUE);
            UpdateWindow(m_hWnd);
        }
        break;
    case VK_DOWN:
        // Stops with the last row at the top, so at least one row stays visible.
        if (m_nFirstRow < GetRowCount() - 1) {
            m_nFocus = -1;
            m_nScroll += GetRowHeight(m_nFirstRow);
            ++m_nFirstRow;
            InvalidateRect(m_hWnd, nullptr, TRUE);
            UpdateWindow(m_hWnd);
        }
        break;
    case VK_LEFT:
        if (hits > 0) {
            // The first call erases the old frame by inverting it again, the second draws the new
            // one. From no focus (-1), Left goes to the last hit and Right to the first.
            DrawFocus();
            m_nFocus = m_nFocus - 1 < 0 ? hits - 1 : m_nFocus - 1;
            DrawFocus();
        }
        break;
    case VK_RIGHT:
        if (hits > 0) {
            DrawFocus();
            m_nFocus = m_nFocus + 1 >= hits ? 0 : m_nFocus + 1;
            DrawFocus();
        }
        break;
    case VK_RETURN:
        if (m_nFocus >= 0 && m_nFocus < hits)
            Activate(m_nFocus);
        break;
    default:
        break;
    }
}

void CListWindow::DrawFocus()
{
    if (m_nFocus < 0 || m_nFocus >= GetHitCount() || !m_hWnd)
        return;
    const ListHit& hit = m_Hits[m_nFocus];
    HDC dc = GetDC(m_hWnd);
    // Drawing white in XOR mode inverts both the outline and the inside of the rectangle.
    SetROP2(dc, R2_XORPEN);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    Rectangle(dc, hit.left, hit.top, hit.right, hit.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    ReleaseDC(m_hWnd, dc);
}

void CListWindow::DrawScrollBar(HDC dc, RECT& r)
{
    const int h = r.bottom - r.top;
    if (h < m_nTotalHeight) {
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        Rectangle(dc, r.right - kScrollBarWidth, r.top, r.right, r.bottom);
        SelectObject(dc, GetStockObject(GRAY_BRUSH));
        const int64_t total = m_nTotalHeight;
        // The thumb is to the bar as the window is to the list. With h 200, a total of 800 and a
        // scroll of 200 it runs from 50 to 100. The products are 64-bit because scroll times
        // height could exceed an int.
        Rectangle(dc, r.right - kScrollBarWidth, r.top + static_cast<int>(int64_t{m_nScroll} * h / total), r.right,
                  static_cast<int>((int64_t{m_nScroll} + h) * h / total));
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
    }
    // The strip is taken off the caller's rectangle even when no bar is needed, so rows have the
    // same width in short and long lists.
    r.right -= kScrollBarWidth;
}

void CListWindow::OnPaint()
{
    RECT client;
    GetClientRect(m_hWnd, &client);
    // The rows start one pixel outside the client area. Rectangle with a null pen fills one pixel
    // less at the right and bottom.
    RECT row = {client.left - 1, client.top - 1, client.right + 1, client.bottom + 1};
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    DrawScrollBar(dc, client);
    row.right = client.right;
    // PaintItem adds the hits again for the rows painted now; without the reset, those of earlier
    // paints would pile up.
    m_Hits.SetSize(0);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    int painted = 0;
    for (int i = m_nFirstRow; i < GetRowCount() && painted < kMaxPaintedRows; ++i, ++painted) {
        row.bottom = row.top + GetRowHeight(i);
        // The colour follows the index in the list, not the place on screen, so a row keeps its
        // colour while scrolling.
        SelectObject(dc, i % 2 == 0 ? static_cast<HGDIOBJ>(m_hRowBrush) : GetStockObject(WHITE_BRUSH));
        Rectangle(dc, row.left, row.top, row.right, row.bottom);
        PaintItem(dc, row, i);
        row.top = row.bottom;
        // The row that crosses the bottom edge is still painted, cut off, before the loop ends.
        if (row.bottom > client.bottom)
            break;
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    EndPaint(m_hWnd, &ps);
    // Once, over the rows just painted: a focus kept across a repaint shows.
    DrawFocus();
}

BOOL CListWindow::AddVisibleHit(const ListHit& hit)
{
    RECT client;
    GetClientRect(m_hWnd, &client);
    // A hit cut off by an edge is not added, so the focus cannot land on a text that is only
    // partly visible.
    if (client.left <= hit.left && hit.right <= client.right && client.top <= hit.top && hit.bottom <= client.bottom) {
        m_Hits.Add(hit);
        return 1;
    }
    return 0;
}

void CListWindow::DrawText(HDC dc, int x, int y, const CWString& text)
{
    ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(text.GetLength()), nullptr);
}

CNavRadioDlg::CNavRadioDlg(CWindow* owner, float frequency) : CDialogWindow(kNavRadioTemplate, owner), m_nChoice(-1)
{
    m_Question.FormatId(kNavQuestionText, static_cast<double>(frequency));
}

LRESULT CNavRadioDlg::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == kChooseNav1Command)
        ChooseNav1();
    else if (message == WM_COMMAND && LOWORD(wParam) == kChooseNav2Command)
        ChooseNav2();
    return DefaultProc(hwnd, message, wParam, lParam);
}

void CNavRadioDlg::DoDataExchange(CDialogExchange* exchange)
{
    // The question is only shown, so nothing is read back when saving.
    if (!exchange->m_bSave)
        ExchangeText(exchange, kNavQuestionControl, m_Question);
}

BOOL CNavRadioDlg::OnInitDialog()
{
    CreateMenuBar(this, kNavMenuBar);
    InitDialogFullScreen(this);
    OverrideBackKey(this);
    return 1;
}

void CNavRadioDlg::ChooseNav1()
{
    // The choice is set before the dialog ends, because the caller reads it once DoModal returns.
    m_nChoice = 0;
    EndDialog(IDOK);
}

void CNavRadioDlg::ChooseNav2()
{
    m_nChoice = 1;
    EndDialog(IDOK);
}
