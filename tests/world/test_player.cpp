/*
 * Drives Player through a level built by LevelFixture, then checks the resulting numbers tick by
 * tick. The cases cover thrust and turning with their damping, steady speeds, reflection off a
 * circular wall (found independently by bisection), weapon expiry and renewal, respawn bookkeeping
 * and explosion effects. Tests share the globals currentPlayer, currentWorld and bigShipMode with
 * the code under test; the fixture sets the arena radius before the level starts.
 */
#include <cmath>
#include <type_traits>

#include "levelfixture.h"
#include "world/arena.h"
#include "world/effects.h"
#include "world/weapons.h"

// These compile-time checks stop the build if Player ever gains copy construction or copy
// assignment.
static_assert(!std::is_copy_constructible<Player>::value, "one craft per game");
static_assert(!std::is_copy_assignable<Player>::value, "one craft per game");

namespace {

// A NaN from normalising a zero-length vector shows up here as a false result.
bool finite(const Vec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Counts the entries in world->effects that the predicate accepts; each bool adds 0 or 1.
int countEffects(World* world, bool (*is)(Agent*))
{
    int n = 0;
    for (Agent* a : world->effects)
        n += is(a);
    return n;
}

bool isExhaust(Agent* a) { return dynamic_cast<Exhaust*>(a) != nullptr; }
bool isFrag(Agent* a) { return dynamic_cast<Frag*>(a) != nullptr; }
bool isBlast(Agent* a) { return dynamic_cast<BlastWave*>(a) != nullptr; }

}  // namespace

class PlayerTest : public LevelFixture {
protected:
    // def.arenaRadius must be set before startLevel builds the arena, so 300 is in place from the
    // first tick. With the craft's radius of 10, that leaves a free radius of 290.
    void SetUp() override
    {
        LevelFixture::SetUp();
        def.arenaRadius = 300;
        startLevel();
    }
    // Changes the live arena's radius without rebuilding anything, so a test can move the wall
    // under a craft that is already placed.
    void setWall(float arenaRadius) { level->arena->radius = arenaRadius; }
};

TEST_F(PlayerTest, StartsAtTheCentreWithThreeSpareLivesAndTheSingleLaser)
{
    EXPECT_EQ(currentPlayer, player);
    EXPECT_EQ(player->pos, zeroVector);
    EXPECT_FLOAT_EQ(player->radius, 10);
    EXPECT_EQ(player->getLives(), 3);
    EXPECT_EQ(player->getScore(), 0);
    EXPECT_EQ(player->weaponLevel, 0);
    EXPECT_NE(dynamic_cast<SingleLaser*>(player->weapon), nullptr);
    EXPECT_EQ(player->superWeapon, nullptr);
    EXPECT_EQ(player->refCount, 0);
}

TEST_F(PlayerTest, DestroyingThePlayerClearsCurrentPlayer)
{
    delete player;
    // The pointer is nulled after the delete so the fixture no longer holds the freed object.
    player = nullptr;
    EXPECT_EQ(currentPlayer, nullptr);
}

TEST_F(PlayerTest, ThrustPushesAlongTheHeadingWithFiveExhaustsAndReverseIsWeakerWithout)
{
    player->heading = kroPi / 2;   // facing +x
    controller->y = 1;
    // Worked trace: velocity becomes 0.75, the craft moves 0.75, then damping gives 0.75 × 0.95 =
    // 0.7125.
    player->update();
    // 0.75 added, moved, then damped by 0.95.
    EXPECT_NEAR(player->pos.x, 0.75f, 1e-5);
    EXPECT_NEAR(player->pos.y, 0, 1e-5);
    EXPECT_NEAR(player->velocity.x, 0.75f * 0.95f, 1e-5);
    EXPECT_EQ(countEffects(currentWorld, isExhaust), 5);

    // Exhausts are built from the velocity after the thrust: they fly
    // backwards at 5 to 8 units a tick relative to the craft.
    for (Agent* a : currentWorld->effects) {
        Exhaust* e = dynamic_cast<Exhaust*>(a);
        if (!e)
            continue;   // the level's banners
        float relative = e->velocity.x - 0.75f;
        // The upper bound allows an exhaust speed of 5 at up to 0.05 rad off straight back; the
        // lower bound allows a speed of 8.
        EXPECT_LE(relative, -5 * std::cos(0.05f) + 1e-4);
        EXPECT_GE(relative, -8.0f - 1e-4);
    }

    player->velocity = Vec2(0, 0);
    player->pos = zeroVector;
    controller->y = -1;
    player->update();
    // Reverse thrust adds only 0.35 and makes no exhaust, so the count stays at 5.
    EXPECT_NEAR(player->pos.x, -0.35f, 1e-5);
    EXPECT_EQ(countEffects(currentWorld, isExhaust), 5);   // no new flame
}

TEST_F(PlayerTest, HoldingRightTurnsClockwise)
{
    controller->x = 1;
    player->update();
    // The turn adds 0.02, the heading advances by it, then angular velocity is damped to 0.02 ×
    // 0.8 = 0.016.
    EXPECT_NEAR(player->heading, 0.02f, 1e-6);
    EXPECT_NEAR(player->angularVelocity, 0.02f * 0.8f, 1e-6);

    controller->x = -1;
    player->heading = 0.01f;
    player->angularVelocity = 0;
    player->update();
    // Left past 0 wraps round to just under a whole turn.
    EXPECT_NEAR(player->heading, kroTwoPi - 0.01f, 1e-5);
}

TEST_F(PlayerTest, FullInputReachesTheSteadyTurnAndSpeed)
{
    setWall(1e6f);
    controller->x = 1;
    for (int i = 0; i < 200; ++i)
        player->update();
    EXPECT_NEAR(player->angularVelocity, 0.08f, 1e-4);

    player->resetPosition();
    controller->x = 0;
    controller->y = 1;
    for (int i = 0; i < 400; ++i)
        player->update();
    EXPECT_NEAR(player->velocity.length(), 14.25f, 1e-3);
    Vec2 before = player->pos;
    player->update();
    EXPECT_NEAR((player->pos - before).length(), 15.0f, 1e-3);
}

TEST_F(PlayerTest, ReleasedTheCraftCoastsAndTheTurnDiesAway)
{
    player->velocity = Vec2(0, 10);
    player->angularVelocity = 0.08f;
    player->update();
    EXPECT_NEAR(player->pos.y, 10, 1e-5);
    EXPECT_NEAR(player->velocity.y, 9.5f, 1e-5);
    for (int i = 0; i < 20; ++i)
        player->update();
    // Worked number: 0.08 × 0.8^21 ≈ 0.00074, which is under 0.001.
    EXPECT_LT(player->angularVelocity, 0.001f);
    EXPECT_NEAR(player->velocity.y, 10 * std::pow(0.95f, 21), 1e-3);
}

// The wall is found here by bisection, independently of the reflection code.
struct Reflection {
    Vec2 start, velocity;
};

class PlayerWallTest : public PlayerTest, public ::testing::WithParamInterface<Reflection> {};

TEST_P(PlayerWallTest, ReflectsExactlyWithinTheTick)
{
    const Reflection c = GetParam();
    // The free radius: the arena's 300 minus the craft's 10.
    const float R = 300 - 10;
    player->pos = c.start;
    player->velocity = c.velocity;
    player->move();

    float s = c.velocity.length();
    Vec2 u = c.velocity / s;
    float lo = 0, hi = s;
    // Sixty halvings over [0, s] narrow lo to the distance along u at which the start point
    // reaches radius R.
    for (int i = 0; i < 60; ++i) {
        float mid = (lo + hi) / 2;
        ((c.start + mid * u).length() < R ? lo : hi) = mid;
    }
    Vec2 wall = c.start + lo * u;
    Vec2 n = wall / wall.length();

    EXPECT_NEAR(player->velocity.length(), s, 1e-3) << "speed kept";
    EXPECT_LE(player->pos.length(), R + 1e-2) << "inside the wall";
    // The whole step is travelled: to the wall, then on the mirrored path.
    EXPECT_NEAR(lo + (player->pos - wall).length(), s, 1e-2);
    // Mirror: the normal part reverses, the tangential part stays.
    Vec2 t(-n.y, n.x);
    EXPECT_NEAR(player->velocity.dot(n), -c.velocity.dot(n), 1e-2);
    EXPECT_NEAR(player->velocity.dot(t), c.velocity.dot(t), 1e-2);
    Vec2 dir = (player->pos - wall) / (player->pos - wall).length();
    EXPECT_NEAR(dir.dot(player->velocity / s), 1, 1e-3) << "leaves along the new velocity";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerWallTest,
                         ::testing::Values(Reflection{{0, 285}, {0, 10}},       // head-on
                                           Reflection{{0, 285}, {7, 7}},        // oblique
                                           Reflection{{-100, 270}, {14, 8}},    // glancing
                                           Reflection{{200, -200}, {5, -9}},
                                           Reflection{{-283, 0}, {-8, 12}}));

TEST_F(PlayerTest, HeadOnAtTheWallComesStraightBack)
{
    player->pos = Vec2(0, 285);
    player->velocity = Vec2(0, 10);
    player->move();
    // Head-on: 5 units to the wall at 290, then 5 back to 285, with the velocity reversed.
    EXPECT_NEAR(player->pos.y, 285, 1e-3);
    EXPECT_NEAR(player->pos.x, 0, 1e-3);
    EXPECT_NEAR(player->velocity.y, -10, 1e-4);
}

TEST_F(PlayerTest, ShrinkingArenaKeepsTheCraftOnTheWall)
{
    player->pos = Vec2(0, 280);
    // The wall shrinks to 200, so the free radius is 190; the craft at 280 is pulled in along its
    // own direction and held there.
    setWall(200);
    for (int i = 0; i < 5; ++i) {
        player->move();
        EXPECT_NEAR(player->pos.length(), 190, 1e-3);
        EXPECT_NEAR(player->pos.x, 0, 1e-3);
    }
}

TEST_F(PlayerTest, BouncesWithoutADirectionNeverMakeNaN)
{
    // At rest a hair outside the wall: put on the wall, no bounce.
    player->pos = Vec2(0, 290.0001f);
    player->velocity = Vec2(0, 0);
    player->move();
    EXPECT_TRUE(finite(player->pos));
    EXPECT_LE(player->pos.length(), 290.0001f);
    EXPECT_EQ(player->velocity, Vec2(0, 0));

    // At the centre with a free radius shorter than the step.
    setWall(12);
    player->pos = zeroVector;
    player->velocity = Vec2(0, 10);
    player->move();
    EXPECT_TRUE(finite(player->pos));
    EXPECT_TRUE(finite(player->velocity));
    EXPECT_LE(player->pos.length(), 2 + 1e-4) << "bounced between the walls, still inside";
    EXPECT_NEAR(player->velocity.length(), 10, 1e-4);

    // No free radius at all: stays at the centre, velocity reversed.
    setWall(10);
    player->pos = zeroVector;
    player->velocity = Vec2(3, 4);
    player->move();
    EXPECT_EQ(player->pos, zeroVector);
    EXPECT_EQ(player->velocity, Vec2(-3, -4));

    // A wall smaller than the craft.
    setWall(4);
    player->pos = Vec2(1, 1);
    player->velocity = Vec2(1, 0);
    for (int i = 0; i < 3; ++i)
        player->update();
    EXPECT_TRUE(finite(player->pos));
    EXPECT_TRUE(finite(player->velocity));
}

TEST_F(PlayerTest, BigShipModeDoublesTheCraft)
{
    // bigShipMode is read when the craft is placed, giving radius 20 instead of 10. It is reset
    // before the end because it is a global that other tests see.
    bigShipMode = true;
    player->resetPosition();
    EXPECT_FLOAT_EQ(player->radius, 20);
    bigShipMode = false;
    player->respawn();
    EXPECT_FLOAT_EQ(player->radius, 10);
}

TEST_F(PlayerTest, WeaponsExpireDownTheChainEachWithItsFullTime)
{
    player->upgradeWeapon();
    player->upgradeWeapon();
    ASSERT_EQ(player->weaponLevel, 2);
    // The TripleLaser lasts 750 updates, so after 749 it is still level 2.
    for (int i = 0; i < 749; ++i)
        player->update();
    EXPECT_EQ(player->weaponLevel, 2);
    player->update();   // the 750th update runs the TripleLaser out
    EXPECT_EQ(player->weaponLevel, 1);
    ASSERT_NE(dynamic_cast<DoubleLaser*>(player->weapon), nullptr);
    // The DoubleLaser that replaces it starts with its own full 750, not with what was left over.
    EXPECT_EQ(static_cast<DoubleLaser*>(player->weapon)->lifetime, 750);
    for (int i = 0; i < 750; ++i)
        player->update();
    EXPECT_EQ(player->weaponLevel, 0);
    EXPECT_NE(dynamic_cast<SingleLaser*>(player->weapon), nullptr);
    for (int i = 0; i < 1000; ++i)
        player->update();
    EXPECT_EQ(player->weaponLevel, 0) << "the SingleLaser never expires";
}

TEST_F(PlayerTest, AWeaponPickUpAtTheTopRenewsTheTripleLaser)
{
    // Level 2 is the top, so an upgrade after 500 ticks resets the lifetime to 750 instead of
    // raising the level.
    player->setWeapon(2);
    for (int i = 0; i < 500; ++i)
        player->update();
    player->upgradeWeapon();
    EXPECT_EQ(player->weaponLevel, 2);
    EXPECT_EQ(static_cast<TripleLaser*>(player->weapon)->lifetime, 750);
}

TEST_F(PlayerTest, SuperWeaponRunsOutAndASecondPickUpRestartsIt)
{
    player->giveSuperWeapon();
    for (int i = 0; i < 300; ++i)
        player->update();
    // A second pickup after 300 ticks restarts the count at 500; the super weapon is then gone on
    // exactly the 500th update.
    player->giveSuperWeapon();
    ASSERT_NE(player->superWeapon, nullptr);
    EXPECT_EQ(player->superWeapon->lifetime, 500);
    for (int i = 0; i < 499; ++i)
        player->update();
    EXPECT_NE(player->superWeapon, nullptr);
    player->update();
    EXPECT_EQ(player->superWeapon, nullptr);
}

TEST_F(PlayerTest, RespawnCostsALifeKeepsScoreAndSuperWeaponAndResetsTheMainWeapon)
{
    player->addScore(1234);
    player->addLife();
    player->setWeapon(2);
    player->giveSuperWeapon();
    player->pos = Vec2(50, 60);
    player->velocity = Vec2(3, 3);
    player->heading = 1;
    player->alive = false;
    // addLife raised the lives to 4 and this respawn costs one, giving 3. Score and super weapon
    // survive, while weapon, position, velocity and heading reset.
    player->respawn();
    EXPECT_TRUE(player->alive);
    EXPECT_EQ(player->getLives(), 3);
    EXPECT_EQ(player->getScore(), 1234);
    EXPECT_EQ(player->weaponLevel, 0);
    EXPECT_NE(player->superWeapon, nullptr);
    EXPECT_EQ(player->pos, zeroVector);
    EXPECT_EQ(player->velocity, Vec2(0, 0));
    EXPECT_EQ(player->heading, 0);

    // Three more respawns reach 0; one further respawn gives -1, since respawn has no floor.
    for (int i = 0; i < 3; ++i)
        player->respawn();
    EXPECT_EQ(player->getLives(), 0);
    player->respawn();
    EXPECT_EQ(player->getLives(), -1) << "the level decides what a loss at 0 means";
}

TEST_F(PlayerTest, ExplosionGoesToEffectsWithoutTouchingTheCounts)
{
    // A blocking dude makes the counts non-zero, so any change to them by the explosion would
    // show.
    currentWorld->add(new StillDude(TouchesPlayer | BlocksClear, 5, Vec2(100, 100)));
    int blocking = currentWorld->blockingCount, live = currentWorld->liveCount;
    size_t dudes = currentWorld->dudes.size();
    player->explode();
    EXPECT_FALSE(player->alive);
    // The explosion adds 80 Frag effects and one BlastWave to effects, leaving dudes and both
    // counts untouched.
    EXPECT_EQ(countEffects(currentWorld, isFrag), 80);
    EXPECT_EQ(countEffects(currentWorld, isBlast), 1);
    EXPECT_EQ(currentWorld->dudes.size(), dudes);
    EXPECT_EQ(currentWorld->blockingCount, blocking);
    EXPECT_EQ(currentWorld->liveCount, live);
    // 3 then 5, then the blast ring's 1.
    ASSERT_EQ(sound.played.size(), 3u);
    EXPECT_EQ(sound.played[0], 3);
    EXPECT_EQ(sound.played[1], 5);
    EXPECT_EQ(sound.played[2], 1);
}

TEST_F(PlayerTest, ContactWithSeveralDudesExplodesOnce)
{
    // All three dudes overlap the craft at the centre, yet a single world update must explode it
    // only once: one sound 3 and one blast.
    for (int i = 0; i < 3; ++i)
        currentWorld->add(new StillDude(TouchesPlayer | BlocksClear, 10, Vec2(0, 5)));
    currentWorld->update();
    EXPECT_FALSE(player->alive);
    EXPECT_EQ(sound.count(3), 1);
    EXPECT_EQ(countEffects(currentWorld, isBlast), 1);
}
