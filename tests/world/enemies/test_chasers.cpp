// Baiter, Grunt, Wiggler and Flanker on the move.
#include <cmath>

#include "enemy_fixture.h"
#include "world/enemies/chasers.h"

namespace enemytest {
namespace {

// Stands the dude `distance` units from the player at the origin, on the
// side from which the bearing toward the player is `bearing`.
void standAtBearing(Dude* dude, float bearing, float distance)
{
    dude->pos = Vec2(-std::sin(bearing) * distance, -std::cos(bearing) * distance);
}

TEST_F(EnemyTest, BaiterMadeAtAPointStartsThereAtRestAfterTheUsualDraws)
{
    queueUnits({100, 200});   // the random placement is still drawn
    Baiter* baiter = add(new Baiter(Vec2(12, -34)));
    EXPECT_EQ(clearRandQueue(), 0);
    EXPECT_EQ(baiter->pos, Vec2(12, -34));
    EXPECT_EQ(baiter->velocity, Vec2(0, 0));
}

TEST_F(EnemyTest, BaiterIsPulledTowardThePlayerAndSwingsPast)
{
    Baiter* baiter = add(new Baiter(Vec2(0, -100)));
    baiter->heading = 0;
    baiter->update();
    EXPECT_EQ(baiter->pos, Vec2(0, -100));   // moves by the old velocity first
    EXPECT_NEAR(baiter->velocity.x, 0, 1e-6f);
    EXPECT_NEAR(baiter->velocity.y, 0.196f, 1e-6f);
    EXPECT_NEAR(baiter->heading, kroPi / 16, 1e-6f);

    float fastest = 0;
    bool passed = false;
    for (int i = 0; i < 2000; ++i) {
        baiter->update();
        fastest = std::fmax(fastest, baiter->velocity.length());
        passed = passed || baiter->pos.y > 0;
        EXPECT_GE(baiter->heading, 0);
        EXPECT_LE(baiter->heading, kroTwoPi);
    }
    EXPECT_TRUE(passed);
    EXPECT_LE(fastest, 9.8f + 1e-3f);
    EXPECT_GT(fastest, 5);
}

TEST_F(EnemyTest, BaiterRightOnThePlayerOnlySlowsDown)
{
    Baiter* baiter = add(new Baiter(Vec2(0, 0)));
    baiter->update();
    EXPECT_EQ(baiter->velocity, Vec2(0, 0));
    baiter->velocity = Vec2(1, 0);
    baiter->pos = Vec2(-1, 0);   // this tick's move lands on the player
    baiter->update();
    EXPECT_FLOAT_EQ(baiter->velocity.x, 0.98f);
    EXPECT_EQ(baiter->velocity.y, 0);
}

TEST_F(EnemyTest, GruntCrawlsOneUnitATickAndTurnsSlowly)
{
    Grunt* grunt = add(new Grunt);
    grunt->pos = Vec2(100, 0);
    grunt->heading = 0;   // heading up, the player off to its left
    grunt->update();
    EXPECT_NEAR(grunt->pos.x, 100, 1e-5f);
    EXPECT_NEAR(grunt->pos.y, 1, 1e-5f);
    EXPECT_NEAR(grunt->heading, kroTwoPi - kroPi / 16, 1e-5f);
    EXPECT_NEAR(grunt->phase, 0.01f, 1e-7f);

    // It gets there in the end.
    float closest = 1e9f;
    for (int i = 0; i < 300; ++i) {
        grunt->update();
        closest = std::fmin(closest, grunt->pos.length());
    }
    EXPECT_LT(closest, 2);
}

struct WiggleCase {
    float phase;
    float bearingOff;       // where the player is, relative to the heading
    float headingChange;    // expected, before wrapping
};

class WigglerMotion : public EnemyTest, public ::testing::WithParamInterface<WiggleCase> {};

TEST_P(WigglerMotion, TurnsAtMostATenthPlusTheWeave)
{
    const WiggleCase& c = GetParam();
    Wiggler* wiggler = add(new Wiggler);
    wiggler->heading = 1;
    wiggler->wigglePhase = c.phase;
    // Far enough that the two-unit step hardly moves the bearing.
    standAtBearing(wiggler, 1 + c.bearingOff, 10000);
    Vec2 before = wiggler->pos;

    wiggler->update();

    EXPECT_NEAR((wiggler->pos - before).length(), 2, 1e-2f);
    EXPECT_NEAR(wiggler->heading, 1 + c.headingChange, 1e-3f);
    EXPECT_NEAR(wiggler->wigglePhase, c.phase + kroPi / 16, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, WigglerMotion,
                         ::testing::Values(WiggleCase{0, 0, 0},                    // dead ahead
                                           WiggleCase{kroPi / 2, 0, 0.2f},         // the weave alone
                                           WiggleCase{0, 0.05f, 0.05f},            // a small turn
                                           WiggleCase{0, 1.5f, 0.1f},              // clamped right
                                           WiggleCase{0, -2.5f, -0.1f},            // clamped left
                                           WiggleCase{3 * kroPi / 2, 1.5f, -0.1f}  // weave against turn
                                           ));

TEST_F(EnemyTest, WigglerWeavesEvery32TicksAndClosesIn)
{
    Wiggler* wiggler = add(new Wiggler);
    wiggler->pos = Vec2(0, -200);
    float start = wiggler->wigglePhase;
    for (int i = 0; i < 32; ++i)
        wiggler->update();
    EXPECT_NEAR(wiggler->wigglePhase - start, kroTwoPi, 1e-4f);
    for (int i = 0; i < 200; ++i) {
        wiggler->update();
        ASSERT_GE(wiggler->heading, 0);
        ASSERT_LE(wiggler->heading, kroTwoPi);
    }
    EXPECT_LT(wiggler->pos.length(), 60);
}

TEST_F(EnemyTest, FlankerDashStraightThroughThePlayerAndAsFarAgain)
{
    Flanker* flanker = add(new Flanker);
    flanker->pos = Vec2(0, -100);   // behind the player, who faces up
    player->heading = 0;

    flanker->update();
    ASSERT_EQ(flanker->dashing, 1);
    EXPECT_EQ(flanker->pos, Vec2(0, -100));   // no move on the tick it starts
    EXPECT_EQ(flanker->dashSpeed, 1);
    EXPECT_FLOAT_EQ(flanker->dashLeft, 200);

    player->heading = 2;   // what the player does now no longer matters
    float covered = 0, expectedSpeed = 1;
    int ticks = 0;
    while (flanker->dashing && ticks < 1000) {
        Vec2 before = flanker->pos;
        flanker->update();
        ++ticks;
        float step = (flanker->pos - before).length();
        EXPECT_NEAR(step, expectedSpeed, 1e-3f) << "tick " << ticks;
        EXPECT_NEAR(flanker->pos.x, 0, 1e-3f);
        covered += step;
        expectedSpeed += 0.075f;
    }
    EXPECT_GT(covered, 200);
    EXPECT_LT(covered - (expectedSpeed - 0.075f), 200);   // one step less was not enough
    EXPECT_NEAR(flanker->pos.y, -100 + covered, 1e-2f);
}

TEST_F(EnemyTest, FlankerDashSpeedTopsOutAt16)
{
    Flanker* flanker = add(new Flanker);
    flanker->pos = Vec2(0, -2000);
    player->heading = 0;
    flanker->update();
    ASSERT_EQ(flanker->dashing, 1);
    float fastest = 0;
    while (flanker->dashing) {
        Vec2 before = flanker->pos;
        flanker->update();
        fastest = std::fmax(fastest, (flanker->pos - before).length());
    }
    EXPECT_NEAR(fastest, 16, 1e-3f);
}

struct FacingCase {
    float playerHeading;
    float bearing;    // from the flanker to the player
    int expected;     // -1: circles on b - 2pi/5, +1: on b + 2pi/5, 0: dashes
};

class FlankerFacing : public EnemyTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(FlankerFacing, CirclesUntilThePlayerLooksAway)
{
    const FacingCase& c = GetParam();
    player->heading = c.playerHeading;
    Flanker* flanker = add(new Flanker);
    standAtBearing(flanker, c.bearing, 100);
    Vec2 before = flanker->pos;
    flanker->update();

    if (c.expected == 0) {
        EXPECT_EQ(flanker->dashing, 1);
        EXPECT_EQ(flanker->pos, before);
        return;
    }
    EXPECT_EQ(flanker->dashing, 0);
    float want = c.bearing + c.expected * kroTwoPi / 5;
    EXPECT_NEAR(flanker->heading, want, 1e-3f);
    Vec2 step = flanker->pos - before;
    EXPECT_NEAR(step.length(), flanker->circleSpeed, 1e-3f);
    EXPECT_NEAR(step.x, flanker->circleSpeed * std::sin(want), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlankerFacing,
                         ::testing::Values(FacingCase{kroPi / 2, 0, -1},
                                           FacingCase{0.1f, 1, +1},
                                           FacingCase{0.05f, 0, 0},
                                           FacingCase{3.0f, 3.05f, 0},
                                           // The plain remainder: just below a whole turn reads
                                           // as a large positive difference.
                                           FacingCase{6.26f, -0.01f, -1}));

TEST_F(EnemyTest, FlankerCircleSpeedIsDrawnBeforeItsPlace)
{
    queueUnits({16384, 0, 0});
    Flanker* flanker = add(new Flanker);
    EXPECT_FLOAT_EQ(flanker->circleSpeed, 3.5f);
    float free = level->arenaRadius() - flanker->radius;
    EXPECT_NEAR(flanker->pos.y, free / 3, 1e-3f);   // angle 0, nearest distance
}

TEST_F(EnemyTest, ObstacleStaysPutAndDoesNotHoldTheClear)
{
    Obstacle* obstacle = add(new Obstacle);
    Vec2 at = obstacle->pos;
    for (int i = 0; i < 50; ++i)
        obstacle->update();
    EXPECT_EQ(obstacle->pos, at);
    EXPECT_EQ(world->blockingCount, 0);
    EXPECT_EQ(world->liveCount, 1);
}

}  // namespace
}  // namespace enemytest
