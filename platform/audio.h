// Wave-out audio: one output device that plays a queue of prepared headers.
//
// The program's mixer opens the device, writes a block of headers that loop
// over one ring buffer, and reads the play position to know how far ahead to
// mix. There is no device callback: the device takes data from the headers
// only inside the waveOut calls, on the caller's thread.
//
// - Desktop (SDL): the bytes are handed to SDL's audio queue, which is kept
//   at most one chunk ahead of what SDL has played; the play position is the
//   count of bytes handed over, so nothing already handed is ever mixed into.
// - Headless: a capture device takes the bytes at the output rate by the
//   virtual clock and streams them to a WAV file when --audio-out names one
//   (the header's sizes written at every close and at exit); it keeps them
//   in memory only for tests that ask (KeepCapturedAudio, platform/testing.h).
//
// With no audio device, waveOutOpen fails and nothing plays. Only
// CALLBACK_NULL is supported: callers poll the position.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

typedef UINT MMRESULT;
typedef HWAVEOUT* LPHWAVEOUT;

#define WAVE_MAPPER ((UINT)-1)

#define MMSYSERR_NOERROR 0u
#define MMSYSERR_ERROR 1u
#define MMSYSERR_BADDEVICEID 2u
#define MMSYSERR_ALLOCATED 4u
#define MMSYSERR_INVALHANDLE 5u
#define MMSYSERR_NODRIVER 6u
#define MMSYSERR_NOTSUPPORTED 8u
#define MMSYSERR_INVALFLAG 10u
#define MMSYSERR_INVALPARAM 11u
#define WAVERR_BADFORMAT 32u
#define WAVERR_STILLPLAYING 33u
#define WAVERR_UNPREPARED 34u

// waveOutOpen flags: how the device reports finished headers.
#define CALLBACK_NULL 0x00000000u

// Header flags.
#define WHDR_DONE 0x00000001u
#define WHDR_PREPARED 0x00000002u
#define WHDR_BEGINLOOP 0x00000004u
#define WHDR_ENDLOOP 0x00000008u
#define WHDR_INQUEUE 0x00000010u

// WAVEOUTCAPS dwFormats bits: rate (11.025, 22.05, 44.1 kHz), mono or
// stereo, 8 or 16 bits.
#define WAVE_FORMAT_1M08 0x00000001u
#define WAVE_FORMAT_1S08 0x00000002u
#define WAVE_FORMAT_1M16 0x00000004u
#define WAVE_FORMAT_1S16 0x00000008u
#define WAVE_FORMAT_2M08 0x00000010u
#define WAVE_FORMAT_2S08 0x00000020u
#define WAVE_FORMAT_2M16 0x00000040u
#define WAVE_FORMAT_2S16 0x00000080u
#define WAVE_FORMAT_4M08 0x00000100u
#define WAVE_FORMAT_4S08 0x00000200u
#define WAVE_FORMAT_4M16 0x00000400u
#define WAVE_FORMAT_4S16 0x00000800u

#define WAVE_FORMAT_PCM 1

// MMTIME types.
#define TIME_MS 0x0001u
#define TIME_SAMPLES 0x0002u
#define TIME_BYTES 0x0004u

typedef struct tWAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
} WAVEFORMATEX, *LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;

typedef struct wavehdr_tag {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    DWORD dwLoops;  // on a WHDR_BEGINLOOP header: passes of the loop block
    struct wavehdr_tag* lpNext;
    DWORD_PTR reserved;
} WAVEHDR, *LPWAVEHDR;

typedef struct tagWAVEOUTCAPS {
    WORD wMid;
    WORD wPid;
    UINT vDriverVersion;
    WCHAR szPname[32];
    DWORD dwFormats;
    WORD wChannels;
    WORD wReserved1;
    DWORD dwSupport;
} WAVEOUTCAPS, *LPWAVEOUTCAPS;

typedef struct mmtime_tag {
    UINT wType;
    union {
        DWORD ms;
        DWORD sample;
        DWORD cb;
    } u;
} MMTIME, *LPMMTIME;

// The one device (id 0, or WAVE_MAPPER): its formats and channels.
MMRESULT waveOutGetDevCaps(UINT_PTR deviceId, LPWAVEOUTCAPS caps, UINT size);
// Opens the device for PCM output in `format` (8 or 16 bits, 1 or 2
// channels); the position starts at 0. Fails with MMSYSERR_ALLOCATED while
// it is open, MMSYSERR_NODRIVER when there is no audio device.
MMRESULT waveOutOpen(LPHWAVEOUT device, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags);
MMRESULT waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size);
// Fails with WAVERR_STILLPLAYING while the header is queued.
MMRESULT waveOutUnprepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size);
// Queues a prepared header. The headers from one marked WHDR_BEGINLOOP to
// the next marked WHDR_ENDLOOP play as a block, dwLoops times (of the first);
// headers inside a loop are marked done only when the loop ends.
MMRESULT waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT size);
// Samples (TIME_SAMPLES) or bytes (TIME_BYTES) played since the open or the
// last reset; other types are answered in bytes.
MMRESULT waveOutGetPosition(HWAVEOUT device, LPMMTIME time, UINT size);
// Stops playing: every queued header is marked done and leaves the queue;
// the position returns to 0.
MMRESULT waveOutReset(HWAVEOUT device);
// The loop playing ends after its current pass.
MMRESULT waveOutBreakLoop(HWAVEOUT device);
// Fails with WAVERR_STILLPLAYING while headers are queued.
MMRESULT waveOutClose(HWAVEOUT device);

namespace plat {

// Which device waveOutOpen uses: "capture" (the headless capture), "sdl" (the
// desktop's audio, when built), "none" (no audio device: the open fails), or
// an empty name for the default, which follows the front end (the capture on
// the virtual clock, SDL otherwise).
void SelectAudioDriver(const std::string& name);

// The capture: every byte the capture device played while KeepCapturedAudio
// was on, in the format of the first open, time-aligned from that open
// (silence while the device was closed or had nothing queued). Reading it
// first takes what is due by now.
const std::vector<BYTE>& CapturedAudio();
// The format of the capture (zeroed before the first open).
const WAVEFORMATEX& CapturedAudioFormat();
// Empties the capture; the next open starts it afresh.
void ClearCapturedAudio();
// Writes the kept capture as a canonical WAV file (44-byte header); false when the
// file cannot be written or the device was never opened.
bool WriteCapturedAudio(const std::string& path);

}  // namespace plat
