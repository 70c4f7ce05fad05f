// The sound manager with a temporary sounds folder: the sample cache and its
// messages, the loops and what a one-shot that takes a loop's channel does to
// them, pauses, muting, and the lead of the mixing over long runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datafile.h"
#include "flight/flight_model.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "platform/msgbox.h"
#include "platform/rand.h"
#include "sound/sound_manager.h"
#include "tests/support/tempdir.h"

namespace {

std::string Wav(const std::vector<BYTE>& samples)
{
    return std::string(44, '\0') + std::string(samples.begin(), samples.end());
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::UseVirtualClock(true);
        plat::SelectAudioDriver("capture");
        plat::KeepCapturedAudio(true);
        plat::ClearCapturedAudio();
        plat::ClearRecordedMessageBoxes();
        savedFolder = g_ProgramFolder;
        g_ProgramFolder = (dir.WidePath() + u"\\").c_str();
        manager = new CSoundManager;
    }
    void TearDown() override
    {
        delete manager;
        g_ProgramFolder = savedFolder;
        plat::SelectAudioDriver("");
        plat::KeepCapturedAudio(false);
        plat::ClearCapturedAudio();
        plat::UseVirtualClock(false);
    }
    void WriteSound(const std::string& name, const std::vector<BYTE>& samples)
    {
        dir.Write("sounds/" + name + ".wav", Wav(samples));
    }
    // Every sound the default aircraft names, each its own length (from
    // 3000 samples, about 0.27 s, up by 10).
    void WriteAllSounds()
    {
        const char* names[] = {"ENGINE", "STALL", "GEAR", "FLAPS", "CRASH", "TOUCH", "HIT", "FIRE", "Vario", "click"};
        int length = 3000;
        for (const char* n : names) {
            WriteSound(n, std::vector<BYTE>(static_cast<size_t>(length), 200));
            length += 10;
        }
    }
    std::vector<std::u16string> Messages() const
    {
        std::vector<std::u16string> out;
        for (const plat::RecordedMessageBox& m : plat::RecordedMessageBoxes()) {
            EXPECT_EQ(m.title, u"Aerivo");
            EXPECT_EQ(m.type, static_cast<UINT>(MB_ICONHAND));
            out.push_back(m.text);
        }
        return out;
    }
    std::u16string MissingText(const std::u16string& name) const
    {
        return dir.WidePath() + u"\\sounds\\" + name + u".wav missing";
    }
    // The channel a one-shot would take when every channel is busy.
    CSoundChannel* LastChannel() { return manager->m_Mixer.GetChannel(manager->m_Mixer.GetChannelCount() - 1); }
    // One tick of dt ms of device time.
    void Tick(DWORD dt)
    {
        plat::AdvanceVirtualClock(dt);
        manager->Update(static_cast<INT>(dt));
    }

    TempDir dir;
    CWString savedFolder;
    CSoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, MissingNamesAreReportedOnceEachAndStaySilent)
{
    WriteSound("ENGINE", {1, 2, 3});
    dir.Write("evil.wav", Wav({5, 5, 5}));
    dir.Write("sounds/sub/x.wav", Wav({6, 6, 6}));
    CSoundSample* slot = nullptr;
    CSoundSample* engine = manager->GetSample(slot, u"ENGINE");
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(slot, engine);
    EXPECT_EQ(engine->m_nLength, 3);
    EXPECT_TRUE(Messages().empty());

    // A missing name empties the slot: the sample loaded before does not play
    // in its place, now or when the name is asked for again.
    EXPECT_EQ(manager->GetSample(slot, u"NOPE"), nullptr);
    EXPECT_EQ(slot, nullptr);
    slot = engine;
    EXPECT_EQ(manager->GetSample(slot, u"NOPE"), nullptr);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(manager->GetSample(slot, u"ENGINE"), engine);  // from the cache, no second load
    EXPECT_EQ(manager->m_Mixer.GetSampleCount(), 1);

    // Names that are not plain file names are refused, whatever exists there.
    EXPECT_EQ(manager->GetSample(slot, u"..\\evil"), nullptr);
    EXPECT_EQ(manager->GetSample(slot, u"sub\\x"), nullptr);
    EXPECT_EQ(manager->GetSample(slot, u"sub/x"), nullptr);
    EXPECT_EQ(manager->GetSample(slot, u"sub\\x"), nullptr);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{MissingText(u"NOPE"), MissingText(u"..\\evil"),
                                                       MissingText(u"sub\\x"), MissingText(u"sub/x")}));
}

