/*
 * Tests the effect agents: how DudeSpawnEffect holds an enemy and hands it to the World, and the
 * timing, motion and flags of BlastWave, FadeText, Frag and Exhaust. Random values are scripted in
 * 32768ths, so speeds, fades and lifetimes are exact, and clearRandQueue proves each constructor
 * read all its draws. Update counts follow a 0.02 s tick, so a 0.4 s banner lasts 20 updates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/scripted_rand.h"
#include "world_fixture.h"
#include "world/effects.h"

namespace {

using namespace worldtest;

class Effects : public WorldTest {
protected:
    void TearDown() override
    {
        clearRandQueue();
        WorldTest::TearDown();
    }
};

// Updates the agent until it dies; answers the number of updates (or limit + 1).
int updatesToDeath(Agent* a, int limit = 1000)
{
    for (int i = 1; i <= limit; ++i) {
        a->update();
        if (!a->alive)
            return i;
    }
    return limit + 1;
}

TEST_F(Effects, SpawnEffectHandsItsEnemyOverOnThe34thUpdate)
{
    Probe* enemy = hold(new Probe(1, TouchesPlayer | Shootable | BlocksClear, Vec2(120, 50), 10));
    // The effect takes its own reference to the enemy, so the count rises from 1 to 2.
    DudeSpawnEffect* warp = new DudeSpawnEffect(enemy);
    EXPECT_EQ(enemy->refCount, 2);
    EXPECT_EQ(warp->pos, enemy->pos);
    world->add(warp);
    // While it warps in, the effect holds the clear but counts as no live dude.
    EXPECT_EQ(world->blockingCount, 1);
    EXPECT_EQ(world->liveCount, 0);

    for (int tick = 1; tick <= 33; ++tick) {
        world->update();
        ASSERT_EQ(world->dudes.size(), 1u) << tick;
        ASSERT_EQ(world->dudes.front(), warp);
    }
    // On its 34th update the effect puts the enemy in its place in the list, and the enemy then
    // counts as live.
    world->update();
    ASSERT_EQ(world->dudes.size(), 1u);
    EXPECT_EQ(world->dudes.front(), enemy);
    EXPECT_EQ(enemy->refCount, 2);   // the World's and the test's
    EXPECT_EQ(world->blockingCount, 1);
    EXPECT_EQ(world->liveCount, 1);
    // It entered while the last element ran: it moves from the next tick.
    EXPECT_EQ(enemy->updates, 0);
    world->update();
    EXPECT_EQ(enemy->updates, 1);
    drop(enemy);
}

TEST_F(Effects, AVanishedSpawnEffectReleasesItsEnemyWithoutEntering)
{
    // The test keeps no reference here, so only the effect holds the enemy.
    Probe* enemy = new Probe(1, BlocksClear);
    world->add(new DudeSpawnEffect(enemy));
    for (int i = 0; i < 10; ++i)
        world->update();
    // Both the effect and its waiting enemy are still alive after ten ticks.
    EXPECT_EQ(liveAgentCount(), 2);
    world->resetAfterPlayerDeath();
    world->update();
    EXPECT_TRUE(world->dudes.empty());
    EXPECT_EQ(world->blockingCount, 0);
    EXPECT_EQ(world->liveCount, 0);
    EXPECT_EQ(liveAgentCount(), 0);
}

TEST_F(Effects, BlastWaveGrowsTowards188AndEndsOnThe51stUpdate)
{
    // The constructor plays sound 1 at once.
    BlastWave* wave = hold(new BlastWave(Vec2(5, 6)));
    EXPECT_EQ(sound.played, std::vector<int>{1});
    EXPECT_EQ(wave->flags, Uncounted);
    float last = wave->ringRadius;
    int updates = 0;
    while (wave->alive && updates < 200) {
        wave->update();
        ++updates;
        // Growth never turns negative, so the radius only rises until the wave ends.
        ASSERT_GE(wave->growth, 0);
        ASSERT_GE(wave->ringRadius, last);
        last = wave->ringRadius;
    }
    EXPECT_EQ(updates, 51);
    // It dies on the 51st update with the radius between 186 and 188.
    EXPECT_NEAR(wave->ringRadius, 187, 1);
    EXPECT_LT(wave->ringRadius, 188);
    drop(wave);
}

TEST_F(Effects, FadeTextLivesDelayPlusDurationAndFacesTheScreen)
{
    // Each case expects about (delay + duration) / 0.02 updates; the counts pin the exact values,
    // including one extra update at 1.2 s and 3 s.
    struct Case {
        float duration, delay;
        int updates;
    } cases[] = {
        {0.4f, 0, 20},      // the kill score
        {0.2f, 0.3f, 25},   // 0.5 s in all
        {1.2f, 0, 61},      // "1000 POINTS!"
        {3, 0, 151},        // "CLEAR!"
    };
    // The text copies the craft's heading on its updates so it stays upright on the screen.
    player->heading = 1.25f;
    for (const Case& c : cases) {
        FadeText* t = hold(new FadeText(Vec2(0, 100), "GAME ON!", 16, c.duration, c.delay));
        EXPECT_EQ(t->flags, Uncounted);
        EXPECT_EQ(updatesToDeath(t), c.updates) << c.duration << "+" << c.delay;
        EXPECT_EQ(t->heading, 1.25f);
        drop(t);
    }
}

TEST_F(Effects, ADeadBannerLeavesEffectsOnTheNextPass)
{
    FadeText* t = hold(new FadeText(Vec2(0, 80), "LEVEL 1", 10, 0.5f, 0));
    // The banner dies on its 25th update (0.5 s) but leaves effects only on the following pass.
    appendHeld(world->effects, t);
    for (int i = 0; i < 24; ++i)
        world->update();
    EXPECT_TRUE(t->alive);
    world->update();
    EXPECT_FALSE(t->alive);
    EXPECT_EQ(world->effects.size(), 1u);
    world->update();
    EXPECT_TRUE(world->effects.empty());
    // Once removed from effects, only the test's reference remains.
    EXPECT_EQ(t->refCount, 1);
    drop(t);
}

TEST_F(Effects, FragFliesAlongItsHeadingAndFades)
{
    // Heading a quarter turn (+x), speed 1 + 4 * 0.5 = 3, fade 0.02 + 0.03 * 0.5.
    queueUnits({8192, 16384, 16384});
    Frag* f = hold(new Frag(Vec2(10, 10)));
    EXPECT_EQ(clearRandQueue(), 0);
    EXPECT_FLOAT_EQ(f->speed, 3);
    EXPECT_FLOAT_EQ(f->fadeRate, 0.035f);
    EXPECT_EQ(f->flags, Uncounted);
    // One update moves 3 units along +x, from (10, 10) to (13, 10), and lowers alpha by the fade
    // rate.
    f->update();
    EXPECT_NEAR(f->pos.x, 13, 1e-4f);
    EXPECT_NEAR(f->pos.y, 10, 1e-4f);
    EXPECT_FLOAT_EQ(f->alpha, 1 - 0.035f);
    // 1 / 0.035 = 28.6: gone on the 29th update.
    EXPECT_EQ(updatesToDeath(f) + 1, 29);
    drop(f);
}

TEST_F(Effects, ExhaustLeavesBackwardsFromTheCraft)
{
    player->pos = Vec2(20, 30);
    player->heading = kroPi / 2;   // facing +x
    // life 0.3 + 0.7 * 0, jitter 0.1 * 0.5 - 0.05 = 0, speed 5 + 3 * 0.5, spin 0.
    queueUnits({0, 16384, 16384, 0});
    Exhaust* e = hold(new Exhaust(player, Vec2(1, 2)));
    EXPECT_EQ(clearRandQueue(), 0);
    EXPECT_FLOAT_EQ(e->life, 0.3f);
    EXPECT_EQ(e->pos, player->pos);
    EXPECT_NEAR(e->velocity.x, 1 - 6.5f, 1e-4f);
    EXPECT_NEAR(e->velocity.y, 2, 1e-4f);
    EXPECT_EQ(e->flags, Uncounted);
    e->update();
    EXPECT_NEAR(e->pos.x, 20 - 5.5f, 1e-4f);
    EXPECT_NEAR(e->heading, kroPi / 32, 1e-6f);
    // 0.3 s of life at 0.02 a tick.
    int n = updatesToDeath(e) + 1;
    EXPECT_GE(n, 15);
    EXPECT_LE(n, 16);
    drop(e);
}

}  // namespace
