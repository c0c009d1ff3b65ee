#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "support/scripted_rand.h"
#include "world_fixture.h"
#include "world/agent.h"

namespace {

using namespace worldtest;

struct Plain : Agent {
    void draw() override {}
    void update() override {}
};

struct Throwing : Agent {
    Throwing() { throw 42; }
    void draw() override {}
    void update() override {}
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { createAgentPool(); }
    void TearDown() override { destroyAgentPool(); }
};

TEST_F(PoolTest, FreshPoolHandsOutItsBlockFromTheTopSlotDown)
{
    ASSERT_EQ(agentPool->blocks.size(), 1u);
    ASSERT_EQ(agentPool->freeSlots.size(), 500u);
    char* block = agentPool->blocks[0];
    // The free list holds the slots in ascending order and is used from its back.
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(agentPool->freeSlots[i], block + i * 128);

    Agent* a = new Plain;
    Agent* b = new Plain;
    EXPECT_EQ((char*)a, block + 499 * 128);
    EXPECT_EQ((char*)b, block + 498 * 128);
    EXPECT_EQ(liveAgentCount(), 2);

    // Last freed, first reused.
    delete a;
    Agent* c = new Plain;
    EXPECT_EQ(c, a);
    delete c;
    delete b;
    EXPECT_EQ(liveAgentCount(), 0);
    EXPECT_EQ(agentPool->freeSlots.size(), 500u);
}

TEST_F(PoolTest, The501stAgentGrowsASecondBlock)
{
    std::vector<Agent*> agents;
    for (int i = 0; i < 500; ++i)
        agents.push_back(new Plain);
    EXPECT_EQ(agentPool->blocks.size(), 1u);
    EXPECT_TRUE(agentPool->freeSlots.empty());

    agents.push_back(new Plain);
    ASSERT_EQ(agentPool->blocks.size(), 2u);
    EXPECT_EQ((char*)agents.back(), agentPool->blocks[1] + 499 * 128);
    EXPECT_EQ(agentPool->freeSlots.size(), 499u);

    std::set<Agent*> distinct(agents.begin(), agents.end());
    EXPECT_EQ(distinct.size(), 501u);
    for (Agent* a : agents)
        delete a;
    EXPECT_EQ(liveAgentCount(), 0);
    EXPECT_EQ(agentPool->freeSlots.size(), 1000u);
}

TEST_F(PoolTest, AConstructorThatThrowsGivesItsSlotBack)
{
    EXPECT_THROW(new Throwing, int);
    EXPECT_EQ(liveAgentCount(), 0);
    EXPECT_EQ(agentPool->freeSlots.size(), 500u);
}

TEST_F(PoolTest, ReleaseDestroysOnlyAtTheLastReference)
{
    Agent* a = new Plain;
    a->refCount = 2;
    releaseAgent(a);
    EXPECT_EQ(liveAgentCount(), 1);
    EXPECT_EQ(a->refCount, 1);
    releaseAgent(a);
    EXPECT_EQ(liveAgentCount(), 0);
}

using PoolDeathTest = PoolTest;

TEST_F(PoolDeathTest, LifetimeMistakesStopTheProgram)
{
    // A class larger than a slot would overwrite its neighbour.
    EXPECT_DEATH(Agent::operator new(129), "larger than its pool slot");
    Agent* a = new Plain;
    // A release without a reference.
    EXPECT_DEATH(releaseAgent(a), "without references");
    delete a;
}

#ifdef KRO_SANITIZE
TEST_F(PoolDeathTest, UseAfterReleaseIsReported)
{
    Plain* a = new Plain;
    a->refCount = 1;
    releaseAgent(a);
    volatile float* pos = &a->pos.x;
    EXPECT_DEATH((void)*pos, "use-after-poison");
}
#endif

TEST(AgentGeometry, ContactCountsTouchingCircles)
{
    createAgentPool();
    struct Case {
        Vec2 a, b;
        float ra, rb;
        bool touch;
    } cases[] = {
        {{0, 0}, {3, 4}, 2, 3, true},     // exactly touching: 5 = 5
        {{0, 0}, {3, 4}, 2, 2.99f, false},
        {{1, 1}, {1, 1}, 0, 0, true},     // two points in one place
        {{-6, 0}, {6, 0}, 6, 6, true},
        {{-6, 0}, {6, 0.5f}, 6, 6, false},
    };
    Plain* a = new Plain;
    Plain* b = new Plain;
    for (const Case& c : cases) {
        a->pos = c.a;
        a->radius = c.ra;
        b->pos = c.b;
        b->radius = c.rb;
        EXPECT_EQ(agentsTouch(a, b), c.touch) << c.b.x << "," << c.b.y;
        EXPECT_EQ(agentsTouch(b, a), c.touch);
    }
    delete a;
    delete b;
    destroyAgentPool();
}

TEST(AgentGeometry, TurnTowardClampsAndTakesTheShorterWay)
{
    createAgentPool();
    Plain* a = new Plain;
    struct Case {
        float heading;
        Vec2 target;
        float maxTurn;
        float expected;
    } cases[] = {
        {0, {1, 0}, 0.1f, 0.1f},                      // target to the right: clockwise
        {0, {-1, 0}, 0.1f, kroTwoPi - 0.1f},          // to the left, wrapped
        {0, {1, 1}, 1.0f, kroPi / 4},                 // within reach: straight at it
        {6.0f, {1, 0.001f}, 0.5f, 6.0f + 0.5f - kroTwoPi},  // across 2 pi the short way
        {0.2f, {-1, 1}, 0.3f, kroTwoPi - 0.1f},       // across 0 the short way
    };
    for (const Case& c : cases) {
        a->pos = zeroVector;
        a->heading = c.heading;
        turnToward(a, c.target, c.maxTurn);
        EXPECT_NEAR(a->heading, c.expected, 1e-5f) << c.heading << " -> " << c.target.x << "," << c.target.y;
        EXPECT_GE(a->heading, 0);
        EXPECT_LE(a->heading, kroTwoPi);
    }
    delete a;
    destroyAgentPool();
}

class ArenaHelpers : public WorldTest {};

TEST_F(ArenaHelpers, PlaceRandomlyStaysBetweenAThirdAndTheWallFacingTheCentre)
{
    Probe* p = new Probe(1);
    p->radius = 30;
    float r = 300 - 30;
    // The two draws are the bearing, then the distance.
    queueUnits({8192, 0});
    placeRandomlyInArena(p);
    EXPECT_NEAR(p->pos.x, r / 3, 1e-3f);
    EXPECT_NEAR(p->pos.y, 0, 1e-3f);
    EXPECT_NEAR(p->heading, 3 * kroPi / 2, 1e-5f);

    srand(7);
    for (int i = 0; i < 2000; ++i) {
        placeRandomlyInArena(p);
        float d = p->pos.length();
        ASSERT_GE(d, r / 3 - 1e-3f);
        ASSERT_LE(d, r + 1e-3f);
        float toCentre = std::atan2(-p->pos.x, -p->pos.y);
        float diff = std::remainder(p->heading - toCentre, kroTwoPi);
        ASSERT_NEAR(diff, 0, 1e-4f);
        ASSERT_GE(p->heading, 0);
        ASSERT_LT(p->heading, kroTwoPi);
    }
    delete p;
}

TEST_F(ArenaHelpers, MoveInsideTheWallIsAPlainStep)
{
    Probe* p = new Probe(1, 0, Vec2(10, 20), 10);
    Vec2 v(3, -4);
    EXPECT_FALSE(moveInArena(p, v));
    EXPECT_EQ(p->pos, Vec2(13, 16));
    EXPECT_EQ(v, Vec2(3, -4));
    delete p;
}

TEST_F(ArenaHelpers, BounceKeepsTheSpeedAndPutsTheAgentOnTheWall)
{
    // Free radius 290; heading straight out at the wall from (0, 285).
    Probe* p = new Probe(1, 0, Vec2(0, 285), 10);
    Vec2 v(0, 10);
    EXPECT_TRUE(moveInArena(p, v));
    EXPECT_NEAR(p->pos.x, 0, 1e-4f);
    EXPECT_NEAR(p->pos.y, 290, 1e-3f);
    EXPECT_NEAR(v.x, 0, 1e-5f);
    EXPECT_NEAR(v.y, -10, 1e-5f);

    // At an angle: the normal part flips, the tangential part stays.
    p->pos = Vec2(200, 0);
    Vec2 w(95, 5);
    EXPECT_TRUE(moveInArena(p, w));
    EXPECT_NEAR(p->pos.x, 290, 1e-3f);
    EXPECT_NEAR(p->pos.y, 0, 1e-4f);
    EXPECT_NEAR(w.x, -95, 1e-4f);
    EXPECT_NEAR(w.y, 5, 1e-4f);
    delete p;
}

TEST_F(ArenaHelpers, AShrunkArenaPullsTheAgentInBeforeTheStep)
{
    Probe* p = new Probe(1, 0, Vec2(0, 400), 10);
    Vec2 v(0, -5);
    EXPECT_FALSE(moveInArena(p, v));
    EXPECT_NEAR(p->pos.y, 285, 1e-3f);
    EXPECT_NEAR(p->pos.x, 0, 1e-4f);
    delete p;
}

TEST_F(ArenaHelpers, BouncesWithoutADirectionNeverMakeNaN)
{
    // At rest outside a shrunk wall, at a bearing where the pull-in still
    // leaves it a rounding error outside: put on the wall, no bounce.
    Probe* p = new Probe(1, 0, Vec2(1.79998922f, 299.994598f), 10);
    Vec2 rest(0, 0);
    EXPECT_FALSE(moveInArena(p, rest));
    EXPECT_EQ(rest, Vec2(0, 0));
    EXPECT_LE(p->pos.length(), 290.001f);
    EXPECT_FALSE(std::isnan(p->pos.x) || std::isnan(p->pos.y));

    // Exactly at the centre with a step longer than the free radius.
    p->pos = zeroVector;
    p->radius = 295;   // free radius 5
    Vec2 fast(0, 8);
    EXPECT_TRUE(moveInArena(p, fast));
    EXPECT_EQ(fast, Vec2(0, -8));
    EXPECT_EQ(p->pos, zeroVector);

    // Larger than the arena itself: no negative radius, still no NaN.
    p->radius = 400;
    p->pos = Vec2(3, 4);
    Vec2 drift(1, 1);
    moveInArena(p, drift);
    EXPECT_FALSE(std::isnan(p->pos.x) || std::isnan(p->pos.y) || std::isnan(drift.x) || std::isnan(drift.y));
    delete p;
}

TEST(AgentGeometry, PlaceRelativeToUsesTheSourceFrame)
{
    createAgentPool();
    Plain* src = new Plain;
    Plain* dst = new Plain;
    src->pos = Vec2(100, 50);
    src->heading = kroPi / 2;   // facing +x: ahead is +x, right is -y
    placeRelativeTo(dst, src, Vec2(3, 10), kroTwoPi);
    EXPECT_NEAR(dst->pos.x, 110, 1e-4f);
    EXPECT_NEAR(dst->pos.y, 47, 1e-4f);
    // The heading is not brought back into range.
    EXPECT_NEAR(dst->heading, kroPi / 2 + kroTwoPi, 1e-5f);
    delete src;
    delete dst;
    destroyAgentPool();
}

}  // namespace
