// Saved situations through the main window: round trips in the same and in
// another scenery, old versions, a tow, files refused whole, saves that
// fail, the start's fallbacks, quitting and resuming.
#include <cmath>
#include <limits>

#include "core/stream.h"
#include "platform/msgbox.h"
#include "platform/utf8.h"
#include "shell/radio_tuning.h"
#include "tests/shell/situation_fixture.h"
#include "world/aircraft_objects.h"
#include "world/atc_station.h"
#include "world/clouds.h"
#include "world/situation.h"
#include "world/situation_format.h"
#include "world/sim_view.h"
#include "world/traffic.h"

namespace {

// Saves, changes the live state, restores, and looks for the saved values. In the same scenery the
// restore fills the existing world: the world and its traffic list must be the very same objects
// afterwards.
TEST_F(SituationTest, RoundTripInTheSameSceneryKeepsTheWorldAndItsTraffic)
{
    Start();
    CWorld* world = World();
    CTrafficList* traffic = world->m_pTraffic;
    User()->m_Body.m_Position = CVector3(1000.0, 250000.0, -3000.0);
    User()->m_Body.m_Velocity = CVector3(5.0, 0.5, 1.0);
    User()->m_StylusYoke = 1;
    world->m_Weather.cover[1] = 3;
    world->m_Weather.windSpeed[0] = 12.5f;
    window_->SetDayHour(17.5f);
    window_->m_View.SetViewMode(VIEW_EXT);
    window_->m_View.m_nExtPitch = 300;
    window_->m_View.m_nExtYaw = -40;
    ASSERT_EQ(SaveSituation(world, u"round", u"a text"), 1);
    // The save writes round.stn.tmp first and then puts it in place under the final name, so no
    // temporary may be left after a success.
    EXPECT_FALSE(Exists("round.stn.tmp"));

    // Position, cover, hour, view mode and pitch now differ from the file, so their old values can
    // come back from nowhere else.
    User()->m_Body.m_Position = CVector3(0.0, 1.0, 0.0);
    world->m_Weather.cover[1] = 0;
    window_->SetDayHour(9.0f);
    window_->m_View.SetViewMode(VIEW_INT);
    window_->m_View.m_nExtPitch = 0;
    ASSERT_EQ(window_->RestoreSituation(u"round"), 1);

    EXPECT_EQ(World(), world);
    EXPECT_EQ(world->m_pTraffic, traffic);
    EXPECT_EQ(User()->m_Body.m_Position.y, 250000.0);
    EXPECT_EQ(User()->m_Body.m_Velocity.x, 5.0);
    EXPECT_EQ(User()->m_StylusYoke, 0) << "the stylus is not held after a load";
    EXPECT_EQ(world->m_Weather.cover[1], 3);
    EXPECT_EQ(world->m_Weather.windSpeed[0], 12.5f);
    EXPECT_EQ(window_->m_fHour, 17.5f);
    EXPECT_EQ(window_->m_View.GetViewMode(), VIEW_EXT);
    EXPECT_EQ(window_->m_View.m_nExtPitch, 300);
    EXPECT_EQ(window_->m_View.m_nExtYaw, -40);
    EXPECT_EQ(window_->m_View.m_Camera.m_pViewed, world->GetUserAircraft());
    EXPECT_EQ(window_->m_View.m_Camera.m_pTracked, nullptr);
}

TEST_F(SituationTest, RoundTripKeepsEveryReceiverAsTuned)
{
    Start();
    CWorld* world = World();
    CFlightModel* model = User();
    // Tuned as the panel's knobs and the Avionics dialog tune them: each
    // receiver takes the station of the world's navaid on its frequency.
    TuneReceiver(world, model->m_Nav[0], 113.1);
    TuneReceiver(world, model->m_Nav[1], 115.9);
    TuneReceiver(world, model->m_Adf, 379.0);
    model->m_Nav[0].m_SelectedCourse = 1.25;
    model->m_ComFrequency = 128.7;
    // A range of 0 would mean that no station was found, and the comparisons below would then
    // match two empty receivers.
    ASSERT_GT(model->m_Nav[0].m_Range, 0.0) << "La Guardia's VOR is received";
    ASSERT_GT(model->m_Adf.m_Range, 0.0) << "the LDJ beacon is received";
    const CNavReceiver nav1 = model->m_Nav[0], nav2 = model->m_Nav[1], adf = model->m_Adf;
    ASSERT_EQ(SaveSituation(world, u"radios", u""), 1);

    TuneReceiver(world, model->m_Nav[0], 108.4);
    TuneReceiver(world, model->m_Nav[1], 110.0);
    TuneReceiver(world, model->m_Adf, 336.0);
    model->m_Nav[0].m_SelectedCourse = 0.0;
    model->m_ComFrequency = 119.1;
    ASSERT_EQ(window_->RestoreSituation(u"radios"), 1);

    model = User();
    const std::pair<const CNavReceiver*, const CNavReceiver*> receivers[] = {
        {&nav1, &model->m_Nav[0]}, {&nav2, &model->m_Nav[1]}, {&adf, &model->m_Adf}};
    // The station's place, range and kind are compared too, so a receiver that got back its
    // frequency but not its station fails.
    for (const auto& [saved, restored] : receivers) {
        SCOPED_TRACE(saved->m_Frequency);
        EXPECT_EQ(restored->m_Frequency, saved->m_Frequency);
        EXPECT_EQ(restored->m_StationX, saved->m_StationX);
        EXPECT_EQ(restored->m_StationY, saved->m_StationY);
        EXPECT_EQ(restored->m_Range, saved->m_Range);
        EXPECT_EQ(restored->m_StationKind, saved->m_StationKind);
        EXPECT_EQ(restored->m_SelectedCourse, saved->m_SelectedCourse);
    }
    EXPECT_EQ(model->m_ComFrequency, 128.7);
    CAtcStation* atis = model->GetComStation();
    ASSERT_NE(atis, nullptr) << "the COM listens to Kennedy's ATIS again";
    EXPECT_EQ(std::u16string(atis->GetTypeName()), u"ATIS");
}

// A file saved in another scenery cannot fill the current world, so the restore builds a new one.
TEST_F(SituationTest, RoundTripInAnotherSceneryBuildsItsWorldWithItsStations)
{
    Start();
    window_->ChangeScenery(u"Lakeside");
    User()->m_Body.m_Position.y = 90000.0;
    ASSERT_EQ(SaveSituation(World(), u"lake", u""), 1);
    window_->ChangeScenery(u"New York");
    CWorld* newYork = World();
    ASSERT_EQ(window_->RestoreSituation(u"lake"), 1);
    ASSERT_NE(World(), newYork);
    EXPECT_TRUE(World()->m_SceneryName == CWString(u"Lakeside"));
    // The stations have one owning world at a time. After the restore that must be the new world,
    // and a lookup by frequency must find a station of it.
    EXPECT_EQ(g_pStationOwner, World());
    EXPECT_NE(FindStationByFrequency(108.11f), nullptr);
    EXPECT_EQ(User()->m_Body.m_Position.y, 90000.0);
    const CVector3& p = User()->m_Body.m_Position;
    EXPECT_EQ(User()->m_Body.m_GroundHeight,
              World()->GetTerrainHeight(static_cast<INT>(p.x), static_cast<INT>(p.z)));
    EXPECT_GE(window_->m_View.StepFrame(1), 0);
}

TEST_F(SituationTest, OlderVersionsRestoreWithoutTowAndViewAngles)
{
    Start();
    // Saved in Ext: an Int camera is reset on loading, view angles too.
    window_->m_View.SetViewMode(VIEW_EXT);
    window_->m_View.m_nExtPitch = 123;
    ASSERT_EQ(SaveSituation(World(), u"v259", u""), 1);
    const std::string v259 = Read("v259.stn");
    // 258: no view angles; 257: no tow flag either.
    std::string v258 = v259.substr(0, v259.size() - 8);
    Poke<uint16_t>(v258, 2, 258);
    std::string v257 = v259.substr(0, v259.size() - 9);
    Poke<uint16_t>(v257, 2, 257);
    Write("v258.stn", v258);
    Write("v257.stn", v257);
    for (const char16_t* name : {u"v258", u"v257"}) {
        // 7 must still be there after the restore: an old file has no angles, and the current ones
        // are to be left alone, not set to zero.
        window_->m_View.m_nExtPitch = 7;
        plat::ClearRecordedMessageBoxes();
        ASSERT_EQ(window_->RestoreSituation(name), 1)
            << (plat::RecordedMessageBoxes().empty() ? "" : plat::Utf16ToUtf8(plat::RecordedMessageBoxes()[0].text));
        EXPECT_EQ(window_->m_View.m_nExtPitch, 7);
        EXPECT_EQ(World()->m_pTowPlane, nullptr);
    }
}

TEST_F(SituationTest, ARestoredTowBringsItsTowPlaneBack)
{
    Start();
    World()->CreateTowPlane(u"Socata Rallye", 1);
    ASSERT_NE(World()->m_pTowFlightModel, nullptr);
    // Moved from where CreateTowPlane puts it, so the position checked at the end must have been
    // read from the file and not made by a new tow plane.
    World()->m_pTowFlightModel->m_Body.m_Position.x += 777.0;
    const double towX = World()->m_pTowFlightModel->m_Body.m_Position.x;
    ASSERT_EQ(SaveSituation(World(), u"tow", u""), 1);
    World()->RemoveObject(World()->m_pTowPlane);
    ASSERT_EQ(World()->m_pTowFlightModel, nullptr);
    ASSERT_EQ(window_->RestoreSituation(u"tow"), 1);
    ASSERT_NE(World()->m_pTowFlightModel, nullptr);
    EXPECT_TRUE(World()->m_pTowFlightModel->m_Name == CWString(u"Socata Rallye"));
    EXPECT_EQ(World()->m_pTowFlightModel->m_Body.m_Position.x, towX);
    EXPECT_EQ(World()->m_bTowActive, 1);
    EXPECT_EQ(World()->m_pTowFlightModel->m_AutopilotEngaged, 1);
}

// Each case is a good file with one thing wrong. It must be refused before the world is touched:
// the world object and the aircraft's height stay the same, and one message box says why.
TEST_F(SituationTest, HostileFilesAreRefusedWholeAndChangeNothing)
{
    Start();
    ASSERT_EQ(SaveSituation(World(), u"good", u""), 1);
    const std::string good = Read("good.stn");
    using O = SituationOffsets;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    auto mutate = [&](const char* what, auto change) {
        std::string b = good;
        change(b);
        cases.push_back({what, b});
    };
    mutate("magic", [](std::string& b) { Poke<uint16_t>(b, 0, 0x4533); });
    mutate("version 256", [](std::string& b) { Poke<uint16_t>(b, 2, 256); });
    mutate("version 260", [](std::string& b) { Poke<uint16_t>(b, 2, 260); });
    // The cuts fall inside the version, the aircraft's name, the camera and the view angles. Byte
    // 30 is in the name: 4 header bytes and 18 for the scenery (a 2-byte length and 16 for New
    // York) put the aircraft's text at 22.
    for (size_t cut : {size_t(3), size_t(30), O::camera + 10, O::tow + 3, good.size() - 1})
        cases.push_back({"cut", good.substr(0, cut)});
    // The number at offset 4 is the length of the scenery's name in signed 16 bits; 512 is too
    // long, and -1 must not pass as a large or empty length.
    mutate("count 512", [](std::string& b) { Poke<int16_t>(b, 4, 512); });
    mutate("count -1", [](std::string& b) { Poke<int16_t>(b, 4, -1); });
    mutate("cover 6", [](std::string& b) { Poke<int32_t>(b, O::weather + 32, 6); });
    mutate("cover -1", [](std::string& b) { Poke<int32_t>(b, O::weather + 44, -1); });
    // A NaN compares false with any limit, so a check written as x < low or x > high would let it
    // through.
    mutate("state NaN", [&](std::string& b) { Poke<double>(b, O::state + 56, nan); });
    mutate("wind NaN", [&](std::string& b) { Poke<double>(b, O::weather + 80, nan); });
    mutate("hour inf", [](std::string& b) { Poke<float>(b, O::hour, std::numeric_limits<float>::infinity()); });
    mutate("zoom 0", [](std::string& b) { Poke<int32_t>(b, O::camera + 3460, 0); });
    mutate("mode 6", [](std::string& b) { Poke<int32_t>(b, O::camera + 32, 6); });
    mutate("eye 3", [](std::string& b) { Poke<int32_t>(b, O::camera + 3464, 3); });
    // Same length names that name nothing, or leave the folder.
    mutate("scenery", [](std::string& b) { b[4 + 2] = 'X'; });
    // 22 bytes come before the aircraft's text and 2 hold its length, so this is the first letter.
    // Xessna 150 is as long as the real name: the lengths still fit and the lookup must refuse it.
    mutate("aircraft", [](std::string& b) { b[4 + 18 + 2] = 'X'; });
    mutate("path", [](std::string& b) { b[4 + 2] = '.', b[4 + 4] = '.', b[4 + 6] = '\\'; });
    mutate("tow aircraft", [](std::string& b) {
        // Puts a tow part before the view angles: a length of 4, the name None and 816 zero bytes.
        // The explicit 10 is needed because the text holds zero bytes, which would end a C string.
        b.insert(b.size() - 8, std::string("\x04\x00N\x00o\x00n\x00e\x00", 10) + std::string(816, '\0'));
        b[SituationOffsets::tow] = 1;
    });

    CWorld* world = World();
    // Not the height in the good file, so a refused file that was half applied would show.
    User()->m_Body.m_Position.y = 4321.0;
    for (const Case& c : cases) {
        plat::ClearRecordedMessageBoxes();
        Write("bad.stn", c.bytes);
        EXPECT_EQ(window_->RestoreSituation(u"bad"), 0) << c.what << " " << c.bytes.size();
        EXPECT_EQ(World(), world) << c.what;
        EXPECT_EQ(User()->m_Body.m_Position.y, 4321.0) << c.what;
        ASSERT_EQ(plat::RecordedMessageBoxes().size(), 1u) << c.what;
        EXPECT_NE(plat::RecordedMessageBoxes()[0].text.find(u"was not loaded: "), std::u16string::npos);
    }
    // The good file still loads.
    EXPECT_EQ(window_->RestoreSituation(u"good"), 1);
}

// A stream whose write number `failAt` fails.
class FailingStream : public CMemoryStream {
public:
    // Writes count from 0, so k fails the write after k good ones; -1 matches no write and makes
    // the stream just a counter.
    explicit FailingStream(int failAt) : m_FailAt(failAt) {}
    int Write(const void* buffer, DWORD count) override
    {
        if (m_nWrites++ == m_FailAt)
            return 0;
        return CMemoryStream::Write(buffer, count);
    }
    int m_FailAt;
    int m_nWrites = 0;
};

TEST_F(SituationTest, ASaveThatFailsAnywhereKeepsTheOldFile)
{
    Start();
    FailingStream counting(-1);
    ASSERT_EQ(WriteSituation(World(), counting, u"x"), 1);
    // Each write is made to fail once. A write whose result is not looked at would let
    // WriteSituation give 1.
    for (int k = 0; k < counting.m_nWrites; ++k) {
        FailingStream failing(k);
        EXPECT_EQ(WriteSituation(World(), failing, u"x"), 0) << "write " << k;
    }
    ASSERT_EQ(SaveSituation(World(), u"keep", u"old"), 1);
    const std::string old = Read("keep.stn");
    // The temporary cannot be made: nothing changes.
    std::filesystem::create_directories(Stn() / "keep.stn.tmp");
    // The folder with the temporary's name keeps that file from being opened. The height is
    // changed so that an old and a new file differ.
    User()->m_Body.m_Position.y = 5.0;
    EXPECT_EQ(SaveSituation(World(), u"keep", u"new"), 0);
    EXPECT_EQ(Read("keep.stn"), old);
    std::filesystem::remove(Stn() / "keep.stn.tmp");
    // A stale temporary from an interrupted save is written over.
    Write("keep.stn.tmp", "stale");
    EXPECT_EQ(SaveSituation(World(), u"keep", u"new"), 1);
    EXPECT_NE(Read("keep.stn"), old);
    EXPECT_FALSE(Exists("keep.stn.tmp"));
    // Names that would leave the folder are not saved.
    EXPECT_EQ(SaveSituation(World(), u"..\\keep", u""), 0);
}

TEST_F(SituationTest, AFreshFolderStartsFromTheDefaultSituation)
{
    // SCEN\FILE names Lakeside, yet the world is New York: the default situation decides the
    // scenery, not the setting.
    app_.WriteSettingString(SETTING_SCEN_FILE, u"Lakeside");
    Start();
    EXPECT_TRUE(World()->m_SceneryName == CWString(u"New York"));
    EXPECT_TRUE(World()->m_AircraftName == CWString(u"Cessna 150"));
    EXPECT_EQ(User()->m_Body.m_Velocity.x, 0.0);
}

// A missing file leads to New York without a message, even though Lakeside was last. A refused
// file falls back on the last scenery and says so; if that scenery does not exist either, New York
// is taken.
TEST_F(SituationTest, TheStartFallsBackWhenItsFileIsMissingOrRefused)
{
    const struct {
        const char* file;       // what stn\DEFAULT.stn holds, null: missing
        const char16_t* last;   // SCEN\FILE
        const char16_t* scenery;
        bool message;
    } cases[] = {
        {nullptr, u"Lakeside", u"New York", false},
        {"refused", u"Lakeside", u"Lakeside", true},
        {"refused", u"Gone", u"New York", true},
    };
    for (const auto& c : cases) {
        ResetSituationFolder();
        std::filesystem::remove(Stn() / "DEFAULT.stn");
        if (c.file)
            Write("DEFAULT.stn", c.file);
        app_.WriteSettingString(SETTING_SCEN_FILE, c.last);
        Start();
        EXPECT_TRUE(World()->m_SceneryName == CWString(c.scenery)) << c.file;
        CWString line;
        EXPECT_EQ(window_->GetMessageLine(line) != 0, c.message);
        // The start reports on the message line, not in a box that would wait for an answer.
        EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
        if (!c.file) {
            EXPECT_TRUE(app_.ReadSettingString(SETTING_SCEN_FILE) == CWString(u"New York"));
        }
        Quit();
    }
}

TEST_F(SituationTest, QuittingSavesTempAndTheNextStartResumesIt)
{
    // With 0 the start takes temp; the default 1 makes it take DEFAULT.
    app_.WriteSettingInt(SETTING_MISC_DEFAULT, 0);
    Start();
    window_->ChangeScenery(u"Lakeside");
    User()->m_Body.m_Position.y = 77777.0;
    Quit();
    ASSERT_TRUE(Exists("temp.stn"));
    Start();
    EXPECT_TRUE(World()->m_SceneryName == CWString(u"Lakeside"));
    EXPECT_EQ(User()->m_Body.m_Position.y, 77777.0);
}

TEST_F(SituationTest, ARefusedTempIsPutAsideAndWrittenAnew)
{
    app_.WriteSettingInt(SETTING_MISC_DEFAULT, 0);
    Write("temp.stn", "not a situation");
    Start();
    // Renamed, not deleted: the content is kept and the name temp.stn is free for the next save.
    EXPECT_TRUE(Exists("temp.bad"));
    EXPECT_EQ(Read("temp.bad"), "not a situation");
    EXPECT_FALSE(Exists("temp.stn"));
    // The next automatic save writes a new "temp".
    Quit();
    ASSERT_TRUE(Exists("temp.stn"));
    // The first two bytes are the little-endian magic 0x4532, so the file is a real situation
    // again.
    EXPECT_EQ(Read("temp.stn").substr(0, 2), "\x32\x45");
}

TEST_F(SituationTest, AStartNamingARemovedAircraftStarts)
{
    Start();
    ASSERT_EQ(SaveSituation(World(), u"DEFAULT", u""), 1);
    std::string bytes = Read("DEFAULT.stn");
    bytes[4 + 18 + 2] = 'X';  // "Xessna 150" does not exist
    Write("DEFAULT.stn", bytes);
    Quit();
    Start();
    ASSERT_NE(World(), nullptr);
    EXPECT_TRUE(User()->m_Name == CWString(u"Cessna 150"));
    CWString line;
    EXPECT_TRUE(window_->GetMessageLine(line));
}

TEST_F(SituationTest, RestoresLeaveNoCirclersOfDeletedThermals)
{
    Start();
    // Broken clouds carry thermals.
    World()->m_Weather.cover[0] = 3;
    ASSERT_EQ(SaveSituation(World(), u"again", u""), 1);
    // Counts the circlers in the world's object tree, whichever thermal they belong to. Walk takes
    // a plain function and a pointer, so the count is passed through void*.
    auto circlers = [this] {
        struct Count {
            static int Visit(CObject3D* o, void* n)
            {
                *static_cast<int*>(n) += o->m_nType == OBJECT_CIRCLER;
                return 0;
            }
        };
        int n = 0;
        World()->m_Root.Walk(Count::Visit, &n);
        return n;
    };
    auto spawn = [this] {
        for (int i = 0; i < World()->m_Thermals.GetSize(); ++i) {
            CThermal* t = static_cast<CThermal*>(World()->m_Thermals[i]);
            // One call may bring no circlers, so it is tried up to 20 times until the thermal has
            // some. A thermal without an owner is passed over.
            for (int k = 0; k < 20 && t->m_pOwner && t->m_Circlers.GetSize() == 0; ++k)
                t->SpawnCirclers(World());
        }
    };
    // Two rounds are needed: the second restore deletes thermals that already have circlers from
    // the first.
    for (int restore = 0; restore < 2; ++restore) {
        ASSERT_EQ(window_->RestoreSituation(u"again"), 1);
        spawn();
        ASSERT_GT(circlers(), 0);
    }
    // The cloud thermals went with the restores, and their circlers too:
    // only the last thermals' circlers are left.
    int own = 0;
    // The circlers still owned by living thermals. If the tree holds more, the rest were left by
    // thermals that no longer exist.
    for (int i = 0; i < World()->m_Thermals.GetSize(); ++i)
        own += static_cast<CThermal*>(World()->m_Thermals[i])->m_Circlers.GetSize();
    EXPECT_EQ(circlers(), own);
}

TEST_F(SituationTest, TrkComesBackWithoutATargetAndIntWithAFreshCamera)
{
    Start();
    window_->m_View.SetViewMode(VIEW_TRK);
    ASSERT_EQ(SaveSituation(World(), u"trk", u""), 1);
    window_->m_View.SetViewMode(VIEW_INT);
    // 40 is set before the save but must not come back: for Int the camera is reset, to zoom 100
    // here.
    window_->m_View.m_Camera.m_nZoom = 40;
    ASSERT_EQ(SaveSituation(World(), u"int", u""), 1);

    window_->m_View.m_Camera.m_pTracked = World()->m_pUserObject;
    ASSERT_EQ(window_->RestoreSituation(u"trk"), 1);
    EXPECT_EQ(window_->m_View.GetViewMode(), VIEW_TRK);
    EXPECT_EQ(window_->m_View.m_Camera.m_pTracked, nullptr);
    ASSERT_EQ(window_->RestoreSituation(u"int"), 1);
    EXPECT_EQ(window_->m_View.GetViewMode(), VIEW_INT);
    EXPECT_EQ(window_->m_View.m_Camera.m_nZoom, 100);
    EXPECT_EQ(window_->m_View.m_Camera.m_pViewed, World()->GetUserAircraft());
}

TEST_F(SituationTest, AFailedAutomaticSaveSaysSoOnTheMessageLine)
{
    Start();
    std::filesystem::create_directories(Stn() / "temp.stn.tmp");
    window_->SaveTempSituation();
    CWString line;
    ASSERT_TRUE(window_->GetMessageLine(line));
    EXPECT_TRUE(line == CWString(u"The situation temp could not be saved."));
    EXPECT_FALSE(Exists("temp.stn"));
}

TEST_F(SituationTest, ACrashShowsTheWreckAndTempComesBack3500MsLater)
{
    Start();
    User()->m_Body.m_Position.y = 160000.0;
    window_->SaveTempSituation();
    CUserAircraft* user = static_cast<CUserAircraft*>(World()->m_pUserObject);
    User()->Crash(2.0);
    // A second crash while already crashed must not count again: m_nCrashes stays 1.
    User()->Crash(2.0);
    EXPECT_EQ(user->m_nCrashes, 1);
    EXPECT_GT(user->m_Debris.count, 0);
    EXPECT_EQ(window_->m_View.GetViewMode(), VIEW_EXT);
    EXPECT_EQ(window_->m_View.m_Camera.m_nZoom, 300);
    // 3480 ms is 20 short of the reload delay of 3500 and the next 40 take it to 3520, so the
    // restore is pinned between the two.
    plat::RunFor(3480);
    EXPECT_EQ(User()->m_Crashed, 1) << "not yet";
    plat::RunFor(40);
    EXPECT_EQ(User()->m_Crashed, 0);
    EXPECT_EQ(User()->m_Body.m_Position.y, 160000.0);
    EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
}

TEST_F(SituationTest, ACrashWithoutAUsableTempReloadsTheAircraftInPlace)
{
    // The cast gives both entries the type const char*, which the list needs; null leaves temp.stn
    // missing.
    for (const char* temp : {static_cast<const char*>(nullptr), "refused"}) {
        ResetSituationFolder();
        if (temp)
            Write("temp.stn", temp);
        Start();
        plat::ClearRecordedMessageBoxes();
        User()->Crash(2.0);
        // Past the 3500 ms of the reload. With no usable temp the aircraft is no longer crashed
        // all the same, and the box names the situation that failed.
        plat::RunFor(3600);
        EXPECT_EQ(User()->m_Crashed, 0) << (temp ? temp : "missing");
        ASSERT_EQ(plat::RecordedMessageBoxes().size(), 1u);
        EXPECT_NE(plat::RecordedMessageBoxes()[0].text.find(u"temp"), std::u16string::npos);
        Quit();
    }
}

} // namespace
