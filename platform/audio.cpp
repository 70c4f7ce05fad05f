// The wave-out device: the queue of headers, the loop blocks, the position.
// The bytes go to a driver (the headless capture or SDL's audio queue) that
// says how many it may take now; they are taken inside the waveOut calls, on
// the caller's thread, so the mixer never races a callback.
#include <algorithm>
#include <cstring>

#include "platform/audio_internal.h"
#include "platform/backend.h"

namespace plat {
namespace {

constexpr WCHAR kDeviceName[] = u"Tarvex audio out";

struct Device {
    bool open = false;
    UINT_PTR handle = 0;
    const AudioDriver* driver = nullptr;
    WAVEFORMATEX format{};
    // Queued headers in play order. Headers before the one playing are done
    // and gone, so a loop block always starts at the front.
    std::vector<WAVEHDR*> queue;
    size_t current = 0;    // the header playing
    DWORD offset = 0;      // bytes of it already played
    bool inLoop = false;
    DWORD loopsLeft = 0;   // passes still to play, this one included
    bool breakLoop = false;
    ULONGLONG loopPassBytes = 0;
    ULONGLONG played = 0;  // bytes since the open or the last reset
};

Device g_device;
UINT_PTR g_lastHandle = 0;
std::string g_driverName;

const AudioDriver* ChooseDriver() {
    const std::string& name = g_driverName;
    if (name == "none") return nullptr;
    if (name == "capture") return &kCaptureAudioDriver;
#ifdef TARVEX_HAVE_SDL
    if (name == "sdl") return &kSdlAudioDriver;
#endif
    if (!name.empty()) return nullptr;
    if (ActiveBackend()->virtualClock) return &kCaptureAudioDriver;
#ifdef TARVEX_HAVE_SDL
    return &kSdlAudioDriver;
#else
    return nullptr;
#endif
}

bool IsOurs(HWAVEOUT device) {
    return g_device.open && reinterpret_cast<UINT_PTR>(device) == g_device.handle;
}

void MarkDone(WAVEHDR* h) {
    h->dwFlags = (h->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
}

// Retires the headers queue[0..last].
void RetireFront(size_t last) {
    for (size_t i = 0; i <= last && i < g_device.queue.size(); ++i) MarkDone(g_device.queue[i]);
    g_device.queue.erase(g_device.queue.begin(),
                         g_device.queue.begin() + static_cast<std::ptrdiff_t>(std::min(last + 1, g_device.queue.size())));
    g_device.current = 0;
}

// The header playing has been played to its end.
void FinishHeader() {
    Device& d = g_device;
    WAVEHDR* h = d.queue[d.current];
    d.offset = 0;
    if (!d.inLoop) {
        RetireFront(d.current);
        return;
    }
    if (!(h->dwFlags & WHDR_ENDLOOP)) {
        ++d.current;
        return;
    }
    // End of a pass. A pass that played nothing would spin: it ends the loop.
    if (!d.breakLoop && d.loopsLeft > 1 && d.loopPassBytes > 0) {
        --d.loopsLeft;
        d.loopPassBytes = 0;
        d.current = 0;
        return;
    }
    d.inLoop = false;
    d.breakLoop = false;
    RetireFront(d.current);
}

void ResetQueue() {
    for (WAVEHDR* h : g_device.queue) MarkDone(h);
    g_device.queue.clear();
    g_device.current = 0;
    g_device.offset = 0;
    g_device.inLoop = false;
    g_device.breakLoop = false;
    g_device.loopPassBytes = 0;
}

bool ValidFormat(const WAVEFORMATEX* f) {
    if (!f || f->wFormatTag != WAVE_FORMAT_PCM) return false;
    if (f->nChannels < 1 || f->nChannels > 2) return false;
    if (f->wBitsPerSample != 8 && f->wBitsPerSample != 16) return false;
    if (f->nSamplesPerSec < 4000 || f->nSamplesPerSec > 48000) return false;
    return f->nBlockAlign == f->nChannels * f->wBitsPerSample / 8;
}

}  // namespace

void PumpAudio() {
    Device& d = g_device;
    if (!d.open) return;
    ULONGLONG room = d.driver->room();
    while (room > 0) {
        if (d.current >= d.queue.size()) {
            d.driver->starve(static_cast<size_t>(room));
            return;
        }
        WAVEHDR* h = d.queue[d.current];
        if (d.offset == 0 && !d.inLoop && (h->dwFlags & WHDR_BEGINLOOP)) {
            d.inLoop = true;
            d.loopsLeft = h->dwLoops ? h->dwLoops : 1;
            d.loopPassBytes = 0;
        }
        DWORD left = h->dwBufferLength > d.offset ? h->dwBufferLength - d.offset : 0;
        DWORD n = static_cast<DWORD>(std::min<ULONGLONG>(left, room));
        if (n > 0) {
            d.driver->take(reinterpret_cast<const BYTE*>(h->lpData) + d.offset, n);
            d.offset += n;
            d.played += n;
            d.loopPassBytes += n;
            room -= n;
        }
        if (d.offset >= h->dwBufferLength) FinishHeader();
    }
}

void SelectAudioDriver(const std::string& name) { g_driverName = name; }

}  // namespace plat

using plat::g_device;

MMRESULT waveOutGetDevCaps(UINT_PTR deviceId, LPWAVEOUTCAPS caps, UINT size) {
    if (deviceId != 0 && deviceId != static_cast<UINT_PTR>(WAVE_MAPPER)) return MMSYSERR_BADDEVICEID;
    if (!caps || size < sizeof(WAVEOUTCAPS)) return MMSYSERR_INVALPARAM;
    std::memset(caps, 0, sizeof(*caps));
    caps->vDriverVersion = 0x0100;
    std::memcpy(caps->szPname, plat::kDeviceName, sizeof(plat::kDeviceName));
    // Every rate, mono and stereo, 8 and 16 bits: the drivers convert.
    caps->dwFormats = 0x00000FFFu;
    caps->wChannels = 2;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutOpen(LPHWAVEOUT device, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR, DWORD_PTR,
                     DWORD flags) {
    if (deviceId != 0 && deviceId != WAVE_MAPPER) return MMSYSERR_BADDEVICEID;
    if (flags != CALLBACK_NULL) return MMSYSERR_NOTSUPPORTED;
    if (!device) return MMSYSERR_INVALPARAM;
    if (!plat::ValidFormat(format)) return WAVERR_BADFORMAT;
    if (g_device.open) return MMSYSERR_ALLOCATED;
    const plat::AudioDriver* driver = plat::ChooseDriver();
    if (!driver || !driver->open(*format)) return MMSYSERR_NODRIVER;
    g_device = plat::Device{};
    g_device.open = true;
    g_device.handle = ++plat::g_lastHandle;
    g_device.driver = driver;
    g_device.format = *format;
    *device = reinterpret_cast<HWAVEOUT>(g_device.handle);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size) {
    if (!plat::IsOurs(device)) return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(WAVEHDR) || (!header->lpData && header->dwBufferLength))
        return MMSYSERR_INVALPARAM;
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size) {
    if (!plat::IsOurs(device)) return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
    plat::PumpAudio();
    if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT size) {
    if (!plat::IsOurs(device)) return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
    if (!(header->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
    if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    // What was due before this header arrived has been played (or starved).
    plat::PumpAudio();
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    g_device.queue.push_back(header);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetPosition(HWAVEOUT device, LPMMTIME time, UINT size) {
    if (!plat::IsOurs(device)) return MMSYSERR_INVALHANDLE;
    if (!time || size < sizeof(MMTIME)) return MMSYSERR_INVALPARAM;
    plat::PumpAudio();
    ULONGLONG bytes = g_device.played;
    if (time->wType == TIME_SAMPLES) {
        time->u.sample = static_cast<DWORD>(bytes / std::max<WORD>(1, g_device.format.nBlockAlign));
    } else {
        time->wType = TIME_BYTES;
        time->u.cb = static_cast<DWORD>(bytes);
    }
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT device) {
    if (!plat::IsOurs(device)) return MMSYSERR_INVALHANDLE;
    plat::PumpAudio();
    plat::ResetQueue();
    g_device.played = 0;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutBreakLoop(HWAVEOUT device) {
    if (!plat::IsOurs(device)) return MMSYSERR_INVALHANDLE;
    plat::PumpAudio();
    if (g_device.inLoop) g_device.breakLoop = true;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT device) {
    if (!plat::IsOurs(device)) return MMSYSERR_INVALHANDLE;
    plat::PumpAudio();
    if (!g_device.queue.empty()) return WAVERR_STILLPLAYING;
    g_device.driver->close();
    g_device.open = false;
    g_device.driver = nullptr;
    return MMSYSERR_NOERROR;
}
