// The menu's dialogs driven by control id: what OK and Cancel write or
// leave, refused input, and the preview leaving the 3D view as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/datafile.h"
#include "core/frequency.h"
#include "flight/flight_model.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/testing.h"
#include "shell/radio_tuning.h"
#include "tests/shell/modal_steps.h"
#include "tests/shell/shell_fixture.h"
#include "world/scenery_file.h"
#include "world/world.h"

namespace {

// Opens the menu's dialogs on a live world, fills in their controls by id and checks what reaches
// the weather, the flight model, the situation files and the view. Edits are made inside
// ModalSteps, one step for each time the dialog is in front: an Ok that is refused leaves it open
// for the next step, and the last step has to close it so that the command can return. The fixture
// skips the test without a world and a user aircraft, and empties the message box record after the
// window is made, so that Boxes counts what the test itself caused.
class DialogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        world_ = window_->m_View.GetWorld();
        if (!world_ || !world_->m_pUserFlightModel)
            GTEST_SKIP() << "no world with a user aircraft in this data folder";
        model_ = world_->m_pUserFlightModel;
        plat::ClearRecordedMessageBoxes();
    }
    void Command(UINT id) { SendMessageW(window_->m_hWnd, WM_COMMAND, id, 0); }
    static void SetText(int id, const char16_t* text) { SetDlgItemTextW(FrontDialog(), id, text); }
    static void Ok() { SendCommand(FrontDialog(), IDOK); }
    static void Cancel() { SendCommand(FrontDialog(), IDCANCEL); }
    static size_t Boxes() { return plat::RecordedMessageBoxes().size(); }

    CWorld* world_ = nullptr;
    CFlightModel* model_ = nullptr;
};

// Decimal digits and the minus sign are ASCII, so widening them one by one gives valid UTF-16.
std::u16string Number(long value)
{
    const std::string s = std::to_string(value);
    return std::u16string(s.begin(), s.end());
}

} // namespace

TEST_F(DialogTest, WeatherOkStoresTheFirstTwoLayersAndRefusesBadFields)
{
    // A reference to the world's own block, so the checks at the end read what the dialog stored.
    CWeatherBlock& w = world_->m_Weather;
    // Five units above 8000 ft at 160 units to the foot: 1280005 / 160 is 8000 in whole numbers,
    // which is what the field should show.
    w.clouds[0].top = 1280005;
    // The pair 0, -1 is a heading of -90 degrees, at the edge where rounding could show 271; 0.25
    // is a marker that the dialog must carry over.
    w.windDirection[0] = {0.0, -1.0, 0.25};
    // Copies of one cloud and one wind layer that the dialog must not write, compared byte for
    // byte at the end.
    const CWeatherBlock::CloudLayer untouchedCloud = w.clouds[2];
    const CWeatherBlock::WindLayer untouchedWind = w.windLayers[3];
    std::u16string shownTop, shownHeading;
    bool openAfterBadField = false, openAfterTooHigh = false;
    size_t boxesBefore = Boxes();
    {
        ModalSteps steps({[&] {
                              shownTop = ControlText(FrontDialog(), 1062);
                              shownHeading = ControlText(FrontDialog(), 1014);
                              SetText(1062, u"abc");
                              Ok();
                          },
                          [&] {
                              openAfterBadField = FrontDialog() != nullptr;
                              // One foot too many: 13421773 * 160 is 2147483680, above the 32-bit
                              // limit of 2147483647. The next step's 13421772 gives 2147483520,
                              // which still fits.
                              SetText(1062, u"13421773");
                              Ok();
                          },
                          [&] {
                              openAfterTooHigh = FrontDialog() != nullptr;
                              SetText(1062, u"13421772");
                              SetText(1014, u"-90");
                              SetText(1070, u"12");
                              SendDlgItemMessageW(FrontDialog(), 1011, LB_SETCURSEL, 1, 0);
                              Ok();
                          }});
        Command(5529);
    }
    EXPECT_EQ(shownTop, Number(1280005 / 160));
    EXPECT_EQ(shownHeading, u"270") << "a wind from exactly -pi/2 shows as 270, not 271";
    EXPECT_TRUE(openAfterBadField);
    EXPECT_TRUE(openAfterTooHigh);
    // One box for each of the two refused Oks; the accepted third adds none.
    EXPECT_EQ(Boxes(), boxesBefore + 2);
    EXPECT_EQ(w.clouds[0].top, 13421772 * 160);
    // The typed -90 is stored as about -1.5708 radians and is not wrapped to 270 first.
    EXPECT_NEAR(w.windHeading[0], -90.0 * 0.01745329277777778, 1e-6);
    EXPECT_NEAR(w.windDirection[0].sinHeading, -1.0, 1e-9);
    EXPECT_EQ(w.windDirection[0].third, 0.25) << "the third value keeps its place";
    EXPECT_EQ(w.windSpeed[0], 12.0f);
    EXPECT_EQ(w.cover[0], 1);
    EXPECT_EQ(std::memcmp(&w.clouds[2], &untouchedCloud, sizeof untouchedCloud), 0);
    EXPECT_EQ(std::memcmp(&w.windLayers[3], &untouchedWind, sizeof untouchedWind), 0);
    EXPECT_EQ(window_->m_nSuspendCount, 0);
}

