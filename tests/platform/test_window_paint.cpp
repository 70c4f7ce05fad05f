// Painting and clipping of a window tree on the screen: siblings above clip
// the ones below, children are clipped to their parents and clip them, the
// title bar is never painted over, and what a window uncovers is repainted.
#include "test_window_util.h"

#include <cstdlib>

#include "tests/support/golden.h"
#include "platform/gdi.h"

namespace {

// A window filled with the colour in its user data; windows of the "Sketch"
// class also draw lines, a rectangle, an ellipse, an XOR band and text.
LRESULT CALLBACK FillProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        // This message never reaches LoggingProc, so it is entered in the log here. Tests that
        // count paints rely on it.
        MessageLog().push_back(LoggedMessage{hwnd, msg, wParam, lParam});
        PAINTSTRUCT ps;
        // BeginPaint marks the window valid. Without it WM_PAINT would keep coming and
        // RunUntilIdle would have no end to reach.
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        // The colour is looked up at each paint, so it must be stored before the window is first
        // painted. See Window below for the order.
        HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(hwnd, GWL_USERDATA)));
        FillRect(dc, &r, b);
        DeleteObject(b);
        WCHAR cls[16];
        GetClassNameW(hwnd, cls, 16);
        // One procedure serves both classes, and the class name decides whether the drawing is
        // added to the plain fill.
        if (std::u16string(cls) == u"Sketch") {
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
            HGDIOBJ oldPen = SelectObject(dc, pen);
            MoveToEx(dc, 0, 0, nullptr);
            // LineTo leaves out its end point, so the diagonals aim one pixel beyond the corners:
            // at the full width on the right and at -1 on the left.
            LineTo(dc, r.right, r.bottom);
            MoveToEx(dc, r.right - 1, 0, nullptr);
            LineTo(dc, -1, r.bottom);
            // The null brush leaves the inside of the rectangle and the ellipse unfilled,
            // otherwise they would cover the diagonals.
            HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, 4, 4, r.right - 4, r.bottom - 4);
            Ellipse(dc, 10, 10, r.right - 10, r.bottom - 10);
            // The rubber band of the panel: drawn twice it leaves nothing.
            SetROP2(dc, R2_XORPEN);
            HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
            SelectObject(dc, white);
            // This line and the small circle at its end are drawn once and stay visible in
            // inverted colours. The line from (8, 30) to (60, 40) is drawn twice and must
            // disappear: red 0xFF0000 becomes 0x00FFFF and then 0xFF0000 again.
            MoveToEx(dc, 8, r.bottom - 8, nullptr);
            LineTo(dc, r.right - 8, r.bottom - 20);
            Ellipse(dc, r.right - 10, r.bottom - 22, r.right - 6, r.bottom - 18);
            MoveToEx(dc, 8, 30, nullptr);
            LineTo(dc, 60, 40);
            MoveToEx(dc, 8, 30, nullptr);
            LineTo(dc, 60, 40);
            SetROP2(dc, R2_COPYPEN);
            // The old pen and brush go back first, because an object still selected into a DC must
            // not be deleted.
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
            DeleteObject(pen);
            DeleteObject(white);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(0, 0, 128));
            ExtTextOutW(dc, 6, 6, 0, nullptr, u"Clip", 4, nullptr);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return LoggingProc(hwnd, msg, wParam, lParam);
}

// Adds the two painted classes to the common fixture, along with a helper that makes coloured
// windows and one that reads back screen pixels.
class PaintTest : public WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        for (const char16_t* name : {u"Fill", u"Sketch"}) {
            // No background brush is set, so the colours on the screen come from FillProc and not
            // from erasing.
            WNDCLASSW wc{};
            wc.lpfnWndProc = FillProc;
            wc.lpszClassName = name;
            ASSERT_NE(RegisterClassW(&wc), 0);
        }
    }
    HWND Window(const char16_t* cls, COLORREF color, DWORD style, int x, int y, int w, int h,
                HWND parent = nullptr, int id = 0) {
        // The visible style is held back at creation. A window shown at once could be painted
        // before its colour is stored, and would come out black from the zero in its user data.
        HWND hwnd = CreateWindowExW(0, cls, u"Tree", style & ~WS_VISIBLE, x, y, w, h, parent,
                                    reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
        SetWindowLongPtrW(hwnd, GWL_USERDATA, static_cast<LONG_PTR>(color));
        if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
        return hwnd;
    }
    static uint32_t Px(int x, int y) { return plat::ScreenPixel(x, y); }
    // These are in 0xRRGGBB order, as ScreenPixel returns them. A COLORREF has red in its low
    // byte, so RGB(255, 0, 0) is 0x0000FF as a number but compares here as kRed. The two kinds
    // must not be mixed.
    static constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00C000, kBlue = 0x0000FF, kGrey = 0xC0C0C0,
                              kYellow = 0xFFFF00;
};

