// A demo on the platform: one maximised window with a frame of lines, the
// last key and the last stylus tap (a red cross where it landed), and a
// seconds counter driven by a timer. Pound quits.
#include "platform/platform.h"
#include "tests/demo/demo_dialogs.h"

namespace {

UINT g_lastKey = 0;
// A negative x means no tap has landed yet; Paint tests x alone before it prints the position or
// draws the cross.
POINT g_lastTap{-1, -1};
int g_seconds = 0;

// Redraws the whole client area from the three globals, so handlers only change a global and
// invalidate. Selected GDI objects are put back before the created ones are deleted, because a pen
// or font still selected into a device context must not be deleted.
void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 160));
    HGDIOBJ oldPen = SelectObject(dc, blue);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 2, 2, r.right - 2, r.bottom - 2);
    for (int i = 0; i <= 8; ++i) {
        // Nine lines fan through one crossing: i = 0 runs from y 100 to 164, i = 4 is level at
        // 132, and i = 8 runs from 164 to 100.
        MoveToEx(dc, 8, 100 + i * 8, nullptr);
        LineTo(dc, r.right - 8, 164 - i * 8);
    }
    Ellipse(dc, r.right - 50, 8, r.right - 8, 50);

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    LOGFONTW lf{};
    lf.lfHeight = 12;
    lf.lfWeight = FW_NORMAL;
    const WCHAR face[] = u"Tahoma";
    // The terminator is not copied; lf was zeroed, so the name still ends in a null.
    for (int i = 0; face[i]; ++i) lf.lfFaceName[i] = face[i];
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    WCHAR line[64];
    swprintf(line, 64, u"Last key: 0x%02X", g_lastKey);
    ExtTextOutW(dc, 8, 10, 0, nullptr, line, static_cast<UINT>(wcslen(line)), nullptr);
    if (g_lastTap.x >= 0) swprintf(line, 64, u"Last tap: %d, %d", g_lastTap.x, g_lastTap.y);
    else swprintf(line, 64, u"Last tap: none");
    ExtTextOutW(dc, 8, 26, 0, nullptr, line, static_cast<UINT>(wcslen(line)), nullptr);
    swprintf(line, 64, u"Seconds: %d", g_seconds);
    ExtTextOutW(dc, 8, 42, 0, nullptr, line, static_cast<UINT>(wcslen(line)), nullptr);
    SelectObject(dc, oldFont);
    DeleteObject(font);

    if (g_lastTap.x >= 0) {
        HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        SelectObject(dc, red);
        MoveToEx(dc, g_lastTap.x - 5, g_lastTap.y, nullptr);
        // LineTo leaves out its end point, so + 6 makes the arms equal: a tap at x = 50 colours 45
        // to 55.
        LineTo(dc, g_lastTap.x + 6, g_lastTap.y);
        MoveToEx(dc, g_lastTap.x, g_lastTap.y - 5, nullptr);
        LineTo(dc, g_lastTap.x, g_lastTap.y + 6);
        SelectObject(dc, blue);
        DeleteObject(red);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(blue);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK DemoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            SetTimer(hwnd, 1, 1000, nullptr);
            DemoCreateSoftKeys(hwnd);
            return 0;
        case WM_COMMAND: DemoCommand(hwnd, wParam); return 0;
        case WM_INITMENUPOPUP: DemoInitMenuPopup(reinterpret_cast<HMENU>(wParam)); return 0;
        case WM_PAINT: Paint(hwnd); return 0;
        case WM_TIMER:
            ++g_seconds;
            // FALSE skips erasing the background, since Paint fills it anyway.
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_KEYDOWN:
            g_lastKey = static_cast<UINT>(wParam);
            if (wParam == VK_F9) PostQuitMessage(0);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
        // With CS_DBLCLKS the second of two quick taps arrives as a double click, and it has to
        // move the cross too.
        case WM_LBUTTONDBLCLK:
            g_lastTap = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DemoProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"TarvexDemo";
    if (!RegisterClassW(&wc)) return 1;
    HWND hwnd = CreateWindowExW(0, u"TarvexDemo", u"Platform demo", WS_VISIBLE, 0, 0, 176, 200, nullptr,
                                nullptr, instance, nullptr);
    if (!hwnd) return 1;
    ShowWindow(hwnd, SW_MAXIMIZE);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Pound and the menu's Quit end the loop with the window still alive, so it is destroyed here;
    // the quit message that WM_DESTROY then posts finds no loop left to end.
    DestroyWindow(hwnd);
    return static_cast<int>(msg.wParam);
}
