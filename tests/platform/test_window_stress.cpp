// A seeded run of random window operations, some of them from inside window
// procedures (destroying windows while they handle messages), checking after
// each step that focus, foreground and capture name live windows and that
// the loop settles. Run under the sanitizers, it finds use of dead records.
#include "test_window_util.h"

#include <algorithm>
#include <cstdint>

namespace {

uint32_t g_seed = 1;
uint32_t Next() {
    g_seed = g_seed * 1103515245u + 12345u;
    return g_seed >> 8;
}

std::vector<HWND> g_all;

// Destroys a random window while handling a message, now and then.
LRESULT CALLBACK ChaosProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if ((msg == WM_PAINT || msg == WM_KEYDOWN || msg == WM_LBUTTONDOWN || msg == WM_TIMER ||
         msg == WM_SETFOCUS || msg == WM_DESTROY) &&
        !g_all.empty() && Next() % 7 == 0) {
        DestroyWindow(g_all[Next() % g_all.size()]);
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class StressTest : public WmTest {};

TEST_F(StressTest, RandomOperationsKeepTheManagerConsistent) {
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ChaosProc;
    wc.cbWndExtra = 4;
    wc.lpszClassName = u"Chaos";
    ASSERT_NE(RegisterClassW(&wc), 0);
    g_seed = 12345;
    g_all.clear();
    int live = 0, maxLive = 0;
    for (int step = 0; step < 4000; ++step) {
        // Mostly live windows; now and then a dead handle, which must do no harm.
        std::vector<HWND> alive;
        for (HWND h : g_all)
            if (IsWindow(h)) alive.push_back(h);
        HWND pick = nullptr;
        if (!alive.empty() && Next() % 10) pick = alive[Next() % alive.size()];
        else if (!g_all.empty()) pick = g_all[Next() % g_all.size()];
        int x = static_cast<int>(Next() % 200) - 12, y = static_cast<int>(Next() % 240) - 10;
        int w = static_cast<int>(Next() % 120), h = static_cast<int>(Next() % 120);
        switch (Next() % 12) {
            case 0:
            case 1: {
                bool child = pick && Next() % 3 != 0;
                if (!child && Next() % 2) pick = nullptr;
                DWORD style = (child ? WS_CHILD : (Next() % 2 ? WS_POPUP : 0)) | (Next() % 4 ? WS_VISIBLE : 0);
                HWND n = CreateWindowExW(Next() % 8 == 0 ? WS_EX_TOPMOST : 0, u"Chaos", u"c", style, x, y, w, h,
                                         pick, reinterpret_cast<HMENU>(static_cast<intptr_t>(step)), nullptr,
                                         nullptr);
                if (n) g_all.push_back(n);
                break;
            }
            case 2: DestroyWindow(pick); break;
            case 3: ShowWindow(pick, Next() % 2 ? SW_HIDE : (Next() % 2 ? SW_SHOW : SW_MAXIMIZE)); break;
            case 4: MoveWindow(pick, x, y, w, h, TRUE); break;
            case 5: SetFocus(pick); break;
            case 6: SetCapture(pick); break;
            case 7: SetTimer(pick, Next() % 3, 10 + Next() % 50, nullptr); break;
            case 8: plat::Tap(x, y); break;
            case 9: plat::PressKey('0' + Next() % 10); break;
            case 10: SetWindowPos(pick, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); break;
            case 11: plat::RunFor(Next() % 100); break;
        }
        plat::RunUntilIdle(1000);
        HWND focus = GetFocus(), fg = GetForegroundWindow(), cap = GetCapture();
        ASSERT_TRUE(!focus || IsWindow(focus));
        ASSERT_TRUE(!cap || IsWindow(cap));
        if (fg) {
            ASSERT_TRUE(IsWindowVisible(fg)) << "step " << step;
        }
        if (focus && fg) {
            // SetFocus may put the focus into a window not shown yet (a dialog
            // sets its control's focus before it appears); else it is in the foreground.
            HWND top = focus;
            while (GetWindowLongW(top, GWL_STYLE) & WS_CHILD) top = GetParent(top);
            ASSERT_TRUE(top == fg || !IsWindowVisible(top)) << "step " << step;
        }
        live = 0;
        for (HWND h : g_all) live += IsWindow(h) ? 1 : 0;
        maxLive = std::max(maxLive, live);
    }
    EXPECT_GT(g_all.size(), 300u);
    EXPECT_GT(maxLive, 10) << "the tree grew deep enough to mean something";
    for (HWND h : g_all) DestroyWindow(h);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    MSG m;
    int left = 0;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_QUIT) ++left;
    EXPECT_EQ(left, 0) << "nothing for dead windows stays queued";
}

}  // namespace
