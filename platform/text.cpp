// Text output: CreateFontIndirectW, ExtTextOutW, DrawTextW and the text
// measurements. Glyphs are drawn in the DC's text colour, whatever its mix
// mode; an opaque background fills the text cell with the background colour.
#include <algorithm>
#include <string>

#include "platform/font.h"
#include "platform/gdi_internal.h"

namespace plat {
namespace {

// Turns strings into pixels on a DC and measures them with the same glyph advances that place
// them. A call looks up its DC, resolves the selected font (SYSTEM_FONT when the handle gives no
// font), and adds the draw target's origin to logical coordinates to reach raster ones.
// ExtTextOutW and DrawTextW fill the background through FillSolid before DrawTextRun lays the
// glyphs, since the reverse order would cover the text; DrawTextW first splits its text into
// lines. Font, colours and mix mode are read from the DC on each call, so no text state lives
// here.
FontObject* DcFont(DcObject* dc) {
    GdiObject* o = LookupSelected(dc->font);
    if (o && o->kind == GdiKind::Font) return static_cast<FontObject*>(o);
    return Lookup<FontObject>(GetStockObject(SYSTEM_FONT), GdiKind::Font);
}

// Takes a font handle instead of a DC, so text can be measured without a drawing surface. The
// result can be null if the stock font lookup fails, so callers test it.
FontObject* FontOf(HFONT font) {
    GdiObject* o = LookupSelected(font);
    if (o && o->kind == GdiKind::Font) return static_cast<FontObject*>(o);
    return Lookup<FontObject>(GetStockObject(SYSTEM_FONT), GdiKind::Font);
}

// Works in 64 bits so callers can pass sums beyond the int range. If lo is greater than hi, the
// result is lo.
int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return std::max(lo, std::min(hi, v)); }

// Fills a logical rectangle with a colour (copy mode), also clipped to
// `clip` when given.
void FillSolid(HDC hdc, RECT r, COLORREF color, const RECT* clip) {
    DrawTarget t;
    if (!GetDrawTarget(hdc, &t)) return;
    // The clip is in logical coordinates too, so it is intersected before the origin is added.
    // Rectangles that do not meet leave an inverted one, which the loops below skip.
    if (clip) {
        r.left = std::max(r.left, clip->left);
        r.top = std::max(r.top, clip->top);
        r.right = std::min(r.right, clip->right);
        r.bottom = std::min(r.bottom, clip->bottom);
    }
    // Clamping keeps the loops inside the raster however large the rectangle is: with bounds 0 to
    // 176 and no offset, -10 to 500 becomes 0 to 176.
    const int64_t x0 = Clamp(r.left + t.ox, t.bounds.left, t.bounds.right);
    const int64_t x1 = Clamp(r.right + t.ox, t.bounds.left, t.bounds.right);
    const int64_t y0 = Clamp(r.top + t.oy, t.bounds.top, t.bounds.bottom);
    const int64_t y1 = Clamp(r.bottom + t.oy, t.bounds.top, t.bounds.bottom);
    const uint32_t v = t.raster->FromRgb(RgbFromColorref(color));
    for (int64_t y = y0; y < y1; ++y) {
        for (int64_t x = x0; x < x1; ++x) {
            // The bounds are only a box; Visible can still refuse single pixels inside it.
            if (t.Visible(int(x), int(y))) t.raster->Set(int(x), int(y), v);
        }
    }
}

// One line of DrawTextW output. The text has already had its prefixes handled, so the width
// matches what is drawn and can be used for alignment.
struct Line {
    std::u16string text;
    int width = 0;
};

// The mnemonic prefix: "&x" shows x, "&&" shows one ampersand.
std::u16string StripPrefix(const std::u16string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Skipping the ampersand and copying the next unit unseen handles both cases: "A&&B" gives
        // "A&B" and "&Open" gives "Open". An ampersand at the very end is dropped.
        if (s[i] == u'&' && i + 1 < s.size()) ++i;
        else if (s[i] == u'&') continue;
        out.push_back(s[i]);
    }
    return out;
}

}  // namespace

