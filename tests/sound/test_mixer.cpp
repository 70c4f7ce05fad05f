// The mixer: its arithmetic, the channels it chooses and steals, the pre-mix
// of a sound started ahead of the device, rates, the ring at open, samples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datafile.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "sound/mixer.h"
#include "tests/support/tempdir.h"

namespace {

// A sample the test owns.
struct TestSample {
    // The sample points into this object's own vector, so a copied TestSample would still point at
    // the bytes of the one it was copied from. Keep the object in place, and alive, while a
    // channel plays it.
    explicit TestSample(std::vector<BYTE> b) : bytes(std::move(b))
    {
        sample.m_pData = bytes.data();
        sample.m_nLength = static_cast<INT>(bytes.size());
        sample.m_nStepLength = sample.m_nLength;
    }
    std::vector<BYTE> bytes;
    CSoundSample sample;
};

// Values wrap at 256 through the cast, so a ramp longer than that repeats: Ramp(1000) holds 243 at
// index 499. Each byte tells which position of the sample was read.
std::vector<BYTE> Ramp(int n, int from = 0)
{
    std::vector<BYTE> v;
    for (int i = 0; i < n; ++i)
        v.push_back(static_cast<BYTE>(from + i));
    return v;
}

// Each test gets its own mixer with three channels, opened on the capture driver under a virtual
// clock, so the play position moves when a test advances the clock and not with real time.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clock and driver are process-wide settings and have to be in place before OpenDevice
        // picks up a device. TearDown puts them back so that the next test does not inherit them.
        plat::UseVirtualClock(true);
        plat::SelectAudioDriver("capture");
        plat::KeepCapturedAudio(true);
        ASSERT_TRUE(mixer.Init(3, 15));
        ASSERT_TRUE(mixer.OpenDevice());
    }
    void TearDown() override
    {
        mixer.Shutdown();
        plat::SelectAudioDriver("");
        plat::KeepCapturedAudio(false);
        plat::ClearCapturedAudio();
        plat::UseVirtualClock(false);
    }
    // Takes running sample positions, not ring indices. The mask folds them into the ring, so a
    // range may cross the ring's end.
    std::vector<BYTE> Ring(DWORD from, DWORD count) const
    {
        std::vector<BYTE> out;
        for (DWORD p = from; p < from + count; ++p)
            out.push_back(mixer.GetRing()[p & mixer.GetRingMask()]);
        return out;
    }
    CSoundMixer mixer;
};

// A playLength of 0 plays the sample once through; any other value counts output samples and loops
// the bytes to fill them, so 3 bytes with length 7 start over twice. The rate is in 256ths of a
// byte per output sample. Volume 0 leaves the sample as it is, and larger values make it quieter.
struct Voice {
    std::vector<BYTE> bytes;
    INT playLength;
    INT rate;
    INT volume;
};

// The length of expect also sets how far the case is mixed. Trailing 128s are silence and show
// that the voices ended on time.
struct MixCase {
    const char* name;
    std::vector<Voice> voices;
    std::vector<BYTE> expect;  // the first output samples
};

