// The wave-out device over the headless capture: headers, loop blocks, the
// position by the virtual clock, reset and close, the WAV file.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "platform/testing.h"
#include "tests/support/tempdir.h"

namespace {

WAVEFORMATEX MonoFormat() {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 1;
    f.nSamplesPerSec = 11025;
    f.nAvgBytesPerSec = 11025;
    f.nBlockAlign = 1;
    f.wBitsPerSample = 8;
    return f;
}

DWORD Position(HWAVEOUT device) {
    MMTIME t{};
    t.wType = TIME_SAMPLES;
    EXPECT_EQ(waveOutGetPosition(device, &t, sizeof(t)), MMSYSERR_NOERROR);
    EXPECT_EQ(t.wType, static_cast<UINT>(TIME_SAMPLES));
    return t.u.sample;
}

class AudioCapture : public ::testing::Test {
protected:
    void SetUp() override {
        plat::UseVirtualClock(true);
        plat::SelectAudioDriver("capture");
        plat::KeepCapturedAudio(true);
        plat::ClearCapturedAudio();
    }
    void TearDown() override {
        if (device) {
            waveOutReset(device);
            waveOutClose(device);
        }
        plat::SelectAudioDriver("");
        plat::KeepCapturedAudio(false);
        plat::ClearCapturedAudio();
        plat::UseVirtualClock(false);
    }
    void Open() {
        WAVEFORMATEX f = MonoFormat();
        ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    }
    void Queue(WAVEHDR* h, std::vector<char>& data, DWORD flags = 0, DWORD loops = 0) {
        std::memset(h, 0, sizeof(*h));
        h->lpData = data.data();
        h->dwBufferLength = static_cast<DWORD>(data.size());
        h->dwFlags = flags;
        h->dwLoops = loops;
        ASSERT_EQ(waveOutPrepareHeader(device, h, sizeof(*h)), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(device, h, sizeof(*h)), MMSYSERR_NOERROR);
    }
    // Headers written by a test live in the test: it stops the device before
    // they go.
    void Stop()
    {
        ASSERT_EQ(waveOutReset(device), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
        device = nullptr;
    }
    HWAVEOUT device = nullptr;
};

TEST(AudioCaps, ReportsTheElevenKilohertzFormatsOnTheMapper) {
    WAVEOUTCAPS caps;
    ASSERT_EQ(waveOutGetDevCaps(WAVE_MAPPER, &caps, sizeof(caps)), MMSYSERR_NOERROR);
    EXPECT_TRUE(caps.dwFormats & WAVE_FORMAT_1S08);
    EXPECT_TRUE(caps.dwFormats & WAVE_FORMAT_1M08);
    EXPECT_EQ(waveOutGetDevCaps(0, &caps, sizeof(caps)), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutGetDevCaps(3, &caps, sizeof(caps)), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(waveOutGetDevCaps(0, &caps, 4), MMSYSERR_INVALPARAM);
}

TEST_F(AudioCapture, NoDeviceMeansTheOpenFails) {
    plat::SelectAudioDriver("none");
    WAVEFORMATEX f = MonoFormat();
    HWAVEOUT h = nullptr;
    EXPECT_EQ(waveOutOpen(&h, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
    MMTIME t{TIME_SAMPLES, {0}};
    EXPECT_EQ(waveOutGetPosition(h, &t, sizeof(t)), MMSYSERR_INVALHANDLE);
}

TEST_F(AudioCapture, RefusesBadFormatsASecondOpenAndDeadHandles) {
    WAVEFORMATEX f = MonoFormat();
    f.nBlockAlign = 2;  // does not match 8-bit mono
    HWAVEOUT h = nullptr;
    EXPECT_EQ(waveOutOpen(&h, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT);
    Open();
    f = MonoFormat();
    EXPECT_EQ(waveOutOpen(&h, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    HWAVEOUT first = device;
    ASSERT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    device = nullptr;
    EXPECT_EQ(waveOutReset(first), MMSYSERR_INVALHANDLE);
    Open();
    EXPECT_NE(device, first);  // handles are never reused
    EXPECT_EQ(waveOutReset(first), MMSYSERR_INVALHANDLE);
}

// The mixer's arrangement: several headers over one ring, the first opening
// a loop block and the last closing it; the device plays the ring over and
// over and the position counts samples by the clock.
TEST_F(AudioCapture, LoopBlockPlaysTheRingOverAndOverByTheClock) {
    Open();
    std::vector<char> ring(100);
    std::iota(ring.begin(), ring.end(), 0);
    WAVEHDR h[4];
    for (int i = 0; i < 4; ++i)
        Queue(&h[i], ring, i == 0 ? WHDR_BEGINLOOP : i == 3 ? WHDR_ENDLOOP : 0, 0x7FFFFF);
    EXPECT_EQ(Position(device), 0u);
    plat::AdvanceVirtualClock(1000);
    EXPECT_EQ(Position(device), 11025u);
    const std::vector<BYTE>& cap = plat::CapturedAudio();
    ASSERT_EQ(cap.size(), 11025u);
    for (size_t i = 0; i < cap.size(); ++i) ASSERT_EQ(cap[i], i % 100) << i;
    // Inside the loop no header is done.
    for (const WAVEHDR& x : h) EXPECT_FALSE(x.dwFlags & WHDR_DONE);
    // Data written into the ring ahead of the position is what plays next.
    DWORD p = Position(device);
    ring[p % 100] = 77;
    plat::AdvanceVirtualClock(1);
    EXPECT_EQ(plat::CapturedAudio()[p], 77);
    // Close refuses while headers are queued; a reset frees them.
    EXPECT_EQ(waveOutClose(device), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutUnprepareHeader(device, &h[0], sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutReset(device), MMSYSERR_NOERROR);
    EXPECT_EQ(Position(device), 0u);
    for (WAVEHDR& x : h) {
        EXPECT_TRUE(x.dwFlags & WHDR_DONE);
        EXPECT_FALSE(x.dwFlags & WHDR_INQUEUE);
        EXPECT_EQ(waveOutUnprepareHeader(device, &x, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        EXPECT_FALSE(x.dwFlags & WHDR_PREPARED);
    }
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    device = nullptr;
}

TEST_F(AudioCapture, LoopPlaysItsCountThenTheQueueGoesOnThenStarves) {
    Open();
    std::vector<char> a(10, 1), b(10, 2), c(10, 3);
    WAVEHDR ha, hb, hc;
    Queue(&ha, a, WHDR_BEGINLOOP, 3);
    Queue(&hb, b, WHDR_ENDLOOP, 99);  // only the first header's count counts
    Queue(&hc, c);
    plat::AdvanceVirtualClock(10);  // 110 samples due: 60 + 10 played, then silence
    EXPECT_EQ(Position(device), 70u);
    const std::vector<BYTE>& cap = plat::CapturedAudio();
    ASSERT_EQ(cap.size(), 110u);
    std::vector<BYTE> expect;
    for (int pass = 0; pass < 3; ++pass) {
        expect.insert(expect.end(), 10, 1);
        expect.insert(expect.end(), 10, 2);
    }
    expect.insert(expect.end(), 10, 3);
    expect.insert(expect.end(), 40, 128);
    EXPECT_EQ(cap, expect);
    for (WAVEHDR* x : {&ha, &hb, &hc}) EXPECT_EQ(x->dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    device = nullptr;
}

TEST_F(AudioCapture, BreakLoopEndsTheLoopAfterItsCurrentPass) {
    Open();
    std::vector<char> a(50, 9), b(50, 8);
    WAVEHDR ha, hb;
    Queue(&ha, a, WHDR_BEGINLOOP | WHDR_ENDLOOP, 1000);
    Queue(&hb, b);
    plat::AdvanceVirtualClock(2);  // 22 samples into the first pass
    EXPECT_EQ(waveOutBreakLoop(device), MMSYSERR_NOERROR);
    plat::AdvanceVirtualClock(20);  // 242 due: 50 of the pass, 50 of b, silence
    EXPECT_EQ(Position(device), 100u);
    const std::vector<BYTE>& cap = plat::CapturedAudio();
    ASSERT_EQ(cap.size(), 242u);
    EXPECT_EQ(cap[49], 9);
    EXPECT_EQ(cap[50], 8);
    EXPECT_EQ(cap[99], 8);
    EXPECT_EQ(cap[100], 128);
    EXPECT_TRUE(ha.dwFlags & WHDR_DONE);
    Stop();
}

TEST_F(AudioCapture, HeadersMustBePreparedAndNotQueuedTwice) {
    Open();
    std::vector<char> a(10, 1);
    WAVEHDR h{};
    h.lpData = a.data();
    h.dwBufferLength = 10;
    EXPECT_EQ(waveOutWrite(device, &h, sizeof(h)), WAVERR_UNPREPARED);
    ASSERT_EQ(waveOutPrepareHeader(device, &h, sizeof(h)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(device, &h, sizeof(h)), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutWrite(device, &h, sizeof(h)), WAVERR_STILLPLAYING);
    plat::AdvanceVirtualClock(1);  // 11 samples: the header is done
    EXPECT_EQ(Position(device), 10u);
    EXPECT_TRUE(h.dwFlags & WHDR_DONE);
    // A done header may be written again; it plays after the starved gap.
    ASSERT_EQ(waveOutWrite(device, &h, sizeof(h)), MMSYSERR_NOERROR);
    plat::AdvanceVirtualClock(1);
    EXPECT_EQ(Position(device), 20u);
    MMTIME t{TIME_MS, {0}};
    ASSERT_EQ(waveOutGetPosition(device, &t, sizeof(t)), MMSYSERR_NOERROR);
    EXPECT_EQ(t.wType, static_cast<UINT>(TIME_BYTES));
    EXPECT_EQ(t.u.cb, 20u);
    Stop();
}

// The capture follows the clock across a close and a reopen (silence while
// closed) and is written as a canonical WAV file.
TEST_F(AudioCapture, CaptureIsTimeAlignedAcrossReopenAndWrittenAsWav) {
    Open();
    std::vector<char> ring(64, 50);
    WAVEHDR h;
    Queue(&h, ring, WHDR_BEGINLOOP | WHDR_ENDLOOP, 0x7FFFFF);
    plat::AdvanceVirtualClock(100);  // 1102 samples
    waveOutReset(device);
    waveOutUnprepareHeader(device, &h, sizeof(h));
    ASSERT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    device = nullptr;
    plat::AdvanceVirtualClock(100);  // closed
    Open();
    Queue(&h, ring, WHDR_BEGINLOOP | WHDR_ENDLOOP, 0x7FFFFF);
    EXPECT_EQ(Position(device), 0u);  // each open starts the position at 0
    plat::AdvanceVirtualClock(100);
    const std::vector<BYTE>& cap = plat::CapturedAudio();
    ASSERT_EQ(cap.size(), 3307u);  // 300 ms at 11025 Hz
    EXPECT_EQ(cap[1101], 50);
    EXPECT_EQ(cap[1102], 128);
    EXPECT_EQ(cap[2204], 128);
    EXPECT_EQ(cap[2205], 50);
    EXPECT_EQ(cap[3306], 50);
    Stop();

    TempDir dir;
    ASSERT_TRUE(plat::WriteCapturedAudio(dir.File("out.wav")));
    std::string wav = dir.Read("out.wav");
    ASSERT_EQ(wav.size(), 44u + 3307u);
    auto le32 = [&](size_t at) {
        return DWORD(BYTE(wav[at])) | DWORD(BYTE(wav[at + 1])) << 8 | DWORD(BYTE(wav[at + 2])) << 16 |
               DWORD(BYTE(wav[at + 3])) << 24;
    };
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(4), 36u + 3307u);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(16), 16u);
    EXPECT_EQ(le32(20), 0x00010001u);  // PCM, one channel
    EXPECT_EQ(le32(24), 11025u);
    EXPECT_EQ(le32(28), 11025u);
    EXPECT_EQ(le32(32), 0x00080001u);  // block align 1, 8 bits
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(le32(40), 3307u);
    EXPECT_EQ(BYTE(wav[44 + 2205]), 50);
    EXPECT_FALSE(plat::WriteCapturedAudio(dir.File("no/such/folder/out.wav")));
}

// With --audio-out the bytes go to the file as they are played, silence for
// the time the device was closed; the header's sizes are right after every
// close. Nothing is kept in memory unless a test asks for it.
TEST_F(AudioCapture, AudioOutStreamsToTheFileAndKeepsNothing) {
    plat::KeepCapturedAudio(false);
    TempDir dir;
    plat::Options options;
    options.audioOut = dir.File("out.wav");
    plat::SetOptions(options);
    auto le32 = [](const std::string& wav, size_t at) {
        return DWORD(BYTE(wav[at])) | DWORD(BYTE(wav[at + 1])) << 8 | DWORD(BYTE(wav[at + 2])) << 16 |
               DWORD(BYTE(wav[at + 3])) << 24;
    };
    Open();
    std::vector<char> ring(64, 50);
    WAVEHDR h;
    Queue(&h, ring, WHDR_BEGINLOOP | WHDR_ENDLOOP, 0x7FFFFF);
    plat::AdvanceVirtualClock(100);  // 1102 samples
    EXPECT_TRUE(plat::CapturedAudio().empty());
    waveOutReset(device);
    waveOutUnprepareHeader(device, &h, sizeof(h));
    ASSERT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    device = nullptr;
    std::string wav = dir.Read("out.wav");
    ASSERT_EQ(wav.size(), 44u + 1102u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(wav, 4), 36u + 1102u);
    EXPECT_EQ(le32(wav, 24), 11025u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(le32(wav, 40), 1102u);
    EXPECT_EQ(BYTE(wav[44 + 1101]), 50);

    plat::AdvanceVirtualClock(100);  // closed: silence
    Open();
    Queue(&h, ring, WHDR_BEGINLOOP | WHDR_ENDLOOP, 0x7FFFFF);
    plat::AdvanceVirtualClock(100);
    Stop();
    wav = dir.Read("out.wav");
    ASSERT_EQ(wav.size(), 44u + 3307u);
    EXPECT_EQ(le32(wav, 4), 36u + 3307u);
    EXPECT_EQ(le32(wav, 40), 3307u);
    EXPECT_EQ(BYTE(wav[44 + 1102]), 128);
    EXPECT_EQ(BYTE(wav[44 + 2204]), 128);
    EXPECT_EQ(BYTE(wav[44 + 2205]), 50);
    EXPECT_TRUE(plat::CapturedAudio().empty());
    plat::SetOptions(plat::Options{});
}

}  // namespace
