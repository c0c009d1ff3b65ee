// One busy tick of the World: 300 drifting enemies, 60 player shots and a
// big kill that adds 1000 fragments in the middle of the dudes pass.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/controller.h"
#include "support/benchkit.h"
#include "sound/soundmgr.h"
#include "world/agent.h"
#include "world/dude.h"
#include "world/level.h"
#include "world/levelfile.h"
#include "world/player.h"
#include "world/weapons.h"
#include "world/world.h"

namespace {

// Shootable and touching like an ordinary enemy, but harmless: every shot and
// contact test runs, nothing ends the tick early.
struct Drifter : Dude {
    Drifter() : Dude(false)
    {
        flags = TouchesPlayer | Shootable | BlocksClear;
        radius = 10;
        placeRandomlyInArena(this);
        velocity = Vec2(std::sin(heading), std::cos(heading)) * 0.7f;
    }
    void draw() override {}
    void update() override { moveInArena(this, velocity); }
    void touchPlayer(Player*) override {}
    Vec2 velocity;
};
KRO_FITS_AGENT_SLOT(Drifter);

// Blows up big on its first update.
struct Victim : Drifter {
    explicit Victim(Bullet* shot) : shot(shot) {}
    void update() override
    {
        blowUpBig(shot, 1000);
        alive = false;
    }
    Bullet* shot;
};
KRO_FITS_AGENT_SLOT(Victim);

struct Shot : Bullet {
    Shot(Player* owner, float angle) : Bullet(owner, 1, Vec2(0, 0), angle) { radius = 5; }
    void draw() override {}
    void update() override
    {
        pos += Vec2(std::sin(heading), std::cos(heading)) * 10;
        if (pos.lengthSquared() > 300 * 300)
            pos = zeroVector;
    }
};
KRO_FITS_AGENT_SLOT(Shot);

struct NoController : Controller {
    float xAxis() override { return 0; }
    float yAxis() override { return 0; }
    bool fire() override { return false; }
};

void BM_WorldUpdate(benchmark::State& state)
{
    createAgentPool();
    createNullSoundMgr();
    srand(1);
    {
        Player player(new NoController);
        LevelDef def;
        def.retro = true;   // builds without a display
        Level level(&def, 1, false);

        for (auto _ : state) {
            state.PauseTiming();
            delete currentWorld;
            currentWorld = new World;
            for (int i = 0; i < 60; ++i) {
                Shot* s = new Shot(&player, i * 0.1047f);
                s->pos = Vec2((i % 10) * 50 - 225, (i / 10) * 50 - 125);
                appendHeld(currentWorld->shots, s);
            }
            for (int i = 0; i < 150; ++i)
                currentWorld->add(new Drifter);
            currentWorld->add(new Victim(currentWorld->shots.front()));
            for (int i = 0; i < 149; ++i)
                currentWorld->add(new Drifter);
            state.ResumeTiming();

            currentWorld->update();
            benchmark::DoNotOptimize(currentWorld->dudes.size());
        }
        state.counters["dudes"] = (double)currentWorld->dudes.size();
        // The level deletes its World here, before the pool goes.
    }
    destroySoundMgr();
    destroyAgentPool();
}
BENCHMARK(BM_WorldUpdate)->Unit(benchmark::kMicrosecond);

// World::update of the stress scene (every enemy kind of the script, 60
// shots, a 1000-fragment kill every 25 ticks), tick after tick, as a level
// would run it for a minute.
void BM_StressWorldUpdate(benchmark::State& state)
{
    Samples samples;
    double dudes = 0, worst = 0;
    {
        StressScene scene(false);
        for (auto _ : state) {
            scene.prepareTick();
            samples.start();
            currentWorld->update();
            samples.stop(state);
            double now = (double)currentWorld->dudes.size();
            dudes += now;
            if (now > worst) worst = now;
        }
        state.counters["dudes_mean"] = dudes / (double)state.iterations();
        state.counters["dudes_max"] = worst;
        state.counters["kinds_sent"] = scene.kinds;
    }
    samples.report(state);
    destroySoundMgr();
    destroyAgentPool();
}
BENCHMARK(BM_StressWorldUpdate)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace
