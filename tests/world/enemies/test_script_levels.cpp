// Every level of the shipped script starts: each name it uses is an enemy
// kind, and every enemy it lists warps in.
#include <string>
#include <vector>

#include "enemy_fixture.h"
#include "engine/wobbly.h"
#include "world/enemies/chasers2.h"
#include "world/enemies/invaders.h"
#include "world/enemies/mines.h"
#include "world/enemies/registry.h"
#include "world/enemies/rocks.h"
#include "world/enemies/snake.h"

namespace enemytest {
namespace {

// Each spawn entry is expected to warp in its count, except Snake, which warps in 16 segments per
// count. So {Rock 3, Snake 2} expects 35. A Level that throws Wobbly is recorded as a failure, and
// the loop moves on.
TEST_F(EnemyTest, EveryLevelOfTheShippedScriptStartsWithAllItsEnemies)
{
    std::vector<LevelDef> script;
    readLevelScript(std::string(KRO_SOURCE_DIR) + "/data/levels", script);
    ASSERT_FALSE(script.empty());
    // Deletes the fixture's level so that each scripted Level in turn is the only one, and
    // currentWorld holds only its warp-in effects.
    delete level;
    level = nullptr;
    for (size_t i = 0; i < script.size(); ++i) {
        int expected = 0, invaders = 0;
        for (const SpawnEntry& entry : script[i].spawns) {
            expected += entry.name == "Snake" ? 16 * entry.count : entry.count;
            if (entry.name == "Invader")
                invaders += entry.count;
        }
        try {
            level = new Level(&script[i], (int)i + 1, false);
        } catch (const Wobbly& w) {
            ADD_FAILURE() << "level " << i + 1 << ": " << w.message;
            continue;
        }
        int warping = 0;
        for (Dude* d : currentWorld->dudes)
            warping += dynamic_cast<DudeSpawnEffect*>(d) != nullptr;
        EXPECT_EQ(warping, expected) << "level " << i + 1;
        EXPECT_EQ(waveInvaderCount, invaders) << "level " << i + 1;
        delete level;
        level = nullptr;
    }
    startLevel();   // TearDown expects a level of its own
}

// Runs the named spawner and returns how many of its dudes are T, writing the total made to
// *total. It deletes every dude it made, so nothing stays counted afterwards.
template <class T>
int madeOf(const char* name, size_t* total)
{
    std::list<Dude*> out;
    findDudeSpawner(name)(out);
    int n = 0;
    for (Dude* d : out)
        n += dynamic_cast<T*>(d) != nullptr;
    *total = out.size();
    for (Dude* d : out)
        delete d;
    return n;
}

// The rows are in registry order, so each name's index in dudeTypes must exceed the previous one.
// Snake must make all 16 segments.
TEST_F(EnemyTest, SecondFamilyNamesMakeTheirOwnKindInTableOrder)
{
    struct Row {
        const char* name;
        int (*made)(const char*, size_t*);
        size_t count;
    } rows[] = {
        {"Amoeba", madeOf<Amoeba>, 1},     {"HeavyThing", madeOf<HeavyThing>, 1},
        {"Pacman", madeOf<Pacman>, 1},     {"Rock", madeOf<Rock>, 1},
        {"Invader", madeOf<Invader>, 1},   {"Snake", madeOf<Snake>, 16},
        {"MineLayer", madeOf<MineLayer>, 1}, {"EdgePuller", madeOf<EdgePuller>, 1},
        {"Agitator", madeOf<Agitator>, 1}, {"Boid", madeOf<Boid>, 1},
    };
    int last = -1;
    for (const Row& row : rows) {
        size_t total = 0;
        EXPECT_EQ((size_t)row.made(row.name, &total), row.count) << row.name;
        EXPECT_EQ(total, row.count) << row.name;
        int at = -1;
        for (size_t i = 0; i < dudeTypes.size(); ++i)
            if (std::string(dudeTypes[i].name) == row.name)
                at = (int)i;
        EXPECT_GT(at, last) << row.name << " is out of order";
        last = at;
    }
    // Deleting the spawned Invader leaves the live count at zero.
    EXPECT_EQ(liveInvaderCount, 0);
    // Mines come only from their layers.
    EXPECT_THROW(findDudeSpawner("Mine"), Wobbly);
}

}  // namespace
}  // namespace enemytest
