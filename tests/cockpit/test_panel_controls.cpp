// The panel controls: the knobs' drags (frequency, ADF, course, heading,
// autopilot altitude), key buttons with their click and lamp, the balance
// ball, the readouts, and the records the loader refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cockpit/instrument_panel.h"
#include "cockpit/panel_controls.h"
#include "flight/flight_host.h"
#include "platform/testing.h"
#include "tests/cockpit/panel_fixture.h"

namespace {

// The source rectangle of the last control record added.
void SetSource(CPanelDescriptionImage& d, int x1, int y1, int x2, int y2)
{
    PutRect(d.controls.data() + d.controls.size() - 72 + 16, x1, y1, x2, y2);
}

class ControlTest : public PanelTest {
protected:
    // A control of its own, not in a panel: down at (x, y), dragged by
    // (dx, dy).
    static void Drag(CPanelControl& c, INT x, INT y, INT dx, INT dy)
    {
        ASSERT_EQ(c.PointerDown(x, y), 1);
        c.PointerDrag(x + dx, y + dy);
        c.PointerUp(x + dx, y + dy);
    }
    CPanelControl Knob(INT kind) { return CPanelControl(&Surface(), 100, 10, 150, 30, 0, 0, 0, 0, kind, 0); }

    TestKeyHost keys_;
};

constexpr INT kRight = 140;  // right of the knob's centre: the fraction
constexpr INT kLeft = 110;   // left of it: the whole megahertz

TEST_F(ControlTest, ComKnobMovesTheFractionOrTheMegahertzWithinItsBand)
{
    struct Case {
        double start;
        INT x, dx, dy;
        double result;
    };
    const Case cases[] = {
        {121.95, kRight, 25, 0, 121.95},  // the fraction stays at 0.95
        {121.95, kRight, -50, 0, 121.85},
        {121.5, kRight, 25, 0, 121.55},
        {121.05, kRight, 0, 0, 121.05},   // a tap keeps a fraction stored just below its step
        {121.45, kRight, 0, 0, 121.45},
        {121.95, kRight, 0, 0, 121.95},
        {121.00, kRight, -40, 0, 121.00}, // no wrap below 0
        {135.50, kLeft, 0, 30, 136.50},   // the megahertz held to 136
        {118.50, kLeft, -30, 0, 118.50},  // and to 118
        {0.0, kRight, 0, 0, 118.0},       // an unset radio comes into the band
    };
    for (const Case& c : cases) {
        CPanelControl knob = Knob(11);
        knob.SetOwner(&Surface());
        fm_->m_ComFrequency = c.start;
        Drag(knob, c.x, 20, c.dx, c.dy);
        EXPECT_NEAR(fm_->m_ComFrequency, c.result, 1e-9) << c.start << " by " << c.dx << ", " << c.dy;
    }
}

TEST_F(ControlTest, NavAndAdfKnobsTuneTheirReceivers)
{
    CPanelControl nav1 = Knob(2);
    fm_->m_Nav[0].m_Frequency = 113.0;
    Drag(nav1, kRight, 20, 18 * 25, 0);  // 18 steps of 0.05
    EXPECT_NEAR(fm_->m_Nav[0].m_Frequency, 113.90, 1e-9);
    Drag(nav1, kRight, 20, 500, 0);  // held at .95
    EXPECT_NEAR(fm_->m_Nav[0].m_Frequency, 113.95, 1e-9);
    Drag(nav1, kLeft, 20, 100, 0);  // held at 117
    EXPECT_NEAR(fm_->m_Nav[0].m_Frequency, 117.95, 1e-9);
    // No world, no station: tuned, but no signal.
    EXPECT_DOUBLE_EQ(fm_->m_Nav[0].m_Range, 0.0);

    CPanelControl nav2 = Knob(3);
    Drag(nav2, kLeft, 20, 0, 0);
    EXPECT_NEAR(fm_->m_Nav[1].m_Frequency, 108.0, 1e-9);

    struct Case {
        double start;
        INT delta;
        double result;
    };
    const Case adf[] = {{1595.0, 8, 1603.0}, {1595.0, 12, 1600.0}, {200.0, -20, 190.0}, {379.0, 0, 379.0}};
    for (const Case& c : adf) {
        CPanelControl knob = Knob(4);
        fm_->m_Adf.m_Frequency = c.start;
        Drag(knob, kLeft, 20, c.delta, 0);
        EXPECT_DOUBLE_EQ(fm_->m_Adf.m_Frequency, c.result) << c.start << " by " << c.delta;
    }
}

TEST_F(ControlTest, CourseHeadingAndAltitudeKnobs)
{
    CPanelControl obs1 = Knob(0);
    fm_->m_Nav[0].m_SelectedCourse = 1.0;
    Drag(obs1, kLeft, 20, 10, 4);
    EXPECT_DOUBLE_EQ(fm_->m_Nav[0].m_SelectedCourse, 1.0 + static_cast<double>(14 * 0.05f));

    CPanelControl heading = Knob(8);
    fm_->m_SelectedHeading = 0.5;
    Drag(heading, kLeft, 20, 0, -2);
    EXPECT_DOUBLE_EQ(fm_->m_SelectedHeading, 0.5 + static_cast<double>(-2 * 0.05f));

    CPanelControl degrees = Knob(10);
    fm_->m_SelectedHeading = 350.0 * 0.01745329277777778;
    Drag(degrees, kLeft, 20, 20, 0);  // 370 wraps to 10 degrees
    EXPECT_NEAR(fm_->m_SelectedHeading, 10.0 * 0.01745329277777778, 1e-9);

    CPanelControl altitude = Knob(9);
    fm_->m_AutoPilot.m_TargetAltitude = 250.0;
    Drag(altitude, kLeft, 20, -3, 0);
    EXPECT_DOUBLE_EQ(fm_->m_AutoPilot.m_TargetAltitude, 245.0);
    Drag(altitude, kLeft, 20, -1000, 0);
    EXPECT_DOUBLE_EQ(fm_->m_AutoPilot.m_TargetAltitude, 0.0);
}

TEST_F(ControlTest, DownOutsideTheRectangleIsNotCaptured)
{
    CPanelControl knob = Knob(11);
    fm_->m_ComFrequency = 121.5;
    EXPECT_EQ(knob.PointerDown(99, 20), 0);
    EXPECT_EQ(knob.PointerDown(100, 10), 1);  // edges included
    EXPECT_EQ(knob.PointerDown(150, 30), 1);
    EXPECT_EQ(knob.PointerDown(151, 30), 0);
}

class PanelControlsTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // Colour 2 everywhere; the lit images (colour 5) and the ball
        // (colour 1) at the right end.
        std::string bmp = PanelBitmapFile(176, 60, TestPalette(), 2);
        WriteBitmap("CTRL", bmp);
        CPanelDescriptionImage d = Description("CTRL");
        AddControl(d, 5, 10, 10, 30, 20, 71);  // gear lamp
        SetSource(d, 150, 0, 170, 10);
        AddControl(d, 5, 40, 10, 60, 20, 120);  // a plain key
        SetSource(d, 150, 0, 170, 10);
        AddControl(d, 6, 10, 30, 50, 40);       // balance ball
        SetSource(d, 150, 40, 156, 46);
        AddControl(d, 9, 60, 30, 100, 40);      // autopilot altitude readout
        AddControl(d, 7, 110, 30, 150, 40);     // DME readout
        AddControl(d, 12, 10, 45, 20, 55);      // no such kind
        AddControl(d, 2, 30, 45, 30, 55);       // empty
        AddControl(d, 3, 170, 45, 180, 55);     // beyond the bitmap
        AddControl(d, 11, 40, 45, 90, 55);      // COM readout, still loaded
        Load({d});
        CInstrumentPanel& s = Surface();
        for (int y = 0; y < 10; ++y)
            std::memset(s.PixelRow(y) + 150, 5, 20);
        for (int y = 40; y < 46; ++y)
            std::memset(s.PixelRow(y) + 150, 1, 6);
        std::memcpy(s.m_pBackground, s.m_pPixels, static_cast<size_t>(s.m_nImageSize));
    }
    CPanelControl* Control(int i) { return dynamic_cast<CPanelControl*>(Surface().GetInstrument(i)); }
    BYTE At(int x, int y) { return Surface().PixelRow(y)[x]; }
    // The screen colour at a panel point after a full redraw.
    uint32_t Shown(int x, int y)
    {
        panel_.RedrawPanel(1);
        const POINT p = Screen(x, y);
        return plat::ScreenPixel(p.x, p.y);
    }
};

