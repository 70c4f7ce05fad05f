// The headless audio device: it plays at the output rate by the clock (the
// virtual clock in headless runs). With --audio-out it streams what it plays
// to that WAV file as it goes, the header's sizes written at every close and
// at exit; it keeps the bytes in memory only while a test asks for them
// (KeepCapturedAudio), so a long run's memory stays flat.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/audio_internal.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "platform/testing.h"

namespace plat {
namespace {

// About 100 minutes of 8-bit mono at 11025 Hz; beyond it the bytes kept for
// tests stop growing.
constexpr size_t kMaxCaptureBytes = size_t(1) << 26;
// The largest data chunk a WAV file's 32-bit sizes describe.
constexpr ULONGLONG kMaxWavDataBytes = 0xFFFFFFFFull - 36;

struct Capture {
    bool keep = false;        // tests read the bytes: they are kept in `data`
    std::vector<BYTE> data;
    WAVEFORMATEX format{};
    bool started = false;     // format and start tick are set
    DWORD startTick = 0;      // the time of the first byte
    ULONGLONG total = 0;      // bytes played since the start tick, kept or not
    bool open = false;
    DWORD openTick = 0;
    ULONGLONG consumed = 0;   // bytes played since the open, silence included
    bool full = false;
    bool atExitSet = false;
    // --audio-out: the file being written and the bytes of its data chunk.
    std::string outPath;
    std::FILE* out = nullptr;
    ULONGLONG outBytes = 0;
    bool outFull = false;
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

void PutLe(std::FILE* f, DWORD v, int bytes) {
    for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
}

// The canonical 44-byte header of a PCM file whose data chunk holds `n` bytes.
void PutWavHeader(std::FILE* f, const WAVEFORMATEX& w, DWORD n) {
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
}

void StopStream(const char* why) {
    Capture& c = Cap();
    if (why) std::fprintf(stderr, "Tarvex: %s %s\n", why, c.outPath.c_str());
    if (c.out) std::fclose(c.out);
    c.out = nullptr;
}

// The header's sizes brought up to what the file holds, so the file is whole
// whenever the device is closed.
void FinishStreamHeader() {
    Capture& c = Cap();
    if (!c.out) return;
    const DWORD n = static_cast<DWORD>(c.outBytes);
    bool ok = std::fseek(c.out, 4, SEEK_SET) == 0;
    if (ok) PutLe(c.out, 36 + n, 4);
    ok = ok && std::fseek(c.out, 40, SEEK_SET) == 0;
    if (ok) PutLe(c.out, n, 4);
    ok = ok && std::fseek(c.out, 0, SEEK_END) == 0;
    ok = std::fflush(c.out) == 0 && ok && !std::ferror(c.out);
    if (!ok) StopStream("cannot write the audio file");
}

// A new file for --audio-out, in the capture's format, empty.
void StartStream() {
    Capture& c = Cap();
    StopStream(nullptr);
    c.outBytes = 0;
    c.outFull = false;
    if (c.outPath.empty()) return;
    c.out = std::fopen(c.outPath.c_str(), "wb");
    if (!c.out) {
        std::fprintf(stderr, "Tarvex: cannot write the audio file %s\n", c.outPath.c_str());
        return;
    }
    PutWavHeader(c.out, c.format, 0);
}

void StreamBytes(const BYTE* bytes, size_t count, BYTE fill) {
    Capture& c = Cap();
    if (!c.out) return;
    const ULONGLONG room = kMaxWavDataBytes - c.outBytes;
    if (count > room) {
        if (!c.outFull) std::fprintf(stderr, "Tarvex: the audio file is full; later sound is not written\n");
        c.outFull = true;
        count = static_cast<size_t>(room);
    }
    bool ok = true;
    if (bytes) {
        ok = std::fwrite(bytes, 1, count, c.out) == count;
    } else {
        BYTE block[4096];
        std::fill(block, block + sizeof block, fill);
        for (size_t left = count; ok && left > 0;) {
            const size_t n = left < sizeof block ? left : sizeof block;
            ok = std::fwrite(block, 1, n, c.out) == n;
            left -= n;
        }
    }
    c.outBytes += count;
    if (!ok) StopStream("cannot write the audio file");
}

void KeepBytes(const BYTE* bytes, size_t count, BYTE fill) {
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

// `count` bytes played: `bytes`, or `fill` repeated when null.
void Append(const BYTE* bytes, size_t count, BYTE fill) {
    Capture& c = Cap();
    c.total += count;
    StreamBytes(bytes, count, fill);
    if (c.keep) KeepBytes(bytes, count, fill);
}

void WriteAtExit() {
    PumpAudio();
    FinishStreamHeader();
    StopStream(nullptr);
}

bool SameFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b) {
    return a.nChannels == b.nChannels && a.nSamplesPerSec == b.nSamplesPerSec &&
           a.wBitsPerSample == b.wBitsPerSample;
}

bool Open(const WAVEFORMATEX& format) {
    Capture& c = Cap();
    DWORD now = GetTickCount();
    const std::string outPath = GetOptions().audioOut;
    if (!c.started || !SameFormat(c.format, format) || outPath != c.outPath) {
        c.data.clear();
        c.full = false;
        c.total = 0;
        c.format = format;
        c.started = true;
        c.startTick = now;
        c.outPath = outPath;
        StartStream();
    } else {
        // The time the device was closed is silence.
        ULONGLONG due = BytesForMs(c.format, MsSince(c.startTick));
        if (due > c.total) Append(nullptr, static_cast<size_t>(due - c.total), SilenceByte(c.format));
    }
    c.open = true;
    c.openTick = now;
    c.consumed = 0;
    if (!c.outPath.empty() && !c.atExitSet) {
        c.atExitSet = true;
        std::atexit(WriteAtExit);
    }
    return true;
}

void Close() {
    Cap().open = false;
    FinishStreamHeader();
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
    c.total = 0;
    c.startTick = GetTickCount();
    if (!c.open) c.started = false;
}

void KeepCapturedAudio(bool on) {
    Capture& c = Cap();
    c.keep = on;
    if (!on) {
        std::vector<BYTE>().swap(c.data);
        c.full = false;
    }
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
    DWORD n = static_cast<DWORD>(c.data.size());
    PutWavHeader(f, c.format, n);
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
