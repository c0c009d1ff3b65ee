// Sound start-up: the mixer-backed manager as main() builds it (device
// opened on SDL's dummy driver, all eight effects rendered and converted),
// and the rendering and conversion alone.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/paths.h"
#include "sound/sfx.h"
#include "sound/soundmgr.h"
#include "sound/soundmgr_real.h"
#include "support/benchkit.h"

namespace {

void BM_SoundManagerStartup(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    useSourceData();
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    Samples samples;
    for (auto _ : state) {
        samples.start();
        createRealSoundMgr();
        samples.stop(state);
        if (!soundMgr) {
            state.SkipWithError("no sound manager was made");
            break;
        }
        destroySoundMgr();
    }
    samples.report(state);
    SDL_Quit();
}
BENCHMARK(BM_SoundManagerStartup)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The eight recipes at the default 22050 Hz, each converted to a mono
// 16-bit chunk; the mixer's device is opened beforehand, since the mixer
// makes chunks only while it is open.
void BM_EffectSynthesis(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    useSourceData();
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(22050, AUDIO_S16LSB, 1, 1024) < 0) {
        state.SkipWithError(SDL_GetError());
        SDL_Quit();
        return;
    }
    Samples samples;
    std::size_t total = 0;
    for (auto _ : state) {
        samples.start();
        initSynth(22050, dataDir);
        std::vector<Mix_Chunk*> chunks;
        for (int e = 0; e < sfxCount; ++e) {
            std::vector<float> rendered;
            rendered.reserve(32768);
            synthEffects[e](rendered);
            total += rendered.size();
            chunks.push_back(RealSoundMgr::makeChunk(rendered, 22050, AUDIO_S16LSB, 1));
        }
        samples.stop(state);
        for (Mix_Chunk* c : chunks)
            Mix_FreeChunk(c);
    }
    state.counters["samples_per_run"] = (double)total / (double)state.iterations();
    samples.report(state);
    Mix_CloseAudio();
    SDL_Quit();
}
BENCHMARK(BM_EffectSynthesis)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
