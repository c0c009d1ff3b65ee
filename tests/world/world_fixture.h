#pragma once
// Shared set-up for tests of the game world: the agent pool, a recording
// sound manager, a Player on a scripted controller and a Level without
// enemies (retro background, so no display is needed), whose World is
// swapped for an empty one. TearDown checks that no agent outlived it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/controller.h"
#include "sound/soundmgr.h"
#include "world/agent.h"
#include "world/dude.h"
#include "world/level.h"
#include "world/levelfile.h"
#include "world/player.h"
#include "world/weapons.h"
#include "world/world.h"

// Own namespace: other fixtures of this test program have look-alike helpers.
namespace worldtest {

// Stick and button as the test sets them.
struct ScriptedController : Controller {
    float x = 0, y = 0;
    bool fireHeld = false;
    float xAxis() override { return x; }
    float yAxis() override { return y; }
    bool fire() override { return fireHeld; }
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

// Order in which probes and test shots were updated, by id.
inline std::vector<int>& updateLog()
{
    static std::vector<int> log;
    return log;
}

// A dude that records what the World does to it. Tests usually keep an extra
// reference so that the counters can be read after the World dropped it.
struct Probe : Dude {
    explicit Probe(int id, int dudeFlags = 0, Vec2 at = Vec2(), float r = 0) : Dude(false), id(id)
    {
        flags = dudeFlags;
        pos = at;
        radius = r;
    }
    void draw() override {}
    void update() override
    {
        ++updates;
        updateLog().push_back(id);
        if (onUpdate)
            onUpdate(this);
    }
    void touchPlayer(Player*) override { ++touches; }
    void hitBy(Bullet* shot) override
    {
        ++hits;
        if (onHit)
            onHit(this, shot);
    }

    int id;
    int updates = 0, touches = 0, hits = 0;
    std::function<void(Probe*)> onUpdate;
    std::function<void(Probe*, Bullet*)> onHit;
};
KRO_FITS_AGENT_SLOT(Probe);

// A player shot that only records its updates.
struct TestShot : Bullet {
    TestShot(Player* owner, int id, int power, Vec2 at, float r) : Bullet(owner, power, Vec2(), 0), id(id)
    {
        pos = at;
        radius = r;
    }
    void draw() override {}
    void update() override
    {
        ++updates;
        updateLog().push_back(id);
    }
    int id;
    int updates = 0;
};
KRO_FITS_AGENT_SLOT(TestShot);

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        createAgentPool();
        soundMgr = &sound;
        controller = new ScriptedController;
        player = new Player(controller);
        def.retro = true;
        def.arenaRadius = 300;
        level = new Level(&def, 1, false);
        // An empty world: the level's banners would get in the way.
        delete currentWorld;
        currentWorld = new World;
        world = currentWorld;
        sound.played.clear();
        updateLog().clear();
    }

    void TearDown() override
    {
        delete level;
        delete player;
        soundMgr = nullptr;
        EXPECT_EQ(currentWorld, nullptr);
        EXPECT_EQ(liveAgentCount(), 0);
        EXPECT_EQ(agentPool->freeSlots.size(), agentPool->capacity());
        destroyAgentPool();
    }

    // Keeps one reference of the test's own, given back by drop().
    template <class T>
    T* hold(T* agent)
    {
        ++agent->refCount;
        return agent;
    }
    void drop(Agent* agent) { releaseAgent(agent); }

    RecordingSoundMgr sound;
    ScriptedController* controller = nullptr;
    Player* player = nullptr;
    LevelDef def;
    Level* level = nullptr;
    World* world = nullptr;
};

}  // namespace worldtest
