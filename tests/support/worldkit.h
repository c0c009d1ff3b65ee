#pragma once
// What the world, level and enemy tests all fly with: a controller and sound
// managers the test drives or reads, and a fixture holding the agent pool, a
// Player on the scripted controller and room for a Level the test starts.
// TearDown checks that no agent outlived the level.
#include <gtest/gtest.h>

#include <vector>

#include "engine/controller.h"
#include "sound/soundmgr.h"
#include "world/agent.h"
#include "world/level.h"
#include "world/levelfile.h"
#include "world/player.h"
#include "world/world.h"

namespace testkit {

// Stick and button as the test sets them.
struct ScriptedController : Controller {
    float x = 0, y = 0;
    bool fireHeld = false;
    float xAxis() override { return x; }
    float yAxis() override { return y; }
    bool fire() override { return fireHeld; }
};

// Never moves, never fires.
struct IdleController : Controller {
    float xAxis() override { return 0; }
    float yAxis() override { return 0; }
    bool fire() override { return false; }
};

// Remembers every effect played, in order.
struct RecordingSoundMgr : SoundMgr {
    std::vector<int> played;
    void play(int effect) override { played.push_back(effect); }
    int loop(int) override { return -1; }
    void stop(int) override {}
    int count(int effect) const
    {
        int n = 0;
        for (int e : played)
            n += e == effect;
        return n;
    }
};

// Plays nothing.
struct SilentSoundMgr : SoundMgr {
    void play(int) override {}
    int loop(int) override { return -1; }
    void stop(int) override {}
};

class PlayerLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        createAgentPool();
        soundMgr = &sound;
        controller = new ScriptedController;
        player = new Player(controller);
    }

    void TearDown() override
    {
        delete level;
        level = nullptr;
        delete player;
        player = nullptr;
        soundMgr = nullptr;
        EXPECT_EQ(liveAgentCount(), 0);
        checkLeftovers();
        destroyAgentPool();
    }

    // Further checks of the fixture, once the level and the player are gone
    // and while the pool still stands.
    virtual void checkLeftovers() {}

    // Swaps the level's World for an empty one: its banners would get in
    // the way.
    static World* emptyWorld()
    {
        delete currentWorld;
        currentWorld = new World;
        return currentWorld;
    }

    RecordingSoundMgr sound;
    ScriptedController* controller = nullptr;   // owned by the player
    Player* player = nullptr;
    LevelDef def;
    Level* level = nullptr;
};

}  // namespace testkit