TEST_F(PanelControlsTest, RecordsOfUnknownKindOrBadRectangleAreSkipped)
{
    ASSERT_EQ(Surface().GetInstrumentCount(), 6);
    EXPECT_EQ(Control(5)->m_Kind, 11);
}

TEST_F(PanelControlsTest, KeyButtonPressesItsActionWithAClickAndLightsItsLamp)
{
    CPanelControl* key = Control(1);
    const uint32_t unlit = Shown(50, 15);
    EXPECT_EQ(key->PointerDown(50, 15), 1);
    EXPECT_EQ(TestKeyHost::pressed[120], 1);
    EXPECT_EQ(TestKeyHost::held[120], 1);
    EXPECT_EQ(TestKeyHost::clicks, 1);
    EXPECT_NE(Shown(50, 15), unlit);  // lit while pressed
    key->PointerUp(50, 15);
    EXPECT_EQ(TestKeyHost::held[120], 0);
    TestKeyHost::pressed[120] = 0;
    EXPECT_EQ(Shown(50, 15), unlit);
}

TEST_F(PanelControlsTest, GearLampIsLitWhileTheGearIsNotDown)
{
    const uint32_t panelColour = Shown(5, 15);
    // Down: a wheel and the gear out; the button shows the panel unchanged.
    fm_->m_ContactPoints.Add(new CForceElement(CVector3(0.0, -1.0, 0.0), CVector3(0.0, 1.0, 0.0)));
    fm_->m_GearExtension = 1.0;
    ASSERT_TRUE(fm_->IsGearDown());
    EXPECT_EQ(Shown(20, 15), panelColour);
    // Up: the lit image.
    fm_->m_GearExtension = 0.0;
    EXPECT_NE(Shown(20, 15), panelColour);
}

