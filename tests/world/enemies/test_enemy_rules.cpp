// Rules every enemy of a kind shares: what one hit does, what a lost life
// does, and the names a level script may use.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "enemy_fixture.h"
#include "engine/wobbly.h"
#include "world/enemies/chasers.h"
#include "world/enemies/registry.h"
#include "world/enemies/shooters.h"
#include "world/enemies/ufo.h"

namespace enemytest {
namespace {

// make builds a fresh enemy on each call, so one case can make two, and points is what the kill
// scores.
struct OneHitCase {
    const char* name;
    std::function<Dude*()> make;
    int points;
};

const OneHitCase oneHitCases[] = {
    {"Baiter", [] { return new Baiter; }, 100},
    {"Obstacle", [] { return new Obstacle; }, 20},
    {"Grunt", [] { return new Grunt; }, 100},
    {"Wiggler", [] { return new Wiggler; }, 100},
    {"Flanker", [] { return new Flanker; }, 150},
    {"Missile", [] { return new Missile(Vec2(0, 50), 0); }, 10},
    {"UFO", [] { return new UFO; }, 100},
};

class OneHit : public EnemyTest, public ::testing::WithParamInterface<OneHitCase> {};

TEST_P(OneHit, DiesPaysAndSpendsOneUnitOfTheShot)
{
    Dude* enemy = add(GetParam().make());
    // A power-4 shot, so what is left of it after the kill can be checked.
    StillShot* fat = shot(4);
    enemy->hitBy(fat);

    EXPECT_FALSE(enemy->alive);
    EXPECT_EQ(player->getScore(), GetParam().points);
    // A kill shows the points as text and throws 20 frags and one blast wave.
    EXPECT_EQ(textsSaying(std::to_string(GetParam().points)), 1);
    EXPECT_EQ(dudesOf<Frag>().size(), 20u);
    EXPECT_EQ(dudesOf<BlastWave>().size(), 1u);
    // A stronger shot flies on with what is left.
    EXPECT_EQ(fat->power, 3);
    EXPECT_TRUE(fat->alive);

    Dude* second = add(GetParam().make());
    // A power-1 shot is spent by the same hit and dies with it.
    StillShot* laser = shot(1);
    second->hitBy(laser);
    EXPECT_FALSE(second->alive);
    EXPECT_EQ(laser->power, 0);
    EXPECT_FALSE(laser->alive);
}

// The case name becomes the test name, so each name must be a plain identifier.
INSTANTIATE_TEST_SUITE_P(Enemies, OneHit, ::testing::ValuesIn(oneHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ResetCase {
    const char* name;
    std::function<Dude*()> make;
    bool vanishes;
};

// Shots and baiters vanish on a lost life; the other kinds must stay and be placed again.
const ResetCase resetCases[] = {
    {"Baiter", [] { return new Baiter; }, true},
    {"Missile", [] { return new Missile(Vec2(0, 50), 0); }, true},
    {"UFOBullet", [] { return new UFOBullet(Vec2(0, 50), Vec2(4, 0)); }, true},
    {"Obstacle", [] { return new Obstacle; }, false},
    {"Grunt", [] { return new Grunt; }, false},
    {"Wiggler", [] { return new Wiggler; }, false},
    {"Flanker", [] { return new Flanker; }, false},
    {"Tank", [] { return new Tank; }, false},
    {"UFO", [] { return new UFO; }, false},
    {"Spiker", [] { return new Spiker; }, false},
};

class AfterLostLife : public EnemyTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(AfterLostLife, VanishesOrMovesToANewPlaceInTheArena)
{
    Dude* enemy = add(GetParam().make());
    // Far outside the arena, so a kind that stays must really have been moved.
    enemy->pos = Vec2(5000, 5000);
    enemy->reset();
    if (GetParam().vanishes) {
        EXPECT_FALSE(enemy->alive);
        return;
    }
    EXPECT_TRUE(enemy->alive);
    // The new distance from the centre must lie between a third of the free radius and all of it;
    // for a 300 arena and radius 10, between 96.7 and 290.
    float free = level->arenaRadius() - enemy->radius;
    float d = enemy->pos.length();
    EXPECT_LE(d, free + 1e-3f);
    EXPECT_GE(d, free / 3 - 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Enemies, AfterLostLife, ::testing::ValuesIn(resetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, ResetKeepsHitPointsAndTheTanksFireCounter)
{
    Tank* tank = add(new Tank);
    // The power-3 hit takes the tank to 17 hit points, and reset must keep both that and the fire
    // counter while clearing the flash.
    tank->hitBy(shot(3));
    tank->fireCounter = 17;
    tank->reset();
    EXPECT_EQ(tank->hitPoints, 17);
    EXPECT_EQ(tank->fireCounter, 17);
    EXPECT_EQ(tank->flash, 0);

    Spiker* spiker = add(new Spiker);
    spiker->hitBy(shot(1));
    // The spiker must be stopped by reset but keep the 1 hit point left after its hit.
    spiker->velocity = Vec2(3, 3);
    spiker->reset();
    EXPECT_EQ(spiker->hitPoints, 1);
    EXPECT_EQ(spiker->velocity, Vec2(0, 0));
    EXPECT_EQ(spiker->flash, 0);
}

TEST_F(EnemyTest, WigglerResetRestoresItsSizeAndFlags)
{
    // The snake changes a released wiggler's flags; a reset makes it an
    // ordinary wiggler again.
    Wiggler* wiggler = add(new Wiggler);
    wiggler->radius = 12;
    wiggler->flags = Uncounted;
    wiggler->reset();
    EXPECT_EQ(wiggler->radius, 5);
    // The same combination as the flags value 11 in the table below.
    EXPECT_EQ(wiggler->flags, TouchesPlayer | Shootable | BlocksClear);
}

TEST_F(EnemyTest, FlagsAndRadiiOfEachKind)
{
    struct Row {
        Dude* dude;
        int flags;
        float radius;
    } rows[] = {
        {add(new Baiter), 11, 10},   {add(new Obstacle), 3, 10}, {add(new Grunt), 11, 10},
        {add(new Wiggler), 11, 5},   {add(new Flanker), 11, 10}, {add(new WallHugger), 10, 15},
        {add(new Tank), 11, 10},     {add(new Missile(Vec2(), 0)), 11, 5},
        {add(new UFO), 11, 8},       {add(new UFOBullet(Vec2(), Vec2())), 9, 2},
        {add(new Spiker), 11, 16},
    };
    for (const Row& row : rows) {
        // typeid names the kind in a failure message, since the rows carry no name.
        EXPECT_EQ(row.dude->flags, row.flags) << typeid(*row.dude).name();
        EXPECT_EQ(row.dude->radius, row.radius) << typeid(*row.dude).name();
    }
}

// --- the enemy-name table

template <class T>
bool makes(const char* name)
{
    // The spawner fills out, and the test owns and deletes whatever it produced.
    std::list<Dude*> out;
    findDudeSpawner(name)(out);
    bool ok = out.size() == 1 && dynamic_cast<T*>(out.front()) != nullptr;
    for (Dude* d : out)
        delete d;
    return ok;
}

TEST_F(EnemyTest, ScriptNamesMakeTheirOwnKind)
{
    EXPECT_TRUE(makes<Flanker>("Flanker"));
    EXPECT_TRUE(makes<Grunt>("Grunt"));
    EXPECT_TRUE(makes<Obstacle>("Obstacle"));
    EXPECT_TRUE(makes<Tank>("Tank"));
    EXPECT_TRUE(makes<UFO>("UFO"));
    EXPECT_TRUE(makes<WallHugger>("WallHugger"));
    EXPECT_TRUE(makes<Wiggler>("Wiggler"));
    EXPECT_TRUE(makes<Spiker>("Spiker"));
    // After the deletes no UFO is left counted, so the spawned one was destroyed along with the
    // rest.
    EXPECT_EQ(UFO::count, 0);
}

TEST_F(EnemyTest, ShotsAndBaitersCannotBeNamed)
{
    // The lookup is case sensitive, and names that are not in the table throw a Wobbly.
    for (const char* name : {"Baiter", "Missile", "UFOBullet", "grunt", "GRUNT"}) {
        try {
            findDudeSpawner(name);
            // Reached only when the lookup did not throw.
            ADD_FAILURE() << name << " was found";
        } catch (const Wobbly& w) {
            EXPECT_STREQ(w.message, "Unknown Dude type!");
        }
    }
}

TEST(DudeTypes, RowsOfTheseKindsKeepTheTableOrder)
{
    // Only the relative order of these names is checked; other rows may sit between them.
    const char* order[] = {"Flanker", "Grunt", "Obstacle", "Tank", "UFO", "WallHugger", "Wiggler", "Spiker"};
    int last = -1;
    for (const char* name : order) {
        int at = -1;
        for (size_t i = 0; i < dudeTypes.size(); ++i)
            if (std::strcmp(dudeTypes[i].name, name) == 0)
                at = (int)i;
        ASSERT_GE(at, 0) << name;
        EXPECT_GT(at, last) << name << " is out of order";
        last = at;
    }
}

}  // namespace
}  // namespace enemytest
