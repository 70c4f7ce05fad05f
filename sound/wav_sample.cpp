// Samples from ".wav" files. The file is not parsed: the first 44 bytes (the
// canonical header) are skipped whatever they hold, and the rest is taken as
// 8-bit unsigned mono samples at the output rate.
#include <algorithm>
#include <cstdlib>

#include "core/datafile.h"
#include "core/memory.h"
#include "sound/mixer.h"

namespace {

constexpr DWORD kWavHeaderBytes = 44;
// Keeps the resampling's error terms within 32 bits.
constexpr DWORD kMaxSampleBytes = 0x3FFFFFFF;

} // namespace

CSoundSample* CSoundMixer::LoadWavStream(CDataFile& file)
{
    if (!m_bInitialised)
        return nullptr;
    const DWORD size = file.Seek(0, STREAM_END);
    // A file of the header alone (or less) holds no sample to play.
    if (size == 0xFFFFFFFFu || size <= kWavHeaderBytes)
        return nullptr;
    const DWORD want = std::min(size - kWavHeaderBytes, kMaxSampleBytes);
    if (file.Seek(static_cast<LONG>(kWavHeaderBytes), STREAM_BEGIN) != kWavHeaderBytes)
        return nullptr;
    BYTE* data = static_cast<BYTE*>(AllocOrDie(size_t(want) + 1));
    const DWORD got = file.Read(data, want);
    if (got == 0 || got > want) {
        std::free(data);
        return nullptr;
    }
    CSoundSample* sample = new CSoundSample;
    sample->m_pData = data;
    sample->m_nLength = static_cast<INT>(got);
    sample->m_nStepLength = static_cast<INT>(got);
    sample->m_nIndex = static_cast<INT>(m_Samples.size());
    m_Samples.push_back(sample);
    return sample;
}
