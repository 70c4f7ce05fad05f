// The wave-out device over SDL's audio queue, with SDL's dummy audio driver
// (it plays at the real rate into nothing): the position is what was handed
// to SDL, never behind it, and SDL is kept at most about one chunk ahead.
#include <gtest/gtest.h>

#ifdef TARVEX_HAVE_SDL

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio.h"

namespace {

TEST(AudioSdl, PositionFollowsWhatSdlTookAndStaysWithinAChunkOfRealTime) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::SelectAudioDriver("sdl");
    WAVEFORMATEX f{WAVE_FORMAT_PCM, 1, 11025, 11025, 1, 8, 0};
    HWAVEOUT device = nullptr;
    MMRESULT r = waveOutOpen(&device, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL);
    plat::SelectAudioDriver("");
    if (r != MMSYSERR_NOERROR) GTEST_SKIP() << "SDL's dummy audio driver is not available";

    std::vector<char> ring(32768, char(128));
    WAVEHDR h[4] = {};
    for (int i = 0; i < 4; ++i) {
        h[i].lpData = ring.data();
        h[i].dwBufferLength = 32768;
        h[i].dwLoops = 0x7FFFFF;
        h[i].dwFlags = i == 0 ? WHDR_BEGINLOOP : i == 3 ? WHDR_ENDLOOP : 0;
        ASSERT_EQ(waveOutPrepareHeader(device, &h[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(device, &h[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
    auto start = std::chrono::steady_clock::now();
    DWORD last = 0;
    DWORD first = 0;
    for (int i = 0; i < 60; ++i) {
        MMTIME t{TIME_SAMPLES, {0}};
        ASSERT_EQ(waveOutGetPosition(device, &t, sizeof(t)), MMSYSERR_NOERROR);
        if (i == 0) first = t.u.sample;
        EXPECT_GE(t.u.sample, last);  // never goes back
        last = t.u.sample;
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // One chunk (1024) handed ahead, SDL's own buffers and a generous
        // allowance for a slow machine.
        EXPECT_LE(double(t.u.sample), ms * 11.025 + 1024 + 4096) << "after " << ms << " ms";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The first read hands at most one chunk; later reads top it up as SDL plays.
    EXPECT_LE(first, 1024u);
    EXPECT_GT(last, first);
    EXPECT_EQ(waveOutBreakLoop(device), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutReset(device), MMSYSERR_NOERROR);
    for (WAVEHDR& x : h) EXPECT_EQ(waveOutUnprepareHeader(device, &x, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);

    // Opened again (as after every pause), the position starts again at 0
    // and follows SDL as before.
    plat::SelectAudioDriver("sdl");
    ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    plat::SelectAudioDriver("");
    for (WAVEHDR& x : h) {
        x.dwFlags = &x == &h[0] ? WHDR_BEGINLOOP : &x == &h[3] ? WHDR_ENDLOOP : 0;
        ASSERT_EQ(waveOutPrepareHeader(device, &x, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(device, &x, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
    MMTIME t{TIME_SAMPLES, {0}};
    ASSERT_EQ(waveOutGetPosition(device, &t, sizeof(t)), MMSYSERR_NOERROR);
    EXPECT_LE(t.u.sample, 1024u);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    DWORD before = t.u.sample;
    ASSERT_EQ(waveOutGetPosition(device, &t, sizeof(t)), MMSYSERR_NOERROR);
    EXPECT_GT(t.u.sample, before);
    EXPECT_EQ(waveOutReset(device), MMSYSERR_NOERROR);
    for (WAVEHDR& x : h) EXPECT_EQ(waveOutUnprepareHeader(device, &x, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
}

}  // namespace

#endif  // TARVEX_HAVE_SDL