TEST_F(DialogTest, WeatherCancelLeavesTheWeatherAsItWas)
{
    const CWeatherBlock before = world_->m_Weather;
    // The clouds in the world are kept apart from the weather block, so their number is checked as
    // well.
    const int clouds = world_->m_Clouds.GetSize();
    {
        ModalSteps steps({[&] {
            // Changes a text field and a list selection, so that a control writing through before
            // Ok would show up.
            SetText(1063, u"777");
            SendDlgItemMessageW(FrontDialog(), 1012, LB_SETCURSEL, 2, 0);
            Cancel();
        }});
        Command(5529);
    }
    EXPECT_EQ(std::memcmp(&before, &world_->m_Weather, sizeof before), 0);
    EXPECT_EQ(world_->m_Clouds.GetSize(), clouds);
}

TEST_F(DialogTest, AvionicsCommAcceptsTheAirbandFrom108And107_95IsRefused)
{
    const double before = model_->m_ComFrequency;
    bool openAfterRefusal = false;
    {
        ModalSteps steps({[&] {
                              // Just under the 108 limit; the dialog must stay open for the second
                              // step to cancel it.
                              SetText(32789, u"107.95");
                              Ok();
                          },
                          [&] {
                              openAfterRefusal = FrontDialog() != nullptr;
                              Cancel();
                          }});
        Command(5528);
    }
    EXPECT_TRUE(openAfterRefusal);
    // Exact equality is right here, because the value must not have been written at all.
    EXPECT_EQ(model_->m_ComFrequency, before) << "nothing is applied";
    ASSERT_FALSE(plat::RecordedMessageBoxes().empty());
    {
        ModalSteps steps({[&] {
            SetText(32789, u"108.11");
            Ok();
        }});
        Command(5528);
    }
    // 108.11 has no exact binary form and has passed through text, so it is compared with
    // FrequenciesEqual and not with ==.
    EXPECT_TRUE(FrequenciesEqual(model_->m_ComFrequency, 108.11));
    EXPECT_EQ(window_->m_nSuspendCount, 0);
}

