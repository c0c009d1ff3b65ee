// Invaders and their shared pace, edge pullers and heavy things.
#include <cmath>
#include <vector>

#include "enemy_fixture.h"
#include "world/arena.h"
#include "world/enemies/invaders.h"

namespace enemytest {
namespace {

// The invader counts are globals, so each test starts with no wave snapshot and no live invaders
// and must destroy all of them by teardown.
class InvaderTest : public EnemyTest {
protected:
    void SetUp() override
    {
        EnemyTest::SetUp();
        waveInvaderCount = 0;
        ASSERT_EQ(liveInvaderCount, 0);
    }
    void TearDown() override
    {
        EnemyTest::TearDown();
        EXPECT_EQ(liveInvaderCount, 0);
        waveInvaderCount = 0;
    }

    // Ticks between two steps of the given invader.
    static int ticksPerStep(Invader* invader)
    {
        // The counter is cleared so the count starts fresh; the return is the number of updates
        // until the frame flips, or -1 if it never does in 1000.
        invader->stepCounter = 0;
        for (int t = 1; t <= 1000; ++t) {
            int frame = invader->frame;
            invader->update();
            if (invader->frame != frame)
                return t;
        }
        return -1;
    }
};

struct PaceCase {
    int wave;   // invaders the level started with
    int left;   // invaders in existence now
    int interval;
};

class InvaderPace : public InvaderTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(InvaderPace, StepsFasterAsTheWaveThinsOut)
{
    // Invaders made with new and not added to the World still count toward liveInvaderCount, and
    // deleting one lowers it.
    std::vector<Invader*> wave;
    for (int i = 0; i < GetParam().wave; ++i)
        wave.push_back(new Invader);
    Invader::snapshotWave();
    EXPECT_EQ(waveInvaderCount, GetParam().wave);
    while ((int)wave.size() > GetParam().left) {
        delete wave.back();
        wave.pop_back();
    }
    EXPECT_EQ(liveInvaderCount, GetParam().left);
    EXPECT_EQ(ticksPerStep(wave[0]), GetParam().interval);
    for (Invader* invader : wave)
        delete invader;
}

// Every case fits threshold = 40·(left−1)/wave, truncated, plus one tick: 10/10 → 36+1, 10/5 →
// 16+1, 5/3 → 16+1, 3/2 → 13+1, and a lone invader → 0+1.
INSTANTIATE_TEST_SUITE_P(Waves, InvaderPace,
                         ::testing::Values(PaceCase{10, 10, 37}, PaceCase{10, 5, 17}, PaceCase{10, 1, 1},
                                           PaceCase{5, 3, 17}, PaceCase{1, 1, 1}, PaceCase{3, 2, 14}));

TEST_F(InvaderTest, WithoutASnapshotTheWaveCountsAsOne)
{
    // Made outside a level's spawning: no wave size was ever taken.
    Invader* a = add(new Invader);
    Invader* b = add(new Invader);
    (void)b;
    EXPECT_EQ(waveInvaderCount, 0);
    // With no snapshot the wave counts as one, so two live invaders give 40·1/1 = 40 and 41 ticks
    // per step.
    EXPECT_EQ(Invader::stepThreshold(), 40);
    EXPECT_EQ(ticksPerStep(a), 41);
}

TEST_F(InvaderTest, StepsSevenUnitsTowardThePlayerAndFlipsItsFrame)
{
    Invader* invader = add(new Invader);
    Invader::snapshotWave();
    invader->pos = Vec2(0, 100);
    invader->heading = kroPi;   // already facing the player below it
    // The step is 7 units along heading pi, which is -y: 100 → 93. The frame toggles 0 → 1 → 0 on
    // each step.
    invader->update();
    EXPECT_EQ(invader->frame, 1);
    EXPECT_NEAR(invader->pos.x, 0, 1e-4f);
    EXPECT_NEAR(invader->pos.y, 93, 1e-4f);
    invader->update();
    EXPECT_EQ(invader->frame, 0);
}

TEST_F(InvaderTest, TurnsAtMostAFifthOfARadianAndSnapsWhenClose)
{
    Invader* invader = add(new Invader);
    invader->pos = Vec2(100, 0);   // the player lies at bearing -pi/2
    invader->heading = 0.1f;
    // From 0.1 the centre lies at -pi/2. The turn is capped at 0.2, giving -0.1, which is stored
    // wrapped as 2pi - 0.1.
    invader->update();
    EXPECT_NEAR(invader->heading, kroTwoPi - 0.1f, 1e-5f);   // wrapped
    invader->pos = Vec2(100, 0);   // undo the step it took
    // This heading is 0.15 from the bearing once wrapped, inside 0.2, so the invader snaps
    // straight to the bearing.
    invader->heading = kroTwoPi - kroPi / 2 + 0.15f;
    invader->update();
    // Within 0.2 of the bearing it takes the bearing itself, unwrapped.
    EXPECT_NEAR(invader->heading, -kroPi / 2, 1e-5f);
}

TEST_F(InvaderTest, LevelTakesTheWaveSizeOnceItsEnemiesExist)
{
    def.spawns = {{"Grunt", 1}, {"Invader", 3}};
    delete level;
    // A new Level builds a new World, which is why world is taken from currentWorld again.
    level = new Level(&def, 1, false);
    world = currentWorld;
    // All three invaders exist once the level is built, and the snapshot has counted them.
    EXPECT_EQ(liveInvaderCount, 3);
    EXPECT_EQ(waveInvaderCount, 3);
    // Deleting the level destroys the invaders but keeps the snapshot at 3.
    delete level;
    level = nullptr;
    EXPECT_EQ(liveInvaderCount, 0);
    EXPECT_EQ(waveInvaderCount, 3);   // kept until the next level's snapshot

    def.spawns = {{"Grunt", 1}};
    // The next level's snapshot finds no invaders and sets the count back to 0.
    level = new Level(&def, 2, false);
    world = currentWorld;
    EXPECT_EQ(waveInvaderCount, 0);
}

TEST_F(InvaderTest, KindIsARowOfTheSpriteSheet)
{
    // The kind is the raw value mod 3: 7 → 1 and 32767 → 1, since 32766 divides by 3.
    for (int raw : {0, 1, 2, 3, 7, 32767}) {
        queueRand({raw});
        Invader* invader = add(new Invader);
        EXPECT_EQ(invader->kind, raw % 3);
        EXPECT_EQ(invader->frame, 0);
    }
}

// --- edge pullers

class PullerTest : public EnemyTest {
protected:
    void SetUp() override
    {
        // A late baiter start keeps baiters out of these tests, and the state is set to Playing to
        // skip the intro.
        def.baiterStart = 1000;
        EnemyTest::SetUp();
        level->state = LevelState::Playing;
    }
    EdgePuller* pullerOnRim(float angle)
    {
        EdgePuller* puller = add(new EdgePuller);
        float R = level->arenaRadius();
        // Placed on the wall at the given bearing, x by sine and y by cosine, and marked as at the
        // edge without crawling there.
        puller->pos = Vec2(R * std::sin(angle), R * std::cos(angle));
        puller->atEdge = true;
        return puller;
    }
    void play(int ticks)
    {
        for (int t = 0; t < ticks; ++t)
            level->update();
    }
};

TEST_F(PullerTest, CrawlsOutToTheRimAndFacesTheCentre)
{
    EdgePuller* puller = add(new EdgePuller);
    float R = level->arenaRadius();
    int ticks = 0;
    // The 2000-update cap only guards the loop in case the puller never reaches the rim.
    while (!puller->atEdge && ticks < 2000) {
        puller->update();
        ++ticks;
    }
    ASSERT_TRUE(puller->atEdge);
    EXPECT_GE(puller->pos.length(), R - 1e-3f);
    for (int t = 0; t < 40; ++t)
        puller->update();
    EXPECT_NEAR(puller->pos.length(), R, 1e-3f);
    // Under the sine/cosine convention, atan2(-x, -y) is the bearing of the centre; remainder
    // wraps the difference before comparing it with 0.
    float bearingOfCentre = std::atan2(-puller->pos.x, -puller->pos.y);
    float off = std::remainder(puller->heading - bearingOfCentre, kroTwoPi);
    EXPECT_NEAR(off, 0, 1e-4f);
}

struct SqueezeCase {
    int pullers;
    float settles;
};

class Squeeze : public PullerTest, public ::testing::WithParamInterface<SqueezeCase> {};

TEST_P(Squeeze, EachPullerOnTheRimDrawsTheWallInByFiftyDownToOneFifty)
{
    std::vector<EdgePuller*> pullers;
    for (int i = 0; i < GetParam().pullers; ++i)
        pullers.push_back(pullerOnRim(i * 1.3f));
    play(1500);
    // Each puller on the rim takes 50 off 300: one gives 250, two 200 and three 150, and five
    // still stop at 150. The pullers must ride the wall as it moves.
    EXPECT_NEAR(level->arenaRadius(), GetParam().settles, 0.1f);
    for (EdgePuller* p : pullers)
        EXPECT_NEAR(p->pos.length(), level->arenaRadius(), 1e-2f);

    // Once they are gone the wall eases back out.
    for (EdgePuller* p : pullers)
        p->alive = false;
    play(1500);
    EXPECT_NEAR(level->arenaRadius(), 300, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Pullers, Squeeze,
                         ::testing::Values(SqueezeCase{1, 250}, SqueezeCase{2, 200}, SqueezeCase{3, 150},
                                           SqueezeCase{5, 150}));

TEST_F(PullerTest, TakesOneHitPointAHitAndLetsTheShotFlyOn)
{
    EdgePuller* puller = add(new EdgePuller);
    StillShot* fat = shot(4);
    for (int hit = 1; hit <= 5; ++hit) {
        // Each hit takes one hit point from the starting 5, lights the flash and throws five
        // frags. It spends none of the shot's power and scores nothing.
        puller->hitBy(fat);
        EXPECT_TRUE(puller->alive);
        EXPECT_EQ(puller->hitPoints, 5 - hit);
        EXPECT_EQ(puller->flash, 1);
        EXPECT_EQ(dudesOf<Frag>().size(), 5u * hit);
    }
    EXPECT_EQ(fat->power, 4);
    EXPECT_TRUE(fat->alive);
    EXPECT_EQ(player->getScore(), 0);
    puller->hitBy(fat);   // the sixth
    EXPECT_FALSE(puller->alive);
    EXPECT_EQ(player->getScore(), 100);
    // The sixth hit kills: 25 frags from the earlier hits plus 1000 from the death, 100 points and
    // sound 5 once, and the shot still keeps its 4.
    EXPECT_EQ(dudesOf<Frag>().size(), 25u + 1000u);
    EXPECT_EQ(sound.count(5), 1);
    EXPECT_EQ(fat->power, 4);
    EXPECT_TRUE(fat->alive);
}

TEST_F(PullerTest, AfterALostLifeItLeavesTheRimAndTheSqueezeStops)
{
    EdgePuller* puller = pullerOnRim(0);
    // One hit first, so the reset can be seen to keep the 4 hit points left.
    puller->hitBy(shot(1));
    play(200);
    float squeezed = level->arenaRadius();
    EXPECT_LT(squeezed, 270);
    puller->reset();
    EXPECT_FALSE(puller->atEdge);
    EXPECT_EQ(puller->hitPoints, 4);
    EXPECT_EQ(puller->flash, 0);
    EXPECT_GE(puller->targetHeading, -kroPi);
    EXPECT_LT(puller->targetHeading, kroPi);
    // Off the rim, it pulls no more until it gets back there.
    level->arenaSqueeze = 0;
    puller->update();
    EXPECT_EQ(level->arenaSqueeze, 0);
}

// --- heavy things

TEST_F(EnemyTest, HeavyThingIsPushedAlongTheShotsAndUsesThemUp)
{
    HeavyThing* heavy = add(new HeavyThing);
    heavy->pos = Vec2(0, 0);
    StillShot* fat = shot(4);
    fat->heading = kroPi / 2;
    // A hit pushes 4 units per tick along the shot's heading whatever its power: power 4 at pi/2
    // gives (4, 0), and below two power-1 shots add (0, 8). The shot is always used up.
    heavy->hitBy(fat);
    EXPECT_EQ(fat->power, 0);
    EXPECT_FALSE(fat->alive);
    EXPECT_NEAR(heavy->velocity.x, 4, 1e-5f);
    EXPECT_NEAR(heavy->velocity.y, 0, 1e-5f);
    EXPECT_TRUE(heavy->alive);
    EXPECT_EQ(player->getScore(), 0);

    // Two on one tick push twice as hard; nothing caps the speed.
    heavy->hitBy(shot(1));
    heavy->hitBy(shot(1));
    EXPECT_NEAR(heavy->velocity.x, 4, 1e-5f);
    EXPECT_NEAR(heavy->velocity.y, 8, 1e-5f);
    Vec2 before = heavy->pos;
    // No drag: one update moves by exactly the velocity.
    heavy->update();
    EXPECT_NEAR(heavy->pos.x - before.x, 4, 1e-4f);
    EXPECT_NEAR(heavy->pos.y - before.y, 8, 1e-4f);
}

TEST_F(EnemyTest, HeavyThingDriftsForGoodAndBouncesOffTheWall)
{
    HeavyThing* heavy = add(new HeavyThing);
    heavy->pos = Vec2(0, 0);
    heavy->velocity = Vec2(3, 0);
    bool bounced = false;
    for (int t = 0; t < 500; ++t) {
        heavy->update();
        bounced = bounced || heavy->velocity.x < 0;
        // The whole body stays inside the wall, and the bounce must keep the speed at 3.
        EXPECT_LE(heavy->pos.length(), level->arenaRadius() - heavy->radius + 1e-3f);
    }
    EXPECT_TRUE(bounced);
    EXPECT_NEAR(heavy->velocity.length(), 3, 1e-3f);
}

TEST_F(EnemyTest, HeavyThingAtRestOnAShrinkingWallStaysPutWithoutNaN)
{
    HeavyThing* heavy = add(new HeavyThing);
    float R = level->arenaRadius();
    // Direction (0.6, 0.8) at distance R - 10, so the body touches the wall.
    heavy->pos = Vec2(0.6f * (R - 10), 0.8f * (R - 10));
    for (int t = 0; t < 100; ++t) {
        // The wall shrinks 0.37 a tick; the body must be pushed inward along its bearing with zero
        // velocity and finite coordinates.
        level->arena->radius -= 0.37f;   // the wall closes in under it
        heavy->update();
        ASSERT_EQ(heavy->velocity, Vec2(0, 0));
        ASSERT_TRUE(std::isfinite(heavy->pos.x) && std::isfinite(heavy->pos.y));
        EXPECT_LE(heavy->pos.length(), level->arenaRadius() - 10 + 1e-3f);
    }
    // It stays at its bearing on the wall.
    EXPECT_NEAR(std::atan2(heavy->pos.x, heavy->pos.y), std::atan2(0.6f, 0.8f), 1e-4f);
}

TEST_F(EnemyTest, LevelWithOnlyHeavyThingsLeftIsCleared)
{
    def.spawns = {{"HeavyThing", 2}};
    delete level;
    level = new Level(&def, 1, false);
    world = currentWorld;
    int ticks = 0;
    // isFinished and the tick cap end the loop if the level never clears.
    while (level->state != LevelState::Cleared && !level->isFinished() && ticks < 2000) {
        level->update();
        ++ticks;
    }
    EXPECT_EQ(level->state, LevelState::Cleared);
    int heavies = 0;
    for (Dude* d : world->dudes)
        heavies += dynamic_cast<HeavyThing*>(d) != nullptr;
    EXPECT_EQ(heavies, 2);
    // Both heavy things remain, yet liveCount is 0, so they never held the clear.
    EXPECT_EQ(world->liveCount, 0);
}

TEST_F(EnemyTest, HeavyThingResetStopsIt)
{
    HeavyThing* heavy = add(new HeavyThing);
    heavy->velocity = Vec2(5, 5);
    heavy->reset();
    EXPECT_EQ(heavy->velocity, Vec2(0, 0));
    // Placed again like other enemies: between a third of the free radius and all of it, using the
    // heavy thing's radius of 10.
    float free = level->arenaRadius() - 10;
    EXPECT_LE(heavy->pos.length(), free + 1e-3f);
    EXPECT_GE(heavy->pos.length(), free / 3 - 1e-3f);
}

}  // namespace
}  // namespace enemytest
