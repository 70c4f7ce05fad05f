// Windows: creation, destruction order, window words, text, tree lookups,
// focus, capture, stylus routing and double taps.
#include "test_window_util.h"

#include <algorithm>

namespace {

// The sizes start at -1, a value a clamped window can't have, so a width of 0 read later proves
// that WM_CREATE wrote it and not that nobody did.
struct CreateRecord {
    void* param = nullptr;
    int cx = -1, cy = -1;
};
// Shared between CreateProbe, which fills it, and the test, which reads it once CreateWindowExW
// has returned. The window procedure has no other channel back to the test body.
CreateRecord g_created;

LRESULT CALLBACK CreateProbe(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) {
        // The structure is lent for the length of the message, so the fields are copied out and
        // the pointer is not kept. The message still goes on to LoggingProc afterwards, because
        // the test also looks for WM_CREATE in the log.
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        g_created.param = cs->lpCreateParams;
        g_created.cx = cs->cx;
        g_created.cy = cs->cy;
    }
    return LoggingProc(hwnd, msg, wParam, lParam);
}

// Answering WM_CREATE with -1 makes CreateWindowExW give up and return null. Other messages get 0
// without reaching DefWindowProcW or the log.
LRESULT CALLBACK RefuseCreate(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_CREATE ? -1 : 0; }

class WindowTest : public WmTest {};

