#pragma once
// A headless level to fly in: the agent pool, a Player driven by a scripted
// controller, a Level on a definition the test fills in, and a sound manager
// that records what it was asked to play.
#include <gtest/gtest.h>
#include <vector>

#include "support/worldkit.h"
#include "world/agent.h"
#include "world/bonus.h"
#include "world/dude.h"
#include "world/level.h"
#include "world/levelfile.h"
#include "world/player.h"
#include "world/world.h"

using testkit::RecordingSoundMgr;
using testkit::ScriptedController;

// A dude that sits still; the test picks its flags, radius and place.
struct StillDude : Dude {
    explicit StillDude(int dudeFlags, float r = 10, Vec2 where = Vec2(0, 0), bool survivesReset = false)
        : Dude(false), keep(survivesReset)
    {
        flags = dudeFlags;
        radius = r;
        pos = where;
    }
    void draw() override {}
    void update() override {}
    void reset() override
    {
        if (!keep)
            Dude::reset();
    }
    bool keep;
};

class LevelFixture : public testkit::PlayerLevelTest {
protected:
    void SetUp() override
    {
        bigShipMode = false;
        forceBonusDrop = false;
        noMoreExtraLives = false;
        PlayerLevelTest::SetUp();
    }

    Level& startLevel(int number = 1, bool attract = false)
    {
        level = new Level(&def, number, attract);
        return *level;
    }

    // Runs n level ticks.
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            level->update();
    }

    // Ticks until the state changes (at most limit); answers the ticks taken.
    int ticksUntilStateChanges(int limit = 1000)
    {
        LevelState before = level->state;
        for (int i = 1; i <= limit; ++i) {
            level->update();
            if (level->state != before)
                return i;
        }
        return -1;
    }
};
