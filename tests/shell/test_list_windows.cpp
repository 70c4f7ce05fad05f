// The airport, VOR and NDB lists: rows, hits, the focus, activation and the
// balanced suspends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/frequency.h"
#include "flight/flight_model.h"
#include "platform/msgbox.h"
#include "platform/testing.h"
#include "shell/list_windows.h"
#include "ui/softkeys.h"
#include "tests/shell/modal_steps.h"
#include "tests/shell/shell_fixture.h"
#include "world/scenery_file.h"
#include "world/world.h"

namespace {

// Each test opens a list over the world of a running main window, sends it window messages as keys
// would, and then reads the result from the flight model's radios or position. The open list is
// reached through the global g_pListWindow, whose hits carry a kind, a value and the row they
// belong to. A test focuses a hit, activates it with Return, and checks both the effect and that
// the window's suspend count is back at 0 once the list has closed.
class ListWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        world_ = window_->m_View.GetWorld();
        // A skip here keeps the test body from running, but TearDown still runs, with
        // g_pListWindow possibly null; deleting null does nothing.
        if (!world_ || !world_->m_pUserFlightModel || world_->m_nAirports == 0)
            GTEST_SKIP() << "no world with airports in this data folder";
        model_ = world_->m_pUserFlightModel;
    }
    void TearDown() override
    {
        // The list object outlives its window: tests still read a null m_hWnd from it after a
        // close. So it is freed here, while the main window still exists.
        delete g_pListWindow;
        g_pListWindow = nullptr;
        MainWindowTest::TearDown();
    }
    // SendMessageW returns only when the list has handled the key, so the tests can check the
    // outcome on the next line without running the loop.
    void Key(UINT vk) { SendMessageW(g_pListWindow->m_hWnd, WM_KEYDOWN, vk, 1); }
    // The first hit whose kind passes the test, or -1.
    template <class Pred>
    int FindHit(Pred pred) const
    {
        // The index found is the one m_nFocus uses, so it can go straight to FocusAndEnter once
        // the caller has ruled out -1.
        for (int i = 0; i < g_pListWindow->GetHitCount(); ++i)
            if (pred(g_pListWindow->m_Hits[i].kind))
                return i;
        return -1;
    }
    void FocusAndEnter(int hit)
    {
        // Setting the focus directly spares walking there with the arrows. If the hit asks a
        // question, Return does not come back until that is answered.
        g_pListWindow->m_nFocus = hit;
        Key(VK_RETURN);
    }

    CWorld* world_ = nullptr;
    CFlightModel* model_ = nullptr;
};

double SquaredDistance(const CFlightModel* m, INT x, INT z)
{
    // Doubles, because a 32-bit product would overflow once a difference passes 46340. The root is
    // left out, as squares sort in the same order.
    const double dx = m->m_Body.m_Position.x - x, dz = m->m_Body.m_Position.z - z;
    return dx * dx + dz * dz;
}

} // namespace

TEST_F(ListWindowTest, AirportRowsAreNearestFirstWithAHeightPerLine)
{
    CAirportListWindow::Open(world_);
    CListWindow* list = g_pListWindow;
    ASSERT_EQ(list->GetRowCount(), world_->m_nAirports);
    INT total = 0;
    for (int i = 0; i < list->GetRowCount(); ++i) {
        const ScnAirport* a = static_cast<const ScnAirport*>(list->m_Rows[i].item);
        int lines = a->runwayCount;
        // A frequency of 0 means the airport has none and takes no line. Two runways and three
        // frequencies make 5 lines, so a row of 39 + 12 * 5 = 99.
        for (float f : {a->clearance, a->multicom, a->approx, a->depart, a->tower, a->ground, a->atis})
            lines += f != 0.0f;
        EXPECT_EQ(list->GetRowHeight(i), 39 + 12 * lines);
        // At this point total holds the heights of the rows above only, so rows must follow each
        // other without gaps.
        EXPECT_EQ(list->GetRowTop(i), total);
        total += list->GetRowHeight(i);
        if (i > 0) {
            const ScnAirport* prev = static_cast<const ScnAirport*>(list->m_Rows[i - 1].item);
            EXPECT_LE(SquaredDistance(model_, prev->x, prev->z), SquaredDistance(model_, a->x, a->z));
        }
    }
    EXPECT_EQ(list->m_nTotalHeight, total);
    // Only hits wholly on screen are kept: the screen is shorter than the list.
    RECT client;
    GetClientRect(list->m_hWnd, &client);
    // Were the whole list to fit, no hit could fall off the screen and the loop below would prove
    // nothing.
    ASSERT_GT(total, client.bottom);
    ASSERT_GT(list->GetHitCount(), 0);
    for (int i = 0; i < list->GetHitCount(); ++i) {
        const ListHit& h = list->m_Hits[i];
        EXPECT_TRUE(h.left >= 0 && h.top >= 0 && h.right <= client.right && h.bottom <= client.bottom) << i;
    }
}

