// The shipped level script as a whole: every enemy kind appears, the Boss
// comes last, retro levels and UFO visits are spread through it, and a
// scripted player that shoots whatever can be shot clears every level.
#include <set>
#include <string>
#include <vector>

#include "enemy_fixture.h"
#include "world/enemies/registry.h"

namespace enemytest {
namespace {

std::vector<LevelDef> shippedScript()
{
    std::vector<LevelDef> script;
    readLevelScript(std::string(KRO_SOURCE_DIR) + "/data/levels", script);
    return script;
}

bool names(const LevelDef& def, const std::string& name)
{
    for (const SpawnEntry& e : def.spawns)
        if (e.name == name && e.count > 0)
            return true;
    return false;
}

TEST(ShippedScript, HasAboutThirtyLevelsNamingEveryKindWithTheBossAsClimax)
{
    std::vector<LevelDef> script = shippedScript();
    ASSERT_GE(script.size(), 25u);
    ASSERT_LE(script.size(), 35u);
    for (const DudeType& type : dudeTypes) {
        bool found = false;
        for (const LevelDef& def : script)
            found = found || names(def, type.name);
        EXPECT_TRUE(found) << type.name << " appears in no level";
    }
    EXPECT_TRUE(names(script.back(), "Boss"));
    for (size_t i = 0; i + 1 < script.size(); ++i)
        EXPECT_FALSE(names(script[i], "Boss")) << "level " << i + 1;
}

TEST(ShippedScript, SpreadsRetroLevelsAndUFOVisitsThroughEachThird)
{
    std::vector<LevelDef> script = shippedScript();
    size_t third = script.size() / 3;
    for (size_t part = 0; part < 3; ++part) {
        size_t from = part * third, to = part == 2 ? script.size() : from + third;
        int retro = 0, ufos = 0;
        for (size_t i = from; i < to; ++i) {
            retro += script[i].retro;
            ufos += script[i].ufoProbability > 0 || names(script[i], "UFO");
        }
        EXPECT_GE(retro, 1) << "third " << part + 1;
        EXPECT_GE(ufos, 2) << "third " << part + 1;
    }
}

class ScriptedClear : public EnemyTest {
protected:
    // One power-1 shot at everything that can be shot and counts; the
    // indestructible uncounted kinds are left alone.
    void shootEverything()
    {
        std::vector<Dude*> targets;
        for (Dude* d : world->dudes)
            if (d->alive && (d->flags & Shootable) && !(d->flags & Uncounted))
                targets.push_back(d);
        for (Dude* d : targets) {
            if (!d->alive)
                continue;
            StillShot* s = new StillShot(player, 1);
            ++s->refCount;
            s->pos = d->pos;
            d->hitBy(s);
            releaseAgent(s);
        }
    }
};

TEST_F(ScriptedClear, ShootingEverythingShootableClearsEveryLevel)
{
    std::vector<LevelDef> script = shippedScript();
    ASSERT_FALSE(script.empty());
    for (size_t i = 0; i < script.size(); ++i) {
        def = script[i];
        startLevel(true);
        player->lives = 1000;   // losses only restart the level
        int ticks = 0;
        while (!level->isFinished() && ticks < 30000) {
            if (level->state == LevelState::Playing)
                shootEverything();
            level->update();
            ++ticks;
        }
        EXPECT_EQ(level->state, LevelState::Complete) << "level " << i + 1 << " after " << ticks << " ticks";
    }
}

}  // namespace
}  // namespace enemytest
