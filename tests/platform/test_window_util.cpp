/*
 * Holds one message log shared by the whole test program: the window procedure appends to it and
 * the tests query it by message and window. The fixture resets the platform and empties the log
 * before each test, then registers the two classes its windows are made from.
 */
#include "test_window_util.h"

#include "platform/gdi.h"

std::vector<LoggedMessage>& MessageLog() {
    static std::vector<LoggedMessage> log;
    return log;
}

std::vector<LoggedMessage> Logged(UINT msg, HWND hwnd) {
    std::vector<LoggedMessage> out;
    for (const LoggedMessage& m : MessageLog())
        if (m.msg == msg && (!hwnd || m.hwnd == hwnd)) out.push_back(m);
    return out;
}

void ClearLog() { MessageLog().clear(); }

LRESULT CALLBACK LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Recorded before the default handling, so a message that DefWindowProcW sends in turn lands
    // after the one that caused it.
    MessageLog().push_back(LoggedMessage{hwnd, msg, wParam, lParam});
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void WmTest::SetUp() {
    plat::ResetPlatform();
    ClearLog();
    for (int dbl = 0; dbl < 2; ++dbl) {
        WNDCLASSW wc{};
        wc.style = dbl ? CS_DBLCLKS : 0;
        wc.lpfnWndProc = LoggingProc;
        wc.cbWndExtra = 8;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = dbl ? u"LoggerDbl" : u"Logger";
        ASSERT_NE(RegisterClassW(&wc), 0);
    }
}

void WmTest::TearDown() { plat::ResetPlatform(); }

HWND WmTest::Make(const WCHAR* title, DWORD style, int x, int y, int w, int h, HWND parent, int id,
                  bool dblclks) {
    return CreateWindowExW(0, dblclks ? u"LoggerDbl" : u"Logger", title, style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}
