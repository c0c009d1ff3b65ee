// Zippers and the zipper mats that release them.
#include <cmath>
#include <vector>

#include "enemy_fixture.h"
#include "world/enemies/zipper.h"

namespace enemytest {
namespace {

float speedOf(const Vec2& v)
{
    return v.length();
}

TEST_F(EnemyTest, ZipperMatReleasesAFastZipperAtItsPlaceEvery51stTick)
{
    // Releases are expected at 51, 102 and 153 within 160 ticks: every 51st tick, counting from
    // the mat's creation.
    ZipperMat* mat = add(new ZipperMat);
    std::vector<int> releases;
    for (int tick = 1; tick <= 160; ++tick) {
        size_t before = dudesOf<Zipper>().size();
        mat->update();
        std::vector<Zipper*> zippers = dudesOf<Zipper>();
        if (zippers.size() == before)
            continue;
        ASSERT_EQ(zippers.size(), before + 1) << "tick " << tick;
        releases.push_back(tick);
        Zipper* z = zippers.back();
        // Each new zipper starts at the mat's place with radius 16 and speed 5, and the mat's
        // releaseTimer is back at 0 on the same tick.
        EXPECT_EQ(z->pos, mat->pos);
        EXPECT_FLOAT_EQ(z->radius, 16);
        EXPECT_NEAR(speedOf(z->velocity), 5, 1e-4f);
        EXPECT_EQ(mat->releaseTimer, 0);
    }
    // The 1 in the blockingCount check is the mat itself; each released zipper adds one more.
    EXPECT_EQ(releases, (std::vector<int>{51, 102, 153}));
    // Released zippers hold the clear like any other.
    EXPECT_EQ(world->blockingCount, 1 + 3);
}

TEST_F(EnemyTest, ZippersOfAMatOutliveIt)
{
    ZipperMat* mat = add(new ZipperMat);
    for (int i = 0; i < 51; ++i)
        mat->update();
    ASSERT_EQ(dudesOf<Zipper>().size(), 1u);
    // One hit point and a power-1 shot kill the mat; the world tick that follows removes it, while
    // the zipper it released stays alive.
    mat->hitPoints = 1;
    mat->hitBy(shot(1));
    EXPECT_FALSE(mat->alive);
    world->update();
    std::vector<Zipper*> zippers = dudesOf<Zipper>();
    ASSERT_EQ(zippers.size(), 1u);
    EXPECT_TRUE(zippers[0]->alive);
    EXPECT_EQ(dudesOf<ZipperMat>().size(), 0u);
}

TEST_F(EnemyTest, LevelZipperDriftsSlowlyUntilItHasNearlyStopped)
{
    // A zipper built without a position has radius 10 and speed 1 along (sin heading, cos
    // heading).
    Zipper* z = add(new Zipper);
    EXPECT_FLOAT_EQ(z->radius, 10);
    EXPECT_NEAR(speedOf(z->velocity), 1, 1e-5f);
    EXPECT_NEAR(z->velocity.x, std::sin(z->heading), 1e-5f);
    EXPECT_NEAR(z->velocity.y, std::cos(z->heading), 1e-5f);
    z->pos = Vec2(0, 0);   // nowhere near the wall
    int dart = 0;
    // Speed must never rise while it is 0.5 or more; the first rise comes from below 0.5 to 5 ×
    // 0.99, a jump to 5 followed by one 0.99 damping.
    for (int tick = 1; tick <= 100 && !dart; ++tick) {
        float before = speedOf(z->velocity);
        z->update();
        if (speedOf(z->velocity) > before) {
            dart = tick;
            EXPECT_LT(before, 0.5f);
            EXPECT_NEAR(speedOf(z->velocity), 5 * 0.99f, 1e-4f);
        } else {
            EXPECT_GE(before, 0.5f) << "tick " << tick;
        }
    }
    // The window 69 to 71 fits a speed of 1 shrinking by 0.99 a tick: 0.99^69 ≈ 0.4998 is the
    // first power below 0.5.
    EXPECT_GE(dart, 69);
    EXPECT_LE(dart, 71);
}

TEST_F(EnemyTest, ZipperLeavesTheWallOnAFreshHeadingNotTheReflection)
{
    Zipper* z = add(new Zipper(Vec2(0, 0)));
    // wall is the farthest the centre may be from the arena's centre; starting one unit short with
    // speed 5 makes this tick reach it.
    float wall = level->arenaRadius() - z->radius;
    z->pos = Vec2(0, wall - 1);
    z->velocity = Vec2(0, 5);    // straight into the wall
    queueUnits({24576});         // the new heading: 0.75 turn - pi = pi/2
    z->update();
    EXPECT_EQ(clearRandQueue(), 0);
    EXPECT_FLOAT_EQ(z->heading, kroPi / 2);
    // The zipper leaves along the drawn heading, pi/2, that is (1, 0), at 5 damped once, not along
    // the reflection of (0, 5).
    EXPECT_NEAR(z->velocity.x, 5 * 0.99f, 1e-4f);
    EXPECT_NEAR(z->velocity.y, 0, 1e-4f);

    // Pointed back into the wall it bounces again and draws yet another.
    z->pos = Vec2(0, wall);
    z->velocity = Vec2(0, 5);
    queueUnits({16384, 0});      // heading 0 (into the wall), then -pi
    z->update();
    z->update();
    EXPECT_EQ(clearRandQueue(), 0);
    EXPECT_FLOAT_EQ(z->heading, -kroPi);   // left as drawn, not wrapped
    EXPECT_NEAR(z->velocity.y, -5 * 0.99f, 1e-4f);
}

TEST_F(EnemyTest, ZipperDiesFromOneHitAndSpendsOneUnit)
{
    Zipper* z = add(new Zipper);
    StillShot* s = shot(3);
    // A power-3 shot kills it, scores 100, leaves 20 Frags, and loses exactly one unit, staying
    // alive at power 2.
    z->hitBy(s);
    EXPECT_FALSE(z->alive);
    EXPECT_EQ(player->getScore(), 100);
    EXPECT_EQ(dudesOf<Frag>().size(), 20u);
    EXPECT_EQ(s->power, 2);
    EXPECT_TRUE(s->alive);
}

TEST_F(EnemyTest, ZippersStartSlowAgainAfterALostLife)
{
    // A zipper built at a position has the mat-released radius of 16; reset brings its speed back
    // to 1 but keeps that radius and a position inside the wall.
    Zipper* fast = add(new Zipper(Vec2(5, 5)));
    fast->reset();
    EXPECT_NEAR(speedOf(fast->velocity), 1, 1e-5f);
    EXPECT_FLOAT_EQ(fast->radius, 16);   // the radius stays
    EXPECT_LE(fast->pos.length(), level->arenaRadius() - fast->radius + 1e-3f);
}

// One hit on a mat: its starting hit points, the shot's power, whether the mat dies, and what
// power the shot keeps.
struct MatHitCase {
    int hitPoints;
    int power;
    bool dies;
    int powerLeft;   // 0: the shot is gone
};

class ZipperMatHits : public EnemyTest, public ::testing::WithParamInterface<MatHitCase> {};

TEST_P(ZipperMatHits, DamageIsCappedByWhatIsLeft)
{
    const MatHitCase& c = GetParam();
    ZipperMat* mat = add(new ZipperMat);
    mat->hitPoints = c.hitPoints;
    StillShot* s = shot(c.power);
    mat->hitBy(s);
    EXPECT_EQ(mat->alive, !c.dies);
    EXPECT_EQ(s->alive, c.powerLeft > 0);
    if (c.powerLeft > 0) {
        EXPECT_EQ(s->power, c.powerLeft);
    }
    // A kill scores 100, leaves 1000 Frags and plays sound 5 once; a survived hit takes the shot's
    // full power, leaves 5 Frags, sets flash to 1 and scores nothing.
    if (c.dies) {
        EXPECT_EQ(player->getScore(), 100);
        EXPECT_EQ(dudesOf<Frag>().size(), 1000u);
        EXPECT_EQ(sound.count(5), 1);
    } else {
        EXPECT_EQ(mat->hitPoints, c.hitPoints - c.power);
        EXPECT_EQ(dudesOf<Frag>().size(), 5u);
        EXPECT_EQ(mat->flash, 1);
        EXPECT_EQ(player->getScore(), 0);
    }
}

// {3, 4} kills and the shot keeps 4 - 3 = 1; {5, 5} kills and uses the shot up; {20, 1} and {20,
// 4} leave 19 and 16 points and spend the whole shot; {1, 1} kills.
INSTANTIATE_TEST_SUITE_P(Cases, ZipperMatHits,
                         ::testing::Values(MatHitCase{3, 4, true, 1}, MatHitCase{20, 1, false, 0},
                                           MatHitCase{5, 5, true, 0}, MatHitCase{20, 4, false, 0},
                                           MatHitCase{1, 1, true, 0}));

TEST_F(EnemyTest, ZipperMatDriftsTurnsAndFadesItsFlash)
{
    ZipperMat* mat = add(new ZipperMat);
    // Speed is 2 from the start; from the origin one update moves the mat by exactly the old
    // velocity.
    EXPECT_NEAR(speedOf(mat->velocity), 2, 1e-5f);
    mat->pos = Vec2(0, 0);
    mat->heading = 2 * kroPi - 0.01f;
    mat->flash = 1;
    Vec2 v = mat->velocity;
    mat->update();
    EXPECT_EQ(mat->pos, v);
    // The heading turns by pi/32 and wraps past 2pi, so 2pi - 0.01 + pi/32 becomes pi/32 - 0.01;
    // flash fades by a factor of 0.95.
    EXPECT_NEAR(mat->heading, kroPi / 32 - 0.01f, 1e-5f);   // wrapped
    EXPECT_FLOAT_EQ(mat->flash, 0.95f);
}

TEST_F(EnemyTest, ZipperMatAfterALostLifeStartsItsTimerAgainButKeepsItsDamage)
{
    ZipperMat* mat = add(new ZipperMat);
    for (int i = 0; i < 30; ++i)
        mat->update();
    mat->hitPoints = 7;
    mat->flash = 0.5f;
    // reset zeroes releaseTimer and flash, keeps the 7 hit points and restores speed 2.
    mat->reset();
    EXPECT_EQ(mat->releaseTimer, 0);
    EXPECT_EQ(mat->flash, 0);
    EXPECT_EQ(mat->hitPoints, 7);
    EXPECT_NEAR(speedOf(mat->velocity), 2, 1e-5f);
    // Fifty ticks after reset give no zipper and the 51st gives one, so the count restarted; had
    // it kept its 30, the release would come 21 ticks after reset.
    for (int i = 0; i < 50; ++i)
        mat->update();
    EXPECT_EQ(dudesOf<Zipper>().size(), 0u);
    mat->update();
    EXPECT_EQ(dudesOf<Zipper>().size(), 1u);
}

}  // namespace
}  // namespace enemytest
