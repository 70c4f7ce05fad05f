// The drivers behind the wave-out device: where the played bytes go and how
// many the device may take now. The device itself (header queue, loops,
// position) is in audio.cpp; a driver only paces and sinks bytes.
#pragma once

#include "platform/audio.h"

namespace plat {

struct AudioDriver {
    const char* name;
    // Opens the output in `format`; false when there is no such device.
    bool (*open)(const WAVEFORMATEX& format);
    void (*close)();
    // Bytes the device may take now (the capture: what the clock has reached;
    // SDL: up to one chunk beyond what SDL still holds).
    ULONGLONG (*room)();
    // Bytes played.
    void (*take)(const BYTE* data, size_t count);
    // `count` bytes of time passed with nothing queued (a starved device).
    void (*starve)(size_t count);
};

extern const AudioDriver kCaptureAudioDriver;
#ifdef TARVEX_HAVE_SDL
extern const AudioDriver kSdlAudioDriver;
#endif

// Takes from the device's queue what the driver has room for now; called by
// every waveOut call and by the capture's readers.
void PumpAudio();

}  // namespace plat
