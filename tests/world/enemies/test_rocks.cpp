// Rocks and amoebas, which break into smaller copies of themselves.
#include <cmath>
#include <vector>

#include "enemy_fixture.h"
#include "world/enemies/rocks.h"

namespace enemytest {
namespace {

class RockTest : public EnemyTest {
protected:
    // Each round gives every live T one power-1 shot and counts it as a kill. The list is read
    // fresh each round, so pieces made by one round's hits are shot in the next. It stops at the
    // first round that finds nothing alive, or after ten rounds.
    template <class T>
    int shootAll()
    {
        // Counts hits, not deaths, so it equals kills only while one power-1 shot is enough for
        // every piece.
        int kills = 0;
        for (int round = 0; round < 10; ++round) {
            bool any = false;
            for (T* t : dudesOf<T>())
                if (t->alive) {
                    t->hitBy(shot(1));
                    ++kills;
                    any = true;
                }
            if (!any)
                break;
        }
        return kills;
    }
};

// The radius grows by 14.142136 and the outline by two corners per size step. Each corner lies
// within 5 of the radius. Speed falls in [1, 2) and spin stays within (3 - size) * pi/128, so size
// 0 can spin three times as fast as size 2.
TEST_F(RockTest, SizesAndOutlinesOfTheThreeGenerations)
{
    struct Row {
        int size;
        float radius;
        size_t corners;
    } rows[] = {{2, 42.426407f, 10}, {1, 28.284271f, 8}, {0, 14.142136f, 6}};
    for (const Row& row : rows) {
        Rock* rock = add(new Rock(Vec2(3, 4), row.size));
        EXPECT_FLOAT_EQ(rock->radius, row.radius);
        EXPECT_EQ(rock->pos, Vec2(3, 4));
        ASSERT_EQ(rock->outline.size(), row.corners);
        for (const Vec2& p : rock->outline) {
            EXPECT_GE(p.length(), row.radius - 5 - 1e-3f);
            EXPECT_LT(p.length(), row.radius + 5 + 1e-3f);
        }
        float speed = rock->velocity.length();
        EXPECT_GE(speed, 1 - 1e-5f);
        EXPECT_LT(speed, 2);
        EXPECT_LE(std::fabs(rock->spin), (3 - row.size) * kroPi / 128 + 1e-6f);
        EXPECT_EQ(rock->flags, TouchesPlayer | Shootable | BlocksClear);
    }
    // The no-argument constructor builds a size-2 rock.
    Rock* scripted = add(new Rock);
    EXPECT_EQ(scripted->size, 2);
    EXPECT_FLOAT_EQ(scripted->radius, 42.426407f);
}

// Speed draw 0 gives the bottom speed of 1. Direction 8192 is a quarter turn, which gives (1, 0).
// Spin draw 32767 gives the top spin pi/128 for size 2. Midpoint corner draws put every corner
// exactly on the radius.
TEST_F(RockTest, SpinAndSpeedFollowTheirDraws)
{
    // speed, direction, spin, then the outline's ten corners.
    queueUnits({0, 8192, 32767, 16384, 16384, 16384, 16384, 16384, 16384, 16384, 16384, 16384, 16384});
    Rock* rock = add(new Rock(Vec2(), 2));
    // No draws left over means the constructor used exactly these thirteen.
    EXPECT_EQ(clearRandQueue(), 0);
    EXPECT_NEAR(rock->velocity.x, 1, 1e-5f);
    EXPECT_NEAR(rock->velocity.y, 0, 1e-5f);
    EXPECT_NEAR(rock->spin, kroPi / 128, 1e-5f);
    for (const Vec2& p : rock->outline)
        EXPECT_NEAR(p.length(), rock->radius, 1e-4f);
}

TEST_F(RockTest, ShotRockBreaksIntoSmallerRocksAtItsCentre)
{
    Rock* big = add(new Rock(Vec2(30, -20), 2));
    StillShot* laser = shot(1);
    big->hitBy(laser);
    EXPECT_FALSE(big->alive);
    EXPECT_FALSE(laser->alive);
    EXPECT_EQ(player->getScore(), 100);
    EXPECT_EQ(dudesOf<Frag>().size(), 20u);

    std::vector<Rock*> rocks = dudesOf<Rock>();
    // The World keeps its dudes in the order they were added, so the parent is first.
    ASSERT_EQ(rocks.size(), 3u);   // the dead one and its two children
    for (Rock* child : {rocks[1], rocks[2]}) {
        EXPECT_EQ(child->size, 1);
        EXPECT_FLOAT_EQ(child->radius, 28.284271f);
        EXPECT_EQ(child->pos, Vec2(30, -20));
        EXPECT_TRUE(child->alive);
    }
    EXPECT_NE(rocks[1]->velocity, rocks[2]->velocity);

    // A size-1 rock breaks into four size-0 rocks.
    rocks[1]->hitBy(shot(1));
    EXPECT_EQ(dudesOf<Rock>().size(), 3u + 4u);
    for (Rock* r : dudesOf<Rock>())
        if (r->alive && r->size == 0) {
            EXPECT_FLOAT_EQ(r->radius, 14.142136f);
        }

    // The last rock added is one of the size-0 children. It leaves no children, and the power-4
    // shot keeps 3 of its power.
    Rock* smallest = dudesOf<Rock>().back();
    size_t before = dudesOf<Rock>().size();
    StillShot* fat = shot(4);
    smallest->hitBy(fat);
    EXPECT_EQ(dudesOf<Rock>().size(), before);   // only the explosion
    EXPECT_EQ(fat->power, 3);
}

// 1 + 2 + 2 * 4 = 11 rocks at 100 points each.
TEST_F(RockTest, ALevelRockIsElevenKillsAndElevenHundredPoints)
{
    add(new Rock);
    EXPECT_EQ(shootAll<Rock>(), 11);
    EXPECT_EQ(player->getScore(), 1100);
}

// 1 + 3 + 9 = 13 amoebas at 50 points each. The nine smallest have radius 7.2.
TEST_F(RockTest, ALevelAmoebaIsThirteenKillsAndSixHundredFiftyPoints)
{
    add(new Amoeba);
    EXPECT_EQ(shootAll<Amoeba>(), 13);
    EXPECT_EQ(player->getScore(), 650);
    int small = 0;
    for (Amoeba* a : dudesOf<Amoeba>())
        small += a->radius < 8;
    EXPECT_EQ(small, 9);
}

// Each split makes three children at 0.6 of the parent's radius: 20 gives 12, and 12 gives 7.2,
// which no longer splits. Children move at sqrt(5) and start four velocities out from the parent.
TEST_F(RockTest, AmoebaSplitsIntoThreeUntilItIsDownToSevenPointTwo)
{
    struct Row {
        float radius;
        size_t children;
        float childRadius;
    } rows[] = {{20, 3, 12}, {12, 3, 7.2000003f}, {7.2000003f, 0, 0}};
    for (const Row& row : rows) {
        Amoeba* parent = add(new Amoeba(Vec2(10, 10), Vec2(0, 0), row.radius));
        size_t before = dudesOf<Amoeba>().size();
        parent->hitBy(shot(1));
        EXPECT_FALSE(parent->alive);
        std::vector<Amoeba*> all = dudesOf<Amoeba>();
        ASSERT_EQ(all.size() - before, row.children) << row.radius;
        for (size_t i = before; i < all.size(); ++i) {
            Amoeba* child = all[i];
            EXPECT_FLOAT_EQ(child->radius, row.childRadius);
            EXPECT_NEAR(child->velocity.length(), std::sqrt(5.0f), 1e-4f);
            Vec2 offset = child->pos - Vec2(10, 10);
            EXPECT_NEAR(offset.x, 4 * child->velocity.x, 1e-4f);
            EXPECT_NEAR(offset.y, 4 * child->velocity.y, 1e-4f);
            EXPECT_EQ(child->rim.size(), 16u);
        }
    }
}

// Draws of 16384 are the midpoint, so the creep has no random jitter. Starting at distance 400,
// the amoeba ends within 50 of the centre.
TEST_F(RockTest, AmoebaCreepsTowardThePlayerAndIgnoresTheWall)
{
    Amoeba* amoeba = add(new Amoeba(Vec2(0, 400), Vec2(0, 0), 20));   // outside the wall
    for (int t = 0; t < 400; ++t) {
        queueUnits({16384, 16384});   // no jitter
        amoeba->update();
    }
    EXPECT_LT(amoeba->pos.length(), 50);

    // Right on the player there is no pull, and nothing turns into NaN.
    Amoeba* onPlayer = add(new Amoeba(player->pos, Vec2(0, 0), 20));
    // With zero distance to the player there is no direction to pull in, so velocity stays zero.
    queueUnits({16384, 16384});
    onPlayer->update();
    EXPECT_EQ(onPlayer->velocity, Vec2(0, 0));
    onPlayer->update();
    EXPECT_TRUE(std::isfinite(onPlayer->pos.x) && std::isfinite(onPlayer->velocity.x));
}

// The reset moves each enemy to a point between a third of the free radius and the free radius,
// where free = arena radius - own radius.
TEST_F(RockTest, AfterALostLifeRocksAndAmoebasMoveButKeepSizeAndMotion)
{
    Rock* rock = add(new Rock(Vec2(0, 0), 1));
    Amoeba* amoeba = add(new Amoeba(Vec2(0, 0), Vec2(1, 1), 12));
    Vec2 rockVelocity = rock->velocity;
    float spin = rock->spin;
    world->resetAfterPlayerDeath();
    EXPECT_TRUE(rock->alive);
    EXPECT_TRUE(amoeba->alive);
    EXPECT_EQ(rock->size, 1);
    EXPECT_EQ(rock->velocity, rockVelocity);
    EXPECT_EQ(rock->spin, spin);
    EXPECT_EQ(amoeba->radius, 12);
    EXPECT_EQ(amoeba->velocity, Vec2(1, 1));
    for (Dude* d : {(Dude*)rock, (Dude*)amoeba}) {
        float free = level->arenaRadius() - d->radius;
        EXPECT_LE(d->pos.length(), free + 1e-3f);
        EXPECT_GE(d->pos.length(), free / 3 - 1e-3f);
    }
}

// Overlapping rocks ignore each other: 100 ticks leave their velocities untouched. By 400 ticks
// the wall has turned them back toward negative x.
TEST_F(RockTest, RocksAtTheSamePointOnlyTurnAtTheWall)
{
    Rock* a = add(new Rock(Vec2(0, 100), 0));
    Rock* b = add(new Rock(Vec2(0, 100), 0));
    a->velocity = Vec2(1.5f, 0);
    b->velocity = Vec2(1.5f, 0);
    for (int t = 0; t < 100; ++t)
        world->update();
    EXPECT_EQ(a->velocity, Vec2(1.5f, 0));
    EXPECT_EQ(a->pos, b->pos);
    for (int t = 0; t < 300; ++t)
        world->update();
    EXPECT_LT(a->velocity.x, 0);
    EXPECT_LE(a->pos.length(), level->arenaRadius() - a->radius + 1e-3f);
}

}  // namespace
}  // namespace enemytest