TEST_F(SoundManagerTest, AircraftSoundsComeFromTheFlightModelBeingLoaded)
{
    WriteAllSounds();
    dir.Write("sounds/TOUCH.wav", "");  // present but empty: silent, not reported
    CFlightModel first(nullptr);
    CFlightModel second(nullptr);
    second.m_SoundNames[CFlightModel::SoundEngine] = u"JET";
    second.m_SoundNames[CFlightModel::SoundHit] = u"GONE";
    WriteSound("JET", std::vector<BYTE>(77, 50));

    manager->LoadAircraftSounds(&first);
    EXPECT_TRUE(Messages().empty());
    ASSERT_NE(manager->m_pEngine, nullptr);
    EXPECT_EQ(manager->m_pEngine->m_nLength, 3000);
    EXPECT_EQ(manager->m_pStall->m_nLength, 3010);
    EXPECT_EQ(manager->m_pClick->m_nLength, 3090);
    EXPECT_EQ(manager->m_pVario->m_nLength, 3080);
    EXPECT_EQ(manager->m_pTouch, nullptr);
    ASSERT_NE(manager->m_pFire, nullptr);

    manager->LoadAircraftSounds(&second);
    ASSERT_NE(manager->m_pEngine, nullptr);
    EXPECT_EQ(manager->m_pEngine->m_nLength, 77);
    EXPECT_EQ(manager->m_pHit, nullptr);
    EXPECT_EQ(Messages(), std::vector<std::u16string>{MissingText(u"GONE")});
    manager->LoadAircraftSounds(&second);
    EXPECT_EQ(Messages().size(), 1u);  // reported once
    EXPECT_EQ(manager->m_Mixer.GetSampleCount(), 10);
}

TEST_F(SoundManagerTest, LoopsSwitchOnceAndAStolenLoopLeavesTheOneShotAlone)
{
    WriteAllSounds();
    CFlightModel model(nullptr);
    manager->LoadAircraftSounds(&model);
    manager->Start();
    ASSERT_TRUE(manager->m_Mixer.IsDeviceOpen());

    manager->SetStallLoop(1);
    manager->SetFlapsLoop(1);
    manager->SetEngineLoop(1);
    CSoundChannel* engine = manager->m_pEngineLoop;
    ASSERT_NE(engine, nullptr);
    manager->SetEngineLoop(1);  // twice on keeps one channel
    EXPECT_EQ(static_cast<CSoundChannel*>(manager->m_pEngineLoop), engine);
    EXPECT_TRUE(manager->IsEngineLoopPlaying());
    EXPECT_EQ(engine, LastChannel());

    // Every channel holds a loop: the gear takes the last one, the engine's.
    manager->PlayGear();
    EXPECT_EQ(engine->m_pSample, manager->m_pGear);
    EXPECT_FALSE(manager->IsEngineLoopPlaying());
    EXPECT_EQ(static_cast<CSoundChannel*>(manager->m_pEngineLoop), nullptr);
    // The flight model's rate change finds no engine channel and leaves the gear alone.
    if (CSoundChannel* c = manager->m_pEngineLoop)
        manager->m_Mixer.SetChannelRate(c, 900);
    EXPECT_EQ(engine->m_nRate, kCueRate);
    // The tick switches the engine on again and again: it waits for a free
    // channel instead of cutting the gear.
    for (int i = 0; i < 5; ++i) {
        Tick(20);
        manager->SetEngineLoop(1);
        EXPECT_EQ(engine->m_pSample, manager->m_pGear);
    }
    // Once the gear has played out, the engine comes back on.
    for (int i = 0; i < 10; ++i)
        Tick(20);
    EXPECT_EQ(engine->m_pSample, nullptr);
    manager->SetEngineLoop(1);
    EXPECT_TRUE(manager->IsEngineLoopPlaying());

    // A loop switched off while a one-shot holds its channel stops nothing.
    manager->PlayCrash();
    CSoundChannel* crash = LastChannel();
    ASSERT_EQ(crash->m_pSample, manager->m_pCrash);
    manager->SetEngineLoop(0);
    EXPECT_EQ(crash->m_pSample, manager->m_pCrash);
    // Off twice stops once; the other loops play on.
    CSoundChannel* stall = manager->m_pStallLoop;
    ASSERT_NE(stall, nullptr);
    manager->SetStallLoop(0);
    EXPECT_EQ(stall->m_pSample, nullptr);
    manager->PlayClick();  // takes the free channel
    manager->SetStallLoop(0);
    EXPECT_EQ(stall->m_pSample, manager->m_pClick);
    EXPECT_NE(static_cast<CSoundChannel*>(manager->m_pFlapsLoop), nullptr);
}

