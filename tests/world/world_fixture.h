#pragma once
// Shared set-up for tests of the game world: the agent pool, a recording
// sound manager, a Player on a scripted controller and a Level without
// enemies (retro background, so no display is needed), whose World is
// swapped for an empty one. TearDown checks that no agent outlived it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/worldkit.h"
#include "world/agent.h"
#include "world/dude.h"
#include "world/level.h"
#include "world/levelfile.h"
#include "world/player.h"
#include "world/weapons.h"
#include "world/world.h"

// Own namespace: other fixtures of this test program have look-alike helpers.
namespace worldtest {

using testkit::RecordingSoundMgr;
using testkit::ScriptedController;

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

class WorldTest : public testkit::PlayerLevelTest {
protected:
    void SetUp() override
    {
        PlayerLevelTest::SetUp();
        def.retro = true;
        def.arenaRadius = 300;
        level = new Level(&def, 1, false);
        world = emptyWorld();
        sound.played.clear();
        updateLog().clear();
    }

    void checkLeftovers() override
    {
        EXPECT_EQ(currentWorld, nullptr);
        EXPECT_EQ(agentPool->freeSlots.size(), agentPool->capacity());
    }

    // Keeps one reference of the test's own, given back by drop().
    template <class T>
    T* hold(T* agent)
    {
        ++agent->refCount;
        return agent;
    }
    void drop(Agent* agent) { releaseAgent(agent); }

    World* world = nullptr;
};

}  // namespace worldtest
