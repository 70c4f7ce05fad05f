// The sound mixer: a few playing samples mixed into one stream of 8-bit mono
// audio at 11025 Hz.
//
// The mixer owns a ring of 2^bits bytes that the wave-out device plays over
// and over through 64 looping headers, and it writes mixed samples into the
// ring a little ahead of the device's play position. There is no audio
// thread: the sound manager calls MixUpTo from the 20 ms tick, and a sound
// that starts between two ticks is mixed at once into the part of the ring
// already filled ahead, so it is heard without waiting for the next tick.
//
// Each channel plays one sample at its own speed (rate 256 = the sample's own
// speed), attenuated by a right shift, with a priority by which new sounds
// take channels from old ones.
#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/types.h"

class CDataFile;

// One loaded sample: 8-bit unsigned mono bytes at the output rate.
struct CSoundSample {
    INT m_nReserved = 0;
    BYTE* m_pData = nullptr;
    INT m_nLength = 0;      // bounds the read position
    INT m_nStepLength = 0;  // the base of the resampling steps (equal to the length)
    INT m_nIndex = 0;       // place in the mixer's table
};

struct CSoundChannel {
    CSoundSample* m_pSample = nullptr;  // null: the channel is free
    // The resampling: the position advances by m_nWholeStep per output
    // sample, plus one more whenever the error term says so (a Bresenham
    // walk of rate / 256 samples per output sample).
    INT m_nRemainder = 0;
    INT m_nError = 0;
    INT m_nStepIfNegative = 0;
    INT m_nStepOtherwise = 0;
    INT m_nWholeStep = 0;
    INT m_nPosition = 0;  // read position in the sample
    INT m_nLeft = 0;      // output samples still to play
    INT m_nRate = 0;
    INT m_nShift = 0;     // each sample byte is shifted right by this
    INT m_nPriority = 0;
    INT m_bActive = 0;
    // Counts the starts of sounds on this channel, so that whoever started a
    // sound can tell whether the channel still plays it.
    DWORD m_nStartSerial = 0;
};

// Output samples per second.
constexpr DWORD kMixRate = 11025;
// Play length of the looping cues: practically endless.
constexpr INT kLoopPlayLength = 0x7FFFFFFF;
// Rates are held to this range (256 = the sample's own speed).
constexpr INT kMinChannelRate = 16;
constexpr INT kMaxChannelRate = 4096;
// How far ahead of the play position the ring may be mixed: longer than a
// slow frame plus the device's chunk, far shorter than the ring. A sound
// stopped sounds on for at most this many samples.
constexpr DWORD kMaxMixLead = 4096;
// Wave-out headers over the ring.
constexpr int kMixHeaderCount = 64;

class CSoundMixer {
public:
    CSoundMixer();
    ~CSoundMixer();
    CSoundMixer(const CSoundMixer&) = delete;
    CSoundMixer& operator=(const CSoundMixer&) = delete;

    // Allocates the channels and the ring of 2^bits bytes; returns 0 (and the
    // mixer stays silent) when the device lacks the 11 kHz 8-bit formats.
    BOOL Init(INT channels, INT bits);
    // Opens the device and starts the looping headers; the ring starts
    // silent. 1 when open; 0 when not initialised or the open fails (then the
    // mixer stays silent for the rest of the run).
    BOOL OpenDevice();
    BOOL CloseDevice();
    // Samples played since the device was opened; 0 when it is not open.
    DWORD GetPlayPosition();
    // Reads a ".wav" stream: the 44-byte header is skipped unread, the rest is
    // taken as samples. Null when not initialised or the stream holds no
    // sample bytes.
    CSoundSample* LoadWavStream(CDataFile& file);
    // Starts a sample: play length 0 plays it once, any other value is the
    // number of output samples, the sample repeating. volume >> 11 is the
    // shift. Takes the first free channel, else (unless freeOnly) the one of
    // the lowest priority at most `priority`, the later of equals. The
    // channel, or null when the sound is dropped.
    CSoundChannel* StartChannel(CSoundSample* sample, INT playLength, INT rate, INT volume, INT priority,
                                BOOL freeOnly = FALSE);
    // A new speed for a playing channel, when it differs by more than 16;
    // the sample restarts at 0.
    void SetChannelRate(CSoundChannel* channel, INT rate);
    // Mixes every position from MixedUpTo to `target`; returns the target, 0
    // when nothing could be mixed.
    DWORD MixUpTo(DWORD target);
    // Ends the sound of a channel: the channel is free.
    void ChannelDone(CSoundChannel* channel);
    void StopAllChannels();
    // Clears every channel.
    void ResetChannels();
    // Stops and closes; the mixer is silent afterwards.
    void Shutdown();

    BOOL IsChannelFree(const CSoundChannel* channel) const { return !channel || !channel->m_pSample; }
    DWORD GetMixedUpTo() const { return m_nMixedUpTo; }
    void SetMixedUpTo(DWORD position) { m_nMixedUpTo = position; }
    INT GetChannelCount() const { return m_nChannelCount; }
    CSoundChannel* GetChannel(INT index) { return &m_Channels[static_cast<size_t>(index)]; }
    INT GetSampleCount() const { return static_cast<INT>(m_Samples.size()); }
    const BYTE* GetRing() const { return m_Ring.data(); }
    DWORD GetRingMask() const { return m_nMask; }
    BOOL IsInitialised() const { return m_bInitialised; }
    BOOL IsDeviceOpen() const { return m_bDeviceOpen; }

private:
    void SetUpSteps(CSoundChannel* channel, INT rate);

    INT m_nState;         // 1 once Init ran
    INT m_bInitialised;
    std::vector<CSoundChannel> m_Channels;  // the channel count + 2 (the two extra never play)
    INT m_nChannelCount;
    std::vector<BYTE> m_Ring;
    INT m_nBits;
    DWORD m_nMask;
    INT m_bDeviceOpen;
    std::vector<CSoundSample*> m_Samples;  // grows with every load
    DWORD m_nMixedUpTo;   // the ring holds mixed data up to here (exclusive)
    DWORD m_nStartCount;  // numbers the starts (CSoundChannel::m_nStartSerial)
    WAVEHDR m_Headers[kMixHeaderCount];
    WAVEFORMATEX m_Format;
    HWAVEOUT m_hDevice;
};
