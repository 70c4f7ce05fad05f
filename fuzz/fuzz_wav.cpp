// Reads any bytes as a ".wav" sample stream and plays the sample, if one was
// taken, once and looping at several rates and volumes, mixing it into the
// ring: every read must stay inside the sample.
#include <cstdint>
#include <cstring>

#include "core/datafile.h"
#include "core/stream.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "sound/mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 16)
        return 0;
    static const bool ready = [] {
        plat::UseVirtualClock(true);
        plat::SelectAudioDriver("capture");
        return true;
    }();
    (void)ready;
    // A mixer of its own per input: its samples go with it.
    CSoundMixer mixer;
    mixer.Init(3, 15);
    mixer.OpenDevice();
    // Some of the ring is mixed ahead, so the starts below pre-mix into it.
    mixer.MixUpTo(200);
    CDataFile file;
    CMemoryStream* stream = new CMemoryStream;
    if (size > 0)
        stream->Write(data, static_cast<DWORD>(size));
    stream->Seek(0, STREAM_BEGIN);
    file.m_pStream = stream;
    file.m_bInMemory = 1;
    CSoundSample* sample = mixer.LoadWavStream(file);
    file.Close();
    if (!sample)
        return 0;
    if (sample->m_nLength != static_cast<INT>(size - 44) || std::memcmp(sample->m_pData, data + 44, size - 44) != 0)
        __builtin_trap();
    // The rates and volumes come from the first bytes, as an aircraft file
    // could set them through the flight model.
    INT rate = size > 0 ? static_cast<INT>(static_cast<int8_t>(data[0])) * 97 : 256;
    INT volume = size > 1 ? data[1] * 64 : 0;
    CSoundChannel* once = mixer.StartChannel(sample, 0, rate, volume, 0);
    CSoundChannel* loop = mixer.StartChannel(sample, kLoopPlayLength, 512 - rate, volume, 0);
    mixer.MixUpTo(500);
    if (loop)
        mixer.SetChannelRate(loop, rate * 3);
    mixer.MixUpTo(800);
    (void)once;
    return 0;
}
