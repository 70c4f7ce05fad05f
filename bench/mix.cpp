// Mixing speed: one 20 ms tick with three looping channels at different
// rates. MixOneTick mixes the 400 samples an uncapped tick asks for (20 per
// millisecond); ManagerTick is the whole tick of the sound manager with the
// headless device: the position read, which plays what is due, and the mix.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "sound/mixer.h"
#include "sound/sound_manager.h"

namespace {

std::vector<BYTE> Tone(int length, int step)
{
    std::vector<BYTE> v(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        v[static_cast<size_t>(i)] = static_cast<BYTE>(40 + (i * step) % 176);
    return v;
}

struct Loops {
    std::vector<BYTE> a = Tone(997, 3), b = Tone(1500, 5), c = Tone(2205, 7);
    CSoundSample sa, sb, sc;
    Loops()
    {
        for (auto [s, v] : {std::pair{&sa, &a}, std::pair{&sb, &b}, std::pair{&sc, &c}}) {
            s->m_pData = v->data();
            s->m_nLength = s->m_nStepLength = static_cast<INT>(v->size());
        }
    }
};

void MixOneTick(benchmark::State& state)
{
    plat::UseVirtualClock(true);
    plat::SelectAudioDriver("capture");
    CSoundMixer mixer;
    mixer.Init(3, 15);
    mixer.OpenDevice();
    Loops loops;
    mixer.StartChannel(&loops.sa, kLoopPlayLength, 256, 2048, 0);
    mixer.StartChannel(&loops.sb, kLoopPlayLength, 300, 2048, 0);
    mixer.StartChannel(&loops.sc, kLoopPlayLength, 181, 2048, 0);
    DWORD target = 0;
    for (auto _ : state) {
        target += 20 * g_MixLeadPerMs;
        benchmark::DoNotOptimize(mixer.MixUpTo(target));
    }
    state.SetItemsProcessed(state.iterations() * 20 * g_MixLeadPerMs);
}
BENCHMARK(MixOneTick);

void ManagerTick(benchmark::State& state)
{
    plat::UseVirtualClock(true);
    plat::SelectAudioDriver("capture");
    CSoundManager manager;
    Loops loops;
    manager.Start();
    manager.Play(&loops.sa, kLoopPlayLength, 256, 2048, 0);
    manager.Play(&loops.sb, kLoopPlayLength, 300, 2048, 0);
    manager.Play(&loops.sc, kLoopPlayLength, 181, 2048, 0);
    int ticks = 0;
    for (auto _ : state) {
        plat::AdvanceVirtualClock(20);
        manager.Update(20);
        // Keep the capture from growing through the whole run.
        if (++ticks % 1000 == 0) {
            state.PauseTiming();
            plat::ClearCapturedAudio();
            state.ResumeTiming();
        }
    }
    manager.Stop();
}
BENCHMARK(ManagerTick);

} // namespace