TextMetrics FontMetrics(HFONT font) {
    TextMetrics m;
    FontObject* f = FontOf(font);
    if (!f || !f->face) return m;
    m.ascent = f->face->ascent;
    m.descent = f->face->descent;
    m.height = m.ascent + m.descent;
    int sum = 0, count = 0;
    for (char16_t c = u'a'; c <= u'z'; ++c, ++count) sum += f->face->GetGlyph(c).advance;
    // Adding half the count rounds to nearest: a sum of 150 over 26 letters gives 163 / 26 = 6,
    // where plain division would give 5.
    m.aveWidth = count ? (sum + count / 2) / count : 0;
    m.maxWidth = f->face->GetGlyph(u'W').advance;
    return m;
}

int TextWidth(HFONT font, const WCHAR* text, int count) {
    FontObject* f = FontOf(font);
    if (!f || !f->face || !text) return 0;
    int64_t width = 0;
    // NextCodePoint moves i itself, by more than one unit for a surrogate pair, so the loop header
    // has no increment.
    for (int i = 0; i < count;) width += f->face->GetGlyph(NextCodePoint(text, count, &i)).advance;
    // The cap keeps the width of very long text from wrapping to a negative int.
    return static_cast<int>(std::min<int64_t>(width, 0x3FFFFFFF));
}

// Here y is the top of the text cell, not the baseline. Only glyph and underline pixels are set;
// filling an opaque background is up to the caller.
void DrawTextRun(HDC hdc, int x, int y, const WCHAR* text, int count, const RECT* clip) {
    DcObject* dc = LookupDc(hdc);
    DrawTarget t;
    if (!dc || !text || !GetDrawTarget(hdc, &t)) return;
    FontObject* f = DcFont(dc);
    if (!f || !f->face) return;
    FontFace& face = *f->face;
    const Raster& r = *t.raster;
    const uint32_t v = r.FromRgb(RgbFromColorref(dc->textColor));
    // The visible box in raster coordinates.
    int64_t bx0 = t.bounds.left, by0 = t.bounds.top, bx1 = t.bounds.right, by1 = t.bounds.bottom;
    if (clip) {
        bx0 = std::max<int64_t>(bx0, clip->left + t.ox);
        by0 = std::max<int64_t>(by0, clip->top + t.oy);
        bx1 = std::min<int64_t>(bx1, clip->right + t.ox);
        by1 = std::min<int64_t>(by1, clip->bottom + t.oy);
    }
    // With y 10, no offset and an ascent of 12 the baseline is row 22, and a glyph whose top is 9
    // starts at row 13.
    const int64_t baseline = int64_t(y) + t.oy + face.ascent;
    int64_t pen = int64_t(x) + t.ox;
    const int64_t start = pen;
    // Glyphs left of the box are still walked, because their advances place the later ones; past
    // the right edge nothing more can show, so the loop ends.
    for (int i = 0; i < count && pen < bx1;) {
        const Glyph& g = face.GetGlyph(NextCodePoint(text, count, &i));
        for (int gy = 0; gy < g.rows; ++gy) {
            const int64_t py = baseline - g.top + gy;
            if (py < by0 || py >= by1) continue;
            for (int gx = 0; gx < g.width; ++gx) {
                // The bits are stored row by row, one element per pixel, and zero means no ink.
                if (!g.bits[size_t(gy) * size_t(g.width) + size_t(gx)]) continue;
                const int64_t px = pen + g.left + gx;
                if (px < bx0 || px >= bx1 || !t.Visible(int(px), int(py))) continue;
                r.Set(int(px), int(py), v);
            }
        }
        pen += g.advance;
    }
    // The underline is one row below the baseline and spans the advances, so it also runs under
    // spaces. If the glyph loop stopped early, pen is already at or past the right edge and the
    // line still reaches it.
    if (f->logFont.lfUnderline) {
        const int64_t py = baseline + 1;
        if (py >= by0 && py < by1) {
            for (int64_t px = std::max(start, bx0); px < std::min(pen, bx1); ++px) {
                if (t.Visible(int(px), int(py))) r.Set(int(px), int(py), v);
            }
        }
    }
}

}  // namespace plat

