// The headless audio device: it plays at the output rate by the clock (the
// virtual clock in headless runs), keeps every byte it plays, and writes them
// as a WAV file for --audio-out at every close and at exit.
#include <cstdio>
#include <cstdlib>

#include "platform/audio_internal.h"
#include "platform/clock.h"
#include "platform/options.h"

namespace plat {
namespace {

// About 100 minutes of 8-bit mono at 11025 Hz; beyond it the capture stops
// growing.
constexpr size_t kMaxCaptureBytes = size_t(1) << 26;

struct Capture {
    std::vector<BYTE> data;
    WAVEFORMATEX format{};
    bool started = false;  // format and start tick are set
    DWORD startTick = 0;   // the time of data[0]
    bool open = false;
    DWORD openTick = 0;
    ULONGLONG consumed = 0;  // bytes played since the open, silence included
    bool full = false;
    bool atExitSet = false;
    std::string outPath;
};

// Never destroyed: the exit handler may run after static destructors.
Capture& Cap() {
    static Capture* capture = new Capture;
    return *capture;
}

BYTE SilenceByte(const WAVEFORMATEX& f) { return f.wBitsPerSample == 8 ? 128 : 0; }

// Bytes of `ms` milliseconds in the capture's format, whole frames.
ULONGLONG BytesForMs(const WAVEFORMATEX& f, DWORD ms) {
    return ULONGLONG(ms) * f.nSamplesPerSec / 1000 * f.nBlockAlign;
}

// Milliseconds from `since` to now; a clock that was started afresh and is
// behind `since` counts as 0.
DWORD MsSince(DWORD since) {
    DWORD d = GetTickCount() - since;
    return static_cast<LONG>(d) < 0 ? 0 : d;
}

void Append(const BYTE* bytes, size_t count, BYTE fill) {
    Capture& c = Cap();
    size_t room = c.data.size() < kMaxCaptureBytes ? kMaxCaptureBytes - c.data.size() : 0;
    if (count > room) {
        if (!c.full) std::fprintf(stderr, "Tarvex: the audio capture is full; later sound is not kept\n");
        c.full = true;
        count = room;
    }
    if (bytes)
        c.data.insert(c.data.end(), bytes, bytes + count);
    else
        c.data.insert(c.data.end(), count, fill);
}

void WriteOutFile() {
    Capture& c = Cap();
    if (!c.outPath.empty() && c.started) WriteCapturedAudio(c.outPath);
}

void WriteAtExit() {
    PumpAudio();
    WriteOutFile();
}

bool SameFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b) {
    return a.nChannels == b.nChannels && a.nSamplesPerSec == b.nSamplesPerSec &&
           a.wBitsPerSample == b.wBitsPerSample;
}

bool Open(const WAVEFORMATEX& format) {
    Capture& c = Cap();
    DWORD now = GetTickCount();
    if (!c.started || !SameFormat(c.format, format)) {
        c.data.clear();
        c.full = false;
        c.format = format;
        c.started = true;
        c.startTick = now;
    } else {
        // The time the device was closed is silence.
        ULONGLONG due = BytesForMs(c.format, MsSince(c.startTick));
        if (due > c.data.size()) Append(nullptr, static_cast<size_t>(due - c.data.size()), SilenceByte(c.format));
    }
    c.open = true;
    c.openTick = now;
    c.consumed = 0;
    c.outPath = GetOptions().audioOut;
    if (!c.outPath.empty() && !c.atExitSet) {
        c.atExitSet = true;
        std::atexit(WriteAtExit);
    }
    return true;
}

void Close() {
    Cap().open = false;
    WriteOutFile();
}

ULONGLONG Room() {
    Capture& c = Cap();
    ULONGLONG due = BytesForMs(c.format, MsSince(c.openTick));
    return due > c.consumed ? due - c.consumed : 0;
}

void Take(const BYTE* data, size_t count) {
    Append(data, count, 0);
    Cap().consumed += count;
}

void Starve(size_t count) {
    Append(nullptr, count, SilenceByte(Cap().format));
    Cap().consumed += count;
}

void PutLe(std::FILE* f, DWORD v, int bytes) {
    for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
}

}  // namespace

extern const AudioDriver kCaptureAudioDriver = {"capture", Open, Close, Room, Take, Starve};

const std::vector<BYTE>& CapturedAudio() {
    PumpAudio();
    return Cap().data;
}

const WAVEFORMATEX& CapturedAudioFormat() { return Cap().format; }

void ClearCapturedAudio() {
    PumpAudio();
    Capture& c = Cap();
    c.data.clear();
    c.full = false;
    c.startTick = GetTickCount();
    if (!c.open) c.started = false;
}

bool WriteCapturedAudio(const std::string& path) {
    Capture& c = Cap();
    if (!c.started) return false;
    std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "Tarvex: cannot write the audio file %s\n", path.c_str());
        return false;
    }
    const WAVEFORMATEX& w = c.format;
    DWORD n = static_cast<DWORD>(c.data.size());
    std::fputs("RIFF", f);
    PutLe(f, 36 + n, 4);
    std::fputs("WAVEfmt ", f);
    PutLe(f, 16, 4);
    PutLe(f, WAVE_FORMAT_PCM, 2);
    PutLe(f, w.nChannels, 2);
    PutLe(f, w.nSamplesPerSec, 4);
    PutLe(f, w.nSamplesPerSec * w.nBlockAlign, 4);
    PutLe(f, w.nBlockAlign, 2);
    PutLe(f, w.wBitsPerSample, 2);
    std::fputs("data", f);
    PutLe(f, n, 4);
    bool ok = n == 0 || std::fwrite(c.data.data(), 1, n, f) == n;
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        std::fprintf(stderr, "Tarvex: cannot write the audio file %s\n", path.c_str());
    }
    return ok;
}

}  // namespace plat
