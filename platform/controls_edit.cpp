// The edit control: one line, or several lines read-only. In text input a
// key types the character it gives; in number input (EM_SETINPUTMODE with
// EIM_NUMBERS) only digits, star, pound, the point and the minus are typed.
// WM_CHAR with VK_BACK deletes the selection or the character before the
// caret. Typing tells the parent EN_CHANGE; taking the focus, EN_SETFOCUS.
#include <algorithm>

#include "platform/controls_internal.h"
#include "platform/gdi.h"

namespace plat {
namespace {

// Runs an edit window: the text stays with the window itself, while the selection, input mode and
// scroll line sit in an EditState kept per handle from WM_CREATE to WM_NCDESTROY. EditProc turns
// messages into changes of that state. Typing and deleting both go through ReplaceSelection, which
// rewrites the whole text, places the caret and then tells the parent. Handlers only invalidate
// the window; Paint later draws everything afresh from the text and the state. Offsets count
// UTF-16 units, and ReplaceSelection and Paint clamp them to the current text before using them.
struct EditState {
    int selStart = 0;  // the anchor
    int selEnd = 0;    // the caret
    int mode = EIM_TEXT;
    int firstLine = 0;  // multi-line: the first line shown
};

ControlStates<EditState> g_edits;

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }

int Length(HWND h) { return GetWindowTextLengthW(h); }

// Goes straight to DefWindowProcW because EditProc's own WM_SETTEXT would put the caret at the end
// and reset the scroll line, which must not happen while typing in the middle of a text.
void SetTextRaw(HWND h, const std::u16string& text) {
    DefWindowProcW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Text mode takes everything from the space upwards, so Tab, Enter and other control characters
// are dropped. Backspace never gets here: WM_CHAR handles it first.
bool Accepts(const EditState& s, WCHAR c) {
    if (s.mode == EIM_NUMBERS)
        return (c >= u'0' && c <= u'9') || c == u'*' || c == u'#' || c == u'.' || c == u'-';
    return c >= 0x20;
}

// The anchor may lie after the caret, so the ends are sorted first. With "hello", anchor 4 and
// caret 1, typing X replaces units 1 to 3: the text becomes "hXo" and the caret stands at 2. An
// empty selection makes this a plain insertion, an empty `with` a deletion.
void ReplaceSelection(HWND h, EditState* s, const std::u16string& with) {
    std::u16string text = WindowText(h);
    int n = static_cast<int>(text.size());
    int a = std::clamp(std::min(s->selStart, s->selEnd), 0, n);
    int b = std::clamp(std::max(s->selStart, s->selEnd), 0, n);
    text.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), with);
    SetTextRaw(h, text);
    s->selStart = s->selEnd = a + static_cast<int>(with.size());
    InvalidateRect(h, nullptr, TRUE);
    // Comes last so that a parent reading the text in answer sees the new one; the state is not
    // touched after it.
    NotifyParent(h, EN_CHANGE);
}

