#pragma once
// Set-up for the enemy tests: the agent pool, a recording sound manager, a
// Player at the centre on a scripted controller and a Level (retro, so no
// display is needed) whose World starts empty. TearDown checks that no agent
// outlived the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_rand.h"
#include "support/worldkit.h"
#include "world/agent.h"
#include "world/dude.h"
#include "world/effects.h"
#include "world/level.h"
#include "world/levelfile.h"
#include "world/player.h"
#include "world/weapons.h"
#include "world/world.h"

namespace enemytest {

using testkit::RecordingSoundMgr;
using testkit::ScriptedController;

// A player shot that stands still: the tests hand it to hitBy themselves.
struct StillShot : Bullet {
    StillShot(Player* owner, int power) : Bullet(owner, power, Vec2(), 0) { radius = 1; }
    void draw() override {}
    void update() override {}
};
KRO_FITS_AGENT_SLOT(StillShot);

// Something far away that holds the level's clear and ignores everything.
struct ClearHolder : Dude {
    ClearHolder() : Dude(false)
    {
        flags = BlocksClear;
        pos = Vec2(0, -1000);
    }
    void draw() override {}
    void update() override {}
    void reset() override {}
};
KRO_FITS_AGENT_SLOT(ClearHolder);

class EnemyTest : public testkit::PlayerLevelTest {
protected:
    void SetUp() override
    {
        clearRandQueue();
        PlayerLevelTest::SetUp();
        def.retro = true;
        startLevel();
    }

    void TearDown() override
    {
        for (Agent* agent : held)
            releaseAgent(agent);
        held.clear();
        PlayerLevelTest::TearDown();
        clearRandQueue();
    }

    void checkLeftovers() override { EXPECT_EQ(currentWorld, nullptr); }

    // A new level on `def`. Unless asked to keep what the level put there,
    // its World starts empty (no banners in the way).
    void startLevel(bool keepWorld = false)
    {
        delete level;
        level = new Level(&def, 1, false);
        if (!keepWorld)
            emptyWorld();
        world = currentWorld;
        sound.played.clear();
    }

    // Level ticks until Playing (the intro), at most a few seconds.
    void playUntilPlaying()
    {
        for (int i = 0; i < 500 && level->state != LevelState::Playing; ++i)
            level->update();
        ASSERT_EQ(level->state, LevelState::Playing);
    }

    // Updates the level while it plays, at most `limit` ticks; answers how
    // many it took.
    int playWhilePlaying(int limit = 100)
    {
        int ticks = 0;
        while (level->state == LevelState::Playing && ticks < limit) {
            level->update();
            ++ticks;
        }
        return ticks;
    }

    // Puts the dude into the World and keeps a reference of the test's own,
    // so it can still be read after the World dropped it.
    template <class T>
    T* add(T* dude)
    {
        world->add(dude);
        return hold(dude);
    }
    template <class T>
    T* hold(T* agent)
    {
        ++agent->refCount;
        held.push_back(agent);
        return agent;
    }

    StillShot* shot(int power) { return hold(new StillShot(player, power)); }

    // Dudes of the World of one class, alive or not.
    template <class T>
    std::vector<T*> dudesOf() const
    {
        std::vector<T*> found;
        for (Dude* d : world->dudes)
            if (T* t = dynamic_cast<T*>(d))
                found.push_back(t);
        return found;
    }
    // Spawn effects whose waiting enemy is a T.
    template <class T>
    int warpingIn() const
    {
        int n = 0;
        for (Dude* d : world->dudes) {
            auto* effect = dynamic_cast<DudeSpawnEffect*>(d);
            if (effect && effect->alive && effect->pending && dynamic_cast<T*>(effect->pending))
                ++n;
        }
        return n;
    }
    // Live banners and score texts with this text.
    int textsSaying(const std::string& text) const
    {
        int n = 0;
        for (Agent* a : world->effects) {
            auto* t = dynamic_cast<FadeText*>(a);
            if (t && t->alive && t->text == text)
                ++n;
        }
        return n;
    }

    World* world = nullptr;
    std::vector<Agent*> held;
};

}  // namespace enemytest
