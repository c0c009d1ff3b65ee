/*
 * Tests the player's weapons, their shots and the sparks lasers leave, on a started level from
 * LevelFixture. Most tests call a weapon's update directly, tick by tick, and detect volleys by
 * watching currentWorld->shots grow. Others drive player->update or currentWorld->update so that
 * firing, the hand-over between weapons, shot movement and hits happen inside the World's own
 * pass. Shots that a test builds itself go into the World's lists through appendHeld, and the
 * World then holds them.
 */
#include <cmath>
#include <cstdlib>
#include <vector>

#include "levelfixture.h"
#include "world/effects.h"
#include "world/enemies/chasers.h"
#include "world/weapons.h"

namespace {

// Counts the elements whose dynamic type is Laser or derives from it; the super-weapon test
// compares these counts before and after a tick.
template <class T>
int countIn(const std::list<T*>& list)
{
    int n = 0;
    for (auto* a : list)
        n += dynamic_cast<const Laser*>(a) != nullptr;
    return n;
}

// Counts FatLaser shots among the player's shots.
int countFat(const std::list<Bullet*>& list)
{
    int n = 0;
    for (Bullet* b : list)
        n += dynamic_cast<FatLaser*>(b) != nullptr;
    return n;
}

// Counts LaserCrud sparks; the tests pass currentWorld->effects, the list where lasers leave them.
int countCrud(const std::list<Agent*>& list)
{
    int n = 0;
    for (Agent* a : list)
        n += dynamic_cast<LaserCrud*>(a) != nullptr;
    return n;
}

}  // namespace

// Each test starts on a level that is already running, so currentWorld and player exist before the
// first line of the test.
class WeaponTest : public LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        startLevel();
    }

    // The ticks (1-based) on which the weapon put shots into the world.
    std::vector<int> volleyTicks(Weapon& weapon, int ticks, bool (*firing)(int))
    {
        // Compares the shot count before and after each update, so a volley of several shots is
        // recorded as one tick. firing(i) gives the fire state for tick i, and because it is a
        // plain function pointer only captureless lambdas fit.
        std::vector<int> out;
        for (int i = 1; i <= ticks; ++i) {
            size_t before = currentWorld->shots.size();
            weapon.update(firing(i));
            if (currentWorld->shots.size() != before)
                out.push_back(i);
        }
        return out;
    }
};

// With fire held from the start the first shot waits for the sixth update, and after that one shot
// leaves every six updates, each with one play of sound 0.
TEST_F(WeaponTest, SingleLaserFiresOnItsSixthUpdateThenEverySixth)
{
    SingleLaser gun(player);
    auto held = [](int) { return true; };
    EXPECT_EQ(volleyTicks(gun, 20, held), (std::vector<int>{6, 12, 18}));
    EXPECT_EQ(currentWorld->shots.size(), 3u);
    EXPECT_EQ(sound.count(0), 3);
}

TEST_F(WeaponTest, AFreshPressAfterAPauseFiresAtOnce)
{
    SingleLaser gun(player);
    // Held for 6, released for 7, pressed again: the timer kept running.
    auto pattern = [](int i) { return i <= 6 || i >= 14; };
    // Ticks 1 to 6 fire at 6; ticks 7 to 13 are idle while the timer passes its threshold; the
    // press at 14 fires at once, and 14 + 6 gives 20.
    EXPECT_EQ(volleyTicks(gun, 21, pattern), (std::vector<int>{6, 14, 20}));
}

TEST_F(WeaponTest, VolleysLeaveFromTheCraftsFrameInTableOrder)
{
    player->pos = Vec2(100, 50);
    // The shots' offsets are taken in the craft's frame: forward 8 becomes world +x and the side
    // offsets ±8 become world ±y.
    player->heading = kroPi / 2;   // facing +x: its left is world +y
    TripleLaser gun(player);
    for (int i = 0; i < 6; ++i)
        gun.update(true);
    ASSERT_EQ(currentWorld->shots.size(), 3u);
    // The table order is centre, then left (+y, heading 0.3 less), then right (−y, heading 0.3
    // more), and the World's list must keep that order.
    struct Expected {
        Vec2 pos;
        float heading;
    } expected[3] = {{{108, 50}, kroPi / 2}, {{108, 58}, kroPi / 2 - 0.3f}, {{108, 42}, kroPi / 2 + 0.3f}};
    int i = 0;
    for (Bullet* shot : currentWorld->shots) {
        EXPECT_NEAR(shot->pos.x, expected[i].pos.x, 1e-4) << i;
        EXPECT_NEAR(shot->pos.y, expected[i].pos.y, 1e-4) << i;
        EXPECT_NEAR(shot->heading, expected[i].heading, 1e-5) << i;
        EXPECT_EQ(shot->owner, player);
        // A count of one means the World's list is the shot's only holder.
        EXPECT_EQ(shot->refCount, 1);
        ++i;
    }
    EXPECT_EQ(sound.count(0), 1) << "one sound per volley";
}