TEST_F(WindowTest, CreateDeliversParameterThenSizeAndClampsNegativeSizes) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = CreateProbe;
    wc.lpszClassName = u"Probe";
    ASSERT_NE(RegisterClassW(&wc), 0);
    EXPECT_EQ(RegisterClassW(&wc), 0) << "a class name is registered once";
    int token = 0;
    // The class is registered as "Probe" and asked for as "probe", so this also needs a lookup
    // without regard to case. The width of -10 must arrive as 0 while the height of 30 is left
    // alone.
    HWND h = CreateWindowExW(0, u"probe", u"t", 0, 5, 6, -10, 30, nullptr, nullptr, nullptr, &token);
    ASSERT_TRUE(h);
    EXPECT_EQ(g_created.param, &token);
    EXPECT_EQ(g_created.cx, 0);
    RECT r;
    GetClientRect(h, &r);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 30);
    auto& log = MessageLog();
    // A fatal check, since the next lines index entries 0 and 1. The low word of the WM_SIZE
    // lParam is the clamped width 0, the high word the height 30.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].msg, static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(log[1].msg, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(log[1].lParam, MAKELPARAM(0, 30));
    EXPECT_FALSE(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(WindowTest, RefusedCreationLeavesNoWindow) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = RefuseCreate;
    wc.lpszClassName = u"Refuser";
    RegisterClassW(&wc);
    EXPECT_FALSE(CreateWindowExW(0, u"Refuser", u"x", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    // A null handle alone could hide a half-made window still in the list, so the class is
    // searched for as well.
    EXPECT_FALSE(FindWindowW(u"Refuser", nullptr));
}

TEST_F(WindowTest, DestroySendsDestroyToParentFirstWithChildrenAlive) {
    HWND top = Make(u"top", WS_VISIBLE, 0, 0, 100, 100);
    HWND child = Make(u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 1);
    // A chain of three levels is needed to tell the two passes apart: WM_DESTROY walks from the
    // top down, WM_NCDESTROY comes back from the innermost window up.
    HWND grandchild = Make(u"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, child, 2);
    ClearLog();
    EXPECT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    // Destruction may log other messages too, such as focus changes. Only the two kinds under test
    // are kept, with their windows, so the comparison depends on their relative order alone.
    for (auto& m : MessageLog())
        if (m.msg == WM_DESTROY || m.msg == WM_NCDESTROY) order.push_back({m.hwnd, m.msg});
    std::vector<std::pair<HWND, UINT>> expected = {
        {top, WM_DESTROY}, {child, WM_DESTROY}, {grandchild, WM_DESTROY},
        {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grandchild));
}

TEST_F(WindowTest, ChildrenAreAliveDuringTheParentsDestroy) {
    // Static because the procedure of a local struct can't reach the test's automatic variables.
    static HWND s_child;
    static BOOL s_aliveAtDestroy;
    struct P {
        static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            // The question has to be asked from inside the handler. After DestroyWindow returns
            // the child is gone in any case, and the log would not show whether its handle was
            // still valid at this moment.
            if (m == WM_DESTROY) s_aliveAtDestroy = IsWindow(s_child);
            return DefWindowProcW(h, m, w, l);
        }
    };
    WNDCLASSW wc{};
    wc.lpfnWndProc = P::Proc;
    wc.lpszClassName = u"Parent";
    RegisterClassW(&wc);
    HWND top = CreateWindowExW(0, u"Parent", u"", 0, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    // The child can only be made after its parent, yet s_child must be set before DestroyWindow,
    // or the handler would ask about a null handle.
    s_child = Make(u"", WS_CHILD, 0, 0, 5, 5, top, 3);
    DestroyWindow(top);
    EXPECT_TRUE(s_aliveAtDestroy);
}

TEST_F(WindowTest, DeadHandlesAreHarmlessAndNeverReused) {
    HWND a = Make(u"a", 0, 0, 0, 10, 10);
    DestroyWindow(a);
    // Made straight after a has died, when a table that recycles its slots would be most likely to
    // hand out the same value again.
    HWND b = Make(u"b", 0, 0, 0, 10, 10);
    EXPECT_NE(a, b);
    EXPECT_FALSE(DestroyWindow(a));
    // From here on each call gets the dead handle and must report failure in its own way: 0, FALSE
    // or null, according to its return type.
    EXPECT_EQ(SendMessageW(a, WM_USER, 1, 2), 0);
    EXPECT_FALSE(PostMessageW(a, WM_USER, 1, 2));
    EXPECT_EQ(SetTimer(a, 1, 100, nullptr), 0u);
    EXPECT_EQ(GetWindowLongPtrW(a, 0), 0);
    EXPECT_EQ(SetWindowLongPtrW(a, 0, 5), 0);
    EXPECT_FALSE(ShowWindow(a, SW_SHOW));
    EXPECT_FALSE(MoveWindow(a, 0, 0, 1, 1, TRUE));
    EXPECT_FALSE(InvalidateRect(a, nullptr, TRUE));
    EXPECT_FALSE(GetDC(a));
    EXPECT_FALSE(SetFocus(a));
    EXPECT_FALSE(GetParent(a));
    WCHAR buf[8] = u"zz";
    EXPECT_EQ(GetWindowTextW(a, buf, 8), 0);
    RECT r{1, 2, 3, 4};
    EXPECT_FALSE(GetClientRect(a, &r));
    // SetUp is called by hand because the reset discards the state the fixture had prepared.
    // Window c must then differ from both older handles, so the numbering has to carry on across a
    // reset. Window b was never destroyed, which leaves the reset as the only thing that can have
    // ended it.
    plat::ResetPlatform();
    SetUp();
    HWND c = Make(u"c", 0, 0, 0, 10, 10);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_FALSE(IsWindow(b)) << "a reset kills every window";
}

TEST_F(WindowTest, WindowWordsHoldPointers) {
    HWND h = Make(u"w", 0, 0, 0, 10, 10);
    int object = 0;
    auto p = reinterpret_cast<LONG_PTR>(&object);
    // Setting a word returns its previous value, and a fresh window's extra words read as 0.
    EXPECT_EQ(SetWindowLongPtrW(h, 0, p), 0);
    EXPECT_EQ(GetWindowLongPtrW(h, 0), p);
    // Offsets count in steps of 4 although a pointer may take 8 bytes. Storing p + 1 at offset 4
    // would spoil the upper half of the pointer at offset 0 if the words were laid out as raw
    // bytes, which is why offset 0 is read again.
    SetWindowLongPtrW(h, 4, p + 1);
    EXPECT_EQ(GetWindowLongPtrW(h, 4), p + 1);
    EXPECT_EQ(GetWindowLongPtrW(h, 0), p) << "each 4-byte extra word holds a whole pointer";
    EXPECT_EQ(SetWindowLongPtrW(h, 8, 1), 0) << "beyond cbWndExtra";
    EXPECT_EQ(GetWindowLongPtrW(h, 8), 0);
    SetWindowLongPtrW(h, GWL_USERDATA, p);
    EXPECT_EQ(GetWindowLongPtrW(h, GWL_USERDATA), p);
    EXPECT_EQ(GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE, 0);
}

TEST_F(WindowTest, SubclassingThroughTheWindowProcedureWord) {
    static WNDPROC s_old;
    static int s_seen;
    struct S {
        static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            if (m == WM_USER) ++s_seen;
            // Passing the message on keeps LoggingProc in the chain. One count in s_seen and one
            // log entry together show that the message went through both procedures, once each.
            return CallWindowProcW(s_old, h, m, w, l);
        }
    };
    HWND h = Make(u"s", 0, 0, 0, 10, 10);
    // The swap returns the procedure it replaced. S::Proc calls through s_old without a check, so
    // s_old must be filled before the first message reaches the window.
    s_old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&S::Proc)));
    EXPECT_EQ(s_old, &LoggingProc);
    ClearLog();
    SendMessageW(h, WM_USER, 0, 0);
    EXPECT_EQ(s_seen, 1);
    EXPECT_EQ(Logged(WM_USER, h).size(), 1u);
}