TEST_F(MixerTest, ArithmeticTable)
{
    // Samples are signed distances from 128. At volume 2048, 0 is -128, halved to -64, giving 64;
    // 127 is -1, which an arithmetic shift keeps at -1, giving 127 where a division would give
    // 128. Two 255s sum to 254 above the middle and are held at 254, not 255. At rate 4096 the
    // step is 16 bytes: after offsets 0, 16 and 32 a 40-byte sample goes back to offset 0, not to
    // 48 - 40 = 8.
    const std::vector<MixCase> cases = {
        {"two full-scale samples clamp at 254", {{{255, 255}, 0, 256, 0}, {{255, 255}, 0, 256, 0}}, {254, 254, 128}},
        {"two zero samples clamp at 0", {{{0, 0}, 0, 256, 0}, {{0, 0}, 0, 256, 0}}, {0, 0, 128}},
        {"volume 2048 halves, shifting arithmetically", {{{0, 255, 129, 127}, 0, 256, 2048}}, {64, 191, 128, 127, 128}},
        {"volume 4096 quarters", {{{0, 255}, 0, 256, 4096}}, {96, 159, 128}},
        {"mixing adds around 128", {{{138, 118}, 0, 256, 0}, {{148, 148}, 0, 256, 0}}, {158, 138, 128}},
        {"rate 256 plays every byte once", {{Ramp(6, 100), 0, 256, 0}}, {100, 101, 102, 103, 104, 105, 128}},
        {"rate 512 skips every other byte", {{Ramp(8, 100), 16, 512, 0}}, {100, 102, 104, 106, 100, 102}},
        // The walk starts half a step in: each byte twice, the first once.
        {"rate 128 repeats every byte", {{Ramp(4, 100), 9, 128, 0}}, {100, 101, 101, 102, 102, 103, 103, 100, 101, 128}},
        {"a loop wraps to its start", {{{10, 20, 30}, 7, 256, 0}}, {10, 20, 30, 10, 20, 30, 10, 128, 128}},
        {"a one-shot plays its length once", {{{90, 91, 92}, 0, 256, 0}}, {90, 91, 92, 128, 128}},
        // Rates beyond 16..4096 are held there, and the read stays inside the sample.
        {"a huge rate plays at 4096", {{Ramp(40, 100), 5, 1000000, 0}}, {100, 116, 132, 100, 116, 128}},
        {"a negative rate plays at 16", {{Ramp(4, 100), 20, -300, 0}}, std::vector<BYTE>(20, 100)},
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.name);
        mixer.ResetChannels();
        // Reopening puts the mixed position back to 0 and fills the ring with 128, so each case
        // can read its result from position 0.
        ASSERT_TRUE(mixer.CloseDevice());
        ASSERT_TRUE(mixer.OpenDevice());
        std::vector<TestSample> samples;
        // Channels keep the address of a sample inside this vector, so it must not reallocate
        // while voices are being added.
        samples.reserve(c.voices.size());
        for (const Voice& v : c.voices) {
            samples.emplace_back(v.bytes);
            ASSERT_NE(mixer.StartChannel(&samples.back().sample, v.playLength, v.rate, v.volume, 0), nullptr);
        }
        DWORD n = static_cast<DWORD>(c.expect.size());
        EXPECT_EQ(mixer.MixUpTo(n), n);
        EXPECT_EQ(Ring(0, n), c.expect);
        // Stops voices that may still be playing before the samples they read are destroyed at the
        // end of this pass.
        mixer.StopAllChannels();
    }
}

TEST_F(MixerTest, OneShotFreesItsChannelWhenItEnds)
{
    TestSample s(std::vector<BYTE>(1000, 200));
    CSoundChannel* c = mixer.StartChannel(&s.sample, 0, 256, 0, 0);
    ASSERT_NE(c, nullptr);
    // MixUpTo takes an absolute end position, exclusive: 999 leaves one of the 1000 samples
    // unplayed, and the call that mixes position 999 also frees the channel.
    mixer.MixUpTo(999);
    EXPECT_FALSE(mixer.IsChannelFree(c));
    mixer.MixUpTo(1000);
    EXPECT_TRUE(mixer.IsChannelFree(c));
    EXPECT_EQ(Ring(999, 1), std::vector<BYTE>{200});
    mixer.MixUpTo(1001);
    EXPECT_EQ(Ring(1000, 1), std::vector<BYTE>{128});
}

TEST_F(MixerTest, FreeChannelsFirstThenTheLowestPriorityLaterOfEquals)
{
    TestSample s(std::vector<BYTE>(100, 140));
    CSoundChannel* a = mixer.StartChannel(&s.sample, kLoopPlayLength, 256, 0, 0);
    CSoundChannel* b = mixer.StartChannel(&s.sample, kLoopPlayLength, 256, 0, 0);
    CSoundChannel* c = mixer.StartChannel(&s.sample, kLoopPlayLength, 256, 0, 0);
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a != b && b != c && a != c);
    // A stolen channel comes back as the same pointer, so the serial is what tells the new sound
    // from the old one.
    const DWORD serial = c->m_nStartSerial;
    // A lower priority gets nothing; a sound that takes only a free channel neither.
    EXPECT_EQ(mixer.StartChannel(&s.sample, 0, 256, 0, -1), nullptr);
    // Priority 5 would win a channel from these loops at priority 0; the final TRUE forbids
    // stealing.
    EXPECT_EQ(mixer.StartChannel(&s.sample, 0, 256, 0, 5, TRUE), nullptr);
    // Of equal priorities the later channel is taken; the start is a new one.
    EXPECT_EQ(mixer.StartChannel(&s.sample, 0, 256, 0, 0), c);
    EXPECT_NE(c->m_nStartSerial, serial);
    // Higher priorities keep their channels against lower requests; the
    // lowest priority goes first.
    a->m_nPriority = 3;
    b->m_nPriority = 1;
    c->m_nPriority = 3;
    EXPECT_EQ(mixer.StartChannel(&s.sample, 0, 256, 0, 0), nullptr);
    // The request ties with a and c at 3, but b at 1 is the lowest and goes first, although c is
    // the later channel.
    EXPECT_EQ(mixer.StartChannel(&s.sample, 0, 256, 0, 3), b);
    // A channel that ends is the first free one again.
    mixer.ChannelDone(a);
    // Priority is not weighed against a free channel, so even -7 gets it.
    EXPECT_EQ(mixer.StartChannel(&s.sample, 0, 256, 0, -7, TRUE), a);
}