using namespace plat;

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (!font) return nullptr;
    auto f = std::make_unique<FontObject>();
    f->logFont = *font;
    // The caller's face name may fill the whole array without a terminator, so one is forced
    // before the name is resolved.
    f->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    f->face = ResolveFontFace(f->logFont);
    // The registry takes ownership of the object; the caller holds only the handle.
    return reinterpret_cast<HFONT>(RegisterObject(std::move(f)));
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size) {
    DcObject* dc = LookupDc(hdc);
    // Null text is accepted with a count of zero, which measures as zero width and the full font
    // height.
    if (!dc || !size || count < 0 || (!text && count > 0)) return FALSE;
    size->cx = TextWidth(dc->font, text, count);
    size->cy = FontMetrics(dc->font).height;
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics) {
    DcObject* dc = LookupDc(hdc);
    if (!dc || !metrics) return FALSE;
    const TextMetrics m = FontMetrics(dc->font);
    FontObject* f = FontOf(dc->font);
    *metrics = TEXTMETRICW{};
    metrics->tmHeight = m.height;
    metrics->tmAscent = m.ascent;
    metrics->tmDescent = m.descent;
    metrics->tmAveCharWidth = m.aveWidth;
    metrics->tmMaxCharWidth = m.maxWidth;
    // A weight of zero in the LOGFONTW means no preference and is reported as FW_NORMAL.
    metrics->tmWeight = f ? (f->logFont.lfWeight ? f->logFont.lfWeight : FW_NORMAL) : FW_NORMAL;
    return TRUE;
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const int*) {
    DcObject* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    // Null text counts as empty rather than as an error, so a call can serve just to fill the
    // rectangle.
    if (!text) count = 0;
    const int n = static_cast<int>(std::min<UINT>(count, 0x7FFFFFFF));
    const RECT* clip = (options & ETO_CLIPPED) && rect ? rect : nullptr;
    // This must come before the exit for empty text. It depends on the option alone, not on the
    // background mode.
    if ((options & ETO_OPAQUE) && rect) FillSolid(hdc, *rect, dc->bkColor, nullptr);
    if (n == 0) return TRUE;
    if (dc->bkMode == OPAQUE) {
        // Added in 64 bits and capped, so a cell near the largest coordinate does not wrap round
        // and vanish.
        const int64_t right = std::min<int64_t>(int64_t(x) + TextWidth(dc->font, text, n), 0x7FFFFFFF);
        const int64_t bottom = std::min<int64_t>(int64_t(y) + FontMetrics(dc->font).height, 0x7FFFFFFF);
        FillSolid(hdc, RECT{x, y, LONG(right), LONG(bottom)}, dc->bkColor, clip);
    }
    DrawTextRun(hdc, x, y, text, n, clip);
    return TRUE;
}

