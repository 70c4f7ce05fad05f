// The view's buttons and frame step: the rectangles of a 176 x 180 view, one
// tap firing every button whose rectangle holds it, zoom limits, a held
// button repeating, the frame-time ring, slew steps and the day brightness.
#include <gtest/gtest.h>

#include <cmath>

#include "flight/flight_model.h"
#include "platform/clock.h"
#include "world/object3d.h"
#include "tests/world/test_view_fixture.h"

namespace {

using ViewButtonTest = ViewTest;

// The 16-pixel edge strips leave an inner area of 144 x 148. Its height is cut in thirds of 49
// (148 / 3 rounded down), which gives the side buttons their bounds at 65 and 114, and the last
// one takes the remainder down to 164. An id that is no button, here 99, yields the whole view.
TEST_F(ViewButtonTest, RectanglesOfTheView)
{
    struct Case {
        int button;
        RECT rect;
    };
    // W 176, H 180, inner height 148.
    const Case cases[] = {
        {VIEW_BUTTON_LEFT, {0, 0, 16, 180}},        {VIEW_BUTTON_DOWN, {0, 164, 176, 180}},
        {VIEW_BUTTON_CENTER, {58, 60, 118, 120}},   {VIEW_BUTTON_ZOOM_IN, {59, 16, 117, 60}},
        {VIEW_BUTTON_ZOOM_OUT, {59, 120, 117, 164}}, {VIEW_BUTTON_EXT, {16, 16, 59, 65}},
        {VIEW_BUTTON_RC, {117, 65, 160, 114}},      {VIEW_BUTTON_MAP, {117, 114, 160, 164}},
        {99, {0, 0, 176, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        RECT r;
        view_->GetViewButtonRect(r, c.button);
        EXPECT_EQ(r.left, c.rect.left);
        EXPECT_EQ(r.top, c.rect.top);
        EXPECT_EQ(r.right, c.rect.right);
        EXPECT_EQ(r.bottom, c.rect.bottom);
    }
}

// Rectangles overlap or share edges on purpose, and a tap acts on each one that holds it, in a
// fixed order. Right and bottom edges count as inside: y 60 is both the top of "Center" and the
// bottom of "Zoom +".
TEST_F(ViewButtonTest, OneTapFiresEveryButtonHoldingIt)
{
    struct Case {
        int x, y;
        INT yaw, pitch, zoom, mode;
    };
    // The order shows in the results: at 88,60 "Center" sets the zoom to 100 and "Zoom +" then
    // takes it to 96; the other way round it would end at 100.
    const Case cases[] = {
        {0, 0, -1024, 1024, 100, VIEW_INT},     // "<" and "^"
        {8, 90, -1024, 0, 100, VIEW_INT},       // "<" alone
        {175, 179, 1024, -1024, 100, VIEW_INT}, // ">" and "v"
        {88, 60, 0, 0, 96, VIEW_INT},           // "Center", then "Zoom +" on its edge
        {16, 16, 0, 0, 100, VIEW_EXT},          // "<", "^", then "Ext" restores its angles
        {140, 140, 0, 0, 60, VIEW_MAP},         // "Map"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // Each case needs this reset, or the angles would add up: the second tap on "<" would give
        // -2048.
        view_->SetViewMode(VIEW_INT);
        view_->HandleTap(c.x, c.y);
        EXPECT_EQ(view_->m_nExtYaw, c.yaw);
        EXPECT_EQ(view_->m_nExtPitch, c.pitch);
        EXPECT_EQ(view_->m_Camera.m_nZoom, c.zoom);
        EXPECT_EQ(view_->m_Camera.m_nMode, c.mode);
    }
}

// Zooming in lowers the number. Both loops press more often than it takes to reach the limit, so
// the surplus presses must leave the value there.
TEST_F(ViewButtonTest, ZoomStaysWithinItsLimits)
{
    for (int i = 0; i < 40; ++i)
        view_->OnViewButton(VIEW_BUTTON_ZOOM_IN);
    EXPECT_EQ(view_->m_Camera.m_nZoom, kMinZoom);
    for (int i = 0; i < 400; ++i)
        view_->OnViewButton(VIEW_BUTTON_ZOOM_OUT);
    EXPECT_EQ(view_->m_Camera.m_nZoom, kMaxZoom);
    view_->OnViewButton(VIEW_BUTTON_CENTER);
    EXPECT_EQ(view_->m_Camera.m_nZoom, 100);
}

// The press itself fires once, at mouse down; repeats come from StepFrame, once the button has
// been held for longer than 200 ms.
TEST_F(ViewButtonTest, HeldZoomRepeatsEveryFrameAfter200Ms)
{
    view_->OnMouseDown(0, 88, 40);
    EXPECT_EQ(view_->m_Camera.m_nZoom, 96);
    plat::AdvanceClock(200);
    view_->StepFrame(0);
    EXPECT_EQ(view_->m_Camera.m_nZoom, 96) << "not before more than 200 ms";
    for (int i = 0; i < 30; ++i) {
        plat::AdvanceClock(20);
        view_->StepFrame(0);
    }
    EXPECT_EQ(view_->m_Camera.m_nZoom, kMinZoom);
    // Releasing must end the repeat: were the button still held, the step 500 ms later would take
    // the zoom below 100 again.
    view_->OnMouseUp(0, 88, 40);
    view_->OnViewButton(VIEW_BUTTON_CENTER);
    plat::AdvanceClock(500);
    view_->StepFrame(0);
    EXPECT_EQ(view_->m_Camera.m_nZoom, 100);
}

// The ring starts with six entries of 50, and each measured frame replaces one: (250 + 32) / 6 =
// 47. The 5000 ms pause enters as 520, so the next average is 752 / 6 = 125 in whole numbers.
TEST_F(ViewButtonTest, FrameTimeRingAveragesSixCappedFrames)
{
    EXPECT_EQ(view_->StepFrame(1), 0) << "the first frame does not simulate";
    plat::AdvanceClock(32);
    EXPECT_EQ(view_->StepFrame(1), (50 * 5 + 32) / 6);
    plat::AdvanceClock(5000);
    EXPECT_EQ(view_->StepFrame(1), (50 * 4 + 32 + 520) / 6);
    // Without a surface nothing is measured.
    CSimView bare;
    EXPECT_EQ(bare.StepFrame(1), 0);
}

// The steps are 6000, 12000 and 18000, hence the running totals. Step and last direction are
// globals that outlive a view, so the fixture resets them.
TEST_F(ViewButtonTest, SlewStepGrowsWhileTheDirectionRepeats)
{
    LoadNewYork();
    CFlightModel* fm = view_->GetUserFlightModel();
    ASSERT_NE(fm, nullptr);
    const double x0 = fm->m_Body.m_Position.x;
    const double expected[] = {6000, 18000, 36000};
    for (double total : expected) {
        view_->SlewMove(1);
        EXPECT_EQ(fm->m_Body.m_Position.x, x0 + total);
    }
    EXPECT_EQ(view_->GetWorld()->GetUserAircraft()->m_x, (INT)(x0 + 36000)) << "the object follows";
    view_->SlewMove(2);
    EXPECT_EQ(fm->m_Body.m_Position.x, x0 + 30000) << "a new direction starts at 6000";
    // Down below the ground stops at height 0.
    for (int i = 0; i < 40; ++i)
        view_->SlewMove(7);
    EXPECT_EQ(fm->m_Body.m_Position.y, 0.0);
    // At 6000 more per move the cap of 180000 is reached after about 30 moves; the rest must not
    // raise it.
    for (int i = 0; i < 40; ++i)
        view_->SlewMove(6);
    EXPECT_EQ(g_nSlewStep, 180000);
}

TEST_F(ViewButtonTest, DayBrightnessByHour)
{
    struct Case {
        float hour;
        double brightness;
    };
    // 7.25 lies halfway between 6.5 and 8: 0.2 + 0.8 x 0.5 = 0.6.
    const Case cases[] = {{12.0f, 1.0}, {8.0f, 1.0}, {7.25f, 0.6}, {6.5f, 0.2}, {21.0f, 0.2}, {3.0f, 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        view_->ApplyTimeOfDay(c.hour);
        EXPECT_NEAR(g_PaletteBrightness, c.brightness, 1e-6);
    }
}

}  // namespace

namespace {

using ViewMessageTest = ViewTest;

TEST_F(ViewMessageTest, RadioLineExpiresAndStatusTextsAreDrawn)
{
    LoadNewYork();
    // The reference picture must come from a drawn frame, as a blank one would differ everywhere.
    ASSERT_GT(StepUntilDrawn(), 0);
    // Pixels that differ from the plain frame within rows [top, bottom) of
    // the picture and columns [left, right).
    auto changed = [this](const std::vector<uint8_t>& plain, int top, int bottom, int left, int right) {
        const std::vector<uint8_t> now = Picture();
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += now[(size_t)y * kWidth + x] != plain[(size_t)y * kWidth + x];
        return n;
    };
    const std::vector<uint8_t> plain = Picture();

    view_->m_RadioLine = u"Tower: cleared for take-off";
    view_->m_RadioLineTime = GetTickCount() - 4000;
    view_->StepFrame(0);
    EXPECT_FALSE(view_->m_RadioLine.IsEmpty()) << "4000 ms is not yet too old";
    EXPECT_GT(changed(plain, 2, 64, 0, kWidth - 1), 20) << "the line is drawn at the top";
    view_->m_RadioLineTime = GetTickCount() - 4001;
    view_->StepFrame(0);
    EXPECT_TRUE(view_->m_RadioLine.IsEmpty());
    // One more frame before comparing, so that the result does not depend on whether the expiring
    // frame still showed the line.
    view_->StepFrame(0);
    EXPECT_EQ(changed(plain, 2, 64, 0, kWidth - 1), 0);

    CFlightModel* fm = view_->GetUserFlightModel();
    fm->m_Crashed = 1;
    view_->StepFrame(0);
    // Clearing the flag leaves the surface alone: the picture compared next is still the frame
    // drawn with it set.
    fm->m_Crashed = 0;
    // "Crash!!!" sits 35 rows above the bottom, from x 20.
    EXPECT_GT(changed(plain, kHeight - 36, kHeight - 22, 20, 80), 20);
}

}  // namespace