TEST_F(PanelControlsTest, BalanceBallIsHeldToHalfItsWidth)
{
    // Centred, the 6-pixel ball covers columns 27..32 about the centre 30.
    fm_->m_Body.m_Dt = 20.0;
    panel_.RedrawPanel(1);
    EXPECT_EQ(At(26, 35), 2);
    EXPECT_EQ(At(27, 35), 1);
    EXPECT_EQ(At(32, 35), 1);
    EXPECT_EQ(At(33, 35), 2);
    // Slip 3.0: held to 1.0, half the ball's width to the right.
    fm_->m_SideVelocity = 3.0 / (20.0 * 0.01);
    panel_.RedrawPanel(1);
    EXPECT_EQ(At(29, 35), 2);
    EXPECT_EQ(At(30, 35), 1);
    EXPECT_EQ(At(35, 35), 1);
    EXPECT_EQ(At(36, 35), 2);
}

TEST_F(PanelControlsTest, ReadoutsShowTheirValuesInRedOnBlack)
{
    // The DME reads "..." without a station: only a few red pixels.
    auto redPixels = [&](int x1, int y1, int x2, int y2) {
        panel_.RedrawPanel(1);
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) {
                const POINT p = Screen(x, y);
                n += plat::ScreenPixel(p.x, p.y) == 0xFF0000u;
            }
        return n;
    };
    const int dots = redPixels(110, 30, 150, 40);
    EXPECT_GT(dots, 0);
    fm_->m_Nav[0].m_Frequency = 113.9;
    fm_->m_Nav[0].m_Range = 40.0;
    fm_->m_Body.m_Position.x = 12.3 * 900000.0;
    EXPECT_GT(redPixels(110, 30, 150, 40), dots * 3);  // "12.3nm"
    fm_->m_AutoPilot.m_TargetAltitude = 245.0;
    EXPECT_GT(redPixels(60, 30, 100, 40), 0);  // "2450"
}

} // namespace
