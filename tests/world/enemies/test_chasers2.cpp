// Pacman, Agitator and Boid.
#include <cmath>
#include <vector>

#include "enemy_fixture.h"
#include "world/enemies/chasers2.h"

namespace enemytest {
namespace {

// --- Pacman

struct LegCase {
    const char* where;
    Vec2 pos;     // the player is at the origin
    int noise;    // the draw, in 1/32768: 16384 is no noise
    // The axis heading expected after the snap; as the leg velocity checks show, 0 points along +y
    // and pi/2 along +x.
    float heading;
};

class PacmanLeg : public EnemyTest, public ::testing::WithParamInterface<LegCase> {};

// chooseDirection takes one queued draw, adds noise to the bearing of the player, snaps it to one
// of four axes and sets a 20-tick leg at 2.5 units a tick along that heading.
TEST_P(PacmanLeg, SnapsANoisyBearingOfThePlayerToAnAxis)
{
    Pacman* pacman = add(new Pacman);
    pacman->pos = GetParam().pos;
    queueUnits({GetParam().noise});
    pacman->chooseDirection();
    EXPECT_EQ(clearRandQueue(), 0);
    EXPECT_FLOAT_EQ(pacman->heading, GetParam().heading);
    EXPECT_NEAR(pacman->legVelocity.x, 2.5f * std::sin(GetParam().heading), 1e-5f);
    EXPECT_NEAR(pacman->legVelocity.y, 2.5f * std::cos(GetParam().heading), 1e-5f);
    EXPECT_EQ(pacman->legTicks, 20);
}

// Noise is 2 pi/3 u - pi/3: u below 1/8 turns it past -pi/4, above 7/8 past pi/4.
const LegCase legCases[] = {
    {"BelowNoNoise", {0, 100}, 16384, kroPi},
    {"BelowSmallPositiveNoise", {0, 100}, 20000, kroPi},   // wraps past pi
    {"BelowSmallNegativeNoise", {0, 100}, 8000, kroPi},
    {"BelowTurnedClockwise", {0, 100}, 2000, kroPi / 2},
    {"BelowTurnedAnticlockwise", {0, 100}, 31000, 3 * kroPi / 2},
    {"RightNoNoise", {-100, 0}, 16384, kroPi / 2},
    {"RightNudgedUp", {-100, 0}, 2000, 0},
    {"RightNudgedDown", {-100, 0}, 31000, kroPi},
    {"Above", {0, -100}, 16384, 0},
    {"Left", {100, 0}, 16384, 3 * kroPi / 2},
};

// Each case is named by its where field. Worked example: at (0, 100) the player's bearing is pi; a
// draw of 2000 gives u of about 0.061, noise of about -0.92, past -pi/4, so the heading snaps to
// pi/2.
INSTANTIATE_TEST_SUITE_P(Pacman, PacmanLeg, ::testing::ValuesIn(legCases),
                         [](const auto& info) { return std::string(info.param.where); });

// A fresh Pacman moves by its leg velocity on each of its first 19 updates; the 20th leaves it in
// place and starts a new 20-tick leg.
TEST_F(EnemyTest, PacmanMovesNineteenTicksThenTurnsWithoutMoving)
{
    Pacman* pacman = add(new Pacman);
    EXPECT_EQ(pacman->legTicks, 20);
    for (int t = 1; t <= 19; ++t) {
        Vec2 before = pacman->pos;
        pacman->update();
        EXPECT_EQ(pacman->pos, before + pacman->legVelocity) << "tick " << t;
    }
    Vec2 before = pacman->pos;
    pacman->update();
    EXPECT_EQ(pacman->pos, before);
    EXPECT_EQ(pacman->legTicks, 20);
}

// mouth stays above 0 for 24 updates and is 0 on the 25th.
TEST_F(EnemyTest, PacmanChompsOnceEveryTwentyFiveTicks)
{
    Pacman* pacman = add(new Pacman);
    for (int t = 1; t <= 24; ++t) {
        pacman->update();
        EXPECT_GT(pacman->mouth, 0) << t;
    }
    pacman->update();
    EXPECT_EQ(pacman->mouth, 0);
}

// reset gives a full 20-tick leg and places the Pacman within the arena radius less its radius of
// 10.
TEST_F(EnemyTest, PacmanResetStartsANewLegSomewhereElse)
{
    Pacman* pacman = add(new Pacman);
    pacman->pos = Vec2(900, 900);
    pacman->legTicks = 3;
    pacman->reset();
    EXPECT_EQ(pacman->legTicks, 20);
    EXPECT_LE(pacman->pos.length(), level->arenaRadius() - 10 + 1e-3f);
}

// --- Agitator

TEST_F(EnemyTest, AgitatorGrowsWithEachHitAndDiesOnTheFourth)
{
    // A fresh Agitator has radius 10 and drifts at 0.5. Each of the first three hits kills a
    // power-1 shot but not the Agitator, and pays no points and throws no frags; the fourth hit
    // kills it, takes one unit from the shot, scores 100 and throws 20 frags.
    Agitator* agitator = add(new Agitator);
    EXPECT_EQ(agitator->radius, 10);
    EXPECT_NEAR(agitator->velocity.length(), 0.5f, 1e-5f);
    const float radii[] = {11.5f, 13, 14.5f};
    for (int hit = 0; hit < 3; ++hit) {
        StillShot* laser = shot(1);
        agitator->hitBy(laser);
        EXPECT_FALSE(laser->alive);
        EXPECT_TRUE(agitator->alive);
        // The radius grows by 1.5 on the update after a hit, not in hitBy itself.
        agitator->update();
        EXPECT_FLOAT_EQ(agitator->radius, radii[hit]);
        EXPECT_EQ(player->getScore(), 0);
        EXPECT_TRUE(dudesOf<Frag>().empty());
    }
    StillShot* fat = shot(4);
    agitator->hitBy(fat);
    EXPECT_FALSE(agitator->alive);
    EXPECT_EQ(fat->power, 3);   // the fatal hit costs one unit too
    EXPECT_EQ(player->getScore(), 100);
    EXPECT_EQ(dudesOf<Frag>().size(), 20u);
}

TEST_F(EnemyTest, AngryAgitatorChargesHarderWithEachHit)
{
    // With draws of 16384 there is no tremble and the Agitator steps 1.25 per hit straight at the
    // player: one hit takes it from y = 100 to 98.75. Draws 0 and 32767 push it close to the two
    // ends of the tremble, -0.75 per hit on x and +0.75 per hit on y.
    for (int hits = 1; hits <= 3; ++hits) {
        Agitator* agitator = add(new Agitator);
        for (int i = 0; i < hits; ++i)
            agitator->hitBy(shot(1));
        agitator->pos = Vec2(0, 100);
        queueUnits({16384, 16384});   // no tremble
        agitator->update();
        EXPECT_NEAR(agitator->pos.x, 0, 1e-5f);
        EXPECT_NEAR(agitator->pos.y, 100 - 1.25f * hits, 1e-4f);
        // The tremble spans [-3 anger, 3 anger) on each axis, x first.
        agitator->pos = Vec2(0, 100);
        queueUnits({0, 32767});
        agitator->update();
        EXPECT_NEAR(agitator->pos.x, -0.75f * hits, 1e-4f);
        EXPECT_NEAR(agitator->pos.y, 100 - 1.25f * hits + 0.75f * hits, 1e-3f);
    }
}

// On the player's own point there is no direction to charge, and with no tremble it stays exactly
// there.
TEST_F(EnemyTest, AgitatorOnThePlayerOnlyTrembles)
{
    Agitator* agitator = add(new Agitator);
    agitator->hitBy(shot(1));
    agitator->pos = player->pos;
    queueUnits({16384, 16384});
    agitator->update();
    EXPECT_EQ(agitator->pos, player->pos);
}

// reset clears anger and radius and gives back the 0.5 drift; after that, 2000 updates keep it
// within the arena radius less 10.
TEST_F(EnemyTest, AgitatorCalmsDownAfterALostLife)
{
    Agitator* agitator = add(new Agitator);
    agitator->hitBy(shot(1));
    agitator->hitBy(shot(1));
    agitator->update();
    agitator->reset();
    EXPECT_EQ(agitator->anger, 0);
    EXPECT_EQ(agitator->radius, 10);
    EXPECT_NEAR(agitator->velocity.length(), 0.5f, 1e-5f);
    // Calm again: it drifts and stays inside the wall.
    for (int t = 0; t < 2000; ++t) {
        agitator->update();
        ASSERT_LE(agitator->pos.length(), level->arenaRadius() - 10 + 1e-3f);
    }
}

// --- Boid

// Something that sits in the World and is neither a boid nor moving.
struct Bystander : Dude {
    // Flagged Uncounted and never moving, it shows which steering terms count dudes that are not
    // boids.
    explicit Bystander(Vec2 at) : Dude(false) { pos = at; flags = Uncounted; }
    void draw() override {}
    void update() override {}
};
KRO_FITS_AGENT_SLOT(Bystander);

class BoidTest : public EnemyTest {
protected:
    Boid* boidAt(Vec2 at, Vec2 velocity)
    {
        Boid* boid = add(new Boid);
        boid->pos = at;
        boid->velocity = velocity;
        return boid;
    }
};

// With nothing near, its velocity is unchanged, its position moves by it, and its heading is
// atan2(vx, vy).
TEST_F(BoidTest, AloneItKeepsItsVelocity)
{
    Boid* boid = boidAt(Vec2(150, 0), Vec2(0.3f, -0.4f));
    boid->update();
    EXPECT_EQ(boid->velocity, Vec2(0.3f, -0.4f));
    EXPECT_NEAR(boid->pos.x, 150.3f, 1e-4f);
    EXPECT_NEAR(boid->pos.y, -0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(boid->heading, std::atan2(0.3f, -0.4f));
}

// Offsets of +1 for 100 dudes and -4 for 50 average to (100 - 200) / 150, about -0.667, on the far
// side from the close crowd.
TEST_F(BoidTest, CohesionCountsEveryNeighbourPastTheFirstHundred)
{
    Boid* boid = boidAt(Vec2(150, 0), Vec2(0, 0));
    // A hundred close on one side, fifty farther on the other: the mean of
    // all of them lies on the far side.
    for (int i = 0; i < 100; ++i)
        world->add(new Bystander(Vec2(151, 0)));
    for (int i = 0; i < 50; ++i)
        world->add(new Bystander(Vec2(146, 0)));
    // The boid was added first, so it heads the World's list and the erase below removes it.
    std::vector<Dude*> neighbours(world->dudes.begin(), world->dudes.end());
    neighbours.erase(neighbours.begin());   // the boid itself
    Vec2 mean = boid->cohesion(neighbours);
    EXPECT_NEAR(mean.x, (100 * 1 - 50 * 4) / 150.0f, 1e-4f);

    boid->update();
    // Limited to 0.1 and weighted 0.3.
    EXPECT_NEAR(boid->velocity.x, -0.03f, 1e-6f);
    EXPECT_NEAR(boid->velocity.y, 0, 1e-6f);
}

TEST_F(BoidTest, NeighboursAreThoseCloserThanFifty)
{
    Boid* boid = boidAt(Vec2(100, 0), Vec2(0, 0));
    world->add(new Bystander(Vec2(150, 0)));    // exactly 50: not a neighbour
    world->add(new Bystander(Vec2(100, -49.9f)));
    // Only the dude 49.9 below counts; its pull, limited to 0.1 and weighted 0.3, gives -0.03 on
    // y.
    boid->update();
    EXPECT_NEAR(boid->velocity.x, 0, 1e-6f);
    EXPECT_NEAR(boid->velocity.y, -0.03f, 1e-6f);
}

TEST_F(BoidTest, AlignmentAveragesOnlyTheBoids)
{
    Boid* boid = boidAt(Vec2(150, 0), Vec2(0, 0));
    Boid* other = boidAt(Vec2(150, 0), Vec2(0.08f, 0));
    for (int i = 0; i < 3; ++i)
        world->add(new Bystander(Vec2(150, 0)));
    // The three bystanders share the boid's point but are left out of alignment, so only the other
    // boid's 0.08 counts.
    boid->update();
    // Cohesion is zero (everyone on one point); alignment 0.08 weighted 0.6.
    EXPECT_NEAR(boid->velocity.x, 0.048f, 1e-6f);
    EXPECT_NEAR(boid->velocity.y, 0, 1e-6f);
    (void)other;
}

TEST_F(BoidTest, SteeringTermsAndTheSpeedLimit)
{
    // A player 50 away pulls at 0.1 toward it and one 80 away not at all; at x = 290 the wall
    // margin pushes back by 0.04, at 279 from the centre it does not; a boid on the player gets no
    // chase term and keeps its 0.2.
    struct Case {
        const char* what;
        Vec2 pos, velocity, after;
    } cases[] = {
        {"chases a near player", {0, 50}, {0, 0}, {0, -0.1f}},
        {"ignores a player 80 away", {0, 80}, {0, 0}, {0, 0}},
        {"is pushed off the wall margin", {290, 0}, {0, 0}, {-0.04f, 0}},
        {"is free inside the margin", {0, -279}, {0, 0}, {0, 0}},
        {"on the player has no chase", {0, 0}, {0.2f, 0}, {0.2f, 0}},
    };
    for (const Case& c : cases) {
        Boid* boid = boidAt(c.pos, c.velocity);
        boid->update();
        EXPECT_NEAR(boid->velocity.x, c.after.x, 1e-6f) << c.what;
        EXPECT_NEAR(boid->velocity.y, c.after.y, 1e-6f) << c.what;
        boid->alive = false;
        boid->pos = Vec2(5000, 5000);   // out of the others' way
    }

    // Velocity (0.9, 0.9) is about 1.27 long and is scaled back to the speed limit of 1.
    Boid* fast = boidAt(Vec2(-150, 0), Vec2(0.9f, 0.9f));
    fast->update();
    EXPECT_NEAR(fast->velocity.length(), 1, 1e-5f);
}

// Runs 30 boids in the World for 1000 ticks, reviving the player after each tick so the run goes
// on whatever touches it; speed never passes 1, positions stay finite, and each boid ends within
// 30 of the arena edge.
TEST_F(BoidTest, AFlockNeverFliesFasterThanOneAndStaysNearTheArena)
{
    for (int i = 0; i < 30; ++i)
        add(new Boid);
    for (int t = 0; t < 1000; ++t) {
        world->update();
        player->alive = true;
        for (Boid* b : dudesOf<Boid>()) {
            ASSERT_LE(b->velocity.length(), 1 + 1e-5f);
            ASSERT_TRUE(std::isfinite(b->pos.x) && std::isfinite(b->pos.y));
        }
    }
    for (Boid* b : dudesOf<Boid>())
        EXPECT_LT(b->pos.length(), level->arenaRadius() + 30);
}

// reset moves the boid back inside the arena radius less 10 but leaves its velocity as it was.
TEST_F(BoidTest, ResetMovesItButKeepsItsVelocity)
{
    Boid* boid = boidAt(Vec2(800, 0), Vec2(0.5f, 0.5f));
    boid->reset();
    EXPECT_EQ(boid->velocity, Vec2(0.5f, 0.5f));
    EXPECT_LE(boid->pos.length(), level->arenaRadius() - 10 + 1e-3f);
}

// --- shared rules of this family

TEST_F(EnemyTest, OneShotChasersPayTheirPoints)
{
    // Pacman and Boid share the same flags and radius 10, each dies to a single hit that costs the
    // shot one unit of power, and they pay 50 and 20 points.
    struct Row {
        Dude* dude;
        int points;
    } rows[] = {{add(new Pacman), 50}, {add(new Boid), 20}};
    int score = 0;
    for (const Row& row : rows) {
        EXPECT_EQ(row.dude->flags, TouchesPlayer | Shootable | BlocksClear);
        EXPECT_EQ(row.dude->radius, 10);
        StillShot* fat = shot(4);
        row.dude->hitBy(fat);
        score += row.points;
        EXPECT_FALSE(row.dude->alive);
        EXPECT_EQ(fat->power, 3);
        EXPECT_EQ(player->getScore(), score);
    }
}

}  // namespace
}  // namespace enemytest