// The last first line of a multi-line edit that still fills its box.
int MaxFirstLine(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    HDC dc = GetDC(h);
    if (!dc) return 0;
    HGDIOBJ old = SelectObject(dc, ControlFont());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // Keeps the divisions below from dividing by zero when the metrics could not be read.
    int lineH = std::max<int>(tm.tmHeight, 1);
    std::u16string text = WindowText(h);
    // The same width as Paint's text box (2 pixels off each side), so that lines wrap here exactly
    // as they are drawn.
    RECT calc{0, 0, r.right - 4, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &calc, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    // Rounds the text height up to whole lines and the box height down. With 13-pixel lines, a
    // text 130 high and a client area 54 high give 10 lines, 4 of them shown, so the result is 6.
    int lines = (calc.bottom - calc.top + lineH - 1) / lineH;
    int shown = std::max(1, static_cast<int>(r.bottom - 2) / lineH);
    return std::max(0, lines - shown);
}

void Paint(HWND h, EditState* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    FillWhite(dc, r);
    bool focus = GetFocus() == h;
    FrameRect1(dc, r, focus ? kFocusColor : kFrameColor);
    std::u16string text = WindowText(h);
    HGDIOBJ oldFont = SelectObject(dc, ControlFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT inner{r.left + 2, r.top + 1, r.right - 2, r.bottom - 1};
    if (StyleOf(h) & ES_MULTILINE) {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        int lineH = std::max<int>(tm.tmHeight, 1);
        RECT t = inner;
        // Scrolling starts the text above the window: with firstLine 3 and 13-pixel lines, top
        // goes from 1 to -38. The far bottom edge keeps DrawTextW from cutting the text off early.
        t.top -= s->firstLine * lineH;
        t.bottom = t.top + 10000;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_WORDBREAK | DT_NOPREFIX);
    } else {
        int n = static_cast<int>(text.size());
        int a = std::clamp(std::min(s->selStart, s->selEnd), 0, n);
        int b = std::clamp(std::max(s->selStart, s->selEnd), 0, n);
        // Width of the first `count` units in the selected font, so ControlFont must already be in
        // the DC.
        auto width = [&](int count) {
            SIZE sz{0, 0};
            if (count > 0) GetTextExtentPoint32W(dc, text.c_str(), count, &sz);
            return static_cast<int>(sz.cx);
        };
        int caretX = width(std::clamp(s->selEnd, 0, n));
        // Keep the caret inside the box: long texts shift left.
        int shift = std::max(0, caretX - (inner.right - inner.left - 2));
        // In a box 100 wide, a caret at 120 gives a shift of 22 and is drawn 98 pixels from the
        // left edge, just inside.
        int x = inner.left - shift;
        int y = inner.top + std::max(0, (inner.bottom - inner.top - 13) / 2);
        // The selection is built in layers: coloured bar, whole text in black, then the selected
        // part again in white at the same place. The order matters, as the bar would cover text
        // drawn before it.
        if (focus && a < b) {
            RECT sel{x + width(a), inner.top, x + width(b), inner.bottom};
            HBRUSH hb = CreateSolidBrush(kFocusColor);
            FillRect(dc, &sel, hb);
            DeleteObject(hb);
        }
        ExtTextOutW(dc, x, y, ETO_CLIPPED, &inner, text.c_str(), static_cast<UINT>(n), nullptr);
        if (focus && a < b) {
            SetTextColor(dc, RGB(255, 255, 255));
            ExtTextOutW(dc, x + width(a), y, ETO_CLIPPED, &inner, text.c_str() + a, static_cast<UINT>(b - a), nullptr);
        }
        if (focus && !(StyleOf(h) & ES_READONLY)) {
            RECT caret{x + caretX, inner.top + 1, x + caretX + 1, inner.bottom - 1};
            FillRect(dc, &caret, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
    }
    SelectObject(dc, oldFont);
    EndPaint(h, &ps);
}

}  // namespace

// The state is null before WM_CREATE and after WM_NCDESTROY, so handlers check it before use.
LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    EditState* s = g_edits.Get(h);
    switch (msg) {
        case WM_CREATE: {
            s = g_edits.Make(h);
            s->selStart = s->selEnd = Length(h);
            return 0;
        }
        case WM_NCDESTROY: g_edits.Drop(h); break;
        // IsDialogMessageW asks this: a multi-line edit keeps up and down for scrolling, a single
        // line lets them move the focus.
        case WM_GETDLGCODE: return (StyleOf(h) & ES_MULTILINE) ? DLGC_WANTARROWS : 0;
        case WM_SETTEXT: {
            // The default handling stores the text first, because Length must measure the new one.
            // No EN_CHANGE is sent from here.
            LRESULT r = DefWindowProcW(h, msg, wp, lp);
            if (s) s->selStart = s->selEnd = Length(h);
            if (s) s->firstLine = 0;
            InvalidateRect(h, nullptr, TRUE);
            return r;
        }
        case EM_SETINPUTMODE:
            if (s) s->mode = static_cast<int>(lp) == EIM_NUMBERS ? EIM_NUMBERS : EIM_TEXT;
            return TRUE;
        case EM_GETSEL: {
            if (!s) return 0;
            int a = std::min(s->selStart, s->selEnd), b = std::max(s->selStart, s->selEnd);
            if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(a);
            if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(b);
            // The packed result holds only 16 bits of each offset; larger ones come whole through
            // the pointers.
            return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(a, b)));
        }
        case EM_SETSEL: {
            if (!s) return 0;
            int n = Length(h);
            int a = static_cast<int>(static_cast<LONG_PTR>(wp));
            int b = static_cast<int>(lp);
            if (a < 0) {  // -1 removes the selection, leaving the caret
                s->selStart = s->selEnd;
            } else {
                // A negative or too large end means the end of the text: in a text of 5, (0, -1)
                // selects 0 to 5 and (2, 99) selects 2 to 5.
                if (b < 0 || b > n) b = n;
                s->selStart = std::min(a, n);
                s->selEnd = b;
            }
            InvalidateRect(h, nullptr, TRUE);
            return 0;
        }
        case WM_SETFOCUS:
            InvalidateRect(h, nullptr, TRUE);
            if (HWND ud = UpDownOfBuddy(h)) InvalidateRect(ud, nullptr, TRUE);
            NotifyParent(h, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            InvalidateRect(h, nullptr, TRUE);
            if (HWND ud = UpDownOfBuddy(h)) InvalidateRect(ud, nullptr, TRUE);
            return 0;
        case WM_CHAR: {
            if (!s || (StyleOf(h) & ES_READONLY)) return 0;
            WCHAR c = static_cast<WCHAR>(wp);
            if (c == VK_BACK) {
                if (s->selStart == s->selEnd) {
                    if (s->selEnd <= 0) return 0;
                    // Widens the empty selection back by one unit so that ReplaceSelection removes
                    // it: "abc" with the caret at 3 becomes "ab".
                    s->selStart = s->selEnd - 1;
                }
                ReplaceSelection(h, s, u"");
                return 0;
            }
            if (!Accepts(*s, c)) return 0;
            ReplaceSelection(h, s, std::u16string(1, c));
            return 0;
        }
        case WM_KEYDOWN: {
            if (!s) return 0;
            if (StyleOf(h) & ES_MULTILINE) {
                if (wp == VK_DOWN && s->firstLine < MaxFirstLine(h)) ++s->firstLine;
                else if (wp == VK_UP && s->firstLine > 0) --s->firstLine;
                InvalidateRect(h, nullptr, TRUE);
                return 0;
            }
            int n = Length(h);
            // Both ends move together, so an arrow key drops the selection and goes on from the
            // caret. At either end of the text the key changes nothing.
            if (wp == VK_LEFT && s->selEnd > 0) s->selStart = --s->selEnd;
            else if (wp == VK_RIGHT && s->selEnd < n) s->selStart = ++s->selEnd;
            else return 0;
            InvalidateRect(h, nullptr, TRUE);
            return 0;
        }
        case WM_LBUTTONDOWN: SetFocus(h); return 0;
        case WM_PAINT:
            if (s) {
                Paint(h, s);
                return 0;
            }
            break;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace plat
