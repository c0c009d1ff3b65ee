// The level's baiter waves and random UFO, and clearing a level of these
// enemies.
#include <vector>

#include "enemy_fixture.h"
#include "world/enemies/chasers.h"
#include "world/enemies/shooters.h"
#include "world/enemies/ufo.h"

namespace enemytest {
namespace {

struct BaiterEvent {
    int tick;         // Playing ticks since the schedule started
    int baiters;      // 0 for the warning
    bool sounded;
};

class BaiterSchedule : public EnemyTest {
protected:
    void SetUp() override
    {
        EnemyTest::SetUp();
        add(new ClearHolder);
        playUntilPlaying();
    }

    // Plays on, noting every warning and wave, until `count` of them came.
    // Waiting baiters are sent away at once so that none reaches the player.
    std::vector<BaiterEvent> watch(int count, int limit = 3000)
    {
        std::vector<BaiterEvent> events;
        for (int tick = 1; tick <= limit && (int)events.size() < count; ++tick) {
            size_t sounds = sound.played.size();
            int warnings = textsSaying("HURRY UP!") + textsSaying("LOOK OUT!!!");
            level->update();
            EXPECT_EQ(level->state, LevelState::Playing);
            int waiting = warpingIn<Baiter>();
            bool sounded = false;
            for (size_t i = sounds; i < sound.played.size(); ++i)
                sounded = sounded || sound.played[i] == 2;
            if (textsSaying("HURRY UP!") + textsSaying("LOOK OUT!!!") > warnings || waiting > 0)
                events.push_back({tick, waiting, sounded});
            for (Dude* d : world->dudes)
                if (auto* effect = dynamic_cast<DudeSpawnEffect*>(d))
                    effect->alive = false;
        }
        return events;
    }
};

TEST_F(BaiterSchedule, WarnsAfter16SecondsThenSendsOneTwoThreeEvery8)
{
    std::vector<BaiterEvent> events = watch(4);
    ASSERT_EQ(events.size(), 4u);
    // 16 s and 8 s counted down in single-precision steps of 0.02 s: the
    // sum runs out on the 800th step, and 8 s on the 401st.
    EXPECT_EQ(events[0].tick, 800);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(events[i].tick - events[i - 1].tick, 401) << "wave " << i;
        EXPECT_EQ(events[i].baiters, i);
        EXPECT_TRUE(events[i].sounded);
    }
    EXPECT_EQ(events[0].baiters, 0);
    EXPECT_FALSE(events[0].sounded);
    EXPECT_EQ(textsSaying("LOOK OUT!!!"), 1);   // the last one, still showing
}

TEST_F(BaiterSchedule, BannersShowAboveTheCraftWhateverItsHeading)
{
    player->heading = 2;
    player->pos = Vec2(30, -20);
    level->baiterCountdown = 0.01f;
    level->updateBaiters();
    ASSERT_EQ(textsSaying("HURRY UP!"), 1);
    FadeText* banner = dynamic_cast<FadeText*>(world->effects.back());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->pos, Vec2(30, 20));
    EXPECT_EQ(banner->size, 16);
    EXPECT_FLOAT_EQ(banner->duration, 0.4f);
    EXPECT_EQ(level->baiterCountdown, def.baiterInterval);
}

TEST_F(BaiterSchedule, ScriptedTimesAreUsed)
{
    def.baiterStart = 2;
    def.baiterInterval = 1;
    startLevel();
    add(new ClearHolder);
    playUntilPlaying();
    std::vector<BaiterEvent> events = watch(3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].tick, 101);
    EXPECT_EQ(events[1].tick, 152);
    EXPECT_EQ(events[2].tick, 203);
}

TEST_F(BaiterSchedule, StartsOverAfterALostLife)
{
    std::vector<BaiterEvent> events = watch(2);
    ASSERT_EQ(events.size(), 2u);
    ASSERT_EQ(events[1].baiters, 1);

    player->explode();
    level->update();
    ASSERT_EQ(level->state, LevelState::PlayerDead);
    for (int i = 0; i < 200 && level->state != LevelState::Playing; ++i)
        level->update();
    ASSERT_EQ(level->state, LevelState::Playing);
    EXPECT_EQ(level->restarts, 1);
    EXPECT_EQ(player->getLives(), 2);

    events = watch(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].tick, 800);
    EXPECT_EQ(events[0].baiters, 0);
    EXPECT_EQ(events[1].baiters, 1);
}

TEST_F(BaiterSchedule, BaitersThatEnterBlockTheClearAndVanishWithALostLife)
{
    level->baiterWaves = 2;
    level->baiterCountdown = 0.01f;
    level->updateBaiters();
    EXPECT_EQ(warpingIn<Baiter>(), 2);
    for (int i = 0; i < 34; ++i)
        world->update();
    std::vector<Baiter*> baiters = dudesOf<Baiter>();
    ASSERT_EQ(baiters.size(), 2u);
    EXPECT_EQ(world->blockingCount, 3);   // with the clear holder
    world->resetAfterPlayerDeath();
    world->update();
    EXPECT_TRUE(dudesOf<Baiter>().empty());
    EXPECT_EQ(world->blockingCount, 1);
}

