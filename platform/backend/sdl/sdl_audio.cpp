// The desktop's audio for the wave-out device: SDL's audio queue, fed from
// the UI thread inside the waveOut calls (no SDL callback, so nothing races
// the mixer). The queue is kept at most one chunk ahead of what SDL has
// played; the device's position is what has been handed to SDL.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/audio_internal.h"

namespace plat {
namespace {

// Samples SDL may hold beyond what it has played: about 93 ms at 11025 Hz,
// several ticks of 20 ms, so a late tick does not starve it.
constexpr Uint32 kChunkSamples = 1024;

SDL_AudioDeviceID g_audio = 0;
bool g_playing = false;
Uint32 g_chunkBytes = 0;
WAVEFORMATEX g_format{};

void CloseAtExit() {
    if (g_audio) SDL_CloseAudioDevice(g_audio);
    g_audio = 0;
}

bool SameFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b) {
    return a.nChannels == b.nChannels && a.nSamplesPerSec == b.nSamplesPerSec &&
           a.wBitsPerSample == b.wBitsPerSample;
}

// The program closes and opens the device around every pause; SDL's device
// stays open across them (paused and emptied), so a pause does not cost a
// new connection to the desktop's sound server.
bool Open(const WAVEFORMATEX& format) {
    if (g_audio && !SameFormat(g_format, format)) {
        SDL_CloseAudioDevice(g_audio);
        g_audio = 0;
    }
    if (!g_audio) {
        if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "Tarvex: no audio (%s)\n", SDL_GetError());
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(format.nSamplesPerSec);
        want.format = format.wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        want.channels = static_cast<Uint8>(format.nChannels);
        want.samples = 512;
        want.callback = nullptr;  // queued from the UI thread
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts from this format itself.
        g_audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (g_audio == 0) {
            std::fprintf(stderr, "Tarvex: no audio device (%s)\n", SDL_GetError());
            return false;
        }
        g_format = format;
        static bool atExitSet = false;
        if (!atExitSet) std::atexit(CloseAtExit);
        atExitSet = true;
    }
    g_chunkBytes = kChunkSamples * format.nBlockAlign;
    SDL_ClearQueuedAudio(g_audio);
    SDL_PauseAudioDevice(g_audio, 0);
    g_playing = true;
    return true;
}

void Close() {
    if (g_audio) {
        SDL_PauseAudioDevice(g_audio, 1);
        SDL_ClearQueuedAudio(g_audio);
    }
    g_playing = false;
}

ULONGLONG Room() {
    if (!g_audio || !g_playing) return 0;
    Uint32 queued = SDL_GetQueuedAudioSize(g_audio);
    return queued < g_chunkBytes ? g_chunkBytes - queued : 0;
}

void Take(const BYTE* data, size_t count) {
    if (g_audio && g_playing) SDL_QueueAudio(g_audio, data, static_cast<Uint32>(count));
}

// SDL plays silence by itself when its queue runs dry.
void Starve(size_t) {}

}  // namespace

extern const AudioDriver kSdlAudioDriver = {"sdl", Open, Close, Room, Take, Starve};

}  // namespace plat
