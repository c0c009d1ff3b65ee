// Dividers with their beam pairs, fat zappers and the rays they fire.
#include <cmath>
#include <deque>
#include <vector>

#include "enemy_fixture.h"
#include "world/enemies/boss.h"
#include "world/enemies/divider.h"

namespace enemytest {
namespace {

// --- Divider

TEST_F(EnemyTest, DividerSplitsTheArenaWithOppositeBeamPairs)
{
    // The loop calls only the divider's own update, so every Beam that shows up here was launched
    // by this divider.
    Divider* divider = add(new Divider);
    EXPECT_EQ(divider->beamTimer, 2);
    std::vector<int> pairs;
    // 820 ticks take in three launches, 301 ticks apart after the first at 201, so the run ends
    // just after the third pair.
    for (int tick = 1; tick <= 820; ++tick) {
        // Counting before the update lets the test spot the exact ticks on which new beams were
        // appended.
        size_t before = dudesOf<Beam>().size();
        divider->update();
        std::vector<Beam*> beams = dudesOf<Beam>();
        if (beams.size() == before)
            continue;
        // Beams must arrive two at a time; the tick in the message shows which launch broke the
        // rule.
        ASSERT_EQ(beams.size(), before + 2) << "tick " << tick;
        pairs.push_back(tick);
        // New beams go after the existing ones, so a pair sits at indices before and before + 1:
        // the first points along angle 0 from offset (0, 8), the second is turned by pi and sits
        // at (0, -8), covering the opposite side.
        Beam* ahead = beams[before];
        Beam* behind = beams[before + 1];
        EXPECT_EQ(ahead->owner, divider);
        EXPECT_EQ(ahead->offset, Vec2(0, 8));
        EXPECT_EQ(ahead->angle, 0);
        EXPECT_EQ(behind->offset, Vec2(0, -8));
        EXPECT_FLOAT_EQ(behind->angle, kroPi);
        // Only the first beam's width, length and radius are checked; the radius is expected to
        // equal the length, 600.
        EXPECT_EQ(ahead->timing.width, 28);
        EXPECT_EQ(ahead->timing.length, 600);
        EXPECT_FLOAT_EQ(ahead->radius, 600);
    }
    // First pair at 201, then 502 = 201 + 301 and 803 = 502 + 301.
    EXPECT_EQ(pairs, (std::vector<int>{201, 502, 803}));
}

TEST_F(EnemyTest, DividerBeamWarmsUpAndFires101TicksEachThenLetsGo)
{
    Divider* divider = add(new Divider);
    // With the timer at 6, the very next update launches a pair, as the size check below requires.
    divider->beamTimer = 6;
    divider->update();
    std::vector<Beam*> beams = dudesOf<Beam>();
    ASSERT_EQ(beams.size(), 2u);
    // Each beam holds a reference on its owner, which takes the count from 2 to 4. It falls back
    // to 2 only once both beams are gone.
    EXPECT_EQ(divider->refCount, 4);   // World, test, two beams
    int fired = 0, gone = 0;
    // The loop stops on the first tick with no beams left; fired keeps the first tick on which the
    // first beam reports firing.
    for (int tick = 1; tick <= 300 && !gone; ++tick) {
        // Here the World drives the beams and the divider, unlike the first test, which updated
        // the divider alone.
        world->update();
        std::vector<Beam*> now = dudesOf<Beam>();
        if (!fired && !now.empty() && now[0]->firing)
            fired = tick;
        if (now.empty())
            gone = tick;
    }
    // Warm-up ends on tick 101 and the beams are gone on tick 202, firing for 101 ticks.
    EXPECT_EQ(fired, 101);
    EXPECT_EQ(gone - fired, 101);
    EXPECT_EQ(divider->refCount, 2);
}

TEST_F(EnemyTest, DividerShrugsOffShotsButIsKnockedAlong)
{
    Divider* divider = add(new Divider);
    divider->pos = Vec2(0, 0);
    divider->velocity = Vec2(0, 0);
    StillShot* s = shot(5);
    // Heading pi/2 points along +x, since headings here run x by sine and y by cosine.
    s->heading = kroPi / 2;
    // The power-5 shot is spent to zero, yet the knock is a single unit of speed along its
    // heading, with no score and no frags.
    divider->hitBy(s);
    EXPECT_FALSE(s->alive);
    EXPECT_EQ(s->power, 0);
    EXPECT_TRUE(divider->alive);
    EXPECT_NEAR(divider->velocity.x, 1, 1e-6f);
    EXPECT_NEAR(divider->velocity.y, 0, 1e-6f);
    EXPECT_EQ(player->getScore(), 0);
    EXPECT_TRUE(dudesOf<Frag>().empty());
    // One update moves by the velocity first and then damps it: x goes 0 → 1 and the speed goes 1
    // → 0.98.
    divider->update();
    EXPECT_NEAR(divider->pos.x, 1, 1e-6f);
    EXPECT_NEAR(divider->velocity.x, 0.98f, 1e-6f);
}

// One start position and range for a stopped divider, with the velocity change one update must
// give it.
struct PullCase {
    Vec2 at;
    float range;
    Vec2 pull;   // added to a stopped divider's velocity
};

class DividerRange : public EnemyTest, public ::testing::WithParamInterface<PullCase> {};

// The pull is a 0.01 step along the unit vector toward the centre, applied only when the distance
// strictly exceeds range.
TEST_P(DividerRange, PulledTowardTheCentreByAHundredthOnlyBeyondItsRange)
{
    Divider* divider = add(new Divider);
    divider->pos = GetParam().at;
    divider->range = GetParam().range;
    divider->velocity = Vec2(0, 0);
    divider->update();
    EXPECT_NEAR(divider->velocity.x, GetParam().pull.x, 1e-6f);
    EXPECT_NEAR(divider->velocity.y, GetParam().pull.y, 1e-6f);
    // In the origin case there is no direction to pull along, and the velocity must stay finite
    // rather than become NaN.
    EXPECT_TRUE(std::isfinite(divider->velocity.x) && std::isfinite(divider->velocity.y));
}

// (200,0) beyond 50 gives -0.01 in x, whatever the distance. (30,40) lies at 50, so beyond 40 it
// gets -(30,40)/50·0.01 = (-0.006,-0.008). At exactly 50 nothing changes, and the centre gets
// nothing.
INSTANTIATE_TEST_SUITE_P(Cases, DividerRange,
                         ::testing::Values(PullCase{Vec2(200, 0), 50, Vec2(-0.01f, 0)},
                                           PullCase{Vec2(0, -280), 100, Vec2(0, 0.01f)},
                                           PullCase{Vec2(30, 40), 40, Vec2(-0.006f, -0.008f)},
                                           PullCase{Vec2(30, 40), 50, Vec2(0, 0)},
                                           PullCase{Vec2(0, 0), 30, Vec2(0, 0)}));

TEST_F(EnemyTest, DividerAfterALostLifeStopsAndWaitsTwoSecondsLessForItsBeams)
{
    Divider* divider = add(new Divider);
    divider->velocity = Vec2(3, 3);
    divider->beamTimer = 5;
    // Reset must zero the velocity, set the timer back from 5 to 2 and give a fresh range in [30,
    // 100).
    divider->reset();
    EXPECT_EQ(divider->velocity, Vec2(0, 0));
    EXPECT_EQ(divider->beamTimer, 2);
    // fabs is used because the spin may turn either way; only its size is fixed.
    EXPECT_FLOAT_EQ(std::fabs(divider->spin), kroPi / 512);
    EXPECT_GE(divider->range, 30);
    EXPECT_LT(divider->range, 100);
}

TEST_F(EnemyTest, LevelOfDividersOnlyClears)
{
    def.spawns = {{"Divider", 2}};
    startLevel(true);
    playUntilPlaying();
    // playWhilePlaying returns the Playing ticks before the level left that state. The clear comes
    // after the 34-tick warp-in with both dividers still present, so they never count toward
    // liveCount.
    int ticks = playWhilePlaying();
    EXPECT_EQ(level->state, LevelState::Cleared);
    EXPECT_EQ(ticks, 34);
    EXPECT_EQ(world->liveCount, 0);
    EXPECT_EQ(dudesOf<Divider>().size(), 2u);
}

// --- FatZapper

TEST_F(EnemyTest, FatZapperWarnsOnceAtFourSecondsAndFiresAtSix)
{
    FatZapper* zapper = add(new FatZapper);
    // Starting the charge at 0 makes the whole charge cycle fall inside the 301 ticks.
    zapper->chargeTimer = 0;
    int warned = 0, fired = 0;
    Vec2 firedFrom;
    float firedAlong = 0;
    for (int tick = 1; tick <= 301; ++tick) {
        // Sound 2 is counted before and after each update, so the tick that plays it is known
        // exactly; a second playing fails the check below.
        int warnings = sound.count(2);
        Vec2 at = zapper->pos;
        float facing = zapper->heading;
        zapper->update();
        if (sound.count(2) > warnings) {
            EXPECT_EQ(warned, 0) << "a second warning on tick " << tick;
            warned = tick;
        }
        if (!fired && !dudesOf<FatRay>().empty()) {
            fired = tick;
            // Position and heading are taken before the update, because the ray is launched from
            // the zapper's state before that tick's turn and move.
            firedFrom = at;
            firedAlong = facing;
        }
        // Tick 200 is the last before the warning, and the zapper must already have swollen past
        // radius 19.
        if (tick == 200) {
            EXPECT_GT(zapper->radius, 19);   // swollen near 20
        }
    }
    // Warning on tick 201 and launch on tick 301, 100 ticks apart; sound 3 plays once, and the
    // charge is back to 0 for the next cycle.
    EXPECT_EQ(warned, 201);
    EXPECT_EQ(fired, 301);
    EXPECT_EQ(fired - warned, 100);
    EXPECT_EQ(sound.count(3), 1);
    EXPECT_EQ(zapper->chargeTimer, 0);
    std::vector<FatRay*> rays = dudesOf<FatRay>();
    ASSERT_EQ(rays.size(), 1u);
    // From where the zapper stood and faced before this tick's turn and move.
    EXPECT_EQ(rays[0]->pos, firedFrom);
    EXPECT_EQ(rays[0]->heading, firedAlong);
    // The ray only touches the player and is marked absolute.
    EXPECT_EQ(rays[0]->flags, TouchesPlayer);
    EXPECT_TRUE(rays[0]->absolute);
    // Shrinking back after the shot.
    float swollen = zapper->radius;
    for (int i = 0; i < 20; ++i)
        zapper->update();
    EXPECT_LT(zapper->radius, swollen);
}

TEST_F(EnemyTest, FatZapperFacesThePlayerWhileItDrifts)
{
    FatZapper* zapper = add(new FatZapper);
    // At (100, 0) the centre lies at bearing atan2(-100, 0) = -pi/2, kept in [0, 2pi) as 3pi/2.
    zapper->pos = Vec2(100, 0);
    zapper->heading = 0;
    zapper->velocity = Vec2(0, 0);
    zapper->update();
    // The turn is at most pi/128 a tick and takes the shorter way, so from 0 it goes down and
    // wraps to 2pi - pi/128.
    EXPECT_NEAR(zapper->heading, 2 * kroPi - kroPi / 128, 1e-5f);   // turning left toward the centre
    for (int i = 0; i < 200; ++i)
        zapper->update();
    // Covering pi/2 at pi/128 a tick takes 64 ticks, well inside 200, after which the heading
    // holds at 3pi/2.
    EXPECT_NEAR(zapper->heading, 3 * kroPi / 2, 1e-4f);
}

TEST_F(EnemyTest, FatZapperHitIsPushedAlongTheShotUntilItExplodes)
{
    FatZapper* zapper = add(new FatZapper);
    zapper->velocity = Vec2(0, 0);
    StillShot* s = shot(3);
    s->heading = 0;
    // The power-3 shot takes 20 → 17 hit points, lights the flash, throws five frags and pushes
    // 0.4 along heading 0, that is +y.
    zapper->hitBy(s);
    EXPECT_EQ(zapper->hitPoints, 17);
    EXPECT_FALSE(s->alive);
    EXPECT_NEAR(zapper->velocity.y, 0.4f, 1e-6f);
    EXPECT_EQ(zapper->flash, 1);
    EXPECT_EQ(dudesOf<Frag>().size(), 5u);

    StillShot* strong = shot(30);
    // 30 power against 17 hit points kills the zapper and leaves 30 - 17 = 13 in the shot, scoring
    // 100 and playing sound 5 once.
    zapper->hitBy(strong);
    EXPECT_FALSE(zapper->alive);
    EXPECT_EQ(strong->power, 13);
    EXPECT_EQ(player->getScore(), 100);
    EXPECT_EQ(sound.count(5), 1);
}

// --- FatRay

FatRaySegment barAt(const Vec2& p, float h)
{
    // A half-width of 8 at right angles to the heading direction (sin h, cos h), so the bar is 16
    // wide and centred on p; at h = 0 it runs from p + (8,0) to p - (8,0).
    Vec2 side(8 * std::cos(h), -8 * std::sin(h));
    return {p + side, p - side};
}

TEST_F(EnemyTest, FatRayFlies30MovesThenFadesAndDiesOnItsFortyFirstUpdate)
{
    Vec2 start(0, 0);
    FatRay* ray = add(new FatRay(start, 0.3f));
    EXPECT_FLOAT_EQ(ray->radius, 12);
    // What the trail must show: the last 16 places of the head, newest last.
    std::deque<FatRaySegment> expected = {barAt(start, 0.3f)};
    int moves = 0;
    int died = 0;
    // The 60-tick cap only guards the loop; the ray is expected to die on tick 41.
    for (int tick = 1; tick <= 60 && !died; ++tick) {
        Vec2 before = ray->pos;
        float headingBefore = ray->heading;
        ray->update();
        if (!ray->alive) {
            died = tick;
            break;
        }
        // Only ticks that move the head add a bar. A move is 32 units along the heading the ray
        // had before the update, after which the heading may turn by at most pi/32.
        if (ray->pos != before) {
            ++moves;
            EXPECT_NEAR((ray->pos - before).length(), 32, 1e-3f);
            EXPECT_NEAR(ray->pos.x - before.x, 32 * std::sin(headingBefore), 1e-3f);
            // remainder wraps the heading change into [-pi, pi], so a turn across 0/2pi is not
            // read as almost a full circle.
            float turn = std::remainder(ray->heading - headingBefore, kroTwoPi);
            EXPECT_LE(std::fabs(turn), kroPi / 32 + 1e-5f);
            // Trimming to 15 before the push keeps the expected list at the ring's 16 bars, oldest
            // first.
            while (expected.size() > 15)
                expected.pop_front();
            expected.push_back(barAt(ray->pos, ray->heading));
        }
        FatRaySegment bars[FatRayTrail::capacity];
        // segments fills the bars oldest first and returns how many there are, which must match
        // the expected list on every tick, the still ones included.
        int n = ray->trail.segments(bars);
        ASSERT_EQ(n, (int)expected.size()) << "tick " << tick;
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(bars[i].left.x, expected[i].left.x, 1e-3f) << tick << "/" << i;
            EXPECT_NEAR(bars[i].left.y, expected[i].left.y, 1e-3f) << tick << "/" << i;
            EXPECT_NEAR(bars[i].right.x, expected[i].right.x, 1e-3f) << tick << "/" << i;
            EXPECT_NEAR(bars[i].right.y, expected[i].right.y, 1e-3f) << tick << "/" << i;
        }
        // The rebuilt newest bar stands exactly on the head.
        Vec2 places[FatRayTrail::capacity];
        ray->trail.positions(places);
        EXPECT_EQ(places[n - 1], ray->pos) << "tick " << tick;
    }
    // 30 moves of 32 units give 960, then ten still ticks of fading before the update that kills
    // it, while the trail still holds 16 bars.
    EXPECT_EQ(moves, 30);
    EXPECT_EQ(died, 41);
    EXPECT_EQ(ray->trail.size(), 16);
    // No wall stops it: 960 units out of a 300 arena.
    EXPECT_GT(ray->pos.length(), level->arenaRadius() + 300);
}

TEST(FatRayTrails, KeepTheNewestSixteenBarsInAFixedRing)
{
    FatRayTrail trail;
    EXPECT_EQ(trail.size(), 0);
    // start lays the first bar at (1, 2); each append then advances the head with step along the
    // previous heading and records the new one.
    trail.start(Vec2(1, 2), 0);
    Vec2 head(1, 2);
    for (int i = 1; i <= 40; ++i) {
        float h = 0.1f * i;
        // Predicting the head with step(head, previous heading) mirrors what append must do, so
        // the newest position must equal it exactly.
        head = FatRayTrail::step(head, 0.1f * (i - 1));
        trail.append(h);
        // Size grows one per append from 2 and stops at capacity 16, from i = 15 on.
        EXPECT_EQ(trail.size(), i + 1 < 16 ? i + 1 : 16);
        Vec2 places[FatRayTrail::capacity];
        int n = trail.positions(places);
        EXPECT_EQ(places[n - 1], head) << i;
    }
    for (int i = 16; i > 0; --i) {
        // Each drop removes one bar; the extra drop below finds the ring empty and leaves the size
        // at 0.
        trail.dropOldest();
        EXPECT_EQ(trail.size(), i - 1);
    }
    trail.dropOldest();   // nothing left to drop
    EXPECT_EQ(trail.size(), 0);
}

TEST_F(EnemyTest, FatRayHeadKillsTheCraftButItsTrailDoesNot)
{
    // Fired from far away straight at the craft: the head arrives.
    add(new FatRay(Vec2(0, -200), 0));
    // Heading 0 is +y, so from (0, -200) the head covers 32 units a tick toward the craft; 12
    // updates are enough for it to arrive.
    for (int i = 0; i < 12 && player->alive; ++i)
        world->update();
    EXPECT_FALSE(player->alive);
}

TEST_F(EnemyTest, FatRayTrailBehindItsHeadIsHarmless)
{
    // After three moves the trail holds four places: the start and three heads.
    FatRay* ray = add(new FatRay(Vec2(0, -270), 0));   // inside the wall, where the craft can stand
    for (int i = 0; i < 3; ++i)
        world->update();
    // The craft on the oldest cross-bar, well inside the drawn streak.
    Vec2 places[FatRayTrail::capacity];
    ASSERT_EQ(ray->trail.positions(places), 4);
    // The oldest place is 96 units behind the head, and after one more update about 128, so only
    // the trail lies on the craft.
    player->pos = places[0];
    world->update();
    EXPECT_TRUE(player->alive);
    EXPECT_GT((ray->pos - player->pos).length(), 100);
}

TEST_F(EnemyTest, FatRayVanishesAfterALostLife)
{
    FatRay* ray = add(new FatRay(Vec2(), 0));
    // A reset removes the ray at once rather than moving it.
    ray->reset();
    EXPECT_FALSE(ray->alive);
}

}  // namespace
}  // namespace enemytest