TEST_F(SoundManagerTest, EngineAndVarioDoNothingWithoutTheirSample)
{
    WriteSound("STALL", std::vector<BYTE>(100, 200));
    CFlightModel model(nullptr);
    manager->LoadAircraftSounds(&model);
    manager->Start();
    ASSERT_EQ(manager->m_pEngine, nullptr);
    manager->SetEngineLoop(1);
    manager->SetVarioLoop(1);
    manager->SetFlapsLoop(1);
    manager->PlayGear();
    EXPECT_EQ(static_cast<CSoundChannel*>(manager->m_pEngineLoop), nullptr);
    EXPECT_EQ(static_cast<CSoundChannel*>(manager->m_pVarioLoop), nullptr);
    EXPECT_EQ(static_cast<CSoundChannel*>(manager->m_pFlapsLoop), nullptr);
    manager->SetStallLoop(1);
    EXPECT_NE(static_cast<CSoundChannel*>(manager->m_pStallLoop), nullptr);
    for (int i = 0; i < manager->m_Mixer.GetChannelCount(); ++i)
        EXPECT_EQ(manager->m_Mixer.GetChannel(i)->m_pSample == manager->m_pStall, i == 0);
}

TEST_F(SoundManagerTest, APauseTurnsEveryLoopOff)
{
    WriteAllSounds();
    CFlightModel model(nullptr);
    manager->LoadAircraftSounds(&model);
    manager->Start();
    manager->SetVarioLoop(1);
    manager->SetEngineLoop(1);
    manager->PlayTouch();
    Tick(20);
    manager->Stop();
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_FALSE(manager->m_Mixer.IsDeviceOpen());
    for (int i = 0; i < manager->m_Mixer.GetChannelCount(); ++i)
        EXPECT_TRUE(manager->m_Mixer.IsChannelFree(manager->m_Mixer.GetChannel(i)));
    manager->Start();
    EXPECT_TRUE(manager->IsRunning());
    EXPECT_EQ(static_cast<CSoundChannel*>(manager->m_pVarioLoop), nullptr);
    EXPECT_FALSE(manager->IsEngineLoopPlaying());
    // The variometer key switches it on again.
    manager->SetVarioLoop(1);
    EXPECT_NE(static_cast<CSoundChannel*>(manager->m_pVarioLoop), nullptr);
    // Nothing of the time before the pause plays after it.
    manager->Stop();
    plat::ClearCapturedAudio();
    manager->Start();
    plat::AdvanceVirtualClock(400);
    const std::vector<BYTE>& heard = plat::CapturedAudio();
    EXPECT_EQ(heard, std::vector<BYTE>(heard.size(), 128));
}

TEST_F(SoundManagerTest, MutedStartsNothingAndMixesNothing)
{
    WriteAllSounds();
    CFlightModel model(nullptr);
    manager->LoadAircraftSounds(&model);
    manager->m_bMute = 1;
    manager->Start();
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_FALSE(manager->m_Mixer.IsDeviceOpen());
    manager->SetEngineLoop(1);
    manager->PlayCrash();
    EXPECT_FALSE(manager->IsEngineLoopPlaying());
    Tick(50);
    EXPECT_EQ(manager->m_Mixer.GetMixedUpTo(), 0u);
    manager->m_bMute = 0;
    manager->Start();
    EXPECT_TRUE(manager->m_Mixer.IsDeviceOpen());
    manager->SetEngineLoop(1);
    EXPECT_TRUE(manager->IsEngineLoopPlaying());
}