TEST_F(PaintTest, OverlappingChildrenAreClippedAndTheTreeMatchesItsGolden) {
    HWND main = Window(u"Fill", RGB(192, 192, 192), WS_VISIBLE, 0, 0, 200, 200);
    ShowWindow(main, SW_MAXIMIZE);  // 176 x 180 at y 20
    // On the screen a spans columns -20 to 79 and rows 30 to 109, b columns 60 to 149 and rows 70
    // to 139. They overlap, and the left part of a is cut off by the main window.
    HWND a = Window(u"Sketch", RGB(255, 0, 0), WS_CHILD | WS_VISIBLE, -20, 10, 100, 80, main, 1);
    HWND b = Window(u"Fill", RGB(0, 0, 255), WS_CHILD | WS_VISIBLE, 60, 50, 90, 70, main, 2);
    // Its corner is at (130, 110) on the screen and its width of 40 would take it to column 169,
    // but b ends at column 149 and cuts it there.
    Window(u"Fill", RGB(0, 192, 0), WS_CHILD | WS_VISIBLE, 70, 40, 40, 20, b, 3);  // sticks out of b
    HWND popup = Window(u"Sketch", RGB(255, 255, 0), WS_POPUP | WS_VISIBLE, 100, 140, 90, 70);
    plat::RunUntilIdle();
    (void)a;
    (void)popup;

    EXPECT_EQ(Px(100, 95), kBlue) << "b lies above a";
    EXPECT_EQ(Px(5, 40), kRed) << "a inside the main window";
    EXPECT_EQ(Px(135, 115), kGreen) << "the grandchild inside b";
    EXPECT_EQ(Px(140, 135), kBlue) << "the grandchild does not spill out below b";
    EXPECT_EQ(Px(160, 130), kGrey) << "nor out to the right of b";
    EXPECT_EQ(Px(170, 160), kYellow) << "the popup lies above the main window";
    EXPECT_EQ(Px(150, 208), kYellow) << "no soft-key bar: the window shows at the bottom";
    EXPECT_NE(Px(88, 5), kGrey) << "the title bar stays";
    EXPECT_NE(Px(88, 5), kRed);
    // The single pixels above name the rule that broke. The golden image compares all 176 x 220
    // pixels and so also covers the lines, the text and the clipped edges.
    EXPECT_TRUE(testsupport::MatchGoldenRgb("platform", "window_tree", 176, 220,
                                            std::vector<uint32_t>(plat::ScreenPixelsForTest(),
                                                                  plat::ScreenPixelsForTest() + 176 * 220)));
}

TEST_F(PaintTest, WhatAWindowUncoversIsRepaintedAndTheBareDesktopCleared) {
    HWND main = Window(u"Fill", RGB(192, 192, 192), WS_VISIBLE, 0, 20, 120, 180);
    // Chosen to lie half over the main window, which ends at column 119, and half over the bare
    // desktop. Column 100 therefore tests repainting and column 150 clearing.
    HWND popup = Window(u"Fill", RGB(255, 255, 0), WS_POPUP | WS_VISIBLE, 60, 60, 100, 60);
    plat::RunUntilIdle();
    EXPECT_EQ(Px(100, 80), kYellow);
    EXPECT_EQ(Px(150, 80), kYellow);
    ClearLog();
    MoveWindow(popup, 60, 150, 100, 60, TRUE);
    plat::RunUntilIdle();
    EXPECT_EQ(Px(100, 80), kGrey) << "the main window repainted what the popup left";
    EXPECT_EQ(Px(150, 80), 0u) << "the bare desktop is black";
    EXPECT_EQ(Px(100, 160), kYellow);
    // The log was cleared before the move, so this is the one paint caused by the uncovered area.
    EXPECT_EQ(Logged(WM_PAINT, main).size(), 1u);
    DestroyWindow(popup);
    plat::RunUntilIdle();
    EXPECT_EQ(Px(100, 160), kGrey);
    EXPECT_EQ(Px(150, 160), 0u);
    ShowWindow(main, SW_HIDE);
    // No message loop runs between hiding the window and this check: the desktop has to be cleared
    // inside ShowWindow.
    EXPECT_EQ(Px(50, 100), 0u);
}

TEST_F(PaintTest, InvisibleAndCoveredWindowsDrawNothing) {
    HWND main = Window(u"Fill", RGB(192, 192, 192), WS_VISIBLE, 0, 20, 176, 180);
    HWND hidden = Window(u"Fill", RGB(255, 0, 0), WS_CHILD, 0, 0, 50, 50, main, 1);
    plat::RunUntilIdle();
    // A hidden window still gives out a DC, but its clip area is empty, so the black fill must
    // leave the grey below untouched.
    HDC dc = GetDC(hidden);
    RECT r{0, 0, 50, 50};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(hidden, dc);
    EXPECT_EQ(Px(10, 30), kGrey);
    // A DC on the main window does not draw over its visible child.
    ShowWindow(hidden, SW_SHOW);
    plat::RunUntilIdle();
    dc = GetDC(main);
    // Taken as client coordinates this covers the main window. With the screen DC further down the
    // same numbers mean rows 0 to 179 of the screen.
    RECT all{0, 0, 176, 180};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(main, dc);
    EXPECT_EQ(Px(10, 30), kRed);
    EXPECT_EQ(Px(100, 100), 0u);
    // The screen DC draws anywhere.
    dc = GetDC(nullptr);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(Px(10, 30), 0xFFFFFFu);
}

