// The Boss, its beam pods and the beams they fire.
#include <cmath>
#include <utility>
#include <vector>

#include "enemy_fixture.h"
#include "world/bonus.h"
#include "world/enemies/boss.h"
#include "world/enemies/chasers.h"
#include "world/enemies/shooters.h"

namespace enemytest {
namespace {

// Something a beam can ride on: stands still wherever it is put.
struct Mount : Dude {
    // Puts the mount at a fixed point and heading; with update empty it never moves, so a beam's
    // position can be checked against an owner at a known place.
    Mount(const Vec2& at, float h) : Dude(false)
    {
        pos = at;
        heading = h;
    }
    void draw() override {}
    void update() override {}
    void reset() override {}
};
KRO_FITS_AGENT_SLOT(Mount);

class BossTest : public EnemyTest {
protected:
    // Adds a Boss at (0, 250) and places its pods. The pods are not yet in the World here; as the
    // next tests show, they join only on the Boss's first update.
    Boss* newBoss()
    {
        Boss* boss = add(new Boss);
        // Far from the craft, so that chasing it takes a while.
        boss->pos = Vec2(0, 250);
        boss->placePods();
        return boss;
    }

    // Hits every pod with power 20, matching a pod's 20 hit points, so each pod dies; the Boss
    // turns Enraged only on its following update.
    void killPods(Boss* boss)
    {
        for (BeamPod* pod : boss->pods)
            pod->hitBy(shot(20));
    }