TEST_F(WindowTest, TextGoesThroughTheWindowProcedure) {
    HWND h = Make(u"first", 0, 0, 0, 10, 10);
    WCHAR buf[16];
    EXPECT_EQ(GetWindowTextW(h, buf, 16), 5);
    EXPECT_EQ(std::u16string(buf), u"first");
    ClearLog();
    SetWindowTextW(h, u"a longer title");
    EXPECT_EQ(Logged(WM_SETTEXT, h).size(), 1u);
    // The count of 5 includes the terminator, so 4 characters are copied and 4 is returned. The
    // stored text stays whole: its length is still 14 just below.
    EXPECT_EQ(GetWindowTextW(h, buf, 5), 4) << "cut to the buffer, terminated";
    EXPECT_EQ(std::u16string(buf), u"a lo");
    EXPECT_EQ(GetWindowTextLengthW(h), 14);
    EXPECT_EQ(FindWindowW(nullptr, u"a longer title"), h);
    EXPECT_EQ(FindWindowW(u"LOGGER", nullptr), h) << "class names compare without case";
    // Class and title must both match. The class does, but "first" was replaced by the new title,
    // so nothing is found.
    EXPECT_FALSE(FindWindowW(u"Logger", u"first"));
    EXPECT_EQ(GetClassNameW(h, buf, 16), 6);
    EXPECT_EQ(std::u16string(buf), u"Logger");
}

TEST_F(WindowTest, TreeLookupsAndCoordinates) {
    HWND top = Make(u"top", WS_VISIBLE, 10, 30, 100, 100);
    HWND child = Make(u"", WS_CHILD | WS_VISIBLE, 5, 7, 20, 20, top, 42);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetDlgCtrlID(child), 42);
    EXPECT_EQ(GetDlgItem(top, 42), child);
    EXPECT_TRUE(IsChild(top, child));
    // The child's origin on the screen is (10 + 5, 30 + 7) = (15, 37), which takes (1, 2) to (16,
    // 39). Taking off the parent's origin (10, 30) gives (6, 9). The sums only work because these
    // windows have no frame or caption between window and client area.
    POINT p{1, 2};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 16);
    EXPECT_EQ(p.y, 39);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 9);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.bottom, 57);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 176);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 220);
}

TEST_F(WindowTest, MaximiseFillsTheWorkAreaAndSendsSize) {
    // The starting size fits the work area in neither direction, so both width and height have to
    // change.
    HWND h = Make(u"main", WS_VISIBLE, 0, 0, 200, 200);
    ClearLog();
    ShowWindow(h, SW_MAXIMIZE);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 0);
    // The screen is 220 rows high, and 20 are kept free at the top and 20 at the bottom. That
    // leaves rows 20 to 199, the height of 180 that WM_SIZE reports.
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 176);
    EXPECT_EQ(r.bottom, 200);
    auto sizes = Logged(WM_SIZE, h);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(176, 180));
}

