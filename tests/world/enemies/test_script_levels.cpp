// Every level of the shipped script starts: each name it uses is an enemy
// kind, and every enemy it lists warps in.
#include <string>
#include <vector>

#include "enemy_fixture.h"
#include "engine/wobbly.h"
#include "world/enemies/invaders.h"

namespace enemytest {
namespace {

TEST_F(EnemyTest, EveryLevelOfTheShippedScriptStartsWithAllItsEnemies)
{
    std::vector<LevelDef> script;
    readLevelScript(std::string(KRO_SOURCE_DIR) + "/data/levels", script);
    ASSERT_FALSE(script.empty());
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

}  // namespace
}  // namespace enemytest