TEST_F(MixerTest, SoundStartedAheadOfTheDeviceIsMixedFromThePlayPosition)
{
    plat::AdvanceVirtualClock(10);  // the device has played 110 samples
    const DWORD p = mixer.GetPlayPosition();
    ASSERT_EQ(p, 110u);
    // Puts 500 samples of silence ahead of the device, which is the stretch the new sound has to
    // be mixed into.
    mixer.SetMixedUpTo(p);
    mixer.MixUpTo(p + 500);
    TestSample s(Ramp(1000, 0));
    // The start itself mixes the sound into the positions from the play position up to the mixed
    // one. Without that it would be heard 500 samples late.
    ASSERT_NE(mixer.StartChannel(&s.sample, 0, 256, 0, 0), nullptr);
    std::vector<BYTE> heard = Ring(p, 3);
    EXPECT_EQ(heard, (std::vector<BYTE>{0, 1, 2}));
    EXPECT_EQ(Ring(p + 499, 1), std::vector<BYTE>{499 & 255});
    // The tick goes on where the pre-mix stopped.
    mixer.MixUpTo(p + 502);
    EXPECT_EQ(Ring(p + 500, 2), (std::vector<BYTE>{500 & 255, 501 & 255}));
    // And the device plays what was mixed.
    plat::AdvanceVirtualClock(1);
    const std::vector<BYTE>& cap = plat::CapturedAudio();
    ASSERT_GE(cap.size(), p + 3);
    EXPECT_EQ(cap[p], 0);
    EXPECT_EQ(cap[p + 2], 2);
}

TEST_F(MixerTest, SetChannelRateActsOnlyOnAChangeAbove16AndRestartsTheSample)
{
    TestSample s(Ramp(64, 100));
    CSoundChannel* c = mixer.StartChannel(&s.sample, kLoopPlayLength, 256, 0, 0);
    ASSERT_NE(c, nullptr);
    mixer.MixUpTo(10);
    // From 256 to 270 is a change of 14 and is ignored; 273 is a change of 17 and takes effect,
    // sending the read position back to 0.
    mixer.SetChannelRate(c, 270);
    EXPECT_EQ(c->m_nRate, 256);
    EXPECT_EQ(c->m_nPosition, 10);
    mixer.SetChannelRate(c, 273);
    EXPECT_EQ(c->m_nRate, 273);
    EXPECT_EQ(c->m_nPosition, 0);
    mixer.SetChannelRate(c, 512);
    mixer.MixUpTo(13);
    EXPECT_EQ(Ring(10, 3), (std::vector<BYTE>{100, 102, 104}));
    // Out-of-range rates are held at the limits.
    mixer.SetChannelRate(c, -1000);
    EXPECT_EQ(c->m_nRate, kMinChannelRate);
    mixer.SetChannelRate(c, 1 << 30);
    EXPECT_EQ(c->m_nRate, kMaxChannelRate);
    mixer.MixUpTo(2000);  // reads stay inside the sample (checked by the sanitizers)
    // A free channel is left alone.
    mixer.ChannelDone(c);
    // From the maximum to 256 is far more than the threshold, so the unchanged rate below comes
    // from the channel being free.
    mixer.SetChannelRate(c, 256);
    EXPECT_EQ(c->m_nRate, kMaxChannelRate);
}

TEST_F(MixerTest, MixingNeverGoesBackAndTheRingIsSilentAfterAReopen)
{
    TestSample s(std::vector<BYTE>(100, 160));
    ASSERT_NE(mixer.StartChannel(&s.sample, kLoopPlayLength, 256, 0, 0), nullptr);
    mixer.MixUpTo(400);
    // The return value is the position asked for, not the one reached, which stays at 400.
    EXPECT_EQ(mixer.MixUpTo(300), 300u);  // nothing is mixed twice
    EXPECT_EQ(mixer.GetMixedUpTo(), 400u);
    EXPECT_EQ(Ring(0, 400), std::vector<BYTE>(400, 160));
    mixer.StopAllChannels();
    ASSERT_TRUE(mixer.CloseDevice());
    EXPECT_FALSE(mixer.CloseDevice());
    EXPECT_EQ(mixer.GetPlayPosition(), 0u);
    EXPECT_EQ(mixer.MixUpTo(100), 0u);  // closed: nothing mixed
    ASSERT_TRUE(mixer.OpenDevice());
    EXPECT_EQ(mixer.GetMixedUpTo(), 0u);
    EXPECT_EQ(Ring(0, 32768), std::vector<BYTE>(32768, 128));
}