TEST_F(ListWindowTest, FocusMovesOverTheHitsAndIsDrawnOnceAfterARepaint)
{
    CAirportListWindow::Open(world_);
    CListWindow* list = g_pListWindow;
    const int hits = list->GetHitCount();
    // With a single hit, the first and the last would be the same and the wrap could not be seen.
    ASSERT_GT(hits, 1);
    Key(VK_LEFT);
    EXPECT_EQ(list->m_nFocus, hits - 1) << "from none, left focuses the last hit";
    Key(VK_RIGHT);
    EXPECT_EQ(list->m_nFocus, 0) << "right at the last wraps to the first";

    // The focused hit is inverted; a repaint shows it inverted still (the
    // rows' count does not flip it back).
    const ListHit hit = list->m_Hits[0];
    POINT p = {hit.left + 2, hit.top + 1};
    ClientToScreen(list->m_hWnd, &p);
    const uint32_t focused = plat::ScreenPixel(p.x, p.y);
    InvalidateRect(list->m_hWnd, nullptr, TRUE);
    // InvalidateRect only marks the area; painting happens in UpdateWindow, so that paint already
    // sees no focus.
    list->m_nFocus = -1;
    UpdateWindow(list->m_hWnd);
    const uint32_t plain = plat::ScreenPixel(p.x, p.y);
    ASSERT_NE(focused, plain) << "the focus inverts its hit";
    list->m_nFocus = 0;
    InvalidateRect(list->m_hWnd, nullptr, TRUE);
    UpdateWindow(list->m_hWnd);
    EXPECT_EQ(plat::ScreenPixel(p.x, p.y), focused);
    EXPECT_EQ(list->m_nFocus, 0);
    Key(VK_RIGHT);
    // The test forces no paint here: the pixel must be restored by the time the key message
    // returns.
    EXPECT_EQ(plat::ScreenPixel(p.x, p.y), plain) << "the old focus is drawn back";

    // Scrolling clears the focus; up at the top does nothing.
    Key(VK_UP);
    EXPECT_EQ(list->m_nFocus, 1);
    Key(VK_DOWN);
    EXPECT_EQ(list->m_nFocus, -1);
    EXPECT_EQ(list->m_nFirstRow, 1);
    // The scroll is a distance, not a row number: one row down equals the height of row 0.
    EXPECT_EQ(list->m_nScroll, list->GetRowHeight(0));
}

TEST_F(ListWindowTest, AirportHitsTuneTheComAndNav1OrPlaceTheAircraftAndClose)
{
    // A frequency: the COM radio, then the list closes and the tick runs.
    CAirportListWindow::Open(world_);
    const int frequency = FindHit([](INT kind) { return kind >= 1 && kind <= 7; });
    ASSERT_GE(frequency, 0);
    const float com = g_pListWindow->m_Hits[frequency].value;
    // Kept because m_hWnd is null after the close, and IsWindow has to be asked about the old
    // window.
    HWND hwnd = g_pListWindow->m_hWnd;
    FocusAndEnter(frequency);
    EXPECT_TRUE(FrequenciesEqual(model_->m_ComFrequency, com));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(window_->m_nSuspendCount, 0);

    // An ILS: NAV1.
    CAirportListWindow::Open(world_);
    const int ils = FindHit([](INT kind) { return kind >= 11 && kind <= 40; });
    ASSERT_GE(ils, 0);
    const float localiser = g_pListWindow->m_Hits[ils].value;
    FocusAndEnter(ils);
    EXPECT_TRUE(FrequenciesEqual(model_->m_Nav[0].m_Frequency, localiser));
    EXPECT_EQ(window_->m_nSuspendCount, 0);

    // A runway end: the aircraft stands at its start.
    CAirportListWindow::Open(world_);
    const int end = FindHit([](INT kind) { return kind >= 100; });
    ASSERT_GE(end, 0);
    const ListHit hit = g_pListWindow->m_Hits[end];
    const ScnAirport* airport = static_cast<const ScnAirport*>(g_pListWindow->m_Rows[hit.row].item);
    POINT start;
    // The kind packs runway and end: 102 gives runway 1 with direction 1, 103 the same runway with
    // -1. The point's y holds the world's z.
    GetPatternPoint(world_, start, airport, (hit.kind - 100) >> 1, (hit.kind & 1) ? -1 : 1, nullptr, 0, 0);
    FocusAndEnter(end);
    EXPECT_NEAR(model_->m_Body.m_Position.x, start.x, 1.0);
    EXPECT_NEAR(model_->m_Body.m_Position.z, start.y, 1.0);
    EXPECT_EQ(window_->m_nSuspendCount, 0);
    // Beyond the balanced count, the simulation must really be ticking again.
    EXPECT_GE(TicksIn100Ms(), 4);
}

