// Ticks that draw: the whole stress tick in a real window, and the building
// of a level with its background textures. Needs an X server ($DISPLAY);
// bench/run.sh starts Xvfb, where Mesa draws with llvmpipe.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/paths.h"
#include "sound/soundmgr.h"
#include "support/benchkit.h"
#include "world/agent.h"
#include "world/level.h"
#include "world/levelfile.h"
#include "world/player.h"
#include "world/world.h"

namespace {

// 3000 ticks, a minute of play; KRO_BENCH_TICKS asks for fewer (profiling).
int stressTicks()
{
    const char* asked = getenv("KRO_BENCH_TICKS");
    return asked && atoi(asked) > 0 ? atoi(asked) : 3000;
}

void labelRenderer(benchmark::State& state)
{
    const char* renderer = (const char*)glGetString(GL_RENDERER);
    state.SetLabel(renderer ? renderer : "unknown renderer");
}

// Update, draw, flush, swap and the event drain: one pass of the scene loop
// without its sleep, at the game's default 800 x 600.
void BM_StressTick(benchmark::State& state)
{
    std::string error;
    if (!openGameWindow(800, 600, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    labelRenderer(state);
    Samples samples;
    {
        StressScene scene(true);
        for (auto _ : state) {
            scene.prepareTick();
            samples.start();
            scene.levelTick();
            scene.level->draw();
            glFlush();
            SDL_GL_SwapBuffers();
            drainEvents();
            samples.stop(state);
        }
        state.counters["dudes"] = (double)currentWorld->dudes.size();
    }
    samples.report(state);
    // The driver compiles a shader the first time a drawing state is used;
    // from the second second on every state has been seen.
    state.counters["max_warm_ms"] = samples.maxFrom(50);
    destroySoundMgr();
    destroyAgentPool();
    closeGameWindow();
}
BENCHMARK(BM_StressTick)->UseManualTime()->Iterations(stressTicks())->Unit(benchmark::kMillisecond);

// The first level of the script with the given background: its enemies and
// its background layers, computed and uploaded. The first noise-cloud level
// of a run also builds the noise tables; that one shows in the maximum.
void levelConstruction(benchmark::State& state, bool retro)
{
    std::string error;
    if (!openGameWindow(800, 600, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    labelRenderer(state);
    if (!agentPool) createAgentPool();
    if (!soundMgr) createNullSoundMgr();
    std::vector<LevelDef> defs;
    readLevelScript(dataPath("levels"), defs);
    const LevelDef* def = nullptr;
    for (const LevelDef& d : defs)
        if (d.retro == retro) {
            def = &d;
            break;
        }
    Samples samples;
    if (!def) {
        state.SkipWithError("the level script has no level with that background");
    } else {
        Player player(true);   // an autopilot: no joystick needed
        for (auto _ : state) {
            samples.start();
            std::unique_ptr<Level> level(new Level(def, 1, false));
            glFinish();
            samples.stop(state);
        }
    }
    samples.report(state);
    destroySoundMgr();
    destroyAgentPool();
    closeGameWindow();
}

void BM_LevelConstructionClouds(benchmark::State& state) { levelConstruction(state, false); }
void BM_LevelConstructionRetro(benchmark::State& state) { levelConstruction(state, true); }
BENCHMARK(BM_LevelConstructionClouds)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelConstructionRetro)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
