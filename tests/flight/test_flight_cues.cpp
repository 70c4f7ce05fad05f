// The cues the flight model raises for the user aircraft: the stall warning
// loop, the touchdown one-shot and the engine's pitch, through the main
// window's sound manager with a sounds folder of the test's own.
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/msgbox.h"
#include "platform/testing.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "tests/flight/flight_fixture.h"
#include "tests/support/hands_off_host.h"

namespace {

// The user's aircraft object: the sounds follow it.
class UserOwner : public RecordingOwner {
public:
    int IsUserAircraft() override { return 1; }
};

class FlightCues : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::ResetPlatform();
        plat::SelectAudioDriver("capture");
        app_ = std::make_unique<CApplication>();
        // The main window's view opens the program folder beside the
        // executable (its common models); the aircraft and their sounds
        // come from the test's own folder.
        window_ = std::make_unique<CMainWindow>();
        g_ProgramFolder = (folder_.Dir().WidePath() + u"\\").c_str();
        const char* names[] = {"ENGINE", "STALL", "GEAR", "FLAPS", "CRASH", "TOUCH", "HIT", "FIRE", "Vario", "click"};
        for (const char* n : names)
            folder_.Dir().Write(std::string("sounds/") + n + ".wav", std::string(44, '\0') + std::string(3000, '\x90'));
        fm_ = std::make_unique<CFlightModel>(&owner_);
        fm_->Load(CWString(folder_.WriteSource("cessna150").c_str()), 0);
        sound().LoadAircraftSounds(fm_.get());
        sound().Start();
        handsOff_ = std::make_unique<HandsOffHost>();
    }
    void TearDown() override
    {
        sound().Stop();
        handsOff_.reset();
        fm_.reset();
        window_.reset();
        app_.reset();
        plat::SelectAudioDriver("");
    }
    CSoundManager& sound() { return window_->m_Sound; }
    bool Playing(CSoundSample* sample)
    {
        CSoundMixer& mixer = sound().m_Mixer;
        for (int i = 0; i < mixer.GetChannelCount(); i++) {
            if (mixer.GetChannel(i)->m_pSample == sample)
                return true;
        }
        return false;
    }
    void Frame() { fm_->Tick(nullptr, 20.0, 1); }

    AircraftFolder folder_;
    std::unique_ptr<CApplication> app_;
    std::unique_ptr<CMainWindow> window_;
    UserOwner owner_;
    std::unique_ptr<CFlightModel> fm_;
    std::unique_ptr<HandsOffHost> handsOff_;
};

} // namespace

TEST_F(FlightCues, StallWarningLoopFollowsTheStallAngle)
{
    ASSERT_EQ(fm_->IsSoundSource(), 1);
    CRigidBody& b = fm_->m_Body;
    b.m_Position = CVector3(0.0, 640000.0, 0.0);
    b.Integrate(fm_.get(), 0.0);
    b.m_Velocity = CVector3(70.0, 0.0, 0.0);
    bool warned = false;
    for (int i = 0; i < 50 * 60 && !warned; i++) {
        fm_->m_Elevator = fm_->m_ElevatorNeutral - std::min(8.0, i * 0.001);
        Frame();
        EXPECT_EQ(sound().m_pStallLoop.IsSet() != 0, fm_->m_StallWarning != 0) << i;
        warned = fm_->m_StallWarning != 0;
    }
    ASSERT_TRUE(warned);
    EXPECT_TRUE(Playing(sound().m_pStall));
    for (int i = 0; i < 50 * 20 && fm_->m_StallWarning; i++) {
        fm_->m_Elevator = fm_->m_ElevatorNeutral + 2.0;
        Frame();
    }
    EXPECT_EQ(fm_->m_StallWarning, 0);
    EXPECT_FALSE(sound().m_pStallLoop.IsSet());
}

TEST_F(FlightCues, TouchdownAfterFlightPlaysTouchOnce)
{
    CRigidBody& b = fm_->m_Body;
    b.m_Position = CVector3(0.0, fm_->m_ContactHeight + 30.0, 0.0);
    b.Integrate(fm_.get(), 0.0);
    b.m_Velocity = CVector3(20.0, -3.0, 0.0);
    int touches = 0;
    bool was = false;
    for (int i = 0; i < 50 * 3; i++) {
        Frame();
        const bool now = Playing(sound().m_pTouch);
        touches += now && !was;
        was = now;
    }
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(owner_.crashes, 0);
}

TEST_F(FlightCues, EnginePitchFollowsTheRpmAndSurvivesEqualRpmLimits)
{
    CRigidBody& b = fm_->m_Body;
    b.m_Position = CVector3(0.0, 320000.0, 0.0);
    b.Integrate(fm_.get(), 0.0);
    b.m_Velocity = CVector3(70.0, 0.0, 0.0);
    sound().SetEngineLoop(1);
    ASSERT_NE(sound().m_pEngineLoop.Owned(), nullptr);
    fm_->SetThrottle(0, -1);
    for (int i = 0; i < 50 * 5; i++)
        Frame();
    const INT idle = sound().m_pEngineLoop.Owned()->m_nRate;
    fm_->SetThrottle(100, -1);
    for (int i = 0; i < 50 * 5; i++)
        Frame();
    const INT full = sound().m_pEngineLoop.Owned()->m_nRate;
    EXPECT_GT(full, idle);
    // An engine whose maximum RPM is its idle RPM plays its sample at the
    // sample's own speed.
    ASSERT_GT(full, 256 + 16) << "the change must be large enough for the mixer to take it";
    fm_->m_MaxRpm = fm_->m_IdleRpm;
    Frame();
    ASSERT_NE(sound().m_pEngineLoop.Owned(), nullptr);
    EXPECT_EQ(sound().m_pEngineLoop.Owned()->m_nRate, 256);
}

TEST_F(FlightCues, AnUnterminatedSoundNameIsAMissingSoundAndTheLoadGoesOn)
{
    // The Cessna's file with an ENGINE name that fills its 16 bytes, and no
    // panel (its bitmap is not in the test's folder).
    const std::string cessna = folder_.Dir().Read("aircraft/" + folder_.WriteSource("cessna150") + ".air");
    ASSERT_GT(cessna.size(), 2u + 2468u);
    std::string bytes = cessna;
    bytes.replace(2 + 692, 16, std::string(16, 'E'));
    bytes.replace(2 + 552, 4, std::string(4, '\0'));
    folder_.WriteBytes("longsound", bytes);
    plat::ClearRecordedMessageBoxes();
    fm_->Load(CWString(u"longsound"), 1);

    EXPECT_EQ(fm_->m_SoundNames[CFlightModel::SoundEngine], u"EEEEEEEEEEEEEEEE");
    const std::vector<plat::RecordedMessageBox>& boxes = plat::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, folder_.Dir().WidePath() + u"\\sounds\\EEEEEEEEEEEEEEEE.wav missing");
    EXPECT_EQ(boxes[0].title, u"Aerivo");
    EXPECT_EQ(sound().m_pEngine, nullptr);
    EXPECT_NE(sound().m_pStall, nullptr) << "the other sounds are loaded";
    EXPECT_EQ(fm_->m_Name, u"longsound");
}
