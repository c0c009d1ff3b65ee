// WallHugger, Tank and the Missile they fire.
#include <cmath>
#include <vector>

#include "enemy_fixture.h"
#include "world/arena.h"
#include "world/enemies/shooters.h"

namespace enemytest {
namespace {

// 0.02 is 655.36 steps of 1/32768.
const int belowTwoPercent = 655;
// A fire roll below 655.36 steps fires, so 655 is the last firing step and 656 the first silent
// one.
const int atTwoPercent = 656;

// Heading pi/2 moves along +x, four units per update. On the 101st update the missile dies, having
// gone 404.
TEST_F(EnemyTest, MissileFliesFourUnitsATickFor101Moves)
{
    Missile* missile = add(new Missile(Vec2(10, 20), kroPi / 2));
    for (int i = 1; i <= 101; ++i) {
        ASSERT_TRUE(missile->alive) << "update " << i;
        Vec2 before = missile->pos;
        missile->update();
        EXPECT_NEAR(missile->pos.x - before.x, 4, 1e-4f);
        EXPECT_NEAR(missile->pos.y - before.y, 0, 1e-4f);
    }
    EXPECT_FALSE(missile->alive);
    EXPECT_NEAR(missile->pos.x, 10 + 404, 1e-2f);
}

// The missile holds the clear from the moment it is added, and the loop counts its 101 ticks until
// it releases it.
TEST_F(EnemyTest, MissileInFlightHoldsTheClearUntilItIsGone)
{
    add(new Missile(Vec2(0, 100), 0));   // flying away from the player
    EXPECT_EQ(world->blockingCount, 1);
    int ticks = 0;
    while (world->blockingCount > 0 && ticks < 200) {
        world->update();
        ++ticks;
    }
    EXPECT_EQ(ticks, 101);
}

struct HuggerFireCase {
    int fireStep;
    bool fires;
};

class WallHuggerFiring : public EnemyTest, public ::testing::WithParamInterface<HuggerFireCase> {};

// All three queued draws are used up while the hugger is added, so the fire roll decides whether a
// missile exists straight away. The missile starts at the hugger, shares its heading, and its
// first update brings it 4 closer to the centre.
TEST_P(WallHuggerFiring, FiresFromTheRimTowardTheCentreBelowTwoPercent)
{
    // Rim angle, acceleration, then the first update's fire roll.
    queueUnits({8192, 0, GetParam().fireStep});
    WallHugger* hugger = add(new WallHugger);
    EXPECT_EQ(clearRandQueue(), 0);

    std::vector<Missile*> missiles = dudesOf<Missile>();
    ASSERT_EQ(missiles.size(), GetParam().fires ? 1u : 0u);
    // Already on the rim, facing the centre.
    EXPECT_NEAR(hugger->pos.length(), level->arenaRadius(), 1e-3f);
    EXPECT_NEAR(std::fmod(hugger->heading, kroTwoPi), std::fmod(hugger->rimAngle + kroPi, kroTwoPi), 1e-5f);
    if (!GetParam().fires)
        return;
    Missile* missile = missiles[0];
    EXPECT_EQ(missile->pos, hugger->pos);
    EXPECT_EQ(missile->heading, hugger->heading);
    float before = missile->pos.length();
    missile->update();
    EXPECT_NEAR(missile->pos.length(), before - 4, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Rolls, WallHuggerFiring,
                         ::testing::Values(HuggerFireCase{0, true}, HuggerFireCase{belowTwoPercent, true},
                                           HuggerFireCase{atTwoPercent, false},
                                           HuggerFireCase{32767, false}));

// 5000 updates at just under 2% give about 100 missiles. The bounds leave room for the random
// spread.
TEST_F(EnemyTest, WallHuggerFiresAboutOnceInFiftyTicks)
{
    add(new WallHugger);
    for (int i = 0; i < 5000; ++i)
        for (Dude* d : dudesOf<WallHugger>())
            d->update();
    int fired = (int)dudesOf<Missile>().size();
    EXPECT_GT(fired, 60);
    EXPECT_LT(fired, 150);
}

// Each update puts the hugger at the arena's current radius, whether the arena shrinks or grows.
TEST_F(EnemyTest, WallHuggerRidesTheRimAsTheArenaChanges)
{
    WallHugger* hugger = add(new WallHugger);
    for (float radius : {300.0f, 250.0f, 180.0f, 320.0f}) {
        level->arena->radius = radius;
        hugger->update();
        EXPECT_NEAR(hugger->pos.length(), radius, 1e-3f);
    }
}

// From rest, one update leaves a speed of the acceleration times 0.95. The sign follows which way
// the player's bearing lies from the rim angle.
TEST_F(EnemyTest, WallHuggerAcceleratesTowardThePlayersBearing)
{
    WallHugger* hugger = add(new WallHugger);
    hugger->rimAcceleration = 0.001f;

    player->pos = Vec2(50 * std::sin(0.5f), 50 * std::cos(0.5f));   // bearing 0.5
    hugger->rimAngle = 0;
    hugger->rimSpeed = 0;
    hugger->update();
    EXPECT_FLOAT_EQ(hugger->rimSpeed, 0.001f * 0.95f);   // toward larger angles

    hugger->rimAngle = 1;
    hugger->rimSpeed = 0;
    hugger->update();
    EXPECT_FLOAT_EQ(hugger->rimSpeed, -0.001f * 0.95f);

    // The rim angle is never wrapped: far past a whole turn the remainder
    // goes negative and counts as below pi, even with the player just ahead.
    player->pos = Vec2(0, 50);   // bearing 0
    hugger->rimAngle = 10;
    hugger->rimSpeed = 0;
    hugger->update();
    EXPECT_FLOAT_EQ(hugger->rimSpeed, -0.001f * 0.95f);
}

TEST_F(EnemyTest, WallHuggerIsHarmlessToTouch)
{
    WallHugger* hugger = add(new WallHugger);
    EXPECT_FALSE(hugger->flags & TouchesPlayer);
    player->pos = hugger->pos;
    // Four top-value draws keep any fire roll during this tick from firing.
    queueUnitsRepeated(32767, 4);   // no missile this tick
    world->update();
    ASSERT_TRUE(agentsTouch(hugger, player));
    EXPECT_TRUE(player->alive);
}

// The fire count is not cleared by reset(), so firing stays at 41, 82 and 123 with the reset at
// update 60.
TEST_F(EnemyTest, TankFiresOnEvery41stUpdateAndCarriesTheCountOverAReset)
{
    Tank* tank = add(new Tank);
    std::vector<int> firedAt;
    size_t seen = 0;
    for (int i = 1; i <= 130; ++i) {
        if (i == 60)
            tank->reset();
        tank->update();
        std::vector<Missile*> missiles = dudesOf<Missile>();
        if (missiles.size() > seen) {
            firedAt.push_back(i);
            EXPECT_EQ(missiles.back()->pos, tank->pos);
            EXPECT_EQ(missiles.back()->heading, tank->heading);
            seen = missiles.size();
        }
    }
    EXPECT_EQ(firedAt, (std::vector<int>{41, 82, 123}));
}

// One update turns the heading by 0.015 and moves the tank one unit.
TEST_F(EnemyTest, TankCrawlsAndTurnsAtMostALittleEachTick)
{
    Tank* tank = add(new Tank);
    tank->pos = Vec2(0, -100);
    tank->heading = kroPi / 2;
    Vec2 before = tank->pos;
    tank->update();
    EXPECT_NEAR(tank->heading, kroPi / 2 - 0.015f, 1e-5f);
    EXPECT_NEAR((tank->pos - before).length(), 1, 1e-5f);
}

// powerLeft is what the shot should keep. The shot stays alive only if this is above zero.
struct DamageCase {
    const char* kind;
    int hitPoints;
    int power;
    bool dies;
    int powerLeft;
};

class ShooterDamage : public EnemyTest, public ::testing::WithParamInterface<DamageCase> {};

// The shot's power comes off the hit points, and any power beyond what was needed stays on the
// shot. For example, a 3-hp Tank hit with power 4 dies and leaves the shot 1. A kill gives 1000
// frags, 500 points and sound 5. A survivor gives 5 frags and no score, and a Tank sets its flash
// to 1.
TEST_P(ShooterDamage, TakesWhatTheShotHasUpToItsHitPoints)
{
    const DamageCase& c = GetParam();
    bool isTank = std::string(c.kind) == "Tank";
    Dude* enemy;
    int* hitPoints;
    if (isTank) {
        Tank* tank = add(new Tank);
        enemy = tank;
        hitPoints = &tank->hitPoints;
    } else {
        WallHugger* hugger = add(new WallHugger);
        enemy = hugger;
        hitPoints = &hugger->hitPoints;
    }
    *hitPoints = c.hitPoints;
    size_t fragsBefore = dudesOf<Frag>().size();
    StillShot* s = shot(c.power);

    enemy->hitBy(s);

    EXPECT_EQ(enemy->alive, !c.dies);
    EXPECT_EQ(s->power, c.powerLeft);
    EXPECT_EQ(s->alive, c.powerLeft > 0);
    size_t frags = dudesOf<Frag>().size() - fragsBefore;
    if (c.dies) {
        EXPECT_EQ(frags, 1000u);
        EXPECT_EQ(player->getScore(), 500);
        EXPECT_EQ(sound.count(5), 1);
    } else {
        EXPECT_EQ(*hitPoints, c.hitPoints - c.power);
        EXPECT_EQ(frags, 5u);
        EXPECT_EQ(player->getScore(), 0);
        if (isTank) {
            EXPECT_EQ(static_cast<Tank*>(enemy)->flash, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShooterDamage,
                         ::testing::Values(DamageCase{"Tank", 20, 1, false, 0},
                                           DamageCase{"Tank", 3, 4, true, 1},   // a fat laser goes on
                                           DamageCase{"Tank", 4, 4, true, 0},
                                           DamageCase{"Tank", 10, 4, false, 0},
                                           DamageCase{"WallHugger", 10, 1, false, 0},
                                           DamageCase{"WallHugger", 2, 4, true, 2},
                                           DamageCase{"WallHugger", 1, 1, true, 0}),
                         [](const auto& info) {
                             return std::string(info.param.kind) + "_" + std::to_string(info.param.hitPoints) +
                                    "hp_power" + std::to_string(info.param.power);
                         });

// Default hit points are 20 for a Tank and 10 for a WallHugger, so one power-1 shot each takes
// that many hits.
TEST_F(EnemyTest, LasersNeedTwentyHitsOnATankAndTenOnAWallHugger)
{
    Tank* tank = add(new Tank);
    WallHugger* hugger = add(new WallHugger);
    int tankHits = 0, huggerHits = 0;
    while (tank->alive && tankHits < 100) {
        tank->hitBy(shot(1));
        ++tankHits;
    }
    while (hugger->alive && huggerHits < 100) {
        hugger->hitBy(shot(1));
        ++huggerHits;
    }
    EXPECT_EQ(tankHits, 20);
    EXPECT_EQ(huggerHits, 10);
}

// One update after a hit brings the flash down from 1 to 0.8.
TEST_F(EnemyTest, TankFlashFades)
{
    Tank* tank = add(new Tank);
    tank->hitBy(shot(1));
    tank->update();
    EXPECT_FLOAT_EQ(tank->flash, 0.8f);
}

}  // namespace
}  // namespace enemytest