TEST_F(WindowTest, ShownTopLevelTakesForegroundAndFocusAndGivesThemBack) {
    HWND main = Make(u"main", WS_VISIBLE, 0, 20, 176, 180);
    HWND ctl = Make(u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, main, 7);
    // The focus is put on a child, not on the main window, so the test can tell giving it back to
    // the right control from merely activating the main window.
    SetFocus(ctl);
    EXPECT_EQ(GetFocus(), ctl);
    // Without WS_CHILD the parent argument names an owner: the dialog is a top-level window placed
    // in screen coordinates, and is still destroyed on its own below.
    HWND dialog = CreateWindowExW(0, u"Logger", u"dialog", WS_POPUP | WS_VISIBLE, 0, 20, 176, 180, main,
                                  nullptr, nullptr, nullptr);
    EXPECT_EQ(GetForegroundWindow(), dialog);
    EXPECT_EQ(GetFocus(), dialog);
    EXPECT_EQ(GetParent(dialog), main) << "a top-level window's parent is its owner";
    ASSERT_FALSE(Logged(WM_KILLFOCUS, ctl).empty());
    ClearLog();
    DestroyWindow(dialog);
    EXPECT_EQ(GetForegroundWindow(), main);
    EXPECT_EQ(GetFocus(), ctl) << "the control that had the focus gets it back";
    EXPECT_EQ(Logged(WM_SETFOCUS, ctl).size(), 1u);
}

TEST_F(WindowTest, FocusFallsBackToTheParentWhenAControlDies) {
    HWND main = Make(u"main", WS_VISIBLE, 0, 20, 176, 180);
    HWND ctl = Make(u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, main, 7);
    SetFocus(ctl);
    DestroyWindow(ctl);
    EXPECT_EQ(GetFocus(), main);
    DestroyWindow(main);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
}

TEST_F(WindowTest, HidingTheForegroundWindowActivatesTheOneBelow) {
    HWND below = Make(u"below", WS_VISIBLE, 0, 20, 176, 180);
    HWND above = Make(u"above", WS_VISIBLE, 0, 20, 176, 180);
    EXPECT_EQ(GetForegroundWindow(), above);
    ShowWindow(above, SW_HIDE);
    EXPECT_EQ(GetForegroundWindow(), below);
    EXPECT_EQ(GetFocus(), below);
    // The request is ignored, not queued: the window takes the foreground only when SW_SHOW makes
    // it visible further down.
    SetForegroundWindow(above);
    EXPECT_EQ(GetForegroundWindow(), below) << "a hidden window cannot be the foreground";
    ClearLog();
    ShowWindow(above, SW_SHOW);
    EXPECT_EQ(GetForegroundWindow(), above);
    auto shows = Logged(WM_SHOWWINDOW, above);
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].wParam, static_cast<WPARAM>(TRUE));
    EXPECT_FALSE(IsWindowVisible(Make(u"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, Make(u"hidden", 0, 0, 0, 9, 9), 1)))
        << "a visible child of a hidden parent is not shown";
}

TEST_F(WindowTest, KeysGoToTheFocusedWindowAndSoftKeysOnlyThroughTheInterceptor) {
    HWND main = Make(u"main", WS_VISIBLE, 0, 20, 176, 180);
    HWND ctl = Make(u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, main, 7);
    SetFocus(ctl);
    ClearLog();
    // No interceptor is set yet, so the digit is the only key of the three that may leave
    // messages. F1 and Escape must vanish without a WM_KEYDOWN.
    plat::PressKey('5');
    plat::PressKey(VK_F1);
    plat::PressKey(VK_ESCAPE);
    plat::RunUntilIdle();
    auto downs = Logged(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, ctl);
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>('5'));
    auto chars = Logged(WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('5'));
    EXPECT_EQ(Logged(WM_KEYUP).size(), 1u);
    // Order: down, char, up.
    std::vector<UINT> order;
    for (auto& m : MessageLog())
        if (m.msg == WM_KEYDOWN || m.msg == WM_CHAR || m.msg == WM_KEYUP) order.push_back(m.msg);
    EXPECT_EQ(order, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));

    // Static so that the lambda can use it without a capture, and cleared because a static
    // outlives a single run of the test.
    static std::vector<std::pair<UINT, bool>> s_seen;
    s_seen.clear();
    // Returning true means the key has been dealt with. F1 is swallowed, Escape is delivered by
    // hand and then reported as handled so it isn't delivered twice, and F8 takes the normal path.
    plat::SetKeyInterceptor([](UINT vk, bool down) {
        s_seen.push_back({vk, down});
        if (vk == VK_ESCAPE) {
            plat::DeliverKey(vk, down);  // handed on
            return true;
        }
        return vk == VK_F1;
    });
    ClearLog();
    plat::PressKey(VK_F1);
    plat::PressKey(VK_ESCAPE);
    plat::PressKey(VK_F8);
    plat::RunUntilIdle();
    // Three presses with a down and an up each. A seventh or eighth entry would mean that
    // DeliverKey had sent Escape through the interceptor again.
    EXPECT_EQ(s_seen.size(), 6u);
    std::vector<WPARAM> keys;
    for (auto& m : Logged(WM_KEYDOWN)) keys.push_back(m.wParam);
    EXPECT_EQ(keys, (std::vector<WPARAM>{VK_ESCAPE, VK_F8}));
    auto star = Logged(WM_CHAR);
    ASSERT_EQ(star.size(), 1u);
    EXPECT_EQ(star[0].wParam, static_cast<WPARAM>(u'*'));
}

