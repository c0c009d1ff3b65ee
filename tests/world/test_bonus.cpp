/*
 * Tests bonus pick-ups: the drop chance and weighted kind chosen by dropRandomBonus, the one-shot
 * forceBonusDrop flag, and a pick-up's homing, spin, expiry, collection rewards and removal when a
 * life is lost. Random draws are scripted in 32768ths through queueUnits, and clearRandQueue
 * answers how many were left unread, so each case lists exactly the draws a drop consumes. The
 * fixture clears the globals forceBonusDrop and noMoreExtraLives before and after every test so no
 * case leaks into the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/scripted_rand.h"
#include "world_fixture.h"
#include "world/bonus.h"
#include "world/effects.h"

namespace {

using namespace worldtest;

// The order matters: None is 0 and the values index the seen array in the statistical test.
enum Kind { None, Super, Life, Power, Points };

// Answers the first class in check order that the dude casts to, or None if it is none of the four
// pick-ups.
Kind kindOf(Dude* d)
{
    if (dynamic_cast<SuperQuorvexBonus*>(d))
        return Super;
    if (dynamic_cast<ExtraLife*>(d))
        return Life;
    if (dynamic_cast<WeaponPowerup*>(d))
        return Power;
    if (dynamic_cast<PointsBonus*>(d))
        return Points;
    return None;
}

class Bonuses : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // Both flags are globals read by dropRandomBonus, so each test starts from a known state.
        forceBonusDrop = false;
        noMoreExtraLives = false;
    }
    void TearDown() override
    {
        clearRandQueue();
        forceBonusDrop = false;
        noMoreExtraLives = false;
        WorldTest::TearDown();
    }
    // What one drop at the given draws leaves in the world (None for nothing).
    Kind dropWith(std::initializer_list<int> units)
    {
        size_t before = world->dudes.size();
        queueUnits(units);
        dropRandomBonus(Vec2(50, 50));
        // A leftover draw means the drop read fewer values than the case expected, for example a
        // miss reading only the chance draw.
        EXPECT_EQ(clearRandQueue(), 0) << "draws left over";
        // No new dude means the drop missed; otherwise the pick-up is the last one added.
        if (world->dudes.size() == before)
            return None;
        return kindOf(world->dudes.back());
    }
};

// A drop reads the chance draw, then a kind draw (32767 always lands on Points); 262/32768 is
// about 0.007996, under 0.008, while 263/32768 is about 0.008026, so a miss reads one draw only.
TEST_F(Bonuses, ADropNeedsADrawOfAtMost0Point008)
{
    // 263 of the 32768 values drop: 0..262.
    EXPECT_EQ(dropWith({262, 32767}), Points);
    EXPECT_EQ(dropWith({0, 32767}), Points);
    EXPECT_EQ(dropWith({263}), None);
    EXPECT_EQ(dropWith({32767}), None);
}

TEST_F(Bonuses, AForcedDropSkipsTheChanceOnceAndIsUsedUp)
{
    // The forced drop skips the chance draw, so the single 0 is the kind draw and lands on Super;
    // the flag then clears, and 20000 on the next drop fails the chance.
    forceBonusDrop = true;
    EXPECT_EQ(dropWith({0}), Super);   // only the kind is drawn
    EXPECT_FALSE(forceBonusDrop);
    EXPECT_EQ(dropWith({20000}), None);
}

TEST_F(Bonuses, TheKindFollowsTheWeightsOfWeaponLevelAndPass)
{
    // Each step is checked just either side of a cumulative weight times 32768: at level 0 these
    // are 0.01 giving 327.68, 0.25 giving 8192 and 0.5 giving 16384; at level 1, 0.375 of 0.875
    // gives 14043.4; for the two no-lives rows, 0.01 of 0.51 gives 642.5 and 0.01 of 0.76 gives
    // 431.2.
    struct Case {
        int weaponLevel;
        bool noLives;
        int kindStep;   // the kind draw, in 32768ths
        Kind kind;
    } cases[] = {
        // Weights 0.01, 0.24, 0.25, 0.5 (total 1).
        {0, false, 327, Super},
        {0, false, 328, Life},
        {0, false, 8191, Life},
        {0, false, 8193, Power},
        {0, false, 16383, Power},
        {0, false, 16385, Points},
        // Level 1: weapon 0.125, total 0.875.
        {1, false, 14043, Power},
        {1, false, 14044, Points},
        // Level 2 and no extra lives: 0.01 of 0.51 super, the rest points.
        {2, true, 642, Super},
        {2, true, 643, Points},
        {2, true, 32767, Points},
        // No extra lives at level 0: total 0.76.
        {0, true, 431, Super},
        {0, true, 432, Power},
        {0, true, 32767, Points},
    };
    for (const Case& c : cases) {
        player->weaponLevel = c.weaponLevel;
        noMoreExtraLives = c.noLives;
        // The leading 0 always passes the chance draw, so only the kind step decides.
        EXPECT_EQ(dropWith({0, c.kindStep}), c.kind)
            << "level " << c.weaponLevel << " noLives " << c.noLives << " step " << c.kindStep;
    }
}

TEST_F(Bonuses, NoWeaponAtLevelTwoAndNoLifeInLaterPasses)
{
    // With nothing queued the 3000 forced drops draw freely; seeding makes the run repeat.
    srand(1234);
    player->weaponLevel = 2;
    noMoreExtraLives = true;
    int seen[5] = {};
    for (int i = 0; i < 3000; ++i) {
        forceBonusDrop = true;
        size_t before = world->dudes.size();
        dropRandomBonus(Vec2());
        ASSERT_EQ(world->dudes.size(), before + 1);
        ++seen[kindOf(world->dudes.back())];
    }
    EXPECT_EQ(seen[Power], 0);
    EXPECT_EQ(seen[Life], 0);
    // Only Super (0.01) and Points (0.5) keep weight here, so about 3000 × 0.01 / 0.51, or 59,
    // supers are expected; the bounds leave a wide margin.
    EXPECT_GT(seen[Super], 20);    // about 59 expected
    EXPECT_GT(seen[Points], 2800);
}

TEST_F(Bonuses, APickUpHomesSpinsAndExpiresAfter200Ticks)
{
    PointsBonus* b = hold(new PointsBonus(Vec2(300, 400)));
    EXPECT_EQ(b->radius, 8);
    EXPECT_EQ(b->flags, TouchesPlayer | BlocksClear);
    EXPECT_EQ(b->lifetime, 200);
    // With the craft at the centre, the first update moves 2 units towards it along (-0.6, -0.8),
    // giving (-1.2, -1.6), and turns the pick-up by pi/64.
    b->update();
    EXPECT_NEAR(b->pos.x, 300 - 1.2f, 1e-3f);
    EXPECT_NEAR(b->pos.y, 400 - 1.6f, 1e-3f);
    EXPECT_NEAR(b->heading, kroPi / 64, 1e-6f);
    int updates = 1;
    while (b->alive && updates < 500) {
        b->update();
        ++updates;
        // The heading is kept wrapped into 0 to 2 pi as it spins.
        ASSERT_GE(b->heading, 0);
        ASSERT_LE(b->heading, kroTwoPi);
    }
    // A lifetime of 200 means it dies on the 201st update.
    EXPECT_EQ(updates, 201);
    drop(b);

    // Lying right on the craft it stays put.
    ExtraLife* on = hold(new ExtraLife(player->pos));
    on->update();
    EXPECT_EQ(on->pos, player->pos);
    drop(on);
}

TEST_F(Bonuses, OneTooFarAwayVanishesJustBeforeReachingAStillCraft)
{
    // The craft (radius 10) at the centre: 400 units of flight plus 18 of radii.
    struct Case {
        float start;
        bool collected;
    } cases[] = {{417, true}, {419, false}};
    for (const Case& c : cases) {
        int score = player->score;
        world->add(new PointsBonus(Vec2(0, c.start)));
        // The BlocksClear flag makes the World count the pick-up as holding the clear while it
        // lives.
        EXPECT_EQ(world->blockingCount, 1);
        for (int i = 0; i < 201; ++i)
            world->update();
        // Either way the world ends empty and both counts drop back to zero.
        EXPECT_EQ(player->score - score, c.collected ? 1000 : 0) << c.start;
        EXPECT_TRUE(world->dudes.empty());
        EXPECT_EQ(world->blockingCount, 0);
        EXPECT_EQ(world->liveCount, 0);
    }
}

TEST_F(Bonuses, CollectingGivesTheRewardBannerAndSound)
{
    player->heading = kroPi / 2;   // 40 ahead is +x
    player->lives = 3;
    player->weaponLevel = 0;
    // All four lie within 5 units of the craft at the centre, so one update collects all of them,
    // and each plays sound 7.
    world->add(new PointsBonus(Vec2(5, 0)));
    world->add(new ExtraLife(Vec2(-5, 0)));
    world->add(new WeaponPowerup(Vec2(0, 5)));
    world->add(new SuperQuorvexBonus(Vec2(0, -5)));
    world->update();
    EXPECT_EQ(player->score, 1000);
    EXPECT_EQ(player->lives, 4);
    EXPECT_EQ(player->weaponLevel, 1);
    EXPECT_NE(player->superWeapon, nullptr);
    EXPECT_EQ(sound.count(7), 4);
    EXPECT_TRUE(world->dudes.empty());
    EXPECT_EQ(world->blockingCount, 0);

    // The banners appear in effects in the order the pick-ups were added; each shows 40 units
    // ahead of the craft.
    struct Banner {
        const char* text;
        float seconds;
    } banners[] = {{"1000 POINTS!", 1.2f}, {"EXTRA LIFE!", 0.4f}, {"POWER UP!", 0.4f}, {"SUPERQUORVEX!!!", 0.4f}};
    std::vector<FadeText*> texts;
    for (Agent* a : world->effects)
        if (FadeText* t = dynamic_cast<FadeText*>(a))
            texts.push_back(t);
    ASSERT_EQ(texts.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(texts[i]->text, banners[i].text);
        EXPECT_FLOAT_EQ(texts[i]->duration, banners[i].seconds);
        EXPECT_EQ(texts[i]->size, 16);
        EXPECT_NEAR(texts[i]->pos.x, player->pos.x + 40, 1e-3f);
        EXPECT_NEAR(texts[i]->pos.y, player->pos.y, 1e-3f);
    }
}

TEST_F(Bonuses, APickUpHoldsTheClearAndVanishesWhenALifeIsLost)
{
    world->add(new WeaponPowerup(Vec2(200, 0)));
    EXPECT_EQ(world->blockingCount, 1);
    EXPECT_EQ(world->liveCount, 1);
    // The powerup is never collected: the reset removes it on the next update and releases its
    // hold on the clear.
    player->explode();
    world->resetAfterPlayerDeath();
    world->update();
    EXPECT_TRUE(world->dudes.empty());
    EXPECT_EQ(world->blockingCount, 0);
    EXPECT_EQ(player->weaponLevel, 0);
}

}  // namespace