TEST_F(WeaponTest, ShotHeadingIsBroughtBackBelowAWholeTurn)
{
    player->heading = kroTwoPi - 0.1f;
    // The shot's heading is the craft's heading plus 0.3: 2π − 0.1 + 0.3 = 2π + 0.2, which must
    // wrap to 0.2.
    Laser shot(player, Vec2(0, 0), 0.3f);
    EXPECT_NEAR(shot.heading, 0.2f, 1e-5);
}

TEST_F(WeaponTest, DoubleLaserCanStillFireOnItsLastUpdate)
{
    DoubleLaser gun(player);
    // The 743 idle updates let the fire timer pass, so the press at 744 fires at once, and the
    // next volley comes six updates later at 750.
    for (int i = 0; i < 743; ++i)
        gun.update(false);
    std::vector<int> volleys;
    for (int i = 744; i <= 750; ++i) {
        // The weapon is still live before the 750th update, so that update both fires and uses up
        // the weapon. Two volleys of two shots give four shots.
        EXPECT_FALSE(gun.isExpired()) << i;
        size_t before = currentWorld->shots.size();
        gun.update(true);
        if (currentWorld->shots.size() != before)
            volleys.push_back(i);
    }
    EXPECT_EQ(volleys, (std::vector<int>{744, 750}));
    EXPECT_TRUE(gun.isExpired());
    EXPECT_EQ(currentWorld->shots.size(), 4u);
}

TEST_F(WeaponTest, ExpiredDoubleLaserHandsOverToTheSingleLaserInTheSameTick)
{
    // Level 1 is the weapon that lasts 750 updates. The 750th player update must both expire it
    // and install a SingleLaser at level 0.
    player->setWeapon(1);
    controller->fireHeld = true;
    for (int i = 0; i < 749; ++i)
        player->update();
    ASSERT_EQ(player->weaponLevel, 1);
    player->update();
    EXPECT_EQ(player->weaponLevel, 0);
    EXPECT_NE(dynamic_cast<SingleLaser*>(player->weapon), nullptr);
}

TEST_F(WeaponTest, SuperWeaponVolleysAndCountdown)
{
    SuperQuorvexPower super(player);
    int fatVolleys = 0, laserVolleys = 0, both = 0;
    for (int i = 1; i <= 500; ++i) {
        // The counts are taken before the update so that the difference isolates this tick's
        // volley.
        int fat = countFat(currentWorld->shots), lasers = countIn(currentWorld->shots);
        super.update(true);
        bool f = countFat(currentWorld->shots) > fat, l = countIn(currentWorld->shots) > lasers;
        if (f) {
            EXPECT_EQ(i % 20, 0) << i;
            EXPECT_EQ(countFat(currentWorld->shots) - fat, 4);
            ++fatVolleys;
        }
        if (l) {
            EXPECT_EQ(i % 10, 0) << i;
            EXPECT_EQ(countIn(currentWorld->shots) - lasers, 5);
            ++laserVolleys;
        }
        // Every multiple of 20 is also a multiple of 10, so all 25 fat volleys coincide with laser
        // volleys. That gives 50 + 25 = 75 sounds: one per volley, even when two volleys leave
        // together.
        both += f && l;
        EXPECT_EQ(super.isExpired(), i == 500) << i;
    }
    EXPECT_EQ(fatVolleys, 25);
    EXPECT_EQ(laserVolleys, 50);
    EXPECT_EQ(sound.count(0), 75) << "two sounds when both volleys leave together";
    EXPECT_EQ(both, 25);
}