    // Keeps only beams that are still alive, because a dead beam stays in the World's list until
    // the World next updates, so dudesOf<Beam> alone can count it.
    std::vector<Beam*> liveBeams() const
    {
        std::vector<Beam*> live;
        for (Beam* b : dudesOf<Beam>())
            if (b->alive)
                live.push_back(b);
        return live;
    }
};

// Each gap is the length of one state: Chase lasts 251 ticks (1 to 252), BeamVolley 251, Chase
// 251, MissileSpin 201 (754 to 955), then Chase 251 and BeamVolley again, so the special state
// alternates between volley and spin.
TEST_F(BossTest, CyclesChaseVolleyChaseSpinWithFixedTickCounts)
{
    Boss* boss = newBoss();
    std::vector<std::pair<int, BossState>> changes;
    // Starts from the state before any update, so the Boss's switch on its first tick is recorded
    // as a change at tick 1.
    BossState last = boss->state;
    for (int tick = 1; tick <= 1300; ++tick) {
        boss->update();
        if (boss->state != last) {
            changes.push_back({tick, boss->state});
            last = boss->state;
        }
    }
    std::vector<std::pair<int, BossState>> expected = {
        {1, BossState::Chase},           {252, BossState::BeamVolley}, {503, BossState::Chase},
        {754, BossState::MissileSpin}, {955, BossState::Chase},      {1206, BossState::BeamVolley},
    };
    EXPECT_EQ(changes, expected);
}

TEST_F(BossTest, PodsJoinTheWorldOnTheBossesFirstUpdateAndRideOnItsCorners)
{
    Boss* boss = newBoss();
    EXPECT_EQ(dudesOf<BeamPod>().size(), 0u);
    for (BeamPod* pod : boss->pods) {
        EXPECT_EQ(pod->refCount, 1);   // the Boss's own
        EXPECT_EQ(pod->flags, Shootable);
        EXPECT_EQ(pod->hitPoints, 20);
        EXPECT_FLOAT_EQ(pod->radius, 20);
    }
    // The first update puts all four pods into the World.
    boss->update();
    ASSERT_EQ(dudesOf<BeamPod>().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        BeamPod* pod = boss->pods[i];
        // Pods join the World in the order of the Boss's pods array.
        EXPECT_EQ(dudesOf<BeamPod>()[i], pod);
        // A pod's place is the Boss's position plus its corner rotated by the Boss's heading, and
        // its heading is the Boss's plus the pod's own angle.
        Vec2 corner = boss->pos + frameToWorld(boss->heading, Boss::podCorners[i]);
        EXPECT_NEAR(pod->pos.x, corner.x, 1e-3f);
        EXPECT_NEAR(pod->pos.y, corner.y, 1e-3f);
        EXPECT_FLOAT_EQ(pod->heading, boss->heading + Boss::podAngles[i]);
        // Facing straight out along its diagonal.
        Vec2 out = pod->pos - boss->pos;
        // atan2(x, y) gives the bearing with heading 0 along +y; passing the pod's heading through
        // sin and cos removes whole turns before comparing.
        EXPECT_NEAR(std::atan2(out.x, out.y), std::atan2(std::sin(pod->heading), std::cos(pod->heading)), 1e-4f);
    }
    boss->update();
    EXPECT_EQ(dudesOf<BeamPod>().size(), 4u);   // added once only
}

// With pod 2 dead, the volley fires three beams, from pods 0, 1 and 3 in that order, each at
// offset (0, 20) from its pod and 400 long; one update during the volley turns the Boss by 0.01.
TEST_F(BossTest, AVolleyFiresOneBeamFromEachLivePodAndSweeps)
{
    Boss* boss = newBoss();
    boss->update();
    boss->pods[2]->alive = false;
    float before = boss->heading;
    // setState fires the volley at once, with no update in between.
    boss->setState(BossState::BeamVolley);
    std::vector<Beam*> beams = liveBeams();
    ASSERT_EQ(beams.size(), 3u);
    const int firing[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(beams[i]->owner, boss->pods[firing[i]]);
        EXPECT_EQ(beams[i]->offset, Vec2(0, 20));
        EXPECT_EQ(beams[i]->timing.length, 400);
    }
    boss->update();
    EXPECT_NEAR(boss->heading, before + 0.01f, 1e-5f);
}

TEST_F(BossTest, SwallowsShotsWhileAnyPodLives)
{
    Boss* boss = newBoss();
    boss->update();
    StillShot* s = shot(80);
    boss->hitBy(s);
    EXPECT_EQ(boss->hitPoints, 50);
    EXPECT_EQ(s->power, 30);   // at most 50 taken
    // The remaining power of 30 is spent in full, so the shot dies; while pods live the Boss shows
    // none of the effects of a hit: no flash, no frags, no points.
    boss->hitBy(s);
    EXPECT_FALSE(s->alive);
    EXPECT_EQ(boss->flash, 0);
    EXPECT_TRUE(dudesOf<Frag>().empty());
    EXPECT_EQ(player->getScore(), 0);
}

// Three dead pods still leave the Boss in BeamVolley after an update. The last pod, hit with 25
// against its 20 hit points, also dies; all four pay 200 each and play the same sound. Only the
// next Boss update makes it Enraged, and each beam dies on its own update once its pod is gone.
TEST_F(BossTest, LosingItsLastPodEnragesItOnItsNextTickAndTheBeamsDieWithTheirPods)
{
    Boss* boss = newBoss();
    boss->update();
    boss->setState(BossState::BeamVolley);
    ASSERT_EQ(liveBeams().size(), 4u);
    for (int i = 0; i < 3; ++i)
        boss->pods[i]->hitBy(shot(20));
    boss->update();
    EXPECT_EQ(boss->state, BossState::BeamVolley);
    boss->pods[3]->hitBy(shot(25));
    EXPECT_EQ(player->getScore(), 4 * 200);
    EXPECT_EQ(sound.count(5), 4);
    boss->update();
    EXPECT_EQ(boss->state, BossState::Enraged);
    for (Beam* b : liveBeams())
        b->update();
    EXPECT_TRUE(liveBeams().empty());
}

// One Enraged update moves the Boss about 2 units (checked between 0.5 and 3.5). Over ticks 2 to
// 110 it drops exactly two Baiters, 51 ticks apart, and a dropped Baiter blocks the level's clear.
TEST_F(BossTest, EnragedItHuntsFasterAndDropsABaiterEvery51Ticks)
{
    Boss* boss = newBoss();
    boss->update();
    killPods(boss);
    boss->update();
    ASSERT_EQ(boss->state, BossState::Enraged);
    Vec2 before = boss->pos;
    boss->update();
    float moved = (boss->pos - before).length();
    EXPECT_GT(moved, 2 - 1.5f);
    EXPECT_LT(moved, 2 + 1.5f);
    std::vector<int> drops;
    for (int tick = 2; tick <= 110; ++tick) {
        size_t n = dudesOf<Baiter>().size();
        boss->update();
        if (dudesOf<Baiter>().size() > n)
            drops.push_back(tick);
    }
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[1] - drops[0], 51);
    EXPECT_EQ(dudesOf<Baiter>()[0]->flags & BlocksClear, BlocksClear);
}

// The Boss's hit points before the hit, the shot's power, whether the hit kills, and the shot's
// power afterwards, where 0 means the shot dies.
struct BossHitCase {
    int hitPoints;
    int power;
    bool dies;
    int powerLeft;
};

class EnragedBossHits : public BossTest, public ::testing::WithParamInterface<BossHitCase> {};

// With the pods dead, a hit takes from the shot only as much power as the Boss has hit points: 1
// against 4 leaves 3, 50 against 60 leaves 10, 4 against 4 leaves nothing. A kill pays 5000, plays
// the sound once, throws 1000 frags and leaves an ExtraLife where the Boss stood; a hit it
// survives lowers its hit points by the full power, sets flash to 1 and throws 5 frags.
TEST_P(EnragedBossHits, WearDownAndPayFiveThousandAndALife)
{
    const BossHitCase& c = GetParam();
    Boss* boss = newBoss();
    boss->update();
    killPods(boss);
    boss->update();
    ASSERT_EQ(boss->state, BossState::Enraged);
    int score = player->getScore();
    // Clears the played sounds so only this hit's sounds are counted.
    sound.played.clear();
    size_t fragsBefore = dudesOf<Frag>().size();
    boss->hitPoints = c.hitPoints;
    StillShot* s = shot(c.power);
    s->pos = boss->pos + Vec2(30, 0);
    boss->hitBy(s);
    EXPECT_EQ(boss->alive, !c.dies);
    EXPECT_EQ(s->alive, c.powerLeft > 0);
    if (c.powerLeft > 0) {
        EXPECT_EQ(s->power, c.powerLeft);
    }
    std::vector<ExtraLife*> lives = dudesOf<ExtraLife>();
    if (c.dies) {
        EXPECT_EQ(player->getScore() - score, 5000);
        EXPECT_EQ(sound.count(5), 1);
        EXPECT_EQ(dudesOf<Frag>().size() - fragsBefore, 1000u);
        ASSERT_GE(lives.size(), 1u);
        EXPECT_EQ(lives[0]->pos, boss->pos);
    } else {
        EXPECT_EQ(boss->hitPoints, c.hitPoints - c.power);
        EXPECT_EQ(boss->flash, 1);
        std::vector<Frag*> frags = dudesOf<Frag>();
        EXPECT_EQ(frags.size() - fragsBefore, 5u);
        EXPECT_EQ(player->getScore(), score);
        EXPECT_TRUE(lives.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EnragedBossHits,
                         ::testing::Values(BossHitCase{1, 4, true, 3}, BossHitCase{50, 4, false, 0},
                                           BossHitCase{4, 4, true, 0}, BossHitCase{50, 60, true, 10}));

// With the shared counter at 0, a 201-tick spin ends back in Chase having launched 24 to 26
// missiles, two ticks apart, each pi/8 further round than the one before.
TEST_F(BossTest, MissileSpinSprayMissilesEverySecondTickEachAnEighthTurnOn)
{
    Boss* boss = newBoss();
    boss->update();
    // bossMissileCounter is shared by every Boss, so it is set to 0 to make the launch ticks
    // repeatable.
    bossMissileCounter = 0;
    boss->setState(BossState::MissileSpin);
    std::vector<int> ticks;
    for (int tick = 1; tick <= 201; ++tick) {   // a 4-second state: 201 ticks
        size_t n = dudesOf<Missile>().size();
        boss->update();
        if (dudesOf<Missile>().size() > n)
            ticks.push_back(tick);
    }
    EXPECT_EQ(boss->state, BossState::Chase);
    std::vector<Missile*> missiles = dudesOf<Missile>();
    ASSERT_GE(missiles.size(), 24u);
    ASSERT_LE(missiles.size(), 26u);
    for (size_t i = 1; i < missiles.size(); ++i) {
        EXPECT_EQ(ticks[i] - ticks[i - 1], 2);
        // std::remainder wraps the difference into [-pi, pi], so a step across a whole turn still
        // reads as pi/8.
        float turn = std::remainder(missiles[i]->heading - missiles[i - 1]->heading, kroTwoPi);
        EXPECT_NEAR(turn, kroPi / 8, 1e-4f);
    }
    int firstWithFreshCounter = ticks[0];
    int left = bossMissileCounter;

    // The next Boss goes on with the shared counter.
    boss->alive = false;
    // Starting the second spin with the counter at 1 moves its first launch one tick earlier than
    // with 0, so the counter carries the launch rhythm from one Boss to the next; after the first
    // spin it is left at 0 or 1.
    Boss* second = newBoss();
    second->update();
    bossMissileCounter = 1;
    second->setState(BossState::MissileSpin);
    size_t already = dudesOf<Missile>().size();
    int first = 0;
    for (int tick = 1; tick <= 200 && !first; ++tick) {
        second->update();
        if (dudesOf<Missile>().size() > already)
            first = tick;
    }
    EXPECT_EQ(first, firstWithFreshCounter - 1);
    EXPECT_GE(left, 0);
    EXPECT_LE(left, 1);
    // Puts the shared counter back to 0 for the tests that follow.
    bossMissileCounter = 0;
}

// reset returns the Boss to Start with BeamVolley as its next special state and clears clock and
// flash, but keeps its hit points; with its pods still dead, its first update makes it Enraged
// again.
TEST_F(BossTest, AfterALostLifeItStartsOverAndAPodlessBossIsEnragedAgain)
{
    Boss* boss = newBoss();
    boss->update();
    killPods(boss);
    boss->update();
    boss->hitPoints = 12;
    boss->flash = 1;
    boss->reset();
    EXPECT_EQ(boss->state, BossState::Start);
    EXPECT_EQ(boss->nextSpecial, BossState::BeamVolley);
    EXPECT_EQ(boss->clock, 0);
    EXPECT_EQ(boss->flash, 0);
    EXPECT_EQ(boss->hitPoints, 12);
    boss->update();
    EXPECT_EQ(boss->state, BossState::Enraged);
}

// Pods lack TouchesPlayer, so the craft can touch them; the Boss has it, and touching it kills the
// player.
TEST_F(BossTest, TouchingThePodsIsSafeTouchingTheBossIsNot)
{
    Boss* boss = newBoss();
    boss->update();
    EXPECT_EQ(boss->pods[0]->flags & TouchesPlayer, 0);
    EXPECT_EQ(boss->flags & TouchesPlayer, TouchesPlayer);
    boss->touchPlayer(player);
    EXPECT_FALSE(player->alive);
}

// --- beams

TEST_F(EnemyTest, BeamWarmsUp101TicksHarmlessThenFires151AndDies)
{
    Mount* mount = add(new Mount(Vec2(10, 10), 0));
    // A null timing gives a radius of 400, a 101-tick warm-up and a 151-tick firing spell, as this
    // test checks.
    Beam* beam = new Beam(mount, Vec2(0, 20), 0, nullptr);
    world->add(beam);   // the World's is its only reference
    EXPECT_EQ(mount->refCount, 3);   // World, test, beam
    EXPECT_EQ(beam->flags, 0);
    EXPECT_FLOAT_EQ(beam->radius, 400);
    int fired = 0, died = 0;
    // While warming up the beam's flags are 0, so it is harmless; on the tick it starts firing its
    // flags become TouchesPlayer and its timer restarts at 0.
    for (int tick = 1; tick <= 300 && !died; ++tick) {
        beam->update();
        if (!fired && beam->firing) {
            fired = tick;
            EXPECT_EQ(beam->flags, TouchesPlayer);
            EXPECT_EQ(beam->timer, 0);
        }
        if (!beam->alive)
            died = tick;
    }
    EXPECT_EQ(fired, 101);
    EXPECT_EQ(died - fired, 151);
    // Gone from the World, it lets go of its owner.
    world->update();
    EXPECT_TRUE(dudesOf<Beam>().empty());
    EXPECT_EQ(mount->refCount, 2);
}

// Each update puts the beam at its owner's position plus the offset rotated by the owner's
// heading: (0, 8) at heading pi/2 is (8, 0), so (50, 0) gives (58, 0); the beam's heading is the
// owner's plus its own pi. A dead owner leaves the beam alive until its next update.
TEST_F(EnemyTest, BeamRidesItsOwnerAndDiesTheTickAfterIt)
{
    Mount* mount = add(new Mount(Vec2(0, 0), 0));
    Beam* beam = add(new Beam(mount, Vec2(0, 8), kroPi, nullptr));
    mount->pos = Vec2(50, 0);
    mount->heading = kroPi / 2;
    beam->update();
    EXPECT_NEAR(beam->pos.x, 58, 1e-4f);
    EXPECT_NEAR(beam->pos.y, 0, 1e-4f);
    EXPECT_FLOAT_EQ(beam->heading, kroPi / 2 + kroPi);
    mount->alive = false;
    EXPECT_TRUE(beam->alive);
    beam->update();
    EXPECT_FALSE(beam->alive);
}

// reset kills a beam outright.
TEST_F(EnemyTest, BeamVanishesAfterALostLife)
{
    Mount* mount = add(new Mount(Vec2(0, 0), 0));
    Beam* beam = add(new Beam(mount, Vec2(), 0, nullptr));
    beam->reset();
    EXPECT_FALSE(beam->alive);
}

struct BeamContactCase {
    float across;   // from the centre line, to the right
    float along;    // from the emitter, forward
    bool kills;
};

class BeamContact : public EnemyTest, public ::testing::WithParamInterface<BeamContactCase> {};

TEST_P(BeamContact, OnlyThePlayersCentreInsideTheBandCounts)
{
    // Emitter at (100, 0) pointing right (heading pi/2): forward is +x,
    // the beam's right is -y.
    Mount* mount = add(new Mount(Vec2(100, 0), kroPi / 2));
    // Width 32 makes the band 16 to each side of the centre line, so 15.9 across kills and 16.5
    // does not; along, the band runs from 0 to 400 ahead of the emitter.
    BeamTiming timing;
    timing.width = 32;
    timing.length = 400;
    Beam* beam = add(new Beam(mount, Vec2(), 0, &timing));
    player->pos = Vec2(100 + GetParam().along, -GetParam().across);
    // touchPlayer does the band check itself, here on a beam that has not started firing.
    beam->touchPlayer(player);
    EXPECT_EQ(!player->alive, GetParam().kills);
}

INSTANTIATE_TEST_SUITE_P(Cases, BeamContact,
                         ::testing::Values(BeamContactCase{0, 10, true}, BeamContactCase{15.9f, 200, true},
                                           BeamContactCase{-15.9f, 200, true}, BeamContactCase{16.5f, 200, false},
                                           BeamContactCase{0, -1, false}, BeamContactCase{0, 399, true},
                                           BeamContactCase{0, 401, false}, BeamContactCase{5, -0.5f, false}));

// The mount at (0, -100) with heading 0 points along +y at the craft. The first six World updates
// leave it alive; within five more the World's own contact pass lets the firing beam kill it.
TEST_F(EnemyTest, FiringBeamKillsTheCraftThroughTheWorldsPass)
{
    Mount* mount = add(new Mount(Vec2(0, -100), 0));   // pointing at the craft
    BeamTiming quick;
    quick.warmUpTime = 0.15f;   // firing from the 8th tick
    Beam* beam = add(new Beam(mount, Vec2(), 0, &quick));
    for (int i = 0; i < 6; ++i) {
        world->update();
        EXPECT_TRUE(player->alive) << "warming up, tick " << i + 1;
    }
    for (int i = 0; i < 5 && player->alive; ++i)
        world->update();
    EXPECT_TRUE(beam->firing);
    EXPECT_FALSE(player->alive);
}

// --- whole levels

TEST_F(EnemyTest, LevelEndingWithABossAliveLeavesNothingBehind)
{
    // A level spawning one Boss gets 36 updates for it to appear; a forced volley then keeps four
    // beams in the World.
    def.spawns = {{"Boss", 1}};
    startLevel(true);
    playUntilPlaying();
    for (int i = 0; i < 36; ++i)
        level->update();
    std::vector<Boss*> bosses = dudesOf<Boss>();
    ASSERT_EQ(bosses.size(), 1u);
    bosses[0]->setState(BossState::BeamVolley);
    for (int i = 0; i < 10; ++i)
        level->update();
    EXPECT_EQ(dudesOf<Beam>().size(), 4u);
    // A pod shot down with its beam up, and the level left mid-volley.
    bosses[0]->pods[0]->hitBy(shot(20));
    // Within three level updates the downed pod's beam is gone from the World, leaving three.
    for (int i = 0; i < 3; ++i)
        level->update();
    EXPECT_EQ(dudesOf<Beam>().size(), 3u);
    // TearDown deletes the level and checks that every agent went back.
}

// All pods dead and the Boss Enraged, a power-100 shot kills it at once, scoring four pods at 200
// plus 5000. The level reaches Cleared once every Baiter is shot, one hit each tick, and the
// pick-ups are collected, within 900 updates.
TEST_F(EnemyTest, DestroyedBossClearsItsLevel)
{
    def.spawns = {{"Boss", 1}};
    startLevel(true);
    playUntilPlaying();
    for (int i = 0; i < 36; ++i)
        level->update();
    std::vector<Boss*> bosses = dudesOf<Boss>();
    ASSERT_EQ(bosses.size(), 1u);
    Boss* boss = bosses[0];
    for (BeamPod* pod : boss->pods)
        pod->hitBy(shot(20));
    level->update();
    ASSERT_EQ(boss->state, BossState::Enraged);
    StillShot* big = shot(100);
    boss->hitBy(big);
    EXPECT_FALSE(boss->alive);
    int points = player->getScore();
    EXPECT_EQ(points, 4 * 200 + 5000);
    // Baiters it dropped and pick-ups still hold the clear; shoot the
    // baiters, the pick-ups home in on the craft.
    for (int i = 0; i < 900 && level->state == LevelState::Playing; ++i) {
        for (Baiter* b : dudesOf<Baiter>())
            if (b->alive)
                b->hitBy(shot(1));
        level->update();
    }
    EXPECT_EQ(level->state, LevelState::Cleared);
}

}  // namespace
}  // namespace enemytest
