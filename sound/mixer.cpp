// The mixer's channels, ring and device. Samples are loaded in
// sound/wav_sample.cpp.
#include "sound/mixer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The output: 8-bit unsigned mono at 11025 Hz.
WAVEFORMATEX OutputFormat()
{
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 1;
    f.nSamplesPerSec = kMixRate;
    f.nAvgBytesPerSec = kMixRate;
    f.nBlockAlign = 1;
    f.wBitsPerSample = 8;
    f.cbSize = 0;
    return f;
}

// Each header plays the whole ring; the block of 64 repeats this often.
constexpr DWORD kHeaderLoops = 0x7FFFFF;

INT ClampRate(INT rate)
{
    return std::clamp(rate, kMinChannelRate, kMaxChannelRate);
}

// A sample's read position wraps to its start, the walk's error term with it.
inline void WrapAtEnd(CSoundChannel* c, INT length)
{
    // Runs before each read, because StepPosition may leave the position at or past the end. The
    // overshoot is dropped, not carried into the next pass.
    if (c->m_nPosition >= length) {
        c->m_nPosition = 0;
        c->m_nError = 2 * c->m_nRemainder - c->m_pSample->m_nStepLength;
    }
}

// One output sample's advance of the read position.
inline void StepPosition(CSoundChannel* c)
{
    // With length 1000 and rate 384, SetUpSteps gives a whole step of 1, an error of 0 and
    // corrections of +1000 and -1000. The first call moves by 2 and leaves the error at -1000, the
    // next moves by 1 and brings it back to 0: three source samples for two output samples, a
    // speed of 1.5.
    if (c->m_nError < 0) {
        c->m_nError += c->m_nStepIfNegative;
    } else {
        c->m_nError += c->m_nStepOtherwise;
        c->m_nPosition += 1;
    }
    c->m_nPosition += c->m_nWholeStep;
}

inline BYTE ClampOutput(INT value)
{
    // 254, not 255: the top of the range is never written.
    return static_cast<BYTE>(std::clamp(value, 0, 254));
}

} // namespace

CSoundMixer::CSoundMixer()
    : m_nState(0), m_bInitialised(0), m_nChannelCount(0), m_nBits(0), m_nMask(0), m_bDeviceOpen(0),
      m_nMixedUpTo(0), m_nStartCount(0), m_Headers(), m_Format(OutputFormat()), m_hDevice(nullptr)
{
}

CSoundMixer::~CSoundMixer()
{
    // The device must not go on reading a ring that is about to be freed.
    if (m_bDeviceOpen)
        CloseDevice();
    for (CSoundSample* s : m_Samples) {
        std::free(s->m_pData);
        delete s;
    }
}

BOOL CSoundMixer::Init(INT channels, INT bits)
{
    m_nState = 1;
    // Stays 0 until the ring and the headers are ready, so after the early return below
    // StartChannel and MixUpTo do nothing.
    m_bInitialised = 0;
    m_nMixedUpTo = 0;
    m_nChannelCount = std::max(channels, 0);
    // No other method resizes this vector, so the channel pointers StartChannel hands out stay
    // valid until the next Init.
    m_Channels.assign(static_cast<size_t>(m_nChannelCount) + 2, CSoundChannel{});
    m_bDeviceOpen = 0;
    ResetChannels();

    // The format tested is the 11.025 kHz stereo 8-bit one.
    WAVEOUTCAPS caps{};
    waveOutGetDevCaps(WAVE_MAPPER, &caps, sizeof(caps));
    if (!(caps.dwFormats & WAVE_FORMAT_1S08))
        return 0;

    m_nBits = std::clamp(bits, 8, 24);
    // A power-of-two size lets a growing stream position become a ring index by masking: 15 bits
    // give mask 32767, so position 32770 lands on index 2. The fill value 128 is silence in
    // unsigned 8-bit audio.
    m_nMask = (DWORD(1) << m_nBits) - 1;
    m_Ring.assign(size_t(m_nMask) + 1, 128);

    WAVEHDR h{};
    h.lpData = reinterpret_cast<LPSTR>(m_Ring.data());
    h.dwBufferLength = m_nMask + 1;
    h.dwUser = reinterpret_cast<DWORD_PTR>(this);
    h.dwLoops = kHeaderLoops;
    for (WAVEHDR& x : m_Headers)
        x = h;
    m_Format = OutputFormat();
    m_bInitialised = 1;
    return 1;
}

void CSoundMixer::ResetChannels()
{
    if (m_nState != 1)
        return;
    m_nMixedUpTo = 0;
    for (CSoundChannel& c : m_Channels) {
        c.m_pSample = nullptr;
        c.m_nPosition = 0;
        c.m_nLeft = 0;
        c.m_nShift = 0;
        c.m_nPriority = 0;
        c.m_bActive = 1;
    }
}