TEST_F(WeaponTest, SuperWeaponWithoutFireShootsNothingButStillRunsOut)
{
    SuperQuorvexPower super(player);
    // The countdown runs on every update whether or not fire is held, so the weapon is used up on
    // exactly the 500th update.
    for (int i = 0; i < 499; ++i)
        super.update(false);
    EXPECT_FALSE(super.isExpired());
    super.update(false);
    EXPECT_TRUE(super.isExpired());
    EXPECT_TRUE(currentWorld->shots.empty());
    // Fire held after a long wait: both volleys at once.
    SuperQuorvexPower fresh(player);
    // After 30 idle updates both timers are past their thresholds, so one press sends 4 fat shots
    // and 5 lasers (9) in the same tick.
    for (int i = 0; i < 30; ++i)
        fresh.update(false);
    fresh.update(true);
    EXPECT_EQ(currentWorld->shots.size(), 9u);
}

TEST_F(WeaponTest, SuperWeaponFatVolleyGeometry)
{
    SuperQuorvexPower super(player);
    // The fat volley is due on the 20th update, so fire is held only on that one. The positions
    // below assume the player is left where the fixture puts it.
    for (int i = 0; i < 19; ++i)
        super.update(false);
    super.update(true);
    std::vector<FatLaser*> fat;
    for (Bullet* b : currentWorld->shots)
        if (auto* f = dynamic_cast<FatLaser*>(b))
            fat.push_back(f);
    ASSERT_EQ(fat.size(), 4u);
    EXPECT_EQ(fat[0]->pos, Vec2(-30, -10));
    EXPECT_EQ(fat[1]->pos, Vec2(30, -10));
    EXPECT_FLOAT_EQ(fat[0]->heading, 0);
    EXPECT_FLOAT_EQ(fat[2]->heading, -kroPi / 2);
    EXPECT_FLOAT_EQ(fat[3]->heading, kroPi / 2);
}

TEST_F(WeaponTest, LaserFliesThirtyStepsLeavingASparkEachAndDiesWithoutMoving)
{
    // Heading 0 moves along +y; the offset (0, 8) places the shot 8 ahead of the craft.
    Laser* shot = new Laser(player, Vec2(0, 8), 0);
    appendHeld(currentWorld->shots, static_cast<Bullet*>(shot));
    EXPECT_EQ(shot->power, 1);
    EXPECT_FLOAT_EQ(shot->radius, 5);
    int sparks = countCrud(currentWorld->effects);
    // Each of the 30 live updates moves the laser 10 and leaves one spark, so step i is at 8 +
    // 10i.
    for (int i = 1; i <= 30; ++i) {
        shot->update();
        ASSERT_TRUE(shot->alive) << i;
        EXPECT_NEAR(shot->pos.y, 8 + 10 * i, 1e-3);
    }
    EXPECT_EQ(countCrud(currentWorld->effects) - sparks, 30);
    // The 31st update kills the shot without moving it or sparking, so it stays at 8 + 300 = 308
    // with 30 sparks.
    shot->update();
    EXPECT_FALSE(shot->alive);
    EXPECT_NEAR(shot->pos.y, 308, 1e-3);
    EXPECT_EQ(countCrud(currentWorld->effects) - sparks, 30);
}

TEST_F(WeaponTest, FatLaserFliesNineteenStepsOfThirty)
{
    // Heading π/2 moves along +x. Nineteen live steps of 30 reach 570, and the 20th update kills
    // the shot where it stands.
    FatLaser shot(player, Vec2(0, 0), kroPi / 2);
    EXPECT_EQ(shot.power, 4);
    EXPECT_FLOAT_EQ(shot.radius, 20);
    for (int i = 1; i <= 19; ++i) {
        shot.update();
        ASSERT_TRUE(shot.alive) << i;
    }
    EXPECT_NEAR(shot.pos.x, 570, 1e-2);
    shot.update();
    EXPECT_FALSE(shot.alive);
    EXPECT_NEAR(shot.pos.x, 570, 1e-2);
}