TEST_F(PaintTest, EraseUsesTheClassBrushAndUpdateWindowPaintsAtOnce) {
    HWND h = Make(u"logger", WS_VISIBLE, 0, 20, 176, 180);  // white class brush, DefWindowProcW paints
    plat::RunUntilIdle();
    EXPECT_EQ(Px(50, 50), 0xFFFFFFu);
    // The window is blackened first, since white found afterwards would prove nothing if it had
    // been white all along.
    HDC dc = GetDC(h);
    RECT r{0, 0, 176, 180};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(h, dc);
    ClearLog();
    // TRUE asks for the background to be erased, which brings the white back. UpdateWindow then
    // sends WM_PAINT directly, so no RunUntilIdle is needed before the checks.
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    EXPECT_EQ(Logged(WM_PAINT, h).size(), 1u);
    EXPECT_EQ(Logged(WM_ERASEBKGND, h).size(), 1u);
    EXPECT_EQ(Px(50, 50), 0xFFFFFFu);
    ClearLog();
    UpdateWindow(h);
    EXPECT_TRUE(Logged(WM_PAINT, h).empty()) << "a valid window is not painted";
}

TEST_F(PaintTest, TheScreenHookSeesPaintsBeforeAnyLoopRuns) {
    static int s_calls;
    static uint32_t s_seen;
    s_calls = 0;
    plat::SetScreenUpdateHook(
        [](HWND, void*) {
            ++s_calls;
            // The pixel is read inside the hook, which shows that the painting is already on the
            // screen when the hook is called. Reading it after UpdateWindow would not tell the two
            // apart.
            s_seen = plat::ScreenPixel(88, 110);
        },
        nullptr);
    HWND splash = Window(u"Fill", RGB(0, 0, 255), WS_VISIBLE, 0, 0, 176, 220);
    UpdateWindow(splash);
    // The number of calls is left open. The colour comes from the last one, because each call
    // overwrites s_seen.
    EXPECT_GE(s_calls, 1);
    EXPECT_EQ(s_seen, kBlue);
    EXPECT_EQ(Px(88, 210), kBlue) << "the splash shows in the soft-key rows";
}

TEST_F(PaintTest, TheTitleBarShowsTheForegroundTitleAndTheClock) {
    // Copies rows 0 to 19 of the columns from x0 up to but not including x1, so that title and
    // clock can be compared separately.
    auto band = [](int x0, int x1) {
        std::vector<uint32_t> px;
        for (int y = 0; y < 20; ++y)
            for (int x = x0; x < x1; ++x) px.push_back(Px(x, y));
        return px;
    };
    HWND h = Window(u"Fill", RGB(192, 192, 192), WS_VISIBLE, 0, 20, 176, 180);
    SetWindowTextW(h, u"One");
    plat::RunUntilIdle();
    auto titleOne = band(0, 120), clockOne = band(130, 176);
    SetWindowTextW(h, u"Two");
    plat::RunUntilIdle();
    EXPECT_NE(band(0, 120), titleOne);
    EXPECT_EQ(band(130, 176), clockOne);
    plat::AdvanceClock(60000);
    plat::RunUntilIdle();
    EXPECT_NE(band(130, 176), clockOne) << "the clock moved on a minute";
    // The second window gets the first title again, so its band must equal titleOne pixel for
    // pixel. The clock has moved on by then, which is why its columns are left out.
    HWND other = Window(u"Fill", RGB(0, 0, 255), WS_VISIBLE, 0, 20, 176, 180);
    SetWindowTextW(other, u"One");
    plat::RunUntilIdle();
    EXPECT_EQ(band(0, 120), titleOne) << "the new foreground window's title";
    for (int x = 0; x < 176; x += 7) EXPECT_NE(Px(x, 10), kBlue);

    // A title too long for the room left of the clock shows as its longest
    // start that fits: whole characters, none cut through.
    const std::u16string longTitle = u"Dazo's Flight Simulator";
    SetWindowTextW(other, longTitle.c_str());
    plat::RunUntilIdle();
    const auto shown = band(0, 176);
    size_t fits = 0;
    // Tries shorter and shorter starts until one looks the same as the full title. It begins one
    // character short, so a match also proves that the title was cut. With a character sliced
    // through no start would match, and fits would stay 0.
    for (size_t n = longTitle.size() - 1; n > 0 && !fits; --n) {
        SetWindowTextW(other, longTitle.substr(0, n).c_str());
        plat::RunUntilIdle();
        if (band(0, 176) == shown) fits = n;
    }
    // Keeps a bar that shows next to nothing from passing.
    EXPECT_GT(fits, 10u);
}

}  // namespace
