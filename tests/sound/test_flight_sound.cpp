// The flight model's cues through the main window's sound manager, with the
// program folder's Cessna 150 and samples and the headless capture: the
// engine sounds while it runs, the stall horn joins it in a stall. The main
// window is constructed without its window (so no world is built); the
// tick's part (the resume's start, the engine loop on while an engine runs,
// the mixing) is done here frame by frame as the main window does it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "flight/flight_model.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "platform/msgbox.h"
#include "render/model.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/hands_off_host.h"
#include "world/object3d.h"

namespace {

// The user's aircraft: its flight model is the one that sounds.
class UserAircraft : public CObject3D {
public:
    int IsUserAircraft() override { return 1; }
};

// The share of the signal's power near `hz` (a Goertzel filter over the
// window, against the window's whole power).
double PowerShare(const std::vector<BYTE>& s, size_t from, size_t to, double hz)
{
    const double w = 2.0 * 3.14159265358979 * hz / 11025.0;
    double s1 = 0, s2 = 0, total = 0;
    for (size_t i = from; i < to; ++i) {
        const double x = double(s[i]) - 128.0;
        const double s0 = x + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
        total += x * x;
    }
    const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
    return total > 0 ? power / (total * double(to - from) / 2.0) : 0.0;
}

double Rms(const std::vector<BYTE>& s, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += (double(s[i]) - 128.0) * (double(s[i]) - 128.0);
    return std::sqrt(sum / double(to - from));
}

} // namespace

TEST(FlightSound, EngineRunsAndTheStallHornSoundsInAStall)
{
    TempDir dir;
    ResetShell(dir);
    const CWString savedFolder = g_ProgramFolder;
    std::u16string folder;
    for (const char* c = TARVEX_BIN_DIR "/"; *c; ++c)
        folder += *c == '/' ? u'\\' : static_cast<char16_t>(*c);
    g_ProgramFolder = folder.c_str();
    plat::UseVirtualClock(true);
    plat::SelectAudioDriver("capture");
    plat::KeepCapturedAudio(true);
    plat::ClearRecordedMessageBoxes();
    CApplication app;
    app.OpenSettingsKey(u"Dave'r Ariz\\Aerivo");
    CMainWindow* window = new CMainWindow;
    ASSERT_EQ(g_pMainWindow, window);
    CSoundManager& sound = window->m_Sound;
    sound.Start();
    ASSERT_TRUE(sound.m_Mixer.IsDeviceOpen());
    plat::ClearCapturedAudio();

    {
        // The frames fly it hands-off, as the user with no keys pressed.
        HandsOffHost handsOff;
        UserAircraft owner;
        CFlightModel fm(&owner);
        ASSERT_TRUE(fm.Load(CWString(u"Cessna 150"), 0)) << "build tarvex_data";
        sound.LoadAircraftSounds(&fm);
        EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
        ASSERT_NE(sound.m_pEngine, nullptr);
        ASSERT_NE(sound.m_pStall, nullptr);

        CRigidBody& body = fm.m_Body;
        body.m_Position = CVector3(0.0, 4000.0 * 160.0, 0.0);
        body.m_AngularVelocity = CVector3();
        body.Integrate(&fm, 0.0);
        // The cruise attitude: the wing's incidence is below the fuselage,
        // so the nose stands above the flight path.
        fm.SetAttitude(0.0, -0.11, 0.0);
        body.m_Velocity = CVector3(body.m_Orientation.At(0, 0) * 70.0, 0.0, body.m_Orientation.At(2, 0) * 70.0);
        fm.m_Speed = 70.0;
        fm.SetThrottle(60, -1);

        auto frame = [&] {
            plat::AdvanceVirtualClock(20);
            fm.Tick(nullptr, 20.0, 1);
            const BOOL running = fm.AnyEngineRunning();
            if (sound.IsEngineLoopPlaying() && !running)
                sound.SetEngineLoop(0);
            else if (!sound.IsEngineLoopPlaying() && running)
                sound.SetEngineLoop(1);
            sound.Update(20);
        };

        // Three seconds of cruise: the engine, and no horn.
        for (int i = 0; i < 150; ++i)
            frame();
        ASSERT_TRUE(sound.IsEngineLoopPlaying());
        EXPECT_EQ(fm.m_StallWarning, 0);
        // The flight model pitches the engine by its RPM.
        const CSoundChannel* engine = sound.m_pEngineLoop;
        EXPECT_GT(engine->m_nRate, 300);
        const size_t cruiseEnd = plat::CapturedAudio().size();

        // At idle the pilot pulls slowly back until the wing stalls, and holds it.
        fm.SetThrottle(0, -1);
        int warned = -1;
        for (int i = 0; i < 50 * 60 && (warned < 0 || i < warned + 75); ++i) {
            fm.m_Elevator = fm.m_ElevatorNeutral - std::min(8.0, i * 0.004);
            frame();
            if (warned < 0 && fm.m_StallWarning)
                warned = i;
        }
        ASSERT_GE(warned, 0) << "no stall";
        EXPECT_TRUE(fm.AnyEngineRunning());
        EXPECT_TRUE(sound.IsEngineLoopPlaying());
        const std::vector<BYTE>& heard = plat::CapturedAudio();
        const size_t stallFrom = cruiseEnd + static_cast<size_t>(warned + 10) * 11025 / 50;
        ASSERT_GT(heard.size(), stallFrom + 5000);
        const size_t stallTo = stallFrom + 5000;

        // The engine is heard all along, the horn (about 1100 Hz) only in the stall.
        EXPECT_GT(Rms(heard, 2000, cruiseEnd), 10.0);
        EXPECT_GT(Rms(heard, stallFrom, stallTo), Rms(heard, 2000, cruiseEnd));
        const double hornInCruise = PowerShare(heard, 2000, cruiseEnd, 1102.5);
        const double hornInStall = PowerShare(heard, stallFrom, stallTo, 1102.5);
        EXPECT_LT(hornInCruise, 0.01);
        EXPECT_GT(hornInStall, 0.2);

        // The capture as a file, for listening.
        if (const char* out = std::getenv("TARVEX_FLIGHT_SOUND_WAV"))
            plat::WriteCapturedAudio(out);
    }
    // The shadow model the aircraft loaded stays in the model cache.
    FreeAllModels();
    sound.Stop();
    delete window;
    g_ProgramFolder = savedFolder;
    plat::SelectAudioDriver("");
    plat::KeepCapturedAudio(false);
    plat::ClearCapturedAudio();
    plat::UseVirtualClock(false);
}
