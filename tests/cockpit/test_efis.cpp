// The EFIS displays: the Rallye's panel at fixed states (golden), the
// redraw intervals on the panel's 500 ms passes, the HSI keys (a tap between
// two drawings still acts), the zoom limits, the shared rose and its
// transform, and displays of no size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cockpit/efis.h"
#include "core/datafile.h"
#include "flight/flight_host.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "tests/cockpit/panel_fixture.h"
#include "tests/support/golden.h"

namespace {

constexpr double kDeg = 3.14159265358979 / 180.0;

class EfisTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        height_ = LoadAircraftPanel(u"Socata Rallye");
        for (int i = 0; i < Surface().GetInstrumentCount(); ++i) {
            if (auto* h = dynamic_cast<CEfisHSI*>(Surface().GetInstrument(i)))
                hsi_ = h;
        }
        ASSERT_NE(hsi_, nullptr);
    }

    void Fly(double headingDeg, double knots, double feet, double feetPerMinute)
    {
        CFlightModel& fm = *fm_;
        const double h = headingDeg * kDeg;
        fm.m_Body.m_Heading = h;
        owner_.m_XAxis = VectorQ15{static_cast<int32_t>(std::lround(std::sin(h) * 32767)), 0,
                                   static_cast<int32_t>(std::lround(std::cos(h) * 32767))};
        fm.m_SelectedHeading = h + 30 * kDeg;
        fm.m_Body.m_Position.y = feet * 160.0;
        fm.m_AirDensityFactor = 1.0;
        fm.m_Speed = knots / 1.2;
        fm.m_Body.m_Dt = 20.0;
        fm.m_Body.m_PreviousAltitude = fm.m_Body.GetAltitudeTenFeet() - feetPerMinute / 40.0 * 20.0 / 15000.0;
        fm.m_AutoPilot.m_TargetAltitude = 350.0;
        fm.m_AutoPilot.m_HeadingHold = 1;
        fm.m_AutopilotEngaged = 1;
        fm.m_Nav[0].m_SelectedCourse = 60 * kDeg;
        fm.m_Nav[0].m_Frequency = 113.90;
        fm.m_Nav[0].m_Range = 40.0;
        fm.m_Nav[0].m_StationX = 9000000;
        fm.m_Nav[0].m_StationY = 6300000;
        fm.m_Adf.m_Frequency = 379.0;
        fm.m_Adf.m_StationX = -4500000;
        fm.m_Adf.m_StationY = 4500000;
    }
    // One of the panel's 500 ms passes.
    void Pass()
    {
        plat::AdvanceClock(500);
        panel_.RedrawPanel(0);
    }

    TestKeyHost keys_;
    CEfisHSI* hsi_ = nullptr;
    int height_ = 0;
};

TEST_F(EfisTest, BothPagesAtFixedStates)
{
    ASSERT_EQ(height_, 72);
    struct State {
        const char* name;
        double heading, knots, feet, fpm;
        int mode;
    };
    const State states[] = {{"level_arc", 0.0, 100.0, 3500.0, 0.0, 0},
                            {"climbing_rose", 135.0, 75.0, 4200.0, 700.0, 1}};
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        if (hsi_->m_Mode != s.mode)
            hsi_->ToggleMode(&Surface());
        for (int page = 0; page < 2; ++page) {
            Fly(s.heading, s.knots, s.feet, s.fpm);
            panel_.RedrawPanel(1);
            Settle();
            EXPECT_TRUE(testsupport::MatchGoldenRgb(
                "cockpit", std::string("rallye_") + s.name + "_page" + std::to_string(page + 1), 176, height_,
                Shown()));
            panel_.NextPage();
            Settle();
        }
    }
}

TEST_F(EfisTest, DisplaysRedrawStrictlyAfterTheirIntervalOnThePanelsPasses)
{
    Fly(0.0, 100.0, 3500.0, 0.0);
    panel_.RedrawPanel(1);
    CEfisInstrument* tape = nullptr;
    for (int i = 0; i < Surface().GetInstrumentCount(); ++i) {
        if (auto* t = dynamic_cast<CSpeedSlider*>(Surface().GetInstrument(i)))
            tape = t;
    }
    ASSERT_NE(tape, nullptr);
    const DWORD drawn = tape->m_LastDraw;
    ASSERT_EQ(hsi_->m_LastDraw, drawn);
    Pass();
    Pass();  // 1000 ms: not yet
    EXPECT_EQ(tape->m_LastDraw, drawn);
    Pass();  // 1500 ms
    EXPECT_EQ(tape->m_LastDraw, drawn + 1500);
    EXPECT_EQ(hsi_->m_LastDraw, drawn);
    Pass();  // 2000 ms: the HSI waits for more than 2000
    EXPECT_EQ(hsi_->m_LastDraw, drawn);
    Pass();
    EXPECT_EQ(hsi_->m_LastDraw, drawn + 2500);
}

