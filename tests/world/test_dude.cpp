/*
 * Tests what a Dude does when it is shot dead and its default behaviour. blowUp and blowUpBig pay
 * the score to the shot's owner, show the score as a FadeText, spawn fragments and a BlastWave at
 * the victim, and make one pick-up chance draw; spendShotPower takes power from a shot. The victim
 * and shot are built in SetUp at the same spot and released in TearDown, and the random draws are
 * scripted so every count is exact.
 */
#include <gtest/gtest.h>

#include "support/scripted_rand.h"
#include "world_fixture.h"
#include "world/bonus.h"
#include "world/effects.h"

namespace {

using namespace worldtest;

struct Counts {
    int frags = 0, waves = 0, texts = 0, other = 0;
};

// Counts fragments and blast waves; every other dude falls into other.
Counts countKinds(const std::list<Dude*>& dudes)
{
    Counts c;
    for (Dude* d : dudes) {
        if (dynamic_cast<Frag*>(d))
            ++c.frags;
        else if (dynamic_cast<BlastWave*>(d))
            ++c.waves;
        else
            ++c.other;
    }
    return c;
}

class KillRewards : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        forceBonusDrop = false;
        noMoreExtraLives = false;
        victim = hold(new Probe(1, TouchesPlayer | Shootable | BlocksClear, Vec2(40, -30), 10));
        shot = hold(new TestShot(player, 2, 1, Vec2(40, -30), 5));
    }
    void TearDown() override
    {
        clearRandQueue();
        drop(victim);
        drop(shot);
        WorldTest::TearDown();
    }
    Probe* victim = nullptr;
    TestShot* shot = nullptr;
};

TEST_F(KillRewards, ANormalKillPaysScoreTextFragmentsRingAndMaybeAPickUp)
{
    // The case with no fragments checks that the pick-up draw still follows.
    for (int fragCount : {0, 20}) {
        player->score = 0;
        sound.played.clear();
        size_t texts = world->effects.size();
        // Each fragment reads three draws, then one pick-up chance draw follows; 32767 misses it.
        queueUnitsRepeated(16384, 3 * fragCount);
        queueUnits({32767});   // no pick-up
        victim->blowUp(shot, 150, fragCount);
        EXPECT_EQ(clearRandQueue(), 0) << "one pick-up draw after the fragments";
        // blowUp leaves alive set; the caller clears it.
        EXPECT_TRUE(victim->alive) << "the caller clears alive";
        EXPECT_EQ(player->score, 150);

        ASSERT_EQ(world->effects.size(), texts + 1);
        FadeText* text = dynamic_cast<FadeText*>(world->effects.back());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, "150");
        EXPECT_EQ(text->pos, victim->pos);
        EXPECT_EQ(text->size, 16);
        EXPECT_FLOAT_EQ(text->duration, 0.4f);
        EXPECT_EQ(text->delay, 0);
        // Only the effects list holds the score text.
        EXPECT_EQ(text->refCount, 1);

        Counts c = countKinds(world->dudes);
        EXPECT_EQ(c.frags, fragCount);
        EXPECT_EQ(c.waves, 1);
        EXPECT_EQ(c.other, 0);
        for (Dude* d : world->dudes)
            EXPECT_EQ(d->pos, victim->pos);
        // Debris counts in neither count; the ring was heard once.
        EXPECT_EQ(world->liveCount, 0);
        EXPECT_EQ(world->blockingCount, 0);
        EXPECT_EQ(sound.played, std::vector<int>{1});
        // The reset and update clear the debris before the next case.
        world->resetAfterPlayerDeath();
        world->update();
        player->lives = 3;
    }
}

TEST_F(KillRewards, ABigKillAddsAThousandFragmentsAndTheBigSound)
{
    // The forced drop skips the chance draw, so after the 3000 fragment draws only the kind draw
    // is read.
    forceBonusDrop = true;   // and a pick-up for sure
    queueUnitsRepeated(0, 3000);
    queueUnits({32767});     // the kind: points
    victim->blowUpBig(shot, 2000);
    EXPECT_EQ(clearRandQueue(), 0);
    EXPECT_EQ(player->score, 2000);
    Counts c = countKinds(world->dudes);
    // 3000 draws at three per fragment give the thousand fragments.
    EXPECT_EQ(c.frags, 1000);
    EXPECT_EQ(c.waves, 1);
    EXPECT_EQ(c.other, 1);
    EXPECT_NE(dynamic_cast<PointsBonus*>(world->dudes.back()), nullptr);
    // The big sound 5 plays before the wave's sound 1.
    EXPECT_EQ(sound.played, (std::vector<int>{5, 1}));
    // Only the pick-up counts.
    EXPECT_EQ(world->liveCount, 1);
    EXPECT_EQ(world->blockingCount, 1);
}

TEST_F(KillRewards, ThePointsGoToTheShooterEvenAfterItsCraftDied)
{
    // The shot still names the player as its owner, so the score is paid even after the craft
    // exploded.
    player->explode();
    victim->blowUp(shot, 75, 0);
    EXPECT_EQ(player->score, 75);
}

TEST_F(KillRewards, DefaultsVanishOnResetIgnoreShotsAndDestroyTheCraft)
{
    struct Plain : Dude {
        Plain() : Dude(false) {}
        void draw() override {}
        void update() override {}
    };
    Plain* d = hold(new Plain);
    // A bare Dude ignores a hit: the shot keeps its power and stays alive.
    d->hitBy(shot);
    EXPECT_EQ(shot->power, 1);
    EXPECT_TRUE(shot->alive);
    EXPECT_TRUE(d->alive);
    // Touching the craft destroys it but leaves the dude alive.
    d->touchPlayer(player);
    EXPECT_FALSE(player->alive);
    EXPECT_TRUE(d->alive);
    d->reset();
    EXPECT_FALSE(d->alive);
    EXPECT_EQ(player->score, 0);
    drop(d);
}

TEST_F(KillRewards, SpentShotsDieBelowOnePower)
{
    // The power left is power minus spend, and the shot dies only when fewer than one remains.
    struct Case {
        int power, spend;
        int left;
        bool alive;
    } cases[] = {{1, 1, 0, false}, {4, 1, 3, true}, {4, 3, 1, true}, {4, 4, 0, false}};
    for (const Case& c : cases) {
        shot->power = c.power;
        shot->alive = true;
        spendShotPower(shot, c.spend);
        EXPECT_EQ(shot->power, c.left);
        EXPECT_EQ(shot->alive, c.alive) << c.power << " - " << c.spend;
    }
}

}  // namespace
