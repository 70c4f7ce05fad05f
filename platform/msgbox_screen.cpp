// Message boxes drawn on the phone screen (the desktop's form): a window over
// the screen below the title bar with the icon, the text and the buttons as
// soft keys, answered with a soft key, Enter (the default button) or Back.
#include <algorithm>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/shell.h"
#include "platform/shell_internal.h"
#include "platform/shell_testing.h"

namespace plat {
namespace {

// A message box call blocks here in a nested message loop until its window has an answer.
// ShowOnScreen keeps a Box on its own stack, lists it in g_open and pumps messages; BoxProc finds
// that Box by window handle and writes the chosen button id into it, which ends the loop. Boxes
// can nest, so g_open works as a stack, and its last entry is the one OpenMessageBoxWindow
// reports. UseScreenMessageBoxes switches between this and the immediate default answer.
constexpr WCHAR kBoxClass[] = u"MessageBox";

struct Box {
    HWND hwnd = nullptr;
    std::u16string text;
    UINT type = 0;
    std::vector<int> buttons;
    // 0 means still open. The button ids start at 1, so no real answer is mistaken for it.
    int answer = 0;
};

// The pointers refer to locals of running ShowOnScreen calls, so each entry must be taken out
// before its call returns.
std::vector<Box*> g_open;  // innermost last

// Gives null while CreateWindowExW is still running, because the box's hwnd is filled in after
// that call returns. BoxProc must therefore cope with messages that have no Box yet.
Box* BoxOf(HWND h) {
    for (Box* b : g_open)
        if (b->hwnd == h) return b;
    return nullptr;
}

const char16_t* Caption(int id) {
    switch (id) {
        case IDOK: return u"Ok";
        case IDCANCEL: return u"Cancel";
        case IDABORT: return u"Abort";
        case IDRETRY: return u"Retry";
        case IDIGNORE: return u"Ignore";
        case IDYES: return u"Yes";
        case IDNO: return u"No";
    }
    return u"";
}

// Back answers as the box's way out: Cancel, else No, else its default.
int BackAnswer(const Box& b) {
    // The order matters: MB_YESNOCANCEL gives IDCANCEL and MB_YESNO gives IDNO, while MB_OK has
    // neither and falls through to its default, IDOK.
    for (int want : {IDCANCEL, IDNO})
        if (std::find(b.buttons.begin(), b.buttons.end(), want) != b.buttons.end()) return want;
    return DefaultMessageBoxButton(b.type);
}

void Paint(HWND h, Box* b) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    RECT body{0, 0, r.right, r.bottom - kSoftKeyBarHeight};
    FillRect(dc, &body, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    int textLeft = 6;
    UINT icon = b->type & MB_ICONMASK;
    if (icon) {
        COLORREF c = icon == MB_ICONHAND ? RGB(200, 0, 0) : icon == MB_ICONEXCLAMATION ? RGB(220, 160, 0) : RGB(0, 64, 160);
        HBRUSH br = CreateSolidBrush(c);
        HGDIOBJ ob = SelectObject(dc, br), op = SelectObject(dc, GetStockObject(NULL_PEN));
        Ellipse(dc, 6, 8, 30, 32);
        // The old brush goes back into the device context first, since GDI objects must not be
        // deleted while selected. The pen below is handled the same way.
        SelectObject(dc, ob);
        SelectObject(dc, op);
        DeleteObject(br);
        HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        op = SelectObject(dc, white);
        if (icon == MB_ICONHAND) {
            // Each stroke is drawn twice, one pixel apart, to make it two pixels wide with a
            // one-pixel pen.
            for (int k = 0; k < 2; ++k) {
                MoveToEx(dc, 12 + k, 14, nullptr);
                LineTo(dc, 24 + k, 26);
                MoveToEx(dc, 24 - k, 14, nullptr);
                LineTo(dc, 12 - k, 26);
            }
        } else {
            for (int k = 0; k < 2; ++k) {
                MoveToEx(dc, 17 + k, 12, nullptr);
                LineTo(dc, 17 + k, 23);
                MoveToEx(dc, 17 + k, 25, nullptr);
                LineTo(dc, 17 + k, 28);
            }
        }
        SelectObject(dc, op);
        DeleteObject(white);
        textLeft = 36;
    }
    HGDIOBJ of = SelectObject(dc, ControlFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT tr{textLeft, 10, r.right - 6, body.bottom - 4};
    DrawTextW(dc, b->text.c_str(), static_cast<int>(b->text.size()), &tr, DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, of);
    RECT bar{0, r.bottom - kSoftKeyBarHeight, r.right, r.bottom};
    // The bar has room for two captions. For MB_YESNOCANCEL it shows Yes and No, and Cancel is
    // reached with Back through BackAnswer.
    DrawSoftKeyBar(dc, bar, b->buttons.empty() ? u"" : Caption(b->buttons[0]),
                   b->buttons.size() > 1 ? Caption(b->buttons[1]) : u"");
    EndPaint(h, &ps);
}

LRESULT CALLBACK BoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Box* b = BoxOf(h);
    switch (msg) {
        case WM_PAINT:
            if (b) {
                Paint(h, b);
                return 0;
            }
            break;
        case WM_ERASEBKGND: return 1;
        case WM_COMMAND:
            // The soft keys are created with the button ids as their command ids, so the low word
            // is the answer itself. The first answer stands; later input is ignored while the loop
            // winds down.
            if (b && !b->answer) b->answer = LOWORD(wp);
            return 0;
        case WM_KEYDOWN:
            if (b && !b->answer && wp == VK_RETURN) b->answer = DefaultMessageBoxButton(b->type);
            return 0;
        case WM_HOTKEY:
            // WM_HOTKEY carries the key in the high word of lp and the modifier flags in the low
            // word. Back counts when it is released, not when it is pressed.
            if (b && !b->answer && HIWORD(lp) == VK_TBACK && (LOWORD(lp) & MOD_KEYUP)) b->answer = BackAnswer(*b);
            return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

int ShowOnScreen(HWND owner, const std::u16string& text, const std::u16string& title, UINT type) {
    WNDCLASSW wc;
    // The class is registered by the first box and found again by later ones.
    if (!GetClassInfoW(nullptr, kBoxClass, &wc)) {
        wc = WNDCLASSW{};
        wc.lpfnWndProc = BoxProc;
        wc.lpszClassName = kBoxClass;
        if (!RegisterClassW(&wc)) return DefaultMessageBoxButton(type);
    }
    EnsureShellKeys();
    Box box;
    box.text = text;
    box.type = type;
    box.buttons = MessageBoxButtons(type);
    g_open.push_back(&box);
    // Over everything below the title bar, its own soft keys included, so it
    // shows over a full-screen start picture too.
    HWND h = CreateWindowExW(WS_EX_TOPMOST, kBoxClass, title.c_str(), WS_POPUP, 0, kTitleBarHeight, 176,
                             220 - kTitleBarHeight, IsWindow(owner) ? owner : nullptr, nullptr, nullptr, nullptr);
    box.hwnd = h;
    // This stands if the window cannot be created, or if the loop ends without a button having
    // been chosen.
    int answer = DefaultMessageBoxButton(type);
    if (h) {
        std::vector<SoftKeyButtonSpec> keys;
        for (size_t i = 0; i < box.buttons.size() && i < 2; ++i)
            keys.push_back(SoftKeyButtonSpec{Caption(box.buttons[i]), static_cast<UINT>(box.buttons[i])});
        CreateSoftKeyBar(h, keys, true);
        ShowWindow(h, SW_SHOW);
        SetFocus(h);
        // Three things end the wait: an answer, the window being destroyed by someone else, or
        // RunModalIteration returning false.
        while (!box.answer && IsWindow(h))
            if (!RunModalIteration(nullptr, nullptr)) break;
        if (box.answer) answer = box.answer;
        if (IsWindow(h)) DestroyWindow(h);
        ShellForegroundChanged();
    }
    // Removed by address rather than by popping the last entry, so the right Box leaves the list
    // whatever its position.
    g_open.erase(std::remove(g_open.begin(), g_open.end(), &box), g_open.end());
    return answer;
}

}  // namespace

void UseScreenMessageBoxes(bool on) {
    if (on) SetMessageBoxHandler(ShowOnScreen);
    else SetMessageBoxHandler(nullptr);
}

HWND OpenMessageBoxWindow() { return g_open.empty() ? nullptr : g_open.back()->hwnd; }

}  // namespace plat