TEST_F(EfisTest, AnHsiKeyTappedBetweenDrawingsStillActs)
{
    Fly(0.0, 100.0, 3500.0, 0.0);
    panel_.RedrawPanel(1);
    ASSERT_EQ(hsi_->m_Mode, 0);
    // The mode key's button on page 2 is pressed and the frame's latch
    // clears the flag long before the HSI draws again.
    CPanelControl* mode = nullptr;
    for (int i = 0; i < Surface().GetInstrumentCount(); ++i) {
        auto* c = dynamic_cast<CPanelControl*>(Surface().GetInstrument(i));
        if (c && c->m_Kind == 5 && c->m_Action == kHsiModeAction)
            mode = c;
    }
    ASSERT_NE(mode, nullptr);
    const POINT centre = RectCentre(mode->m_Rect);
    ASSERT_EQ(mode->PointerDown(centre.x, centre.y), 1);
    mode->PointerUp(centre.x, centre.y);
    std::memset(TestKeyHost::pressed, 0, sizeof TestKeyHost::pressed);
    for (int i = 0; i < 5; ++i)
        Pass();
    EXPECT_EQ(hsi_->m_Mode, 1);
    // Taken once: the next drawings keep the mode.
    for (int i = 0; i < 5; ++i)
        Pass();
    EXPECT_EQ(hsi_->m_Mode, 1);

    // The desktop's keys arrive the same way.
    NoteEfisKeys(nullptr);
    TestKeyHost::pressed[kHsiZoomOutAction] = 1;
    NoteEfisKeys(TestKeyHost::pressed);
    TestKeyHost::pressed[kHsiZoomOutAction] = 0;
    for (int i = 0; i < 5; ++i)
        Pass();
    EXPECT_EQ(hsi_->m_ZoomShift, 20);
}

TEST_F(EfisTest, ZoomKeysHeldStayWithinTheLimits)
{
    Fly(0.0, 100.0, 3500.0, 0.0);
    TestKeyHost::pressed[kHsiZoomOutAction] = 1;
    for (int i = 0; i < 12; ++i)
        panel_.RedrawPanel(1);
    EXPECT_EQ(hsi_->m_ZoomShift, CEfisHSI::kMaxZoom);
    TestKeyHost::pressed[kHsiZoomOutAction] = 0;
    TestKeyHost::pressed[kHsiZoomInAction] = 1;
    for (int i = 0; i < 12; ++i)
        panel_.RedrawPanel(1);
    EXPECT_EQ(hsi_->m_ZoomShift, CEfisHSI::kMinZoom);
    // Zoom in and mode together: only one is taken per drawing.
    TestKeyHost::pressed[kHsiModeAction] = 1;
    panel_.RedrawPanel(1);
    EXPECT_EQ(hsi_->m_Mode, 0);
}

TEST_F(EfisTest, TheRoseIsOneSharedListRebuiltForTheTogglingDisplay)
{
    Fly(0.0, 100.0, 3500.0, 0.0);
    panel_.RedrawPanel(1);
    // 37 ticks of two entries, the circle, twelve labels and the end.
    ASSERT_EQ(CompassRoseList.size(), 37u * 2 + 1 + 12 + 1);
    const INT w = hsi_->Width();
    const INT h = hsi_->Height();
    EXPECT_EQ(hsi_->m_CentreX, w / 2);
    EXPECT_EQ(hsi_->m_CentreY, h - 5);
    EXPECT_EQ(hsi_->m_Radius, h - 10);
    const RoseEntry& north = CompassRoseList[75];
    EXPECT_EQ(north.command, 3);
    EXPECT_EQ(std::u16string(north.text), u"N");
    EXPECT_EQ(std::u16string(CompassRoseList[76].text), u"3");
    EXPECT_EQ(std::u16string(CompassRoseList[78].text), u"E");
    EXPECT_EQ(CompassRoseList[74].command, 4);
    EXPECT_EQ(CompassRoseList[74].radius, h - 10);
    EXPECT_EQ(CompassRoseList.back().command, 0);
    hsi_->ToggleMode(&Surface());
    EXPECT_EQ(hsi_->m_CentreY, h / 2);
    EXPECT_EQ(CompassRoseList[74].y, h / 2);
    // A new panel builds the list again for its own displays.
    panel_.SetPanel(fm_.get(), &file_);
    EXPECT_TRUE(CompassRoseList.empty());
}

TEST(RoseTransform, ReflectsAndTurnsWithTheHeading)
{
    RoseTransform t;
    MakeRoseTransform(t, 0.0, 50, 40);
    EXPECT_EQ(t.m[0], 1024);
    EXPECT_EQ(t.m[1], 0);
    EXPECT_EQ(t.m[3], -1024);
    // North of the list lies below the centre; the transform puts it above.
    POINT p = ApplyRoseTransform(t, 50, 60);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 20);
    // Heading east: north to the left.
    MakeRoseTransform(t, 90 * kDeg, 50, 40);
    EXPECT_EQ(t.m[1], -1024);
    EXPECT_EQ(t.m[2], -1024);
    p = ApplyRoseTransform(t, 50, 60);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);
}

TEST_F(EfisTest, DisplaysOfNoSizeDrawNothing)
{
    Fly(0.0, 100.0, 3500.0, 0.0);
    CEfisHSI empty;
    empty.Init(&Surface(), 10, 10, 10, 40, 17);
    CVSSlider flat;
    flat.Init(&Surface(), 10, 10, 20, 10, 18);
    CWindowDc* dc = NewWindowDc(Surface().m_hWnd);
    empty.Draw(&Surface(), dc);
    flat.Draw(&Surface(), dc);
    FreeWindowDc(dc);
    EXPECT_EQ(empty.m_hDc, nullptr);
    EXPECT_EQ(flat.m_hBitmap, nullptr);
    EXPECT_EQ(empty.m_pHsi, nullptr);
}

} // namespace
