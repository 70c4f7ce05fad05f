// The panel's stylus: taps, drags that scroll, the yoke and rudder areas,
// the long press, the double tap that recentres, the page swipe and paging.
#include <gtest/gtest.h>

#include "cockpit/panel_window.h"
#include "platform/testing.h"
#include "tests/cockpit/panel_fixture.h"

namespace {

// Sends simulated stylus events to a loaded panel and checks where the surface lies, who holds the
// capture and what the fields reached through fm_ contain. SetUp describes a bitmap 352 wide with
// three touch areas, and the tests pick points inside or outside these. Points are given in bitmap
// coordinates and converted for the surface's place at that moment, so a spot keeps its numbers
// after a scroll. State carries over within a test. The simulated clock decides between single
// taps, double taps and long presses.
class StylusTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        WriteBitmap("WIDE", PanelBitmapFile(352, 60, TestPalette(), 2));
        CPanelDescriptionImage d = Description("WIDE");
        PutRect(d.record + 96, 10, 10, 50, 50);    // yoke
        PutRect(d.record + 112, 0, 52, 351, 59);   // page swipe
        PutRect(d.record + 128, 60, 10, 100, 50);  // rudder
        Put32(d.record + 160, visibleWidth_);
        Load({d});
        fm_->m_RudderRange = 0.3;
    }

    void Down(int x, int y) { Send(&plat::StylusDown, x, y); }
    void Move(int x, int y) { Send(&plat::StylusMove, x, y); }
    void Up(int x, int y) { Send(&plat::StylusUp, x, y); }
    void Tap(int x, int y)
    {
        Down(x, y);
        Up(x, y);
    }
    // A point of the bitmap as shown now, through the screen.
    void Send(void (*action)(int, int), int x, int y)
    {
        const POINT p = Screen(x, y);
        action(p.x, p.y);
        Settle();
    }

    // Goes into the description while SetUp runs, so a later change does not reach the loaded
    // panel. 352 gives two page columns, 176 apart.
    int visibleWidth_ = 352;
};