TEST_F(WindowTest, StylusHitsTheTopmostChildAndFollowsTheCapture) {
    HWND main = Make(u"main", WS_VISIBLE, 0, 20, 176, 180);
    HWND a = Make(u"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, main, 1);
    HWND b = Make(u"", WS_CHILD | WS_VISIBLE, 40, 40, 50, 50, main, 2);  // above a
    ClearLog();
    // The main window starts at row 20, so this point is (55, 55) in its client area. Window a
    // covers 10 to 59 and b 40 to 89 in both directions. The later sibling wins, and the point is
    // (15, 15) counted from b's corner.
    plat::Tap(55, 75);  // inside both: b is on top
    plat::Tap(15, 35);  // only a
    plat::Tap(150, 150);  // the main window itself
    plat::RunUntilIdle();
    auto downs = Logged(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ(downs[0].hwnd, b);
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(15, 15));
    EXPECT_EQ(downs[1].hwnd, a);
    EXPECT_EQ(downs[2].hwnd, main);
    EXPECT_TRUE(Logged(WM_MOUSEMOVE).empty()) << "no moves without the capture";

    // With the capture set, a press at (150, 150), well outside a, must still go to a and not to
    // the main window that got the same tap before.
    SetCapture(a);
    ClearLog();
    plat::StylusDown(150, 150);
    plat::StylusMove(0, 25);
    plat::StylusUp(-5, 25);
    plat::RunUntilIdle();
    ASSERT_EQ(Logged(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Logged(WM_LBUTTONDOWN)[0].hwnd, a);
    auto moves = Logged(WM_MOUSEMOVE, a);
    ASSERT_EQ(moves.size(), 1u);
    // The corner of a is at (10, 30) on the screen, so (0, 25) becomes (-10, -5). GET_X_LPARAM
    // keeps the sign, where LOWORD would give 65526.
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), -10);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), -5);
    auto ups = Logged(WM_LBUTTONUP, a);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(ups[0].lParam), -15) << "signed coordinates";
    // Lifting the stylus does not end a capture set by SetCapture. It lasts until ReleaseCapture
    // or until the window holding it is destroyed, as the last lines check with b.
    EXPECT_EQ(GetCapture(), a);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    SetCapture(b);
    DestroyWindow(b);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowTest, DoubleTapOnlyForDoubleClickClassesWithinTimeAndDistance) {
    HWND plain = Make(u"plain", WS_VISIBLE, 0, 20, 176, 90);
    // The two windows share the screen without overlapping, rows 20 to 109 and 110 to 199, so the
    // y of a case alone picks its target.
    HWND dbl = Make(u"dbl", WS_VISIBLE, 0, 110, 176, 90, nullptr, 0, true);
    struct Case {
        HWND target;
        int y;
        int dx;
        DWORD gapMs;
        bool expectDouble;
    } cases[] = {
        {plain, 50, 0, 100, false}, {dbl, 150, 0, 100, true}, {dbl, 150, 4, 500, true},
        {dbl, 150, 5, 100, false},  {dbl, 150, 0, 501, false},
    };
    // Both limits are inclusive. A shift of 4 pixels after 500 ms still counts as a double tap,
    // while 5 pixels or 501 ms each rule it out on their own.
    for (const Case& c : cases) {
        // Two seconds keep the last tap of one case from pairing with the first tap of the next.
        plat::AdvanceClock(2000);
        ClearLog();
        plat::Tap(50, c.y);
        plat::RunUntilIdle();
        plat::AdvanceClock(c.gapMs);
        plat::Tap(50 + c.dx, c.y);
        plat::RunUntilIdle();
        size_t dbls = Logged(WM_LBUTTONDBLCLK, c.target).size();
        size_t downs = Logged(WM_LBUTTONDOWN, c.target).size();
        EXPECT_EQ(dbls, c.expectDouble ? 1u : 0u) << "dx " << c.dx << " gap " << c.gapMs;
        // The double click takes the place of the second WM_LBUTTONDOWN and does not come on top
        // of it, so a pair gives one down and one double click, or else two downs.
        EXPECT_EQ(downs, c.expectDouble ? 1u : 2u);
        if (c.expectDouble) {
            plat::Tap(50 + c.dx, c.y);  // a third tap is a plain down again
            plat::RunUntilIdle();
            EXPECT_EQ(Logged(WM_LBUTTONDOWN, c.target).size(), 2u);
            EXPECT_EQ(Logged(WM_LBUTTONDBLCLK, c.target).size(), 1u);
        }
    }
}

