// CWindow: creation through the one class "AfxWndClass", binding of the
// object to its window, and the default handlers.
#include "ui/window.h"

#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "ui/dialog.h"
#include "ui/softkeys.h"

// Ties CWindow objects to system windows and routes messages to their virtual handlers. Create
// passes the object through the creation parameters; StaticWindowProc picks it up at WM_CREATE,
// stores its pointer in the window's extra word and looks it up there for later messages. Those go
// to the virtual WindowProc, except WM_HOTKEY, which goes to OnHotKey. Messages that arrive before
// the binding, or after the destructor has cleared it, get the system's default handling.
HINSTANCE g_hInstance = nullptr;
BOOL g_bWndClassRegistered = 0;

namespace {

constexpr const WCHAR* kWndClassName = u"AfxWndClass";

BOOL RegisterWndClass()
{
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = CWindow::StaticWindowProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 4;
    wc.hInstance = g_hInstance;
    wc.hIcon = nullptr;
    wc.hCursor = nullptr;  // the phone has no cursor; the standard arrow
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = kWndClassName;
    return RegisterClassW(&wc) != 0;
}

CWindow* BoundObject(HWND hwnd)
{
    return reinterpret_cast<CWindow*>(GetWindowLongPtrW(hwnd, 0));
}

} // namespace

// DestroyWindow sends WM_DESTROY before it returns, when the derived part of the object is already
// gone. With the word cleared, that message takes the default path and OnDestroy does not run;
// call DestroyHandle first where it must.
CWindow::~CWindow()
{
    if (m_hWnd) {
        // From here on the window's messages no longer reach this object.
        if (BoundObject(m_hWnd) == this)
            SetWindowLongPtrW(m_hWnd, 0, 0);
        DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
}

BOOL CWindow::Create(const WCHAR* className, const WCHAR* title, DWORD style, int left, int top, int right,
                     int bottom, CWindow* parent, UINT id)
{
    if (!className) {
        className = kWndClassName;
        if (!g_bWndClassRegistered) {
            // The flag is set only after success, so a failed registration is tried again by the
            // next Create without a class name.
            if (!RegisterWndClass())
                return 0;
            g_bWndClassRegistered = 1;
        }
    }
    // WM_CREATE is sent before CreateWindowExW returns, so the record can be deleted right after
    // the call. Right and bottom are edges, not sizes: left 10 and right 110 give a width of 100.
    CWindowCreateRecord* record = new CWindowCreateRecord{this, parent ? parent->m_hWnd : nullptr};
    m_hWnd = CreateWindowExW(0, className, title, style, left, top, right - left, bottom - top, record->parent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), g_hInstance, record);
    delete record;
    return m_hWnd != nullptr;
}

BOOL CWindow::OnCreateWindow(CWindowCreateRecord)
{
    return 1;
}

LRESULT CWindow::DefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefaultProc(hwnd, message, wParam, lParam);
}

void CWindow::OnOK() {}
void CWindow::OnCancel() {}
void CWindow::OnHScroll() {}
int CWindow::OnCreate(const CREATESTRUCTW*)
{
    return 0;
}
void CWindow::OnSize(UINT, int, int) {}
void CWindow::OnDestroy() {}
void CWindow::OnPaint() {}
BOOL CWindow::OnCommand(WPARAM, LPARAM)
{
    return 0;
}
void CWindow::OnTimer(UINT_PTR) {}
void CWindow::OnKeyDown(UINT, UINT, UINT) {}
void CWindow::OnKeyUp(UINT, UINT, UINT) {}
void CWindow::OnInitMenuPopup(HMENU, UINT, BOOL) {}
void CWindow::DoDataExchange(CDialogExchange*) {}

BOOL CWindow::DispatchFrameMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // OnCreate's result is dropped: what the WindowProc returns for WM_CREATE decides whether
        // the window survives, and -1 destroys it.
        OnCreate(reinterpret_cast<const CREATESTRUCTW*>(lParam));
        return 1;
    case WM_DESTROY:
        OnDestroy();
        return 1;
    case WM_PAINT:
        OnPaint();
        return 1;
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 1;
    default:
        return 0;
    }
}

void CWindow::OnHotKey(const CHotKeyMessage& message, UINT key, UINT modifiers)
{
    // Only the release passes, so one press of Back is forwarded once although it arrives as down
    // and up.
    if (key == VK_ESCAPE && (modifiers & kHotKeyUpFlag))
        ForwardBackKey(message.message, message.wParam, message.lParam);
}

void CWindow::DestroyHandle()
{
    if (m_hWnd) {
        DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
}

BOOL CWindow::UpdateData(BOOL save)
{
    CDialogExchange exchange{this, save};
    DoDataExchange(&exchange);
    return 1;
}

LRESULT CALLBACK CWindow::StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        const CREATESTRUCTW* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        const CWindowCreateRecord* record =
            create ? static_cast<const CWindowCreateRecord*>(create->lpCreateParams) : nullptr;
        if (!record || !record->window)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        CWindow* window = record->window;
        // CreateWindowExW has not yet returned the handle to Create, and the handlers that run
        // during WM_CREATE may need it.
        window->m_hWnd = hwnd;
        window->OnCreateWindow(*record);
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(window));
        return window->WindowProc(hwnd, message, wParam, lParam);
    }
    CWindow* window = BoundObject(hwnd);
    if (message == WM_HOTKEY && window) {
        const CHotKeyMessage record{nullptr, WM_HOTKEY, wParam, lParam};
        window->OnHotKey(record, HIWORD(lParam), LOWORD(lParam));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (window)
        return window->WindowProc(hwnd, message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void GetDlgItemString(HWND dialog, int id, CWString& text)
{
    HWND control = GetDlgItem(dialog, id);
    const int length = static_cast<int>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
    // One extra element holds the terminating zero: five characters need six elements. A length of
    // 0 leaves a single zero, and so an empty string.
    std::vector<WCHAR> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, 0);
    SendMessageW(control, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.back() = 0;
    text = buffer.data();
}

void GetListBoxText(CControlWindow* list, int index, CWString& text)
{
    const int length = static_cast<int>(SendMessageW(list->m_hWnd, LB_GETTEXTLEN, index, 0));
    // LB_GETTEXT takes no buffer size, so the buffer must be sized from LB_GETTEXTLEN. A bad index
    // returns -1, which ends in an empty text.
    std::vector<WCHAR> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, 0);
    SendMessageW(list->m_hWnd, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
    buffer.back() = 0;
    text = buffer.data();
}
