// UFO, its shot, and the Spiker.
#include <cmath>
#include <vector>

#include "enemy_fixture.h"
#include "world/enemies/shooters.h"
#include "world/enemies/ufo.h"

namespace enemytest {
namespace {

// 0.03 is 983.04 steps of 1/32768.
const int fireStepLast = 983;
// The test takes a draw to fire while step/32768 is below 0.03: 983/32768 ≈ 0.02999 fires and
// 984/32768 ≈ 0.03003 does not.
const int fireStepFirstMiss = 984;

TEST_F(EnemyTest, UFOCountCoversEveryUFOInExistence)
{
    // count must start at zero, so a UFO left alive by an earlier test would show here.
    EXPECT_EQ(UFO::count, 0);
    UFO* loose = new UFO;   // not yet anywhere, as inside a spawn effect
    EXPECT_EQ(UFO::count, 1);
    world->add(new DudeSpawnEffect(loose));
    add(new UFO);
    EXPECT_EQ(UFO::count, 2);
    delete level;   // its World goes, and with it the waiting UFO
    level = nullptr;
    EXPECT_EQ(UFO::count, 1);   // the test's own reference keeps one
}

TEST_F(EnemyTest, UFOTakesItsCourseAtRightAnglesToItsHeading)
{
    // Placement angle 0 at the nearest distance (facing the centre, heading
    // pi), then 100 ticks to the next turn and no turn at all.
    queueUnits({0, 0, 0, 16384});
    UFO* ufo = add(new UFO);
    // Zero left in the queue means the constructor drew all four values.
    EXPECT_EQ(clearRandQueue(), 0);
    EXPECT_EQ(ufo->turnCountdown, 100);
    EXPECT_NEAR(ufo->heading, kroPi, 1e-5f);
    // Heading pi points along (sin pi, cos pi) = (0, -1); the velocity (-2, 0) is speed 2 at a
    // right angle to it.
    EXPECT_NEAR(ufo->velocity.x, -2, 1e-5f);
    EXPECT_NEAR(ufo->velocity.y, 0, 1e-5f);
}

TEST_F(EnemyTest, UFOChangesCourseWhenItsCountdownRunsOut)
{
    UFO* ufo = add(new UFO);
    // With countdown 3, two updates bring it to 1 without a turn; the next update runs it out.
    ufo->turnCountdown = 3;
    queueUnitsRepeated(32767, 2);   // two ticks without a shot
    ufo->update();
    ufo->update();
    EXPECT_EQ(ufo->turnCountdown, 1);
    float heading = ufo->heading;
    // Both expected countdowns fit 100 plus the draw divided by 328: a draw of 0 gives 100 and 99
    // × 328 gives 199.
    queueUnits({99 * 328, 32767, 32767});   // countdown 199, the largest turn, no shot
    ufo->update();
    EXPECT_EQ(ufo->turnCountdown, 199);
    float turned = ufo->heading - heading;
    // std::remainder folds the difference into [-pi, pi] so a turn across the 2pi seam is measured
    // correctly; the largest draw gives a turn just under pi/2.
    turned = std::remainder(turned, kroTwoPi);
    EXPECT_NEAR(turned, kroPi * 32767 / 32768 - kroPi / 2, 1e-4f);
    EXPECT_NEAR(ufo->velocity.length(), 2, 1e-5f);
}

// step is the single queued draw for the fire roll; fires is whether a bullet must appear.
struct UFOShotCase {
    int step;
    bool fires;
};

class UFOFiring : public EnemyTest, public ::testing::WithParamInterface<UFOShotCase> {};

TEST_P(UFOFiring, ShootsAtThePlayerBelowThreePercent)
{
    UFO* ufo = add(new UFO);
    ufo->pos = Vec2(30, 40);   // 50 from the player at the centre
    // A countdown of 50 keeps this tick from turning, so the only draw taken is the fire roll.
    ufo->turnCountdown = 50;
    queueUnits({GetParam().step});
    ufo->update();
    std::vector<UFOBullet*> shots = dudesOf<UFOBullet>();
    ASSERT_EQ(shots.size(), GetParam().fires ? 1u : 0u);
    if (!GetParam().fires)
        return;
    // With the player at the centre, the aim is (-30, -40) / 50 × 4 = (-2.4, -3.2): speed 4
    // straight at the player.
    Vec2 aim = (player->pos - ufo->pos) * (4 / (player->pos - ufo->pos).length());
    EXPECT_EQ(shots[0]->pos, ufo->pos);
    EXPECT_NEAR(shots[0]->velocity.x, aim.x, 1e-5f);
    EXPECT_NEAR(shots[0]->velocity.y, aim.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Rolls, UFOFiring,
                         ::testing::Values(UFOShotCase{0, true}, UFOShotCase{fireStepLast, true},
                                           UFOShotCase{fireStepFirstMiss, false}));

TEST_F(EnemyTest, UFOOnThePlayerFiresStraightAhead)
{
    UFO* ufo = add(new UFO);
    // Zero velocity keeps the UFO on the player, where the direction to the player has no length;
    // the shot then follows the heading, pi/2 giving (4, 0).
    ufo->velocity = Vec2(0, 0);
    ufo->pos = player->pos;
    ufo->heading = kroPi / 2;
    ufo->turnCountdown = 50;
    queueUnits({0});
    ufo->update();
    std::vector<UFOBullet*> shots = dudesOf<UFOBullet>();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]->velocity.x, 4, 1e-5f);
    EXPECT_NEAR(shots[0]->velocity.y, 0, 1e-5f);
}

TEST_F(EnemyTest, UFOStaysInsideTheArena)
{
    UFO* ufo = add(new UFO);
    for (int i = 0; i < 2000; ++i) {
        ufo->update();
        // Every one of 2000 ticks must keep the centre within the wall less the radius, with 0.01
        // of slack.
        ASSERT_LE(ufo->pos.length(), level->arenaRadius() - ufo->radius + 1e-2f);
    }
}

TEST_F(EnemyTest, UFOShotMoves39TimesAndCannotBeShot)
{
    UFOBullet* bullet = add(new UFOBullet(Vec2(0, 100), Vec2(0, 4)));
    EXPECT_FALSE(bullet->flags & Shootable);
    int moves = 0;
    // The cap of 100 ends the loop if the bullet never dies; only ticks that move it are counted.
    while (bullet->alive && moves < 100) {
        Vec2 before = bullet->pos;
        bullet->update();
        moves += bullet->pos != before;
    }
    EXPECT_EQ(moves, 39);
    // 39 moves of 4 units carry it 156 from y = 100.
    EXPECT_FLOAT_EQ(bullet->pos.y, 100 + 156);
}

TEST_F(EnemyTest, SpikerTakesTwoHitsOfOnePointEachAndLeavesTheShotAsItWas)
{
    Spiker* spiker = add(new Spiker);
    StillShot* fat = shot(4);
    // A power-4 shot takes a single hit point, leaving 1, and is neither weakened nor removed.
    spiker->hitBy(fat);
    EXPECT_TRUE(spiker->alive);
    EXPECT_EQ(spiker->hitPoints, 1);
    EXPECT_EQ(spiker->flash, 1);
    EXPECT_EQ(fat->power, 4);
    EXPECT_TRUE(fat->alive);
    EXPECT_TRUE(dudesOf<Missile>().empty());

    // The heading set here is where the four death missiles start: 0.3 plus k quarter turns for k
    // = 0 to 3.
    spiker->heading = 0.3f;
    spiker->hitBy(fat);
    EXPECT_FALSE(spiker->alive);
    EXPECT_EQ(fat->power, 4);
    EXPECT_TRUE(fat->alive);
    EXPECT_EQ(player->getScore(), 100);
    // Death makes one BlastWave and four Missiles at the Spiker's place, but no Frags.
    EXPECT_TRUE(dudesOf<Frag>().empty());
    EXPECT_EQ(dudesOf<BlastWave>().size(), 1u);

    std::vector<Missile*> missiles = dudesOf<Missile>();
    ASSERT_EQ(missiles.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(missiles[k]->pos, spiker->pos);
        EXPECT_NEAR(missiles[k]->heading, 0.3f + k * kroPi / 2, 1e-5f);
    }
}

TEST_F(EnemyTest, OneLaserKillsASpikerOverTwoTicksOfOverlap)
{
    Spiker* spiker = add(new Spiker);
    spiker->pos = Vec2(0, 100);
    // Zero acceleration holds the Spiker in place under the laser for both ticks.
    spiker->acceleration = 0;
    StillShot* laser = shot(1);
    laser->pos = spiker->pos;
    appendHeld(world->shots, laser);
    // Each world tick with the overlap lands one hit: the first leaves 1 point, the second kills,
    // and the laser survives both.
    world->update();
    EXPECT_EQ(spiker->hitPoints, 1);
    world->update();
    EXPECT_FALSE(spiker->alive);
    EXPECT_TRUE(laser->alive);
}

TEST_F(EnemyTest, SpikerIsPulledTowardThePlayerWithDrag)
{
    Spiker* spiker = add(new Spiker);
    spiker->pos = Vec2(0, -100);
    spiker->acceleration = 0.03f;
    spiker->update();
    // Position is unchanged after the first tick, while velocity gains 0.03 toward the player (+y
    // from (0, -100)) and is then scaled by 0.98.
    EXPECT_EQ(spiker->pos, Vec2(0, -100));
    EXPECT_NEAR(spiker->velocity.y, 0.03f * 0.98f, 1e-7f);
    EXPECT_NEAR(spiker->velocity.x, 0, 1e-7f);

    // Right on the player: no pull, only the drag; nothing turns into NaN.
    spiker->pos = player->pos;
    spiker->velocity = Vec2(0, 0);
    spiker->update();
    EXPECT_EQ(spiker->velocity, Vec2(0, 0));
    EXPECT_EQ(spiker->pos, player->pos);
}

}  // namespace
}  // namespace enemytest