TEST_F(SoundManagerTest, UpdateMixesTwentySamplesPerMillisecondWithinTheCap)
{
    manager->Start();
    manager->Update(50);
    EXPECT_EQ(manager->m_Mixer.GetMixedUpTo(), 1000u);
    manager->Update(0);
    EXPECT_EQ(manager->m_Mixer.GetMixedUpTo(), 1000u);
    plat::AdvanceVirtualClock(10);  // play position 110, behind what is mixed
    manager->Update(50);
    EXPECT_EQ(manager->m_Mixer.GetMixedUpTo(), 2000u);
    plat::AdvanceVirtualClock(500);  // play position 5622, beyond it
    manager->Update(50);
    EXPECT_EQ(manager->m_Mixer.GetMixedUpTo(), 5622u + 1000u);
    // A long frame mixes at most kMaxMixLead ahead of the device.
    manager->Update(10000);
    EXPECT_EQ(manager->m_Mixer.GetMixedUpTo(), 5622u + kMaxMixLead);
    manager->Update(1000000000);
    EXPECT_EQ(manager->m_Mixer.GetMixedUpTo(), 5622u + kMaxMixLead);
}

// Ten minutes of ticks with jittered frame times, the engine loop on as the
// tick keeps it: the lead stays within the cap and the captured stream is the
// loop, sample after sample, with no gap.
TEST_F(SoundManagerTest, TenMinutesOfJitteredTicksStayWithinTheCapWithoutGaps)
{
    std::vector<BYTE> loop;
    for (int i = 0; i < 997; ++i)
        loop.push_back(static_cast<BYTE>(28 + (i * 7) % 200));
    WriteSound("ENGINE", loop);
    CFlightModel model(nullptr);
    manager->LoadAircraftSounds(&model);
    manager->Start();
    Tick(20);
    manager->SetEngineLoop(1);
    ASSERT_TRUE(manager->IsEngineLoopPlaying());
    const DWORD start = manager->m_Mixer.GetPlayPosition();
    // The lead builds up over the first half second.
    for (int i = 0; i < 30; ++i) {
        Tick(20);
        manager->SetEngineLoop(1);
    }

    plat::srand(12345);
    DWORD elapsed = 0;
    INT average = 20;
    DWORD maxLead = 0;
    while (elapsed < 10 * 60 * 1000) {
        // Mostly 10..40 ms, now and then a slow frame up to 250 ms; the frame
        // time the tick gets is an average that lags behind.
        DWORD frame = 10 + static_cast<DWORD>(plat::rand() % 31);
        if (plat::rand() % 50 == 0)
            frame = 100 + static_cast<DWORD>(plat::rand() % 151);
        average = (average * 3 + static_cast<INT>(frame)) / 4;
        plat::AdvanceVirtualClock(frame);
        elapsed += frame;
        manager->SetEngineLoop(1);
        manager->Update(average);
        const DWORD lead = manager->m_Mixer.GetMixedUpTo() - manager->m_Mixer.GetPlayPosition();
        ASSERT_LE(lead, kMaxMixLead) << "after " << elapsed << " ms";
        maxLead = std::max(maxLead, lead);
    }
    EXPECT_EQ(maxLead, kMaxMixLead);
    const std::vector<BYTE>& heard = plat::CapturedAudio();
    ASSERT_GT(heard.size(), start + 6000000u);
    // The loop sounds at half amplitude from where it started, unbroken.
    for (size_t i = start; i < heard.size(); ++i) {
        const BYTE want = static_cast<BYTE>(128 + ((loop[(i - start) % loop.size()] - 128) >> 1));
        ASSERT_EQ(heard[i], want) << "gap at sample " << i;
    }
}

} // namespace