TEST_F(WindowTest, TapsOnTheTitleBarOrBareDesktopReachNobody) {
    // The window's rectangle includes rows 0 to 19, so a plain hit test would find it at (10, 5).
    // The title bar has to claim the tap first.
    Make(u"main", WS_VISIBLE, 0, 0, 176, 220);
    ClearLog();
    plat::Tap(10, 5);
    plat::RunUntilIdle();
    EXPECT_TRUE(Logged(WM_LBUTTONDOWN).empty());
}

TEST_F(WindowTest, TopmostNoActivateBarsStayAboveWithoutTakingTheFocus) {
    HWND main = Make(u"main", WS_VISIBLE, 0, 20, 176, 200);
    HWND bar = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, u"Logger", u"bar", WS_POPUP | WS_VISIBLE, 0, 200,
                               176, 20, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetForegroundWindow(), main);
    EXPECT_EQ(GetFocus(), main);
    // Newer than the bar and reaching down to row 219, so it covers the bar's rows 200 to 219.
    // Only the topmost style can put the bar in front there.
    HWND dialog = Make(u"dialog", WS_POPUP | WS_VISIBLE, 0, 20, 176, 200);
    EXPECT_EQ(GetForegroundWindow(), dialog);
    ClearLog();
    plat::Tap(20, 210);
    plat::Tap(20, 100);
    plat::RunUntilIdle();
    auto downs = Logged(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].hwnd, bar) << "the bar stays above the newer window";
    EXPECT_EQ(downs[1].hwnd, dialog);
    DestroyWindow(dialog);
    EXPECT_EQ(GetForegroundWindow(), main) << "the bar is never the window below";
}

}  // namespace