BOOL CSoundMixer::OpenDevice()
{
    if (m_nState != 1)
        return 1;
    if (!m_bInitialised)
        return 0;
    if (m_bDeviceOpen)
        return 1;
    if (waveOutOpen(&m_hDevice, WAVE_MAPPER, &m_Format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        m_bInitialised = 0;
        return 0;
    }
    // What was mixed before the pause must not play again after it.
    std::fill(m_Ring.begin(), m_Ring.end(), BYTE(128));
    for (int i = 0; i < kMixHeaderCount; ++i) {
        WAVEHDR& h = m_Headers[i];
        // Written afresh at each open, which drops the state bits of the last session. The first
        // and last headers mark the ends of the loop, so the device repeats all 64 as one block.
        h.dwFlags = i == 0 ? WHDR_BEGINLOOP : i == kMixHeaderCount - 1 ? WHDR_ENDLOOP : 0;
        h.dwBytesRecorded = 0;
        h.lpNext = nullptr;
        h.reserved = 0;
        waveOutPrepareHeader(m_hDevice, &h, sizeof(WAVEHDR));
    }
    m_nMixedUpTo = 0;
    m_bDeviceOpen = 1;
    BOOL ok = 1;
    for (WAVEHDR& h : m_Headers)
        if (waveOutWrite(m_hDevice, &h, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
            ok = 0;
    return ok;
}

BOOL CSoundMixer::CloseDevice()
{
    if (m_nState == 1) {
        if (!m_bInitialised || !m_bDeviceOpen)
            return 0;
        m_bDeviceOpen = 0;
        // The order matters: the reset hands the queued headers back, and until then they can't be
        // unprepared nor the device closed.
        waveOutBreakLoop(m_hDevice);
        waveOutReset(m_hDevice);
        for (WAVEHDR& h : m_Headers)
            waveOutUnprepareHeader(m_hDevice, &h, sizeof(WAVEHDR));
    }
    return waveOutClose(m_hDevice) == MMSYSERR_NOERROR;
}

DWORD CSoundMixer::GetPlayPosition()
{
    if (m_nState != 1 || !m_bDeviceOpen)
        return 0;
    MMTIME t{};
    t.wType = TIME_SAMPLES;
    if (waveOutGetPosition(m_hDevice, &t, sizeof(t)) != MMSYSERR_NOERROR)
        return 0;
    return t.u.sample;
}

void CSoundMixer::SetUpSteps(CSoundChannel* c, INT rate)
{
    const INT len = c->m_pSample->m_nStepLength;
    // Multiplied in 64 bits, since a long sample times a rate of up to 4096 overflows 32. The
    // length must be above 0 for the divisions; both callers check it.
    const LONGLONG scaled = (static_cast<LONGLONG>(len) * rate) >> 8;
    const INT q = static_cast<INT>(scaled / len);
    const INT r = static_cast<INT>(scaled % len);
    c->m_nWholeStep = q;
    c->m_nRemainder = r;
    c->m_nError = 2 * r - len;
    c->m_nStepIfNegative = 2 * r;
    c->m_nStepOtherwise = 2 * (r - len);
}

CSoundChannel* CSoundMixer::StartChannel(CSoundSample* sample, INT playLength, INT rate, INT volume,
                                         INT priority, BOOL freeOnly)
{
    if (!sample || m_nState != 1 || !m_bInitialised)
        return nullptr;
    // A sample without bytes cannot be stepped through.
    if (sample->m_nLength <= 0 || sample->m_nStepLength <= 0 || !sample->m_pData)
        return nullptr;

    CSoundChannel* chosen = nullptr;
    INT best = priority;
    // A free channel ends the search even when a busy one was already picked. With busy channels
    // at priorities 2, 1 and 1 and a request at 1, the first is passed over, the second picked,
    // and the third replaces it.
    for (INT i = 0; i < m_nChannelCount; ++i) {
        CSoundChannel* c = &m_Channels[static_cast<size_t>(i)];
        if (!c->m_pSample) {
            chosen = c;
            break;
        }
        if (!freeOnly && c->m_nPriority <= best) {
            chosen = c;
            best = c->m_nPriority;
        }
    }
    if (!chosen)
        return nullptr;

    CSoundChannel* c = chosen;
    // A larger volume value is quieter: 0 keeps full amplitude, 2048 shifts by 1 and halves it.
    // The clamp keeps the shift count valid for a 32-bit value.
    c->m_nShift = std::clamp(volume >> 11, 0, 31);
    c->m_pSample = sample;
    c->m_nRate = ClampRate(rate);
    c->m_nPriority = priority;
    c->m_bActive = 1;
    SetUpSteps(c, c->m_nRate);
    c->m_nPosition = 0;
    c->m_nLeft = playLength != 0 ? playLength : sample->m_nLength;
    // The number comes from one counter for the whole mixer; CSoundLoop compares it to notice that
    // another sound took its channel.
    c->m_nStartSerial = ++m_nStartCount;

    // Mixed at once into what is already filled ahead of the device, so the
    // sound is heard from the play position on.
    if (m_bDeviceOpen) {
        const DWORD p = GetPlayPosition();
        // Read as signed below, so it holds when the counters wrap. With 5000 mixed and the device
        // at 4600, the sound is added to positions 4600 to 4999 and MixUpTo carries on at 5000.
        DWORD span = m_nMixedUpTo - p;
        if (static_cast<LONG>(span) > 0) {
            span = std::min(span, m_nMask + 1);
            const BYTE* data = sample->m_pData;
            const INT len = sample->m_nLength;
            for (DWORD pos = p; pos != p + span; ++pos) {
                WrapAtEnd(c, len);
                BYTE& slot = m_Ring[pos & m_nMask];
                // The slot already carries the 128 bias and the other sounds, so only the centred
                // value is added: a slot of 200 and a byte of 228 at shift 1 give 200 + 50 = 250.
                slot = ClampOutput(slot + ((static_cast<INT>(data[c->m_nPosition]) - 128) >> c->m_nShift));
                StepPosition(c);
                if (--c->m_nLeft == 0)
                    break;
            }
        }
    }
    // A sound that ended within the filled part frees its channel here. Null then does not mean it
    // was dropped: it is already in the ring.
    if (c->m_nLeft == 0) {
        c->m_pSample = nullptr;
        return nullptr;
    }
    return c;
}

void CSoundMixer::SetChannelRate(CSoundChannel* channel, INT rate)
{
    if (!channel || m_nState != 1 || !channel->m_pSample)
        return;
    rate = ClampRate(rate);
    // Measured from the rate last applied, so small changes add up until they pass the limit: from
    // 256, 272 is ignored and 273 restarts the sample. m_nLeft is kept, so the play length does
    // not begin again.
    const INT change = rate - channel->m_nRate;
    if (change >= -16 && change <= 16)
        return;
    if (channel->m_pSample->m_nStepLength <= 0)
        return;
    channel->m_nRate = rate;
    SetUpSteps(channel, rate);
    channel->m_nPosition = 0;
}

DWORD CSoundMixer::MixUpTo(DWORD target)
{
    if (m_nState != 1 || !m_bInitialised || !m_bDeviceOpen)
        return 0;
    DWORD span = target - m_nMixedUpTo;
    // Never back over what is mixed (it would be mixed twice), never more
    // than the ring holds.
    if (static_cast<LONG>(span) <= 0)
        return target;
    // When the gap exceeds the ring, the oldest positions are skipped: with 0 mixed, a target of
    // 40000 and a ring of 32768, mixing begins at 7232.
    if (span > m_nMask + 1)
        span = m_nMask + 1;
    BYTE* ring = m_Ring.data();
    CSoundChannel* channels = m_Channels.data();
    const INT count = m_nChannelCount;
    for (DWORD pos = target - span; pos != target; ++pos) {
        INT sum = 0;
        for (INT i = 0; i < count; ++i) {
            CSoundChannel* c = &channels[i];
            if (!c->m_bActive || !c->m_pSample)
                continue;
            WrapAtEnd(c, c->m_pSample->m_nLength);
            sum += (static_cast<INT>(c->m_pSample->m_pData[c->m_nPosition]) - 128) >> c->m_nShift;
            StepPosition(c);
            if (--c->m_nLeft == 0)
                ChannelDone(c);
        }
        // Unlike StartChannel, this overwrites the slot, which may still hold sound from the
        // previous lap. With no channel playing, 128 is written.
        ring[pos & m_nMask] = ClampOutput(sum + 128);
    }
    m_nMixedUpTo = target;
    return target;
}

void CSoundMixer::ChannelDone(CSoundChannel* channel)
{
    if (!channel)
        return;
    channel->m_bActive = 0;
    channel->m_pSample = nullptr;
}

void CSoundMixer::StopAllChannels()
{
    for (INT i = 0; i < m_nChannelCount; ++i)
        ChannelDone(&m_Channels[static_cast<size_t>(i)]);
}

void CSoundMixer::Shutdown()
{
    if (!m_bInitialised)
        return;
    ResetChannels();
    // Must come before m_bInitialised is cleared, because CloseDevice returns early without it.
    // The samples stay loaded until the destructor.
    if (m_bDeviceOpen)
        CloseDevice();
    m_nChannelCount = 0;
    m_bInitialised = 0;
}