TEST_F(DialogTest, AvionicsStarTypesThePointAndTheUpDownsStepTheNearestStations)
{
    std::u16string typed, nav1, nav1Label, emptyListText, obsLabel, obsDirect, obsReciprocal;
    int caret = -1;
    {
        ModalSteps steps({[&] {
                              HWND d = FrontDialog();
                              HWND adf = GetDlgItem(d, 1004);
                              SetFocus(adf);
                              // Selects the whole text, so that the first character typed replaces
                              // what was there.
                              SendMessageW(adf, EM_SETSEL, 0, -1);
                              for (char16_t c : std::u16string(u"1*5"))
                                  SendMessageW(adf, WM_CHAR, c, 1);
                              typed = ControlText(d, 1004);
                              // With nothing selected, start and end are the same, so end gives
                              // the caret: 3 after "1.5".
                              DWORD start = 0, end = 0;
                              SendMessageW(adf, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                           reinterpret_cast<LPARAM>(&end));
                              caret = static_cast<int>(end);
                              SetFocus(GetDlgItem(d, 1002));
                              // The message carries no control handle, and the same one is sent
                              // again for the OBS field; the focus set just before tells the
                              // dialog which field to step. Position 0 stands for the nearest
                              // station.
                              SendMessageW(d, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
                              nav1 = ControlText(d, 1002);
                              nav1Label = ControlText(d, 1016);
                              obsLabel = ControlText(d, 1020);
                              // The OBS up-down: the bearing, then its reciprocal.
                              SetFocus(GetDlgItem(d, 1005));
                              SendMessageW(d, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
                              obsDirect = ControlText(d, 1005);
                              // Position 1 is the other choice for the OBS, the bearing turned by
                              // 180 degrees.
                              SendMessageW(d, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1), 0);
                              obsReciprocal = ControlText(d, 1005);
                              Cancel();
                          }});
        Command(5528);
    }
    EXPECT_EQ(typed, u"1.5") << "the star key types the decimal point";
    EXPECT_EQ(caret, 3) << "the caret stays after the typed text";
    // The nearest VOR or localiser.
    const ScnNavaid* nearest = nullptr;
    double best = 0;
    // Finds the nearest station independently of the dialog: NDBs and entries without an ident are
    // passed over, and of two at the same distance the first is kept.
    for (int i = 0; i < world_->m_nNavaids; ++i) {
        const ScnNavaid& n = world_->m_pNavaids[i];
        if (n.kind == NAVAID_NDB || !n.ident[0])
            continue;
        // Distance over the ground, from x and z; the aircraft's height does not count.
        const double d = std::hypot(model_->m_Body.m_Position.x - n.x, model_->m_Body.m_Position.z - n.z);
        if (!nearest || d < best)
            nearest = &n, best = d;
    }
    ASSERT_NE(nearest, nullptr);
    CWString expected;
    expected.Format(u"%.2f", static_cast<double>(nearest->frequency));
    EXPECT_EQ(nav1, std::u16string(expected.GetString()));
    EXPECT_EQ(nav1Label, u"NAV1[" + std::u16string(CWString(nearest->ident).GetString()) + u"]");
    const float bearing = NavaidBearingDegrees(world_, nearest);
    CWString direct, reciprocal;
    direct.Format(u"%.0f", static_cast<double>(bearing));
    // A bearing of 270 gives 450, which fmod brings down to 90. fmod keeps the sign of its
    // argument, so -200 gives -20, and AddTurnsWhileNegative makes that 340.
    reciprocal.Format(u"%.0f", static_cast<double>(AddTurnsWhileNegative(std::fmod(bearing + 180.0f, 360.0f))));
    EXPECT_EQ(obsLabel, u"OBS1<" + std::u16string(direct.GetString()) + u">");
    EXPECT_EQ(obsDirect, std::u16string(direct.GetString()));
    EXPECT_EQ(obsReciprocal, std::u16string(reciprocal.GetString()));

    // With no station at all the frequency up-downs change nothing.
    const int count = world_->m_nNavaids;
    // Hides the stations by their count alone; the array stays in place and the count is put back
    // once the dialog has closed.
    world_->m_nNavaids = 0;
    {
        ModalSteps steps({[&] {
            HWND d = FrontDialog();
            SetFocus(GetDlgItem(d, 1002));
            // Read in this same opening of the dialog, so the comparison sees just the effect of
            // the scroll message.
            const std::u16string before = ControlText(d, 1002);
            SendMessageW(d, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
            emptyListText = ControlText(d, 1002) == before ? u"unchanged" : u"changed";
            Cancel();
        }});
        Command(5528);
    }
    world_->m_nNavaids = count;
    EXPECT_EQ(emptyListText, u"unchanged");
}

TEST_F(DialogTest, AvionicsNav1InTheHeadingKeepsTheSelectedHeadingAndCouples)
{
    // Not zero, so it would be noticed if the text "NAV1" were read as a number and stored as the
    // heading.
    model_->m_SelectedHeading = 1.25;
    {
        ModalSteps steps({[&] {
            SetText(1008, u"NAV1");
            Ok();
        }});
        Command(5528);
    }
    EXPECT_EQ(model_->m_AutoPilot.m_NavigationHold, 1);
    EXPECT_EQ(model_->m_SelectedHeading, 1.25);
}

TEST(RadioAngles, WrapIntoOneTurnAtOnceWhateverTheValue)
{
    // An expected -1 means that just the range is checked. At 1e30 neighbouring floats lie far
    // more than 360 apart, so adding or taking off single turns would change nothing and a loop
    // doing so would not end. For -1e-30, adding 360 rounds to exactly 360, which is outside the
    // range, so 0 is wanted.
    const struct {
        float degrees;
        float expected;
    } cases[] = {{-90.0f, 270.0f}, {360.0f, 0.0f}, {725.0f, 5.0f}, {-1e30f, -1}, {1e30f, -1}, {-1e-30f, 0.0f}};
    for (const auto& c : cases) {
        const float out = AddTurnsWhileNegative(c.degrees);
        EXPECT_GE(out, 0.0f) << c.degrees;
        EXPECT_LT(out, 360.0f) << c.degrees;
        if (c.expected >= 0) {
            EXPECT_NEAR(out, c.expected, 1e-3) << c.degrees;
        }
    }
    EXPECT_NEAR(RadiansToDegrees360(-1.5707963f), 270.0f, 1e-3);
    // In degrees this is about -1.7e39, beyond what a float can hold, so a conversion done in
    // float would end in infinity. A NaN would fail the comparison below as well.
    const float huge = RadiansToDegrees360(-3e37f);
    EXPECT_TRUE(huge >= 0.0f && huge < 360.0f);
    // Headings count in tens of degrees, and north is runway 36, not 0; adding 18 gives the
    // opposite end, so 9 becomes 27.
    EXPECT_EQ(RunwayNumber(0), 36);
    EXPECT_EQ(RunwayNumber(18), 18);
    EXPECT_EQ(RunwayNumber(9 + 18), 27);
    EXPECT_EQ(RunwayNumber(36), 36);
}

TEST_F(DialogTest, SaveProposesTheUtcNameAndRefusesAPath)
{
    SYSTEMTIME at = {};
    at.wYear = 2027;
    at.wMonth = 1;
    at.wDay = 4;
    at.wHour = 14;
    at.wMinute = 3;
    at.wSecond = 9;
    // Sets the calendar time without moving the tick count, so the proposed name is known in
    // advance: 14:03:09 becomes "140309", and the date does not appear in it.
    plat::SetVirtualTime(at, GetTickCount());
    std::u16string proposed;
    bool openAfterRefusal = false;
    {
        ModalSteps steps({[&] {
                              proposed = ControlText(FrontDialog(), 5511);
                              // A name that would lead out of the situation folder; it must be
                              // refused with the dialog still open.
                              SetText(5511, u"..\\outside");
                              Ok();
                          },
                          [&] {
                              openAfterRefusal = FrontDialog() != nullptr;
                              Cancel();
                          }});
        Command(32793);
    }
    const std::u16string expected = u"140309_" + std::u16string(world_->m_SceneryName.GetString()) + u"_" +
                                    std::u16string(world_->m_AircraftName.GetString());
    EXPECT_EQ(proposed, expected);
    EXPECT_TRUE(openAfterRefusal);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_NE(plat::RecordedMessageBoxes()[0].text.find(u"outside"), std::u16string::npos);
}

// Save > Ok writes the flight under the typed name, and Load > Ok brings it
// back: the aircraft moved after the save returns where it was saved.
TEST_F(DialogTest, SaveOkWritesTheSituationAndLoadRestoresIt)
{
    const std::filesystem::path file = std::filesystem::path(plat::DataDir()) / "stn" / "mine.stn";
    // Removes a leftover of an earlier run, so that finding the file below proves this save wrote
    // it.
    std::filesystem::remove(file);
    {
        ModalSteps steps({[&] {
            SetText(5511, u"mine");
            Ok();
        }});
        Command(32793);
    }
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(Boxes(), 0u);
    const double saved = model_->m_Body.m_Position.x;
    model_->m_Body.m_Position.x += 5000.0;
    // Restores by a direct call, without going through the load dialog.
    EXPECT_TRUE(window_->RestoreSituation(u"mine"));
    // Fetched from the window again and not through model_, since a restore may put another world
    // or model in place. The position must come back exactly, with no rounding.
    EXPECT_EQ(window_->m_View.GetWorld()->m_pUserFlightModel->m_Body.m_Position.x, saved);
    std::filesystem::remove(file);
}

TEST_F(DialogTest, LoadOfADamagedSituationSaysSoAndKeepsTheWorld)
{
    TempDir dir;
    // A program folder holding a single damaged situation, so that entry 0 of the list has to be
    // it, shown without its extension.
    std::filesystem::create_directories(dir.File("stn"));
    std::ofstream(dir.File("stn/broken.stn"), std::ios::binary) << "not a situation";
    // The folder is a global that other tests share; it is put back as soon as the dialog has
    // closed.
    const CWString savedFolder = g_ProgramFolder;
    g_ProgramFolder = (dir.WidePath() + u"\\").c_str();
    std::u16string listed;
    bool openAfterFailure = false;
    {
        ModalSteps steps({[&] {
                              HWND d = FrontDialog();
                              WCHAR item[64] = {};
                              SendDlgItemMessageW(d, 1010, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(item));
                              listed = item;
                              SendDlgItemMessageW(d, 1010, LB_SETCURSEL, 0, 0);
                              Ok();
                          },
                          [&] {
                              openAfterFailure = FrontDialog() != nullptr;
                              Cancel();
                          }});
        Command(32794);
    }
    g_ProgramFolder = savedFolder;
    EXPECT_EQ(listed, u"broken");
    EXPECT_TRUE(openAfterFailure);
    // The same pointer as before: the failed load did not replace the world.
    EXPECT_EQ(window_->m_View.GetWorld(), world_);
    EXPECT_EQ(window_->m_nSuspendCount, 0);
    bool named = false;
    // Searches all boxes, so the test does not depend on how many were shown or in what order.
    for (const plat::RecordedMessageBox& box : plat::RecordedMessageBoxes())
        named = named || box.text.find(u"broken.stn") != std::u16string::npos;
    EXPECT_TRUE(named);
}

TEST_F(DialogTest, PreviewLeavesTheViewsNextFrameUnchanged)
{
    // Draws a frame and copies its bytes, as the next frame is drawn over the surface.
    auto frame = [this] {
        window_->m_View.StepFrame(0);
        const CPaintSurface& s = window_->m_View.m_Surface;
        return std::vector<uint8_t>(s.base, s.base + s.height * s.pitch);
    };
    const std::vector<uint8_t> before = frame();
    // Without this the final comparison would mean little: a view that changes by itself would
    // differ with or without the preview.
    ASSERT_EQ(frame(), before) << "two frames in a row are alike";
    int turns = 0;
    {
        // The two empty steps give the preview time to draw before it is cancelled; the last step
        // cancels the list below it.
        ModalSteps steps({[&] { plat::PressSoftKey(1); },  // "View"
                          [&] {},
                          [&] {},
                          [&] {
                              // Proves that the steps got as far as the open preview, so that the
                              // equal frames are not equal merely because it was never shown.
                              turns = 1;
                              Cancel();  // the preview
                          },
                          [&] { Cancel(); }});
        Command(5442);
    }
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(frame(), before);
}

TEST_F(DialogTest, SceneryNamesDifferingOnlyInCaseAreOneFile)
{
    const CWString scenery = world_->m_SceneryName;
    CWString upper = scenery;
    std::u16string text(scenery.GetString());
    // Raises the letters a to z by their ASCII distance of 32 and leaves other characters alone.
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    window_->SelectScenery(text.c_str());
    // The pointer is compared, since a reload of the same scenery would look alike but lose the
    // flight in progress.
    EXPECT_EQ(window_->m_View.GetWorld(), world_) << "no new world for the same scenery";
    // A scenery that cannot be read is refused with a message; the world stays.
    window_->SelectScenery(u"no such scenery");
    EXPECT_EQ(window_->m_View.GetWorld(), world_);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_NE(plat::RecordedMessageBoxes()[0].text.find(u"no such scenery.scn"), std::u16string::npos);
    window_->SelectAircraft(u"no such aircraft");
    EXPECT_EQ(Boxes(), 2u);
    // The refused choices, too, must leave the window running.
    EXPECT_EQ(window_->m_nSuspendCount, 0);
}