// A runway end with the sailplane: it stands there and is launched, behind
// a tow plane on the rope, as a change of aircraft launches it.
TEST_F(ListWindowTest, ARunwayEndLaunchesTheSailplaneThere)
{
    window_->SelectAircraft(u"Sailplane");
    world_ = window_->m_View.GetWorld();
    ASSERT_TRUE(world_->m_pUserFlightModel->IsGlider());
    // Choosing the sailplane has already launched it, so that tow is ended first; a tow seen later
    // can only come from the runway end.
    world_->StopTow();
    ASSERT_EQ(world_->m_bTowActive, 0);
    CAirportListWindow::Open(world_);
    const int end = FindHit([](INT kind) { return kind >= 100; });
    ASSERT_GE(end, 0);
    FocusAndEnter(end);
    EXPECT_EQ(world_->m_bTowActive, 1);
    EXPECT_NE(world_->m_pTowPlane, nullptr);
    EXPECT_EQ(window_->m_nSuspendCount, 0);
}

TEST_F(ListWindowTest, VorGoesToTheChosenNavAndNdbTunesTheAdfStayingOpen)
{
    CVorListWindow::Open(world_);
    CListWindow* list = g_pListWindow;
    ASSERT_GT(list->GetHitCount(), 0);
    for (int i = 0; i < list->GetRowCount(); ++i)
        EXPECT_EQ(static_cast<const ScnNavaid*>(list->m_Rows[i].item)->kind, NAVAID_VOR);
    const float vor = list->m_Hits[0].value;
    std::u16string question, left, right;
    {
        // The steps must be in place before Return is sent, since that call stays inside the
        // question until a step answers it.
        ModalSteps steps({[&] {
            question = ControlText(FrontDialog(), 1026);
            left = plat::SoftKeyCaption(0);
            right = plat::SoftKeyCaption(1);
            plat::PressSoftKey(1);  // "Nav 2"
        }});
        FocusAndEnter(0);
    }
    EXPECT_EQ(left, u"Nav 1");
    EXPECT_EQ(right, u"Nav 2");
    EXPECT_NE(question.find(u"What navigation radio"), std::u16string::npos);
    EXPECT_TRUE(FrequenciesEqual(model_->m_Nav[1].m_Frequency, vor));
    EXPECT_EQ(list->m_hWnd, nullptr);
    EXPECT_EQ(window_->m_nSuspendCount, 0);

    // Command 1 in the question tunes nothing and closes the list.
    model_->m_Nav[0].m_Frequency = 0.0;
    // The first half left a frequency in the second radio; from zero, any tuning would show.
    model_->m_Nav[1].m_Frequency = 0.0;
    CVorListWindow::Open(world_);
    {
        ModalSteps steps({[&] { SendCommand(FrontDialog(), IDOK); }});
        FocusAndEnter(0);
    }
    EXPECT_EQ(model_->m_Nav[0].m_Frequency, 0.0);
    EXPECT_EQ(model_->m_Nav[1].m_Frequency, 0.0);
    EXPECT_EQ(g_pListWindow->m_hWnd, nullptr);

    CNdbListWindow::Open(world_);
    ASSERT_GT(g_pListWindow->GetHitCount(), 0);
    const float ndb = g_pListWindow->m_Hits[0].value;
    FocusAndEnter(0);
    EXPECT_TRUE(FrequenciesEqual(model_->m_Adf.m_Frequency, ndb));
    EXPECT_NE(g_pListWindow->m_hWnd, nullptr) << "the NDB list stays open";
    // An open list holds exactly one suspend, which its close gives back.
    EXPECT_EQ(window_->m_nSuspendCount, 1);
    // Back (its release) closes it.
    SendMessageW(g_pListWindow->m_hWnd, WM_HOTKEY, 0, MAKELPARAM(kHotKeyUpFlag, VK_ESCAPE));
    EXPECT_EQ(g_pListWindow->m_hWnd, nullptr);
    EXPECT_EQ(window_->m_nSuspendCount, 0);
}
