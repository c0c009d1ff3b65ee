/*
 * Tests the dude registry that level scripts draw on. findDudeSpawner matches a name exactly and
 * throws a Wobbly with a fixed message for any other name. The rows of dudeTypes must be exactly
 * scriptNames in order. Each row's spawner appends new dudes to the caller's list, leaving them
 * unheld and outside the World.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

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

TEST(DudeRegistry, UnknownNamesFailWithoutRepeatingThem)
{
    // Case, surrounding spaces, plurals and names close to real ones all fail. The message never
    // echoes the name.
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

TEST(DudeRegistry, RowsAreExactlyTheScriptNamesInTableOrderEachFound)
{
    std::vector<std::string> names;
    for (const DudeType& row : dudeTypes) {
        names.push_back(row.name);
        ASSERT_NE(row.spawner, nullptr) << row.name;
        // Each row's own name must lead back to that row's spawner.
        EXPECT_EQ(findDudeSpawner(row.name), row.spawner) << row.name;
    }
    EXPECT_EQ(names, std::vector<std::string>(std::begin(scriptNames), std::end(scriptNames)));
}

class DudeSpawners : public WorldTest {};

TEST_F(DudeSpawners, EachSpawnerAppendsItsEnemiesUnheldAndOutsideTheWorld)
{
    for (const DudeType& row : dudeTypes) {
        std::list<Dude*> out;
        Dude* before = new Probe(0);
        out.push_back(before);
        row.spawner(out);
        // Snake appends 16 dudes; every other type appends one. The pre-existing entry must stay
        // at the front.
        size_t expected = std::string(row.name) == "Snake" ? 16 : 1;
        ASSERT_EQ(out.size(), 1 + expected) << row.name;
        EXPECT_EQ(out.front(), before);
        for (Dude* d : out) {
            // A count of 0 means nothing holds the dudes, so deleting them directly is their only
            // release.
            EXPECT_EQ(d->refCount, 0) << row.name;
            EXPECT_TRUE(std::find(world->dudes.begin(), world->dudes.end(), d) == world->dudes.end()) << row.name;
        }
        // Nothing holds them: they go straight back to the pool.
        for (Dude* d : out)
            delete d;
        // Each row gets a fresh empty World, and world and currentWorld are kept pointing to the
        // same one.
        delete currentWorld;
        currentWorld = world = new World;
    }
}

}  // namespace