TEST_F(StylusTest, ATapOnEmptySpaceLeavesThePanelWhereItIs)
{
    // Right of the rudder area, which ends at 100, and above the swipe strip, which starts at 52:
    // none of the three areas takes this touch.
    Down(120, 30);
    EXPECT_EQ(GetCapture(), Surface().m_hWnd);
    EXPECT_EQ(fm_->m_StylusHeld, 1);
    EXPECT_TRUE(Surface().AreTouchAreasShown());
    EXPECT_EQ(Surface().m_LastPoint.x, 120);
    Up(120, 30);
    EXPECT_EQ(SurfaceOrigin().x, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(fm_->m_StylusHeld, 0);
    EXPECT_EQ(Surface().m_bRubberBand, 0);
    EXPECT_FALSE(Surface().AreTouchAreasShown());
}

TEST_F(StylusTest, DragsScrollByTwiceTheirVectorHeldToThePanel)
{
    // The steps build on each other. After a scroll of -40 the second drag adds -100; twice -140
    // is -280, held to -176. The third adds 150, and twice 10 is 20, held to 0.
    struct Step {
        int from, to;
        int scroll, origin;
    };
    // The offset is never held; the surface's place is.
    const Step steps[] = {{150, 110, -40, -80}, {150, 50, -140, -176}, {10, 160, 10, 0}};
    int x = 0;
    for (const Step& s : steps) {
        // Drags start and end at points of the bitmap as it lies now.
        const int shift = -SurfaceOrigin().x;
        plat::AdvanceClock(1000);  // not a double tap
        // The areas move with the bitmap, so shift keeps the start clear of them: the third drag
        // begins at 10 + 176 = 186, while 10 itself is the yoke's edge.
        Down(s.from + shift, 30);
        Move(s.to + shift - (s.to - s.from) / 2, 30);
        Move(s.to + shift, 30);
        EXPECT_EQ(Surface().m_LastPoint.x, s.to + shift) << "the rubber band follows";
        Up(s.to + shift, 30);
        x = panel_.m_Scroll.x;
        EXPECT_EQ(x, s.scroll);
        EXPECT_EQ(SurfaceOrigin().x, s.origin);
    }
}

TEST_F(StylusTest, TheYokeFollowsTheStylusWithItsFullWidthDivisor)
{
    struct Step {
        int x, y;
        double aileron, elevator;
    };
    // The area is 40 by 40 around 30, 30. The offset from the centre is negated and divided by 40:
    // x 40 gives -0.25, y 10 gives 0.5. Outside the area the yoke still follows: x 150 would give
    // -3 and is held to -1.
    const Step steps[] = {{30, 30, 0.0, 0.0}, {40, 30, -0.25, 0.0}, {50, 10, -0.5, 0.5}, {150, 59, -1.0, -0.725}};
    Down(steps[0].x, steps[0].y);
    EXPECT_EQ(fm_->m_StylusYoke, 1);
    for (const Step& s : steps) {
        Move(s.x, s.y);
        EXPECT_FLOAT_EQ(static_cast<float>(fm_->m_StylusAileron), static_cast<float>(s.aileron)) << s.x;
        EXPECT_FLOAT_EQ(static_cast<float>(fm_->m_StylusElevator), static_cast<float>(s.elevator)) << s.y;
    }
    Up(150, 59);
    EXPECT_EQ(fm_->m_StylusYoke, 0);
    EXPECT_EQ(panel_.m_Scroll.x, 0) << "flying the yoke scrolls nothing";
}

TEST_F(StylusTest, TheRudderAreaSetsTheRudderAcrossItsWidth)
{
    Down(60, 30);
    // 60 lies 20 left of the area's centre at 80: 20 * 0.3 / 40 * 2 = 0.3.
    EXPECT_DOUBLE_EQ(fm_->m_Rudder, 0.3);
    Move(90, 30);
    EXPECT_DOUBLE_EQ(fm_->m_Rudder, -10 * 0.3 / 40 * 2.0);
    Up(90, 30);
    Move(60, 30);
    EXPECT_DOUBLE_EQ(fm_->m_Rudder, -10 * 0.3 / 40 * 2.0) << "after the release the rudder stays";
}

TEST_F(StylusTest, HoldingStillForOneSecondReleases)
{
    Down(120, 30);
    plat::RunFor(999);
    EXPECT_EQ(fm_->m_StylusHeld, 1);
    plat::RunFor(2);
    EXPECT_EQ(fm_->m_StylusHeld, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    // The real release still comes; it scrolls by the distance it moved.
    Up(120, 30);
    EXPECT_EQ(SurfaceOrigin().x, 0);

    // Moving more than 2 pixels is no long press.
    Down(120, 30);
    Move(124, 30);
    plat::RunFor(1500);
    EXPECT_EQ(fm_->m_StylusHeld, 1);
    Up(124, 30);
    EXPECT_EQ(fm_->m_StylusHeld, 0);
}

TEST_F(StylusTest, ADoubleTapCentresTheControlsAndThePanel)
{
    Down(150, 30);
    Up(110, 30);
    ASSERT_EQ(SurfaceOrigin().x, -80);
    plat::AdvanceClock(1000);
    // Hits no area and moves nothing, so the panel stays at -80. The tap 200 ms later completes
    // the pair.
    Tap(190, 30);
    EXPECT_EQ(SurfaceOrigin().x, -80);
    plat::AdvanceClock(200);
    Tap(190, 30);
    EXPECT_EQ(SurfaceOrigin().x, 0) << "anywhere, a double tap recentres";

    fm_->m_Aileron = 0.02;
    fm_->m_Elevator = 5.0;
    fm_->m_Rudder = 0.1;
    plat::AdvanceClock(1000);
    Tap(30, 30);
    plat::AdvanceClock(200);
    Tap(30, 30);
    EXPECT_EQ(fm_->m_Aileron, 0.0);
    EXPECT_EQ(fm_->m_Elevator, 0.0);
    EXPECT_EQ(fm_->m_Rudder, 0.1);

    plat::AdvanceClock(1000);
    // One tap here sets the rudder to 10 * 0.3 / 40 * 2 = 0.15; the second of the pair makes it 0
    // instead of setting it again.
    Tap(70, 30);
    ASSERT_NE(fm_->m_Rudder, 0.0);
    plat::AdvanceClock(200);
    Tap(70, 30);
    EXPECT_EQ(fm_->m_Rudder, 0.0);

    // Only the surface's class asks for double taps.
    WNDCLASSW surface, framework;
    ASSERT_TRUE(GetClassInfoW(g_hInstance, kPanelSurfaceClass, &surface));
    ASSERT_TRUE(GetClassInfoW(g_hInstance, u"AfxWndClass", &framework));
    EXPECT_NE(surface.style & CS_DBLCLKS, 0u);
    EXPECT_EQ(framework.style & CS_DBLCLKS, 0u);
}

TEST_F(StylusTest, PagesAndTheSwipeAreaShowEachHalf)
{
    EXPECT_EQ(panel_.m_nPageColumns, 2);
    EXPECT_EQ(panel_.m_nPageRows, 1);
    // With two columns the pages wrap: next from the last shows the first, previous from the first
    // shows the last.
    const int expected[] = {-176, 0, -176};
    panel_.NextPage();
    EXPECT_EQ(SurfaceOrigin().x, expected[0]);
    panel_.NextPage();
    EXPECT_EQ(SurfaceOrigin().x, expected[1]);
    panel_.PreviousPage();
    EXPECT_EQ(SurfaceOrigin().x, expected[2]);
    panel_.NextPage();
    ASSERT_EQ(SurfaceOrigin().x, 0);

    // A tap on the right of the screen turns to the next page, on the left
    // back.
    Tap(170, 55);
    EXPECT_EQ(SurfaceOrigin().x, -176);
    // With the surface at -176, bitmap x 186 appears 10 pixels from the left edge.
    Tap(176 + 10, 55);
    EXPECT_EQ(SurfaceOrigin().x, 0);
}

class NarrowStylusTest : public StylusTest {
protected:
    void SetUp() override
    {
        // Must come before the base SetUp, which writes the width into the description.
        visibleWidth_ = 0;
        StylusTest::SetUp();
    }
};

TEST_F(NarrowStylusTest, AVisibleWidthOfNoneGivesNoPageColumns)
{
    EXPECT_EQ(panel_.m_nPageColumns, 0);
    panel_.PreviousPage();
    // Without columns there is no page to wrap to and the column becomes -1, yet the surface is
    // held at 0.
    EXPECT_EQ(panel_.m_nPageColumn, -1);
    EXPECT_EQ(SurfaceOrigin().x, 0);
    panel_.NextPage();
    EXPECT_EQ(SurfaceOrigin().x, 0);
}

} // namespace
