// The Cessna 150's instrument panel: a 528 x 72 bitmap of three pages of 176
// columns, and the panel description that places the instruments over it.
//
// Page 1: the heading tape of the magnetic compass across the top, then the
// airspeed indicator, the attitude indicator, the altimeter and the vertical
// speed indicator. Page 2: the turn coordinator, the heading indicator, the
// course deviation indicator of NAV 1 and the tachometer, with their names
// above them; dragging on the course deviation indicator turns its OBS.
// Page 3: the radios: NAV 1 (with the DME), NAV 2, COM and ADF readouts,
// each tuned by dragging on it (the left half the whole megahertz, the
// right half the fraction), and the ADF's bearing dial. The faces are black with white marks, as in the aircraft;
// needles are drawn by the panel in white, so the faces keep the places
// where needles lie plain.
//
// Angles of needles: 0 points right and positive angles turn clockwise on
// the screen (-pi/2 points up).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/panel.h"
#include "tools/datagen/panel_canvas.h"

namespace {

using namespace panelgen;

constexpr int kWidth = 528;
constexpr int kHeight = 72;
constexpr int kPage = 176;
constexpr int kDialY = 49;
constexpr int kBezel = 22;  // outer radius of a dial's bezel
constexpr int kFace = 20;   // radius of its face

// Dial centres.
constexpr int kAsiX = 22, kAiX = 66, kAltX = 110, kVsiX = 154;
constexpr int kTcX = kPage + 22, kHdgX = kPage + 66, kCdiX = kPage + 110, kRpmX = kPage + 154;
constexpr int kAdfX = 2 * kPage + 152;

// The radio page: a label column, the readouts (each one a tuning knob) and
// the DME beside NAV 1.
constexpr int kRadioX = 2 * kPage;
constexpr RECT kNav1Window{kRadioX + 28, 27, kRadioX + 80, 37};
constexpr RECT kNav2Window{kRadioX + 28, 38, kRadioX + 80, 48};
constexpr RECT kComWindow{kRadioX + 28, 49, kRadioX + 80, 59};
constexpr RECT kAdfWindow{kRadioX + 28, 60, kRadioX + 80, 70};
constexpr RECT kDmeWindow{kRadioX + 84, 27, kRadioX + 126, 37};

// Calibrations of the flight model's values.
constexpr double kAsiMax = 160.0;        // airspeed at the end of the scale
constexpr double kAsiSweep = 320.0;      // degrees from 0 to kAsiMax
constexpr double kVsiFull = 20.0;        // vertical speed at full scale (hundreds of feet a minute)
constexpr double kVsiValueFull = 50.0;   // its value there: 40 feet a minute to the unit
constexpr double kTurnStandard = -2.618; // the flight model's turn rate at a standard rate turn (right)
constexpr double kRpmMax = 3500.0;


// ---- The faces ---------------------------------------------------------------

void PanelBackground(Canvas& c)
{
    c.Fill(0, 0, kWidth, kHeight, PanelGrey);
    // A lighter top edge and a darker bottom edge give the panel depth; a
    // seam between the two pages.
    c.Fill(0, 0, kWidth, 1, PanelLight);
    c.Fill(0, kHeight - 1, kWidth, kHeight, PanelDark);
    for (int y = 1; y < kHeight - 1; ++y) {
        c.Put(kPage - 1, y, PanelDark);
        c.Put(2 * kPage - 1, y, PanelDark);
    }
    // Screws at the page corners.
    for (int page = 0; page < 3; ++page) {
        for (int x : {3, kPage - 5}) {
            c.Disc(page * kPage + x + 0.5, 3.5, 1.6, ScrewColour);
            c.Put(page * kPage + x, 3, PanelDark);
        }
    }
}

void Bezel(Canvas& c, int cx, int cy)
{
    c.Disc(cx, cy, kBezel - 0.2, PanelDark);
    c.Disc(cx, cy, kBezel - 1.0, BezelColour);
    c.Disc(cx, cy, kFace, FaceColour);
}

// Marks of a linear scale: value v at screen angle a0 + (v - v0) x k.
double ScaleAngle(double a0, double v0, double degreesPerUnit, double v)
{
    return a0 + (v - v0) * degreesPerUnit;
}

void Airspeed(Canvas& c)
{
    const int cx = kAsiX, cy = kDialY;
    Bezel(c, cx, cy);
    const double k = kAsiSweep / kAsiMax;
    auto at = [&](double v) { return ScaleAngle(-90.0, 0.0, k, v); };
    c.Arc(cx, cy, 18.0, 19.6, at(42), at(85), White);
    c.Arc(cx, cy, 16.4, 18.0, at(47), at(107), Green);
    c.Arc(cx, cy, 16.4, 18.0, at(107), at(141), Yellow);
    c.Tick(cx, cy, at(141), 15.0, 19.6, Red, 2);
    for (int v = 40; v <= 160; v += 10)
        c.Tick(cx, cy, at(v), v % 20 == 0 ? 13.5 : 15.5, 18.0, White);
    for (int v : {40, 80, 120, 160}) {
        const double a = Rad(at(v));
        SmallText(c, std::to_string(v), cx + static_cast<int>(std::lround(std::cos(a) * 8.5)),
                  cy + static_cast<int>(std::lround(std::sin(a) * 8.5)), White);
    }
}

void Attitude(Canvas& c, int radius)
{
    const int cx = kAiX, cy = kDialY;
    Bezel(c, cx, cy);
    // The disc that the instrument paints; drawn here in its level picture
    // so the bitmap reads before the first redraw.
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (std::hypot(x - cx, y - cy) <= radius)
                c.Put(x, y, y < cy ? Sky : Ground);
    // Bank marks every 10 degrees to 30, then 60, on the ring; the top one
    // a white triangle.
    for (int b : {-60, -30, -20, -10, 10, 20, 30, 60})
        c.Tick(cx, cy, -90.0 + b, radius + 1.0, b % 30 == 0 ? kFace : kFace - 1.5, White);
    c.Polygon({{cx - 2, cy - kFace}, {cx + 2, cy - kFace}, {cx, cy - radius - 1}}, White);
    // The fixed aircraft: orange wings either side of the disc, a dot in
    // its centre's place on the rim below.
    c.Fill(cx - kFace, cy, cx - radius - 1, cy + 2, Orange);
    c.Fill(cx + radius + 2, cy, cx + kFace + 1, cy + 2, Orange);
    c.Polygon({{cx - 2, cy + kFace}, {cx + 2, cy + kFace}, {cx, cy + radius + 1}}, Orange);
}

void Altimeter(Canvas& c)
{
    const int cx = kAltX, cy = kDialY;
    Bezel(c, cx, cy);
    for (int i = 0; i < 50; ++i) {
        const double a = -90.0 + i * 7.2;
        if (i % 5 == 0)
            c.Tick(cx, cy, a, 15.0, 19.6, White, 1);
        else
            c.Tick(cx, cy, a, 18.0, 19.6, MidGrey);
    }
    for (int d = 0; d < 10; ++d) {
        const double a = Rad(-90.0 + d * 36.0);
        SmallText(c, std::to_string(d), cx + static_cast<int>(std::lround(std::cos(a) * 11.0)),
                  cy + static_cast<int>(std::lround(std::sin(a) * 11.0)), White);
    }
}

void VerticalSpeed(Canvas& c)
{
    const int cx = kVsiX, cy = kDialY;
    Bezel(c, cx, cy);
    const double k = 170.0 / kVsiFull;  // degrees per hundred feet a minute
    for (int v = -20; v <= 20; v += 5) {
        const double a = 180.0 + v * k;
        c.Tick(cx, cy, a, v % 10 == 0 ? 14.0 : 16.5, 19.6, White);
    }
    for (int v : {0, 5, 10, 15}) {
        for (int sign : {1, -1}) {
            if (v == 0 && sign < 0)
                continue;
            const double a = Rad(180.0 + sign * v * k);
            SmallText(c, std::to_string(v), cx + static_cast<int>(std::lround(std::cos(a) * 9.5)),
                      cy + static_cast<int>(std::lround(std::sin(a) * 9.5)), White);
        }
    }
}

void TurnCoordinator(Canvas& c)
{
    const int cx = kTcX, cy = kDialY;
    Bezel(c, cx, cy);
    // Wings-level marks and the standard-rate marks 20 degrees below them.
    for (double a : {0.0, 180.0, 20.0, 160.0})
        c.Tick(cx, cy, a, 15.0, 19.6, White, 2);
    c.Text(u"L", cx - 13, cy + 11, 8, FW_BOLD, White);
    c.Text(u"R", cx + 13, cy + 11, 8, FW_BOLD, White);
    c.Text(u"2 MIN", cx, cy - 12, 7, FW_NORMAL, LightGrey);
    // The inclinometer's tube with its ball at rest.
    c.Fill(cx - 8, cy + 12, cx + 9, cy + 17, MidGrey);
    c.Fill(cx - 7, cy + 13, cx + 8, cy + 16, FaceColour);
    c.Disc(cx + 0.5, cy + 14.5, 1.8, White);
}

// The heading card's rose, drawn north-up: the card turns these pixels.
void HeadingIndicator(Canvas& c, int cardRadius)
{
    const int cx = kHdgX, cy = kDialY;
    Bezel(c, cx, cy);
    for (int d = 0; d < 360; d += 10) {
        const double a = -90.0 + d;
        c.Tick(cx, cy, a, d % 30 == 0 ? cardRadius - 5.0 : cardRadius - 3.0, cardRadius - 0.6, White);
    }
    static const char16_t* kLabels[4] = {u"N", u"E", u"S", u"W"};
    for (int i = 0; i < 4; ++i) {
        const double a = Rad(-90.0 + i * 90.0);
        const double r = cardRadius - 9.0;
        c.Text(kLabels[i], cx + static_cast<int>(std::lround(std::cos(a) * r)),
               cy + static_cast<int>(std::lround(std::sin(a) * r)), 8, FW_BOLD, i == 0 ? Orange : White);
    }
    // The hub: the aircraft, fixed, nose up; the lubber mark on the bezel.
    c.Fill(cx - 5, cy - 1, cx + 6, cy + 1, Orange);
    c.Fill(cx, cy - 4, cx + 1, cy + 5, Orange);
    c.Fill(cx - 2, cy + 4, cx + 3, cy + 5, Orange);
    c.Polygon({{cx - 2, cy - kBezel + 1}, {cx + 2, cy - kBezel + 1}, {cx, cy - cardRadius - 2}}, Orange);
}

// The course needle's full deflection: 0.8 of the indicator's radius.
constexpr int kCdiRadius = 11;
constexpr double kDeflection = 0.8 * kCdiRadius;

void CourseIndicator(Canvas& c, int obsRadius)
{
    const int cx = kCdiX, cy = kDialY;
    Bezel(c, cx, cy);
    // The OBS card's ring: a mark every 10 degrees, longer every 30, and
    // the north mark an orange wedge; the card turns with the selected
    // course, so simple shapes read better than turned letters.
    for (int d = 10; d < 360; d += 10)
        c.Tick(cx, cy, -90.0 + d, d % 30 == 0 ? obsRadius - 5.0 : obsRadius - 2.5, obsRadius - 0.6,
               d % 90 == 0 ? White : LightGrey, d % 90 == 0 ? 2 : 1);
    c.Polygon({{cx - 3, cy - obsRadius + 1}, {cx + 3, cy - obsRadius + 1}, {cx, cy - obsRadius + 6}}, Orange);
    // Deviation dots: five each side, the full deflection of the needle.
    for (int i = 1; i <= 5; ++i) {
        const int x = static_cast<int>(std::lround(i * kDeflection / 5.0));
        c.Put(cx - x, cy, White);
        c.Put(cx + x, cy, White);
    }
    // The course index, fixed on the bezel above the card.
    c.Polygon({{cx - 2, cy - kBezel + 1}, {cx + 2, cy - kBezel + 1}, {cx, cy - obsRadius - 2}}, Orange);
}

void Tachometer(Canvas& c)
{
    const int cx = kRpmX, cy = kDialY;
    Bezel(c, cx, cy);
    const double k = 270.0 / kRpmMax;
    auto at = [&](double v) { return 135.0 + v * k; };
    c.Arc(cx, cy, 16.4, 18.4, at(2000), at(2750), Green);
    c.Tick(cx, cy, at(2750), 14.5, 19.6, Red, 2);
    for (int v = 0; v <= 3500; v += 500)
        c.Tick(cx, cy, at(v), v % 1000 == 0 ? 13.5 : 16.0, 18.4, White);
    for (int v : {0, 10, 20, 30}) {
        const double a = Rad(at(v * 100.0));
        SmallText(c, std::to_string(v), cx + static_cast<int>(std::lround(std::cos(a) * 9.5)),
                  cy + static_cast<int>(std::lround(std::sin(a) * 9.5)), White);
    }
    c.Text(u"RPM", cx, cy + 12, 7, FW_NORMAL, LightGrey);
}

// The magnetic compass's window over the heading tape, with its lubber line.
constexpr RECT kTape{32, 5, 144, 21};

void CompassWindow(Canvas& c)
{
    c.Fill(kTape.left - 2, kTape.top - 2, kTape.right + 2, kTape.bottom + 2, PanelDark);
    c.Fill(kTape.left - 1, kTape.top - 1, kTape.right + 1, kTape.bottom + 1, BezelColour);
    c.Fill(kTape.left, kTape.top, kTape.right, kTape.bottom, FaceColour);
    const int mid = (kTape.left + kTape.right) / 2;
    c.Polygon({{mid - 3, kTape.top - 3}, {mid + 3, kTape.top - 3}, {mid, kTape.top}}, Orange);
    c.Polygon({{mid - 3, kTape.bottom + 2}, {mid + 3, kTape.bottom + 2}, {mid, kTape.bottom - 1}}, Orange);
}

void PageTwoLabels(Canvas& c)
{
    const int y = 16;
    c.Text(u"TURN", kTcX, y, 8, FW_BOLD, LabelColour);
    c.Text(u"HDG", kHdgX, y, 8, FW_BOLD, LabelColour);
    c.Text(u"NAV 1", kCdiX, y, 8, FW_BOLD, LabelColour);
    c.Text(u"ENGINE", kRpmX, y, 8, FW_BOLD, LabelColour);
}

// The radio page's windows and labels; the readouts draw inside the
// windows.
void RadioPage(Canvas& c)
{
    c.Text(u"RADIOS", kRadioX + 64, 16, 8, FW_BOLD, LabelColour);
    c.Text(u"ADF", kAdfX, 16, 8, FW_BOLD, LabelColour);
    const RECT windows[] = {kNav1Window, kNav2Window, kComWindow, kAdfWindow, kDmeWindow};
    for (const RECT& w : windows) {
        c.Fill(w.left - 1, w.top - 1, w.right + 1, w.bottom + 1, PanelDark);
        c.Fill(w.left, w.top, w.right, w.bottom, FaceColour);
    }
    const char16_t* labels[] = {u"NAV1", u"NAV2", u"COM", u"ADF"};
    const RECT* rows[] = {&kNav1Window, &kNav2Window, &kComWindow, &kAdfWindow};
    for (int i = 0; i < 4; ++i)
        c.Text(labels[i], kRadioX + 14, (rows[i]->top + rows[i]->bottom) / 2, 7, FW_BOLD, White);
    c.Text(u"DME", (kDmeWindow.left + kDmeWindow.right) / 2, 43, 7, FW_BOLD, White);
}

// The ADF's fixed card: the aircraft's nose at the top.
void AdfDial(Canvas& c)
{
    const int cx = kAdfX, cy = kDialY;
    Bezel(c, cx, cy);
    for (int d = 0; d < 360; d += 10)
        c.Tick(cx, cy, -90.0 + d, d % 30 == 0 ? 15.0 : 17.5, 19.6, d % 90 == 0 ? White : LightGrey);
    c.Polygon({{cx - 2, cy - kBezel + 1}, {cx + 2, cy - kBezel + 1}, {cx, cy - 17}}, Orange);
    c.Fill(cx - 4, cy, cx + 5, cy + 1, Orange);
    c.Fill(cx, cy - 3, cx + 1, cy + 4, Orange);
}

// ---- The description -----------------------------------------------------------

constexpr int kAttitudeRadius = 16;
constexpr int kCardRadius = 19;
constexpr int kObsRadius = 18;

std::array<uint8_t, 64> Needle(const char* name, int kind, int cx, int cy, int length, double angleLow, double low,
                               double angleHigh, double high)
{
    std::array<uint8_t, 64> r{};
    Put32(&r[0], cx);
    Put32(&r[4], cy);
    Put32(&r[8], length);
    std::strncpy(reinterpret_cast<char*>(&r[12]), name, 31);
    Put32(&r[44], kind);
    PutF32(&r[48], static_cast<float>(angleLow));
    PutF32(&r[52], static_cast<float>(low));
    PutF32(&r[56], static_cast<float>(angleHigh));
    PutF32(&r[60], static_cast<float>(high));
    return r;
}

std::array<uint8_t, 68> Card(const char* name, int kind, int cx, int cy, int radius, int hub)
{
    std::array<uint8_t, 68> r{};
    std::strncpy(reinterpret_cast<char*>(&r[0]), name, 31);
    PutRect(&r[32], 0, 0, 2 * hub, 2 * hub);
    PutRect(&r[48], cx - radius, cy - radius, cx + radius, cy + radius);
    Put32(&r[64], kind);
    return r;
}

void FillCessna150(AirPanel& panel)
{
    uint8_t* d = panel.record.data();
    // The yoke over the attitude indicator, the rudder over the turn
    // coordinator, the page swipe across the top strip of both pages.
    PutRect(d + 96, kAiX - kBezel, kDialY - kBezel, kAiX + kBezel, kDialY + kBezel);
    PutRect(d + 112, 0, 0, kWidth - 1, 24);
    PutRect(d + 128, kTcX - kBezel, kDialY - kBezel, kTcX + kBezel, kDialY + kBezel);
    PutRect(d + 144, kTape.left, kTape.top, kTape.right, kTape.bottom);
    Put32(d + 160, kWidth);
    Put32(d + 164, kAiX);
    Put32(d + 168, kDialY);
    Put32(d + 172, kAttitudeRadius);
    // NAV 1's course deviation indicator.
    uint8_t* ind = d + 188;
    Put32(ind + 0, kCdiX);
    Put32(ind + 4, kDialY);
    Put32(ind + 8, kCdiRadius);
    Put32(ind + 12, 0);
    Put32(ind + 16, 1);
    PutRect(ind + 56, kCdiX - 7, kDialY + 4, kCdiX + 7, kDialY + 11);
    Put32(ind + 72, 0);
    Put32(d + 492, 1);
    PutF32(d + 500, 1.0f);

    const double up = -kPi / 2;
    panel.cards = {Card("HDG", 0, kHdgX, kDialY, kCardRadius, 6), Card("OBS1", 1, kCdiX, kDialY, kObsRadius, kCdiRadius)};
    panel.needles = {
        Needle("ASI", 0, kAsiX, kDialY, 17, up, 0.0, up + Rad(kAsiSweep), kAsiMax),
        Needle("ALT100", 2, kAltX, kDialY, 11, up, 0.0, up + 2 * kPi, 1000.0),
        Needle("ALT10", 3, kAltX, kDialY, 17, up, 0.0, up + 2 * kPi, 100.0),
        Needle("VSI", 1, kVsiX, kDialY, 17, kPi, 0.0, kPi + Rad(170.0), kVsiValueFull),
        Needle("TURN", 10, kTcX, kDialY, 18, 0.0, 0.0, Rad(20.0), kTurnStandard),
        Needle("RPM", 5, kRpmX, kDialY, 17, Rad(135.0), 0.0, Rad(135.0 + 270.0), kRpmMax),
        // The relative bearing is the needle's screen angle: 0 (ahead) up.
        Needle("ADF", 7, kAdfX, kDialY, 17, 0.0, 0.0, 1.0, 1.0),
    };
    const RECT none{0, 0, 0, 0};
    panel.controls = {
        ControlRecord(RECT{kCdiX - kBezel, kDialY - kBezel, kCdiX + kBezel, kDialY + kBezel}, none, 0),
        ControlRecord(kNav1Window, none, 2),
        ControlRecord(kNav2Window, none, 3),
        ControlRecord(kComWindow, none, 11),
        ControlRecord(kAdfWindow, none, 4),
        ControlRecord(kDmeWindow, none, 7),
    };
}

} // namespace

bool WritePanels(const std::string& folder)
{
    Canvas c(kWidth, kHeight);
    PanelBackground(c);
    CompassWindow(c);
    Airspeed(c);
    Attitude(c, kAttitudeRadius);
    Altimeter(c);
    VerticalSpeed(c);
    TurnCoordinator(c);
    HeadingIndicator(c, kCardRadius);
    CourseIndicator(c, kObsRadius);
    Tachometer(c);
    PageTwoLabels(c);
    RadioPage(c);
    AdfDial(c);
    return WriteDataFile(folder, "panels/C150.bmp", c.File()) && WriteRallyePanel(folder);
}

void FillPanelDescription(AirPanel& panel)
{
    const char* name = reinterpret_cast<const char*>(panel.record.data() + 4);
    if (std::strncmp(name, "C150", 80) == 0)
        FillCessna150(panel);
    else
        FillRallyePanel(panel);
}