TEST_F(MixerTest, NoDeviceLeavesTheMixerSilent)
{
    // TearDown shuts the same mixer down again, so Shutdown has to bear a second call.
    mixer.Shutdown();
    plat::SelectAudioDriver("none");
    CSoundMixer silent;
    ASSERT_TRUE(silent.Init(3, 15));
    EXPECT_FALSE(silent.OpenDevice());
    EXPECT_FALSE(silent.IsInitialised());
    TestSample s(std::vector<BYTE>(10, 200));
    EXPECT_EQ(silent.StartChannel(&s.sample, 0, 256, 0, 0), nullptr);
    EXPECT_EQ(silent.MixUpTo(100), 0u);
    EXPECT_EQ(silent.GetPlayPosition(), 0u);
    // The device never comes back for this mixer.
    plat::SelectAudioDriver("capture");
    // A failed open leaves the mixer uninitialised for good, and later opens keep failing even
    // with a working driver. A mixer that was never initialised returns true instead.
    EXPECT_FALSE(silent.OpenDevice());
}

class WavLoadTest : public MixerTest {
protected:
    // Returns null both when the file cannot be opened and when the mixer refuses it. The same
    // file name is overwritten by each call, so a loaded sample must not depend on the file
    // afterwards.
    CSoundSample* Load(const std::string& bytes)
    {
        dir.Write("s.wav", bytes);
        CDataFile file;
        if (!file.Open(dir.WideFile(u"s.wav").c_str(), 0))
            return nullptr;
        CSoundSample* s = mixer.LoadWavStream(file);
        file.Close();
        return s;
    }
    TempDir dir;
};

TEST_F(WavLoadTest, HeaderIsSkippedAndShortFilesAreRefused)
{
    // The header is filler on purpose: its 44 bytes are skipped by count and not checked. A file
    // of exactly 44 bytes has no samples and is refused.
    const std::string header(44, 'h');
    EXPECT_EQ(Load(""), nullptr);
    EXPECT_EQ(Load("RIFF"), nullptr);
    EXPECT_EQ(Load(header), nullptr);
    CSoundSample* one = Load(header + "\x81");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->m_nLength, 1);
    EXPECT_EQ(one->m_nStepLength, 1);
    EXPECT_EQ(one->m_pData[0], 0x81);
    CSoundSample* more = Load(header + std::string("\x10\x20\x30", 3));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->m_nLength, 3);
    EXPECT_EQ(more->m_pData[2], 0x30);
    // The three refused files took no place in the table, so the first good one has index 0.
    EXPECT_EQ(one->m_nIndex, 0);
    EXPECT_EQ(more->m_nIndex, 1);
    // A one-byte sample plays at any rate without leaving its byte.
    ASSERT_NE(mixer.StartChannel(one, 50, 4096, 0, 0), nullptr);
    mixer.MixUpTo(50);
    EXPECT_EQ(Ring(0, 50), std::vector<BYTE>(50, 0x81));
}

TEST_F(WavLoadTest, TheTableGrowsPastSixtyFourSamples)
{
    std::vector<CSoundSample*> loaded;
    for (int i = 0; i < 100; ++i) {
        CSoundSample* s = Load(std::string(44, 0) + std::string(1, static_cast<char>(i)));
        ASSERT_NE(s, nullptr);
        loaded.push_back(s);
    }
    EXPECT_EQ(mixer.GetSampleCount(), 100);
    // Checked after all the loads, so pointers handed out before the table grew are the ones being
    // read.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(loaded[i]->m_nIndex, i);
        EXPECT_EQ(loaded[i]->m_pData[0], i);  // earlier samples stay where they were
    }
}

// A plain TEST, because the fixture would initialise its mixer. Here true from OpenDevice does not
// mean that a device is open, as the calls before it show by starting and mixing nothing.
TEST(MixerUninitialised, RefusesEverything)
{
    CSoundMixer mixer;
    TestSample s(std::vector<BYTE>(10, 200));
    EXPECT_EQ(mixer.StartChannel(&s.sample, 0, 256, 0, 0), nullptr);
    EXPECT_EQ(mixer.MixUpTo(100), 0u);
    EXPECT_EQ(mixer.GetPlayPosition(), 0u);
    EXPECT_TRUE(mixer.OpenDevice());  // not ready: nothing to do
    CDataFile none;
    EXPECT_EQ(mixer.LoadWavStream(none), nullptr);
}

}  // namespace
