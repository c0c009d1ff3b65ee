// The snake: a chain of sixteen segments led by its head.
#include <cmath>
#include <list>
#include <vector>

#include "enemy_fixture.h"
#include "world/enemies/chasers.h"
#include "world/enemies/snake.h"

namespace enemytest {
namespace {

class SnakeTest : public EnemyTest {
protected:
    // A whole chain straight into the World, head first.
    std::vector<Snake*> addSnake()
    {
        std::list<Dude*> made;
        Snake::spawn(made);
        std::vector<Snake*> chain;
        for (Dude* d : made)
            chain.push_back(add(static_cast<Snake*>(d)));
        return chain;
    }

    // Every link has its partner pointing back, and no segment is linked to
    // one that is gone.
    static void expectConsistentLinks(const std::vector<Snake*>& chain)
    {
        for (Snake* s : chain) {
            if (s->ahead) {
                EXPECT_EQ(s->ahead->behind, s);
            }
            if (s->behind) {
                EXPECT_EQ(s->behind->ahead, s);
            }
        }
    }

    // A shot standing on `target`, in the World's shot list.
    StillShot* shotAt(Dude* target, int power)
    {
        StillShot* s = shot(power);
        s->pos = target->pos;
        appendHeld(world->shots, s);
        return s;
    }
};

TEST_F(SnakeTest, SpawnMakesSixteenLinkedSegmentsGatheredOnTheHead)
{
    std::vector<Snake*> chain = addSnake();
    ASSERT_EQ(chain.size(), 16u);
    EXPECT_EQ(chain[0]->ahead, nullptr);
    EXPECT_EQ(chain[15]->behind, nullptr);
    for (int i = 1; i < 16; ++i) {
        EXPECT_EQ(chain[i]->ahead, chain[i - 1]);
        EXPECT_EQ(chain[i - 1]->behind, chain[i]);
        EXPECT_EQ(chain[i]->pos, chain[0]->pos);
        EXPECT_EQ(chain[i]->heading, chain[0]->heading);
    }
    for (Snake* s : chain) {
        EXPECT_EQ(s->hitPoints, 4);
        EXPECT_EQ(s->radius, 16);
        EXPECT_EQ(s->flags, TouchesPlayer | Shootable | BlocksClear);
    }
    // Every segment holds the clear.
    EXPECT_EQ(world->blockingCount, 16);
    EXPECT_EQ(world->liveCount, 16);
}

TEST_F(SnakeTest, EachSegmentStandsWhereTheOneAheadStoodEightTicksBefore)
{
    std::vector<Snake*> chain = addSnake();
    Snake* head = chain[0];
    std::vector<Vec2> headAt{head->pos};   // headAt[t]: after tick t
    std::vector<float> headingAt{head->heading};
    const int ticks = 200;
    for (int t = 1; t <= ticks; ++t) {
        for (Snake* s : chain)
            s->update();
        headAt.push_back(head->pos);
        headingAt.push_back(head->heading);
    }
    for (int k = 1; k < 16; ++k) {
        int then = ticks - 8 * k;
        EXPECT_EQ(chain[k]->pos, headAt[then]) << "segment " << k;
        EXPECT_EQ(chain[k]->heading, headingAt[then]) << "segment " << k;
    }
    // The head moves radius / 6 a tick.
    EXPECT_NEAR((headAt[ticks] - headAt[ticks - 1]).length(), 16.0f / 6, 1e-4f);
}

TEST_F(SnakeTest, TheChainUnrollsOneSegmentPerEightTicks)
{
    std::vector<Snake*> chain = addSnake();
    Vec2 start = chain[0]->pos;
    for (int t = 1; t <= 9; ++t) {
        for (Snake* s : chain)
            s->update();
        // Until the head's history is full the first segment waits on the
        // starting point; on the ninth tick it takes its first step.
        if (t <= 8)
            EXPECT_EQ(chain[1]->pos, start) << "tick " << t;
        else
            EXPECT_NE(chain[1]->pos, start);
        EXPECT_EQ(chain[2]->pos, start);
    }
}

TEST_F(SnakeTest, BodySwallowsEveryShotAndSometimesLetsAWigglerGo)
{
    struct Case {
        int step;       // the roll, in 1/32768
        int power;
        bool wiggler;
    } cases[] = {{6553, 1, true}, {6554, 1, false}, {0, 4, true}, {32767, 4, false}};
    for (const Case& c : cases) {
        std::vector<Snake*> chain = addSnake();
        sound.played.clear();
        size_t wigglersBefore = dudesOf<Wiggler>().size();
        StillShot* s = shot(c.power);
        queueUnits({c.step});
        chain[5]->hitBy(s);
        EXPECT_EQ(s->power, 0);
        EXPECT_FALSE(s->alive);
        EXPECT_EQ(chain[5]->hitPoints, 4);
        EXPECT_TRUE(chain[5]->alive);
        EXPECT_EQ(chain[5]->flash, 0);
        EXPECT_EQ(dudesOf<Wiggler>().size() - wigglersBefore, c.wiggler ? 1u : 0u) << c.step;
        EXPECT_EQ(sound.count(1), c.wiggler ? 1 : 0);
        EXPECT_EQ(player->getScore(), 0);
        if (c.wiggler) {
            EXPECT_EQ(dudesOf<Wiggler>().back()->pos, chain[5]->pos);
        }
        clearRandQueue();
    }
}

TEST_F(SnakeTest, HeadTakesFourPointsOfDamageThenTheNextSegmentTurnsAbout)
{
    std::vector<Snake*> chain = addSnake();
    Snake* head = chain[0];
    Snake* next = chain[1];
    next->heading = 1;
    for (int i = 1; i <= 3; ++i) {
        StillShot* laser = shot(1);
        head->hitBy(laser);
        EXPECT_FALSE(laser->alive);
        EXPECT_TRUE(head->alive);
        EXPECT_EQ(head->hitPoints, 4 - i);
        EXPECT_EQ(head->flash, 1);
    }
    EXPECT_EQ(player->getScore(), 0);

    queueUnits({16384});   // the turn: pi - pi/32 + pi/16 * 0.5 = pi
    head->hitBy(shot(1));
    EXPECT_FALSE(head->alive);
    EXPECT_EQ(player->getScore(), 100);
    EXPECT_EQ(dudesOf<Frag>().size(), 1000u);
    EXPECT_EQ(sound.count(5), 1);
    EXPECT_EQ(next->ahead, nullptr);
    EXPECT_EQ(head->behind, nullptr);
    EXPECT_NEAR(next->heading, 1 + kroPi, 1e-5f);
    EXPECT_EQ(next->hitPoints, 4);
}

TEST_F(SnakeTest, FatLaserKillsAFullHeadAndIsUsedUp)
{
    std::vector<Snake*> chain = addSnake();
    StillShot* fat = shot(4);
    chain[0]->hitBy(fat);
    EXPECT_FALSE(chain[0]->alive);
    EXPECT_FALSE(fat->alive);

    // On a weakened head it spends only what was left.
    Snake* head = chain[1];
    head->hitBy(shot(1));
    head->hitBy(shot(1));
    StillShot* second = shot(4);
    head->hitBy(second);
    EXPECT_FALSE(head->alive);
    EXPECT_EQ(second->power, 2);
    EXPECT_TRUE(second->alive);
}

TEST_F(SnakeTest, NewHeadTurnsAboutWithinASixteenthOfATurn)
{
    for (int step : {0, 32767}) {
        std::vector<Snake*> chain = addSnake();
        chain[1]->heading = 3;
        queueUnits({step});
        chain[0]->hitBy(shot(4));
        float turned = chain[1]->heading - 3;
        EXPECT_GE(turned, kroPi - kroPi / 32 - 1e-5f);
        EXPECT_LE(turned, kroPi + kroPi / 32 + 1e-5f);
        EXPECT_GE(chain[1]->heading, 0);
        EXPECT_LE(chain[1]->heading, kroTwoPi);
    }
}

TEST_F(SnakeTest, ShotOnTheGatheredChainMeetsTheHeadFirst)
{
    // All sixteen stand on one point: the head comes first in the World's
    // list, so it takes the damage; what is left goes to the segment that
    // has just become the head.
    std::vector<Snake*> chain = addSnake();
    StillShot* s = shotAt(chain[0], 6);
    world->update();
    EXPECT_FALSE(chain[0]->alive);
    EXPECT_EQ(chain[1]->ahead, nullptr);
    EXPECT_EQ(chain[1]->hitPoints, 2);
    EXPECT_FALSE(s->alive);
    for (int i = 2; i < 16; ++i)
        EXPECT_EQ(chain[i]->hitPoints, 4);
}

TEST_F(SnakeTest, DestroyedSegmentUnlinksItselfFromBothNeighbours)
{
    // Three segments by hand, the middle one destroyed first.
    Snake* head = hold(new Snake(nullptr));
    Snake* middle = new Snake(head);
    ++middle->refCount;
    Snake* tail = hold(new Snake(middle));
    EXPECT_EQ(head->behind, middle);
    EXPECT_EQ(tail->ahead, middle);
    releaseAgent(middle);
    EXPECT_EQ(head->behind, nullptr);
    EXPECT_EQ(tail->ahead, nullptr);
    // The tail now leads itself and the old head is a lone head.
    head->update();
    tail->update();
}

TEST_F(SnakeTest, ShotDownHeadByHeadInAWorldThatKeepsRunning)
{
    std::vector<Snake*> chain = addSnake();
    int kills = 0;
    for (int tick = 0; tick < 20000 && world->blockingCount > 0; ++tick) {
        // Every 37th tick a fat laser lands on whichever segment leads.
        if (tick % 37 == 0) {
            for (Snake* s : chain)
                if (s->alive && s->isHead()) {
                    shotAt(s, 4);
                    break;
                }
        }
        int before = world->blockingCount;
        world->update();
        kills += before - world->blockingCount;
        expectConsistentLinks(chain);
        player->alive = true;   // the snake may reach the craft; keep playing
        if (HasFailure())
            break;
    }
    EXPECT_EQ(kills, 16);
    EXPECT_EQ(world->blockingCount, 0);
    EXPECT_EQ(player->getScore(), 1600);
    for (Snake* s : chain) {
        EXPECT_FALSE(s->alive);
        EXPECT_EQ(s->ahead, nullptr);
        EXPECT_EQ(s->behind, nullptr);
    }
}

TEST_F(SnakeTest, HeadKilledBeforeTheChainEverMoved)
{
    std::vector<Snake*> chain = addSnake();
    chain[0]->hitBy(shot(4));
    // The new head leads with an empty history behind it.
    for (int t = 0; t < 100; ++t)
        world->update();
    expectConsistentLinks(chain);
    EXPECT_TRUE(chain[1]->isHead());
    EXPECT_EQ(world->blockingCount, 15);
    for (int i = 2; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(chain[i]->pos.x) && std::isfinite(chain[i]->pos.y));
}

TEST_F(SnakeTest, AfterALostLifeTheChainGathersAgainAndKeepsItsHitPoints)
{
    std::vector<Snake*> chain = addSnake();
    for (int t = 0; t < 150; ++t)
        for (Snake* s : chain)
            s->update();
    chain[0]->hitBy(shot(1));
    chain[7]->flash = 0.5f;
    world->resetAfterPlayerDeath();
    for (Snake* s : chain) {
        EXPECT_TRUE(s->alive);
        EXPECT_EQ(s->pos, chain[0]->pos);
        EXPECT_EQ(s->heading, chain[0]->heading);
        EXPECT_EQ(s->flash, 0);
    }
    EXPECT_EQ(chain[0]->hitPoints, 3);
    float free = level->arenaRadius() - 16;
    EXPECT_LE(chain[0]->pos.length(), free + 1e-3f);
    // It unrolls again from the new point: the first follower waits 8 ticks.
    Vec2 start = chain[0]->pos;
    for (int t = 0; t < 8; ++t)
        for (Snake* s : chain)
            s->update();
    EXPECT_EQ(chain[1]->pos, start);
}

// --- snakes in a level that comes to an end

class SnakeLevel : public EnemyTest {
protected:
    void startSnakeLevel(int snakes)
    {
        def.spawns = {{"Snake", snakes}};
        def.baiterStart = 1000;
        delete level;
        level = new Level(&def, 1, false);
        world = currentWorld;
    }
};

TEST_F(SnakeLevel, TwoSnakesWarpInAsTwoChainsHeadFirst)
{
    startSnakeLevel(2);
    std::vector<Snake*> order;
    for (Dude* d : world->dudes)
        if (auto* effect = dynamic_cast<DudeSpawnEffect*>(d))
            if (auto* s = dynamic_cast<Snake*>(effect->pending))
                order.push_back(s);
    ASSERT_EQ(order.size(), 32u);
    EXPECT_TRUE(order[0]->isHead());
    EXPECT_TRUE(order[16]->isHead());
    EXPECT_EQ(order[15]->behind, nullptr);
    EXPECT_EQ(order[16]->ahead, nullptr);
    for (int i = 1; i < 16; ++i) {
        EXPECT_EQ(order[i]->ahead, order[i - 1]);
        EXPECT_EQ(order[16 + i]->ahead, order[16 + i - 1]);
    }
}

TEST_F(SnakeLevel, LevelEndsWhileItsSnakesAreStillWarpingIn)
{
    startSnakeLevel(2);
    level->state = LevelState::Playing;
    for (int t = 0; t < 10; ++t)
        level->update();
    delete level;   // the spawn effects let go of segments still linked
    level = nullptr;
    EXPECT_EQ(liveAgentCount(), 0);
}

TEST_F(SnakeLevel, LevelEndsWithLivingSnakesMidwayThrough)
{
    startSnakeLevel(2);
    level->state = LevelState::Playing;
    for (int t = 0; t < 300; ++t) {
        level->update();
        player->alive = true;
        level->state = LevelState::Playing;
    }
    int segments = 0;
    Snake* someHead = nullptr;
    for (Dude* d : world->dudes)
        if (auto* s = dynamic_cast<Snake*>(d)) {
            ++segments;
            if (s->isHead() && !someHead)
                someHead = s;
        }
    ASSERT_EQ(segments, 32);
    // One head down mid-level, then the level is torn down around the rest.
    ASSERT_NE(someHead, nullptr);
    hold(someHead);
    // Both chains crowd the craft, so the shot goes straight to the head.
    someHead->hitBy(shot(4));
    level->update();
    EXPECT_FALSE(someHead->alive);
    delete level;
    level = nullptr;
    EXPECT_EQ(liveAgentCount(), 2);   // only what the test itself holds
    EXPECT_EQ(someHead->behind, nullptr);
}

}  // namespace
}  // namespace enemytest
