// The Socata Rallye's EFIS panel: a 528 x 72 bitmap whose first two pages of
// 176 columns show, and the panel description over it.
//
// Page 1: the airspeed tape on the left, the heading tape across the top,
// the EFIS HSI with its map below it, the altitude tape and the vertical
// speed bar on the right. Page 2: the autopilot's row of key buttons (AP,
// HDG, ALT, NAV), the selected heading (dragged) and the autopilot's
// altitude (dragged), and the HSI's key buttons (zoom in, mode, zoom out).
// The third page is never shown: it holds the buttons' lit images, each one
// page to the right of its button.
#include <cstring>
#include <string>

#include "tools/datagen/datagen.h"
#include "tools/datagen/panel.h"
#include "tools/datagen/panel_canvas.h"

namespace {

using namespace panelgen;

constexpr int kWidth = 528;
constexpr int kHeight = 72;
constexpr int kPage = 176;
constexpr int kVisibleWidth = 2 * kPage;

constexpr RECT kSpeedTape{1, 11, 27, 71};
constexpr RECT kHeadingTape{29, 10, 142, 26};
constexpr RECT kHsi{29, 28, 142, 71};
constexpr RECT kAltitudeTape{144, 11, 168, 71};
constexpr RECT kVerticalSpeed{169, 11, 175, 71};

struct KeyButton {
    RECT rect;
    int16_t action;
    const char16_t* label;
};

constexpr KeyButton kButtons[] = {
    {{kPage + 6, 22, kPage + 44, 36}, 65, u"AP"},
    {{kPage + 48, 22, kPage + 86, 36}, 72, u"HDG"},
    {{kPage + 90, 22, kPage + 128, 36}, 74, u"ALT"},
    {{kPage + 132, 22, kPage + 170, 36}, 78, u"NAV"},
    {{kPage + 6, 58, kPage + 58, 70}, 44, u"ZOOM +"},
    {{kPage + 62, 58, kPage + 114, 70}, 45, u"MODE"},
    {{kPage + 118, 58, kPage + 170, 70}, 46, u"ZOOM -"},
};

constexpr RECT kHeadingKnob{kPage + 30, 40, kPage + 84, 54};
constexpr RECT kAltitudeKnob{kPage + 116, 40, kPage + 170, 54};

RECT Lit(const RECT& r)
{
    return RECT{r.left + kPage, r.top, r.right + kPage, r.bottom};
}

void Background(Canvas& c)
{
    c.Fill(0, 0, kWidth, kHeight, PanelGrey);
    c.Fill(0, 0, kWidth, 1, PanelLight);
    c.Fill(0, kHeight - 1, kWidth, kHeight, PanelDark);
    for (int y = 1; y < kHeight - 1; ++y)
        c.Put(kPage - 1, y, PanelDark);
    // The glass of page 1: the displays draw over it.
    c.Fill(0, 9, kPage - 1, kHeight - 1, FaceColour);
    for (int page = 0; page < 2; ++page) {
        for (int x : {3, kPage - 5})
            c.Disc(page * kPage + x + 0.5, 4.5, 1.6, ScrewColour);
    }
}

void Button(Canvas& c, const RECT& r, const char16_t* label, uint8_t face, uint8_t text)
{
    c.Fill(r.left, r.top, r.right, r.bottom, PanelDark);
    c.Fill(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, face);
    c.Text(label, (r.left + r.right) / 2, (r.top + r.bottom) / 2, 7, FW_BOLD, text);
}

void PageTwo(Canvas& c)
{
    c.Text(u"AUTOPILOT", kPage + 88, 15, 8, FW_BOLD, LabelColour);
    c.Text(u"HDG", kPage + 17, (kHeadingKnob.top + kHeadingKnob.bottom) / 2, 7, FW_BOLD, White);
    c.Text(u"ALT", kPage + 103, (kAltitudeKnob.top + kAltitudeKnob.bottom) / 2, 7, FW_BOLD, White);
    for (const RECT& r : {kHeadingKnob, kAltitudeKnob}) {
        c.Fill(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1, PanelDark);
        c.Fill(r.left, r.top, r.right, r.bottom, FaceColour);
    }
    for (const KeyButton& b : kButtons) {
        Button(c, b.rect, b.label, BezelColour, MidGrey);
        Button(c, Lit(b.rect), b.label, Green, Black);
    }
}

void FillRallye(AirPanel& panel)
{
    uint8_t* d = panel.record.data();
    PutRect(d + 112, 0, 0, kVisibleWidth - 1, 8);  // the page swipe along the top edge
    Put32(d + 160, kVisibleWidth);
    PutF32(d + 500, 1.0f);
    const RECT none{0, 0, 0, 0};
    panel.controls = {
        ControlRecord(kSpeedTape, none, 14),     ControlRecord(kHeadingTape, none, 16),
        ControlRecord(kHsi, none, 17),           ControlRecord(kAltitudeTape, none, 15),
        ControlRecord(kVerticalSpeed, none, 18), ControlRecord(kHeadingKnob, none, 10),
        ControlRecord(kAltitudeKnob, none, 9),
    };
    for (const KeyButton& b : kButtons)
        panel.controls.push_back(ControlRecord(b.rect, Lit(b.rect), 5, b.action));
}

} // namespace

bool WriteRallyePanel(const std::string& folder)
{
    Canvas c(kWidth, kHeight);
    Background(c);
    PageTwo(c);
    return WriteDataFile(folder, "panels/RALLYE.bmp", c.File());
}

bool FillRallyePanel(AirPanel& panel)
{
    const char* name = reinterpret_cast<const char*>(panel.record.data() + 4);
    if (std::strncmp(name, "RALLYE", 80) != 0)
        return false;
    FillRallye(panel);
    return true;
}
