// Soak: a level of each enemy kind, flown flat out by the autopilot for 3000
// ticks in a real (small) window. Levels that end are
// started again (with a fresh craft once the lives are gone). Afterwards no
// agent may be left over.
//
// Each enemy kind is one row of soakKinds.
#include <GL/gl.h>
#include <cmath>
#include <string>

#include "engine/display.h"
#include "engine/texture.h"
#include "support/renderkit.h"
#include "world/agent.h"
#include "world/dude.h"
#include "world/level.h"
#include "world/levelfile.h"
#include "world/player.h"
#include "world/world.h"
#include "world/enemies/invaders.h"
#include "world/enemies/ufo.h"

namespace {

struct SoakKind {
    const char* name;
    int count;
};

const SoakKind soakKinds[] = {
    {"Grunt", 10},
    {"Obstacle", 6},
    {"Wiggler", 6},
    {"Flanker", 5},
    {"WallHugger", 3},
    {"Tank", 3},
    {"UFO", 2},
    {"Spiker", 3},
    {"Pacman", 6},
    {"Agitator", 4},
    {"Boid", 20},
    {"MineLayer", 3},
    {"Snake", 2},
    {"Invader", 12},
    {"EdgePuller", 2},
    {"HeavyThing", 3},
    {"Rock", 3},
    {"Amoeba", 3},
    {"Zipper", 6},
    {"ZipperMat", 2},
    {"SnowBlower", 2},
    {"Snowflake", 8},
    {"Boss", 1},
    {"Divider", 3},
    {"FatZapper", 3},
};

const int soakTicks = 3000;
const int drawEvery = 4;

class Soak : public ::testing::TestWithParam<SoakKind> {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(openGLWindow(160, 120, &why)) << why;
        createAgentPool();
        textures.load(true, true, true);
        soundMgr = &sound;
    }

    void TearDown() override
    {
        delete level;
        level = nullptr;
        delete player;
        player = nullptr;
        soundMgr = nullptr;
        textures.unload();
        if (agentPool)
            destroyAgentPool();
        closeGLWindow();
    }

    // Every dude somewhere real, and the World's counts never below zero.
    void checkWorld(int tick)
    {
        World* w = currentWorld;
        ASSERT_GE(w->liveCount, 0) << "tick " << tick;
        ASSERT_GE(w->blockingCount, 0) << "tick " << tick;
        for (Dude* d : w->dudes)
            ASSERT_TRUE(std::isfinite(d->pos.x) && std::isfinite(d->pos.y) && std::isfinite(d->heading))
                << "tick " << tick << ": " << typeid(*d).name();
    }

    testkit::SilentSoundMgr sound;
    testkit::GameTextures textures;
    LevelDef def;
    Player* player = nullptr;
    Level* level = nullptr;
};

TEST_P(Soak, AutopilotLevelLeavesNoAgentBehind)
{
    def.spawns = {{GetParam().name, GetParam().count}};
    def.ufoProbability = 0.002f;   // random visitors as well
    def.baiterStart = 10;          // baiter waves within the run
    def.baiterInterval = 5;

    int levels = 0;
    for (int tick = 0; tick < soakTicks; ++tick) {
        if (!level || level->isFinished()) {
            bool outOfLives = level && level->state == LevelState::OutOfLives;
            delete level;
            level = nullptr;
            if (!player || outOfLives) {
                delete player;
                player = new Player(true);
            }
            // Both backgrounds, a level each.
            def.retro = levels % 2 == 1;
            level = new Level(&def, ++levels, false);
        }
        level->update();
        // Every tick moves; every fourth is drawn, which reaches every draw
        // path many times over at a fraction of the software renderer's cost.
        if (tick % drawEvery == 0)
            level->draw();
        if (tick % 10 == 0) {
            checkWorld(tick);
            if (HasFatalFailure())
                return;
        }
    }
    glFinish();
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

    delete level;
    level = nullptr;
    EXPECT_EQ(currentWorld, nullptr);
    EXPECT_EQ(liveAgentCount(), 0);
    EXPECT_EQ(UFO::count, 0);
    EXPECT_EQ(liveInvaderCount, 0);
    delete player;
    player = nullptr;
    EXPECT_EQ(liveAgentCount(), 0);
    EXPECT_EQ(agentPool->freeSlots.size(), agentPool->capacity());
}

INSTANTIATE_TEST_SUITE_P(Kinds, Soak, ::testing::ValuesIn(soakKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