// --- the random UFO

class UFOChance : public EnemyTest {
protected:
    void startWith(float probability)
    {
        def.ufoProbability = probability;
        startLevel();
        add(new ClearHolder);
        playUntilPlaying();
    }
};

TEST_F(UFOChance, AtMostOneUFOAndTheNextOnlyAfterTheFirstIsGone)
{
    startWith(1);
    level->update();
    EXPECT_EQ(warpingIn<UFO>(), 1);
    EXPECT_EQ(UFO::count, 1);
    EXPECT_EQ(sound.count(2), 1);

    // Warping in and then in the arena, it keeps the chance away.
    for (int i = 0; i < 34; ++i)
        level->update();
    std::vector<UFO*> ufos = dudesOf<UFO>();
    ASSERT_EQ(ufos.size(), 1u);
    EXPECT_EQ(warpingIn<UFO>(), 0);
    EXPECT_EQ(UFO::count, 1);
    EXPECT_EQ(sound.count(2), 1);

    // Shot down: the World lets it go on the next tick, and the same tick
    // the chance calls the next one in.
    ufos[0]->hitBy(shot(1));
    level->update();
    EXPECT_TRUE(dudesOf<UFO>().empty());
    EXPECT_EQ(warpingIn<UFO>(), 1);
    EXPECT_EQ(UFO::count, 1);
    EXPECT_EQ(sound.count(2), 2);
}

TEST_F(UFOChance, RollsAgainstTheScriptedProbability)
{
    startWith(0.25f);
    queueUnits({8193});   // just above a quarter
    level->update();
    EXPECT_EQ(UFO::count, 0);
    queueUnits({8192});   // exactly a quarter is enough
    level->update();
    EXPECT_EQ(UFO::count, 1);
}

TEST_F(UFOChance, NeverWithoutAProbability)
{
    startWith(0);
    for (int i = 0; i < 1000; ++i)
        level->update();
    EXPECT_EQ(UFO::count, 0);
    EXPECT_EQ(sound.count(2), 0);
}

TEST_F(UFOChance, NotDuringTheIntro)
{
    def.ufoProbability = 1;
    startLevel();
    add(new ClearHolder);
    for (int i = 0; i < 50; ++i)
        level->update();
    ASSERT_EQ(level->state, LevelState::Intro);
    EXPECT_EQ(UFO::count, 0);
}

TEST_F(UFOChance, AScriptedUFOKeepsTheRandomOneAway)
{
    def.ufoProbability = 1;
    def.spawns = {{"UFO", 1}};
    startLevel(true);
    EXPECT_EQ(UFO::count, 1);   // built by the script, still waiting
    playUntilPlaying();
    for (int i = 0; i < 20; ++i)
        level->update();
    EXPECT_EQ(UFO::count, 1);
    EXPECT_EQ(sound.count(2), 0);
    delete level;
    level = nullptr;
    EXPECT_EQ(UFO::count, 0);
}

// --- clearing

TEST_F(EnemyTest, LevelClearsWhenItsLastBlockingEnemyDies)
{
    def.spawns = {{"Tank", 1}, {"Obstacle", 2}};
    startLevel(true);
    playUntilPlaying();
    for (int i = 0; i < 34; ++i)
        level->update();
    std::vector<Tank*> tanks = dudesOf<Tank>();
    ASSERT_EQ(tanks.size(), 1u);
    EXPECT_EQ(dudesOf<Obstacle>().size(), 2u);
    ASSERT_EQ(level->state, LevelState::Playing);

    tanks[0]->hitPoints = 1;
    tanks[0]->hitBy(shot(1));
    // A pick-up may have dropped; it homes in on the craft and is collected.
    for (int i = 0; i < 600 && level->state == LevelState::Playing; ++i)
        level->update();
    EXPECT_EQ(level->state, LevelState::Cleared);
    EXPECT_EQ(textsSaying("CLEAR!"), 1);
    EXPECT_EQ(dudesOf<Obstacle>().size(), 2u);   // they never held it
}

TEST_F(EnemyTest, LevelOfObstaclesOnlyClearsOnceTheyHaveEntered)
{
    def.spawns = {{"Obstacle", 3}};
    startLevel(true);
    playUntilPlaying();
    int ticks = playWhilePlaying();
    EXPECT_EQ(level->state, LevelState::Cleared);
    EXPECT_EQ(ticks, 34);   // the spawn effects held it while they waited
    EXPECT_FLOAT_EQ(level->clearDelay, 3);   // counted dudes are still there
}

}  // namespace
}  // namespace enemytest