// Splits the text into measured lines, then either reports their size (DT_CALCRECT) or draws them.
// The return value is a height, or 0 when the DC, the text or the rectangle is missing.
int DrawTextW(HDC hdc, LPCWSTR text, int count, RECT* rect, UINT format) {
    DcObject* dc = LookupDc(hdc);
    if (!dc || !rect || !text) return 0;
    if (count < 0) {
        count = 0;
        while (text[count]) ++count;
    }
    const std::u16string all(text, text + count);
    const bool single = format & DT_SINGLELINE;
    const int64_t boxWidth = int64_t(rect->right) - rect->left;

    // Lines: one for a single line (line breaks dropped); otherwise split at
    // line breaks and, with DT_WORDBREAK, between words that would pass the
    // right edge (a word wider than the box keeps a line of its own).
    std::vector<Line> lines;
    // Prefixes are stripped only here, when a line is finished; stripping earlier as well would
    // turn "&&&&" into one ampersand instead of two.
    auto add = [&](const std::u16string& s) {
        Line l;
        l.text = (format & DT_NOPREFIX) ? s : StripPrefix(s);
        l.width = TextWidth(dc->font, l.text.data(), int(l.text.size()));
        lines.push_back(std::move(l));
    };
    // Measures the text as it will be shown, so hidden ampersands do not cause an early wrap.
    auto width = [&](const std::u16string& s) {
        const std::u16string shown = (format & DT_NOPREFIX) ? s : StripPrefix(s);
        return TextWidth(dc->font, shown.data(), int(shown.size()));
    };
    if (single) {
        std::u16string s;
        for (char16_t c : all) {
            if (c != u'\r' && c != u'\n') s.push_back(c);
        }
        add(s);
    } else {
        // Starting with one paragraph means empty text still yields one line, and "a\n" yields
        // two. Dropping '\r' makes "\r\n" a single break.
        std::vector<std::u16string> paragraphs(1);
        for (char16_t c : all) {
            if (c == u'\n') paragraphs.emplace_back();
            else if (c != u'\r') paragraphs.back().push_back(c);
        }
        for (const std::u16string& p : paragraphs) {
            if (!(format & DT_WORDBREAK)) {
                add(p);
                continue;
            }
            std::u16string line;
            size_t i = 0;
            bool any = false;
            while (i < p.size()) {
                // Each round takes the spaces from i to j and the word from j to k: "ab  cd" gives
                // "ab", then two spaces with "cd".
                size_t j = i;
                while (j < p.size() && p[j] == u' ') ++j;
                size_t k = j;
                while (k < p.size() && p[k] != u' ') ++k;
                const std::u16string spaces = p.substr(i, j - i), word = p.substr(j, k - j);
                // An empty line accepts its word whatever the width, or an overlong word would
                // first emit a blank line. When a line breaks, the spaces at the break are
                // dropped.
                if (!line.empty() && width(line + spaces + word) > boxWidth) {
                    add(line);
                    any = true;
                    line = word;
                } else {
                    line += spaces + word;
                }
                i = k;
            }
            // A blank paragraph must still take up a line. If trailing spaces alone overflowed,
            // the line is empty but any is set, so no extra blank line appears.
            if (!line.empty() || !any) add(line);
        }
    }

    const int lineHeight = FontMetrics(dc->font).height;
    const int64_t total = int64_t(lineHeight) * int64_t(lines.size());
    // Measuring draws nothing and moves only the right and bottom edges.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        rect->right = LONG(std::min<int64_t>(int64_t(rect->left) + widest, 0x7FFFFFFF));
        rect->bottom = LONG(std::min<int64_t>(int64_t(rect->top) + total, 0x7FFFFFFF));
        return int(std::min<int64_t>(total, 0x7FFFFFFF));
    }

    // Vertical placement applies to a single line only.
    int64_t y = rect->top;
    // For top 10, bottom 40 and a line height of 16, y is 10 + (30 - 16) / 2 = 17. A line taller
    // than the box starts above its top.
    if (single && (format & DT_VCENTER)) y = rect->top + (int64_t(rect->bottom) - rect->top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM)) y = int64_t(rect->bottom) - lineHeight;
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
    const int64_t firstY = y;
    for (const Line& l : lines) {
        int64_t x = rect->left;
        if (format & DT_CENTER) x = (int64_t(rect->left) + rect->right - l.width) / 2;
        else if (format & DT_RIGHT) x = int64_t(rect->right) - l.width;
        // Half the int range leaves room to add a line's width or height without overflow.
        const int lx = int(Clamp(x, INT32_MIN / 2, INT32_MAX / 2));
        const int ly = int(Clamp(y, INT32_MIN / 2, INT32_MAX / 2));
        if (dc->bkMode == OPAQUE && !l.text.empty()) {
            FillSolid(hdc, RECT{lx, ly, LONG(lx + int64_t(l.width)), LONG(ly + int64_t(lineHeight))},
                      dc->bkColor, clip);
        }
        DrawTextRun(hdc, lx, ly, l.text.data(), int(l.text.size()), clip);
        y += lineHeight;
    }
    // A placed single line reports the distance from the rectangle's top to the line's bottom: 17
    // - 10 + 16 = 23 in the example above.
    const int64_t result = (single && (format & (DT_VCENTER | DT_BOTTOM))) ? firstY - rect->top + lineHeight
                                                                          : total;
    return int(Clamp(result, INT32_MIN, INT32_MAX));
}