TEST_F(WeaponTest, ShotsFiredInATickMoveInThatTick)
{
    controller->fireHeld = true;
    for (int i = 0; i < 6; ++i)
        currentWorld->update();
    ASSERT_EQ(currentWorld->shots.size(), 1u);
    // The SingleLaser fires on the sixth tick, and the shot already moves in that same tick: spawn
    // offset 8 plus one step of 10 gives 18.
    EXPECT_NEAR(currentWorld->shots.front()->pos.y, 18, 1e-4);
    EXPECT_EQ(countCrud(currentWorld->effects), 1) << "its first spark too";
}

TEST_F(WeaponTest, SparksJitterAroundTheLaserAndFadeWithinTwentyUpdates)
{
    for (unsigned seed : {1u, 7u, 42u, 1234u, 99999u}) {
        // Each seed gives a different spark, because the spark draws its spread and fade from
        // std::rand.
        std::srand(seed);
        LaserCrud spark(Vec2(10, 20), 1.0f);
        EXPECT_GE(spark.fadeRate, 0.05f);
        EXPECT_LT(spark.fadeRate, 0.3f);
        EXPECT_LE(std::fabs(spark.pos.x - 10), 2.0f);
        EXPECT_LE(std::fabs(spark.pos.y - 20), 2.0f);
        EXPECT_LE(std::fabs(spark.heading - 1.0f), 0.2f + 1e-6);
        int updates = 0;
        while (spark.alive && updates < 100) {
            spark.update();
            ++updates;
        }
        // With a fade per update in [0.05, 0.3), a spark needs at least ceil(1 / 0.3) = 4 updates
        // and at most 1 / 0.05 = 20. The cap of 100 stops the loop if a spark never dies.
        EXPECT_GE(updates, 4) << seed;
        EXPECT_LE(updates, 20) << seed;
    }
}

TEST_F(WeaponTest, ALostLifeEmptiesShotsAndTrailsAndReleasesThem)
{
    controller->fireHeld = true;
    for (int i = 0; i < 30; ++i)
        currentWorld->update();
    ASSERT_FALSE(currentWorld->shots.empty());
    // Resetting after a death must drop every shot and spark from the lists. After that, deleting
    // the level leaves no agent alive.
    currentWorld->resetAfterPlayerDeath();
    EXPECT_TRUE(currentWorld->shots.empty());
    EXPECT_TRUE(currentWorld->effects.empty());
    delete level;
    level = nullptr;
    EXPECT_EQ(liveAgentCount(), 0);
}

TEST_F(WeaponTest, FatLaserDestroysUpToFourOneHitEnemiesAndLaserOnlyOne)
{
    // A FatLaser has power 4 and each one-hit grunt costs one power, so it kills four of the five;
    // a Laser's power of 1 kills one.
    struct Case {
        bool fat;
        int kills;
    } cases[] = {{true, 4}, {false, 1}};
    for (const Case& c : cases) {
        std::vector<Grunt*> grunts;
        for (int i = 0; i < 5; ++i) {
            Grunt* g = new Grunt;
            g->pos = Vec2(0, 150);   // all in the shot's path, after its move
            currentWorld->add(g);
            ++g->refCount;           // keep them readable after the pass
            grunts.push_back(g);
        }
        // The craft faces +y at (0, −200). The FatLaser offset 320 puts it at y 120, and its move
        // of 30 brings it to 150. The Laser starts at 140 and moves 10 to 150.
        player->pos = Vec2(0, -200);   // out of the grunts' reach
        Bullet* shot;
        if (c.fat)
            shot = new FatLaser(player, Vec2(0, 320), 0);
        else
            shot = new Laser(player, Vec2(0, 340), 0);
        appendHeld(currentWorld->shots, shot);
        // This extra reference keeps the shot readable after the World drops it; it is given back
        // by releaseAgent below.
        ++shot->refCount;
        int scoreBefore = player->getScore();
        currentWorld->update();
        int dead = 0;
        for (Grunt* g : grunts) {
            dead += !g->alive;
            g->alive = false;   // survivors leave before the next round
            releaseAgent(g);
        }
        EXPECT_EQ(dead, c.kills) << (c.fat ? "fat" : "laser");
        EXPECT_FALSE(shot->alive) << "used up";
        EXPECT_EQ(shot->power, 0);
        EXPECT_GT(player->getScore(), scoreBefore) << "the owner is credited";
        releaseAgent(shot);
        // An extra pass lets the World remove the dead grunts and the spent shot before the next
        // case adds its own.
        currentWorld->update();
    }
}
