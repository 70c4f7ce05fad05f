// The user's autopilot in the program: the Rallye in the air; A engages, J
// holds the height and H the heading bug, as the desktop key map binds
// them, and the AP lamp on the panel's second page lights.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "cockpit/panel_controls.h"
#include "flight/flight_model.h"
#include "platform/files.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/program_folder.h"
#include "world/world.h"

namespace {

class AutopilotKeysTest : public MainWindowTest {
protected:
    // Choosing an aircraft saves "temp": the process's situation folder is
    // given back as the build wrote it.
    void TearDown() override
    {
        MainWindowTest::TearDown();
        ResetGeneratedSituations((std::filesystem::path(plat::DataDir()) / "stn").string());
    }
    // A key pressed and let go; the controls take one key in 600 ms.
    static void Press(WPARAM key)
    {
        plat::InjectKey(key, true);
        plat::RunFor(100);
        plat::InjectKey(key, false);
        plat::RunFor(600);
    }
    // The screen's pixels under the AP lamp, where the panel's surface
    // window shows it after a redraw.
    std::vector<uint32_t> LampPixels(const CPanelControl& lamp)
    {
        window_->m_Panel.RedrawPanel(1);
        plat::RunFor(100);
        RECT at{};
        GetWindowRect(window_->m_Panel.m_Surface.m_hWnd, &at);
        std::vector<uint32_t> pixels;
        for (INT y = lamp.m_Rect.top; y < lamp.m_Rect.bottom; ++y) {
            for (INT x = lamp.m_Rect.left; x < lamp.m_Rect.right; ++x) {
                const INT sx = at.left + x, sy = at.top + y;
                if (sx >= 0 && sx < 176 && sy >= 0 && sy < 220)
                    pixels.push_back(plat::ScreenPixel(sx, sy));
            }
        }
        return pixels;
    }
};

TEST_F(AutopilotKeysTest, AJAndHHoldTheHeightAndTheHeadingBugAndLightTheLamp)
{
    window_->SelectAircraft(u"Socata Rallye");
    CWorld* world = window_->m_View.GetWorld();
    ASSERT_NE(world, nullptr);
    CFlightModel* fm = world->m_pUserFlightModel;
    ASSERT_NE(fm, nullptr);

    // The AP lamp is on the second page of the Rallye's panel.
    const CPanelControl* lamp = nullptr;
    CInstrumentPanel& surface = window_->m_Panel.m_Surface;
    for (INT i = 0; i < surface.GetInstrumentCount(); ++i) {
        const auto* control = dynamic_cast<const CPanelControl*>(surface.GetInstrument(i));
        if (control && control->m_Action == 65)
            lamp = control;
    }
    ASSERT_NE(lamp, nullptr) << "no AP lamp on the Rallye's panel";
    window_->m_Panel.NextPage();
    const std::vector<uint32_t> dark = LampPixels(*lamp);
    ASSERT_FALSE(dark.empty()) << "the AP lamp is not on the second page";

    // In the air at 3000 ft, level at cruise power.
    CRigidBody& b = fm->m_Body;
    b.m_Position.y += 3000.0 * 160.0;
    b.m_Velocity = CVector3(b.m_Orientation.At(0, 0) * 80.0, 0.0, b.m_Orientation.At(2, 0) * 80.0);
    fm->SetThrottle(75, -1);
    plat::RunFor(20000);
    ASSERT_EQ(fm->m_Crashed, 0);
    Press('A');
    EXPECT_EQ(fm->m_AutopilotEngaged, 1);
    EXPECT_NE(LampPixels(*lamp), dark) << "the AP lamp did not light";
    Press('J');
    Press('H');
    EXPECT_EQ(fm->m_AutoPilot.m_AltitudeHold, 1);
    EXPECT_EQ(fm->m_AutoPilot.m_HeadingHold, 1);
    // The heading bug turned 35 degrees to the right, as the HSI's knob
    // turns it.
    const double bug = fm->GetHeading() + 0.6;
    fm->m_SelectedHeading = bug;
    const double height = b.GetAltitudeTenFeet();
    double worst = 0.0;
    for (int s = 0; s < 180; ++s) {
        plat::RunFor(1000);
        if (s >= 60)
            worst = std::fmax(worst, std::fabs(b.GetAltitudeTenFeet() - height));
    }
    EXPECT_EQ(fm->m_Crashed, 0);
    EXPECT_LT(std::fabs(AngleDifference(fm->GetHeading(), bug)), 0.03);
    EXPECT_LT(worst, 15.0) << "tens of feet off the height held";

    // A again: off, and the lamp goes dark.
    Press('A');
    EXPECT_EQ(fm->m_AutopilotEngaged, 0);
    EXPECT_EQ(LampPixels(*lamp), dark);
}

}  // namespace
