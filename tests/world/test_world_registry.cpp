#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/wobbly.h"
#include "world_fixture.h"
#include "world/enemies/registry.h"

namespace {

using namespace worldtest;

// Every name a level script may use, in table order.
const char* const scriptNames[] = {
    "Amoeba", "Flanker", "Grunt", "HeavyThing", "Obstacle", "Pacman", "Rock",
    "Snowflake", "SnowBlower", "Tank", "UFO", "WallHugger", "Wiggler", "Zipper",
    "ZipperMat", "Invader", "Snake", "MineLayer", "Boss", "FatZapper",
    "EdgePuller", "Spiker", "Agitator", "Boid", "Divider",
};

int scriptIndex(const char* name)
{
    for (int i = 0; i < 25; ++i)
        if (std::strcmp(scriptNames[i], name) == 0)
            return i;
    return -1;
}

TEST(DudeRegistry, UnknownNamesFailWithoutRepeatingThem)
{
    for (const char* name : {"grunt", "GRUNT", "", "Grunt ", " Grunt", "Baiter", "Missile", "UFOBullet",
                             "Mine", "BeamPod", "Beam", "FatRay", "Grunts"}) {
        try {
            findDudeSpawner(name);
            ADD_FAILURE() << "found '" << name << "'";
        } catch (const Wobbly& w) {
            EXPECT_STREQ(w.message, "Unknown Dude type!");
        }
    }
}

TEST(DudeRegistry, RowsAreScriptNamesInTableOrderEachFoundExactly)
{
    ASSERT_LE(dudeTypes.size(), 25u);
    int last = -1;
    for (const DudeType& row : dudeTypes) {
        int index = scriptIndex(row.name);
        ASSERT_GE(index, 0) << row.name << " is no script name";
        EXPECT_GT(index, last) << row.name << " is out of order";
        last = index;
        ASSERT_NE(row.spawner, nullptr) << row.name;
        EXPECT_EQ(findDudeSpawner(row.name), row.spawner) << row.name;
    }
}

class DudeSpawners : public WorldTest {};

TEST_F(DudeSpawners, EachSpawnerAppendsItsEnemiesUnheldAndOutsideTheWorld)
{
    for (const DudeType& row : dudeTypes) {
        std::list<Dude*> out;
        Dude* before = new Probe(0);
        out.push_back(before);
        row.spawner(out);
        size_t expected = std::string(row.name) == "Snake" ? 16 : 1;
        ASSERT_EQ(out.size(), 1 + expected) << row.name;
        EXPECT_EQ(out.front(), before);
        for (Dude* d : out) {
            EXPECT_EQ(d->refCount, 0) << row.name;
            EXPECT_TRUE(std::find(world->dudes.begin(), world->dudes.end(), d) == world->dudes.end()) << row.name;
        }
        // Nothing holds them: they go straight back to the pool.
        for (Dude* d : out)
            delete d;
        delete currentWorld;
        currentWorld = world = new World;
    }
}

}  // namespace
