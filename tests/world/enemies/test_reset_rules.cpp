// What a lost life does to each enemy kind. Every row plays its kind for a
// while so its fields leave their starting values, queues known rand()
// results, resets it and checks each field the reset sets against the value
// its rule gives for those draws, the fields it must keep, and the number of
// draws it takes (a reset that forgets to draw again keeps the old value).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "enemy_fixture.h"
#include "world/enemies/boss.h"
#include "world/enemies/chasers.h"
#include "world/enemies/chasers2.h"
#include "world/enemies/divider.h"
#include "world/enemies/invaders.h"
#include "world/enemies/mines.h"
#include "world/enemies/rocks.h"
#include "world/enemies/shooters.h"
#include "world/enemies/snake.h"
#include "world/enemies/snowblower.h"
#include "world/enemies/ufo.h"
#include "world/enemies/zipper.h"

namespace enemytest {
namespace {

const float arena = 300;   // the fixture's arena radius
const float twoPi = 2 * kroPi;

// The unit steps queued before every reset; a reset takes the first few, in
// the order its rule draws them. More are queued than any reset takes, so a
// reset that draws too often shows up in the count.
const int steps[] = {5461, 20480, 27307, 9830, 14746, 3277, 30000, 12000, 18000, 7000};
const int queued = sizeof steps / sizeof steps[0];

float u(int i)
{
    return steps[i] / 32768.0f;
}

// Where the arena placement puts an agent of this radius when it draws
// u(i) for the bearing and u(i + 1) for the distance: between a third of the
// free radius and all of it, facing the centre.
struct Spot {
    Vec2 pos;
    float heading;
};
Spot placed(float radius, int i)
{
    float r = arena - radius;
    float a = twoPi * u(i);
    float d = r / 3 + (r - r / 3) * u(i + 1);
    return {Vec2(d * std::sin(a), d * std::cos(a)), std::fmod(a + kroPi, twoPi)};
}

Vec2 along(float heading, float speed)
{
    return Vec2(speed * std::sin(heading), speed * std::cos(heading));
}

// An offset in an agent's own frame (+y forward) turned into the world.
Vec2 inFrame(float heading, Vec2 offset)
{
    return Vec2(offset.x * std::cos(heading) + offset.y * std::sin(heading),
                -offset.x * std::sin(heading) + offset.y * std::cos(heading));
}

struct Field {
    std::string name;
    std::function<float(Dude*)> read;
    bool keeps;   // the reset leaves it as it was
    float want;   // otherwise what the reset must give
};

// The fields one row checks, built up in the row.
struct Expect {
    std::vector<Field> fields;
    bool vanishes = false;

    Expect& get(const std::string& name, std::function<float(Dude*)> read, float want)
    {
        fields.push_back({name, read, false, want});
        return *this;
    }
    Expect& getKept(const std::string& name, std::function<float(Dude*)> read)
    {
        fields.push_back({name, read, true, 0});
        return *this;
    }
    template <class T, class M>
    static std::function<float(Dude*)> reader(M T::*member)
    {
        return [member](Dude* d) { return float(static_cast<T*>(d)->*member); };
    }
    template <class T, class M>
    Expect& set(const char* name, M T::*member, float want)
    {
        return get(name, reader(member), want);
    }
    template <class T, class M>
    Expect& keeps(const char* name, M T::*member)
    {
        return getKept(name, reader(member));
    }
    template <class T>
    Expect& setVec(const char* name, Vec2 T::*member, Vec2 want)
    {
        get(std::string(name) + ".x", [member](Dude* d) { return (static_cast<T*>(d)->*member).x; }, want.x);
        return get(std::string(name) + ".y", [member](Dude* d) { return (static_cast<T*>(d)->*member).y; },
                   want.y);
    }
    template <class T>
    Expect& keepsVec(const char* name, Vec2 T::*member)
    {
        getKept(std::string(name) + ".x", [member](Dude* d) { return (static_cast<T*>(d)->*member).x; });
        return getKept(std::string(name) + ".y", [member](Dude* d) { return (static_cast<T*>(d)->*member).y; });
    }
    // Position and heading from the placement.
    Expect& at(const Spot& spot)
    {
        return setVec("pos", &Agent::pos, spot.pos).set("heading", &Agent::heading, spot.heading);
    }
    Expect& keepsPlace() { return keepsVec("pos", &Agent::pos).keeps("heading", &Agent::heading); }
    Expect& gone()
    {
        vanishes = true;
        return keepsPlace();
    }
};

struct ResetRow {
    const char* name;
    std::function<std::vector<Dude*>()> make;   // the kind under test first
    int ticks;
    // What the ticks alone do not move: hits, or fields set by hand.
    std::function<void(Dude*, Bullet*)> stir;
    int draws;
    Expect expect;
};

template <class T>
std::vector<Dude*> one()
{
    return {new T};
}

void hit(Dude* d, Bullet* shot)
{
    d->hitBy(shot);
}

Snake* segment(Dude* head, int n)
{
    Snake* s = static_cast<Snake*>(head);
    for (int i = 0; i < n; ++i)
        s = s->behind;
    return s;
}

// Expected values, worked out from the rules for the queued draws.
// The Pacman stands at bearing pi/3 from the centre, so the player at the
// centre lies at -2pi/3; the noise 2pi/3 u - pi/3 adds 0.70, giving -1.40,
// which snaps to a leg to the left.
const float pacmanLeg = 3 * kroPi / 2;

// The UFO's new course turns from the heading the placement gave it.
const float ufoHeading = placed(8, 0).heading + kroPi * u(3) - kroPi / 2;

const Spot snakeSpot = placed(16, 0);
const float snakeHeading = twoPi * u(2) - kroPi;

const Spot bossSpot = placed(50, 0);
const Vec2 bossPodCorner = bossSpot.pos + inFrame(bossSpot.heading, Vec2(40, 40));

const ResetRow resetRows[] = {
    // Made by others: each vanishes with the lost life, as every dude does by default.
    {"Baiter", one<Baiter>, 10, nullptr, 0, Expect().gone()},
    {"Missile", [] { return std::vector<Dude*>{new Missile(Vec2(0, 50), 1)}; }, 10, nullptr, 0, Expect().gone()},
    {"UFOBullet", [] { return std::vector<Dude*>{new UFOBullet(Vec2(0, 50), Vec2(4, 0))}; }, 10, nullptr, 0,
     Expect().gone()},
    {"Mine", [] { return std::vector<Dude*>{new Mine(Vec2(20, 30))}; }, 110, nullptr, 0, Expect().gone()},
    {"Beam",
     [] {
         BeamPod* owner = new BeamPod;
         return std::vector<Dude*>{new Beam(owner, Vec2(0, 20), 0, nullptr), owner};
     },
     10, nullptr, 0, Expect().gone()},
    {"FatRay", [] { return std::vector<Dude*>{new FatRay(Vec2(0, 0), 1)}; }, 5, nullptr, 0, Expect().gone()},

    // The colour phase moves only when drawn; it is not the reset's business.
    {"Obstacle", one<Obstacle>, 5, [](Dude* d, Bullet*) { static_cast<Obstacle*>(d)->colourPhase = 0.37f; }, 2,
     Expect().at(placed(10, 0)).keeps("colourPhase", &Obstacle::colourPhase)},
    {"Grunt", one<Grunt>, 30, nullptr, 2, Expect().at(placed(10, 0)).set("phase", &Grunt::phase, 0)},
    // Size and flags come back before the placement, which uses the radius.
    {"Wiggler", one<Wiggler>, 10,
     [](Dude* d, Bullet*) {
         d->radius = 12;
         static_cast<Wiggler*>(d)->flags = Uncounted;
     },
     3,
     Expect()
         .set("wigglePhase", &Wiggler::wigglePhase, twoPi * u(0))
         .set("radius", &Agent::radius, 5)
         .set("flags", &Dude::flags, TouchesPlayer | Shootable | BlocksClear)
         .at(placed(5, 1))},
    {"Flanker", one<Flanker>, 10, [](Dude* d, Bullet*) { static_cast<Flanker*>(d)->dashing = 1; }, 2,
     Expect().at(placed(10, 0)).set("dashing", &Flanker::dashing, 0).keeps("circleSpeed", &Flanker::circleSpeed)},
    {"Pacman", one<Pacman>, 30, nullptr, 3,
     Expect()
         .setVec("pos", &Agent::pos, placed(10, 0).pos)
         .set("heading", &Agent::heading, pacmanLeg)
         .setVec("legVelocity", &Pacman::legVelocity, along(pacmanLeg, 2.5f))
         .set("legTicks", &Pacman::legTicks, 20)
         .keeps("mouth", &Pacman::mouth)},
    // Placed with the radius its anger gave it, then calmed and shrunk.
    {"Agitator", one<Agitator>, 10,
     [](Dude* d, Bullet* shot) {
         d->hitBy(shot);
         d->update();
     },
     3,
     Expect()
         .at(placed(11.5f, 0))
         .set("anger", &Agitator::anger, 0)
         .setVec("velocity", &Agitator::velocity, along(twoPi * u(2), 0.5f))
         .set("radius", &Agent::radius, 10)},
    // Alone and far from the player a boid keeps still: give it a motion to keep.
    {"Boid", one<Boid>, 30, [](Dude* d, Bullet*) { static_cast<Boid*>(d)->velocity = Vec2(0.3f, -0.4f); }, 2, Expect().at(placed(10, 0)).keepsVec("velocity", &Boid::velocity)},
    // Left where it was until its next tick puts it on the rim.
    {"WallHugger", one<WallHugger>, 30, hit, 2,
     Expect()
         .set("rimAngle", &WallHugger::rimAngle, twoPi * u(0))
         .set("rimSpeed", &WallHugger::rimSpeed, 0)
         .set("rimAcceleration", &WallHugger::rimAcceleration, 0.0009f + 0.0002f * u(1))
         .keepsPlace()
         .keeps("hitPoints", &WallHugger::hitPoints)},
    {"Tank", one<Tank>, 30, hit, 3,
     Expect()
         .setVec("pos", &Agent::pos, placed(10, 0).pos)
         .set("heading", &Agent::heading, twoPi * u(2) - kroPi)   // not the placement's
         .set("flash", &Tank::flash, 0)
         .keeps("hitPoints", &Tank::hitPoints)
         .keeps("fireCounter", &Tank::fireCounter)},
    {"UFO", one<UFO>, 30, nullptr, 4,
     Expect()
         .setVec("pos", &Agent::pos, placed(8, 0).pos)
         .set("turnCountdown", &UFO::turnCountdown, 100 + int(100 * u(2)))
         .set("heading", &Agent::heading, ufoHeading)
         .setVec("velocity", &UFO::velocity, along(ufoHeading + kroPi / 2, 2))},
    {"Spiker", one<Spiker>, 30,
     [](Dude* d, Bullet* shot) {
         d->hitBy(shot);
         static_cast<Spiker*>(d)->rampPhase = 0.4f;
     },
     3,
     Expect()
         .at(placed(16, 0))
         .setVec("velocity", &Spiker::velocity, Vec2(0, 0))
         .set("flash", &Spiker::flash, 0)
         .set("acceleration", &Spiker::acceleration, 0.02f + 0.02f * u(2))
         .keeps("hitPoints", &Spiker::hitPoints)
         .keeps("rampPhase", &Spiker::rampPhase)},
    {"MineLayer", one<MineLayer>, 30, hit, 3,
     Expect()
         .setVec("velocity", &MineLayer::velocity, along(twoPi * u(0), 2))
         .at(placed(16, 1))
         .set("flash", &MineLayer::flash, 0)
         .keeps("hitPoints", &MineLayer::hitPoints)},
    // The head gathers the whole chain on itself; every segment's flash goes.
    {"Snake",
     [] {
         std::list<Dude*> chain;
         Snake::spawn(chain);
         return std::vector<Dude*>(chain.begin(), chain.end());
     },
     40,
     [](Dude* head, Bullet* shot) {
         head->hitBy(shot);
         segment(head, 9)->flash = 0.6f;
     },
     3,
     Expect()
         .setVec("pos", &Agent::pos, snakeSpot.pos)
         .set("heading", &Agent::heading, snakeHeading)
         .set("flash", &Snake::flash, 0)
         .keeps("hitPoints", &Snake::hitPoints)
         .get("history size", [](Dude* d) { return float(segment(d, 0)->history->size()); }, 0)
         .get("segment 4 history size", [](Dude* d) { return float(segment(d, 4)->history->size()); }, 0)
         .get("segment 9 flash", [](Dude* d) { return segment(d, 9)->flash; }, 0)
         .get("tail pos.x", [](Dude* d) { return segment(d, 15)->pos.x; }, snakeSpot.pos.x)
         .get("tail pos.y", [](Dude* d) { return segment(d, 15)->pos.y; }, snakeSpot.pos.y)
         .get("tail heading", [](Dude* d) { return segment(d, 15)->heading; }, snakeHeading)},
    // One invader alone steps on every tick, so its counter is put off zero by hand.
    {"Invader",
     [] {
         Invader* invader = new Invader;
         Invader::snapshotWave();
         return std::vector<Dude*>{invader};
     },
     15, [](Dude* d, Bullet*) { static_cast<Invader*>(d)->stepCounter = 5; }, 2,
     Expect()
         .set("stepCounter", &Invader::stepCounter, 0)
         .at(placed(7, 0))
         .keeps("kind", &Invader::kind)
         .keeps("frame", &Invader::frame)},
    {"EdgePuller", one<EdgePuller>, 30,
     [](Dude* d, Bullet* shot) {
         d->hitBy(shot);
         static_cast<EdgePuller*>(d)->atEdge = true;
     },
     3,
     Expect()
         .at(placed(16, 0))
         .set("flash", &EdgePuller::flash, 0)
         .set("atEdge", &EdgePuller::atEdge, 0)
         .set("targetHeading", &EdgePuller::targetHeading, twoPi * u(2) - kroPi)
         .keeps("hitPoints", &EdgePuller::hitPoints)},
    {"HeavyThing", one<HeavyThing>, 10,
     [](Dude* d, Bullet* shot) {
         shot->heading = 1;   // pushes it off both axes
         d->hitBy(shot);
     },
     2,
     Expect().setVec("velocity", &HeavyThing::velocity, Vec2(0, 0)).at(placed(10, 0))},
    {"Rock", one<Rock>, 30, nullptr, 2,
     Expect()
         .at(placed(10 * std::sqrt(2.0f) * 3, 0))
         .keeps("size", &Rock::size)
         .keepsVec("velocity", &Rock::velocity)
         .keeps("spin", &Rock::spin)
         .getKept("outline corner", [](Dude* d) { return static_cast<Rock*>(d)->outline[3].x; })},
    {"Amoeba", one<Amoeba>, 30, nullptr, 2,
     Expect()
         .at(placed(20, 0))
         .keepsVec("velocity", &Amoeba::velocity)
         .keeps("radius", &Agent::radius)
         .keeps("phase", &Amoeba::phase)
         .getKept("rim phase", [](Dude* d) { return static_cast<Amoeba*>(d)->rim[5].phaseOffset; })},
    // A mat's zipper keeps its larger radius, and is placed with it.
    {"Zipper", [] { return std::vector<Dude*>{new Zipper(Vec2(0, 100))}; }, 30, nullptr, 3,
     Expect()
         .setVec("pos", &Agent::pos, placed(16, 0).pos)
         .set("heading", &Agent::heading, twoPi * u(2) - kroPi)
         .setVec("velocity", &Zipper::velocity, along(twoPi * u(2) - kroPi, 1))
         .keeps("radius", &Agent::radius)},
    {"ZipperMat", one<ZipperMat>, 30, hit, 3,
     Expect()
         .at(placed(10, 0))
         .setVec("velocity", &ZipperMat::velocity, along(twoPi * u(2) - kroPi, 2))
         .set("releaseTimer", &ZipperMat::releaseTimer, 0)
         .set("flash", &ZipperMat::flash, 0)
         .keeps("hitPoints", &ZipperMat::hitPoints)},
    {"SnowBlower", one<SnowBlower>, 10,
     [](Dude* d, Bullet* shot) {
         d->hitBy(shot);
         d->radius = 30;
         static_cast<SnowBlower*>(d)->bursting = 1;
     },
     3,
     Expect()
         .set("radius", &Agent::radius, 20)
         .set("flash", &SnowBlower::flash, 0)
         .set("bursting", &SnowBlower::bursting, 0)
         .set("burstTimer", &SnowBlower::burstTimer, 4 * u(0))
         .at(placed(20, 1))
         .keeps("hitPoints", &SnowBlower::hitPoints)},
    // Its size is the first draw of its making: 8 + 12 u = 14 here, and the
    // placement keeps it clear of the wall by that.
    {"Snowflake",
     [] {
         queueUnits({16384});
         return std::vector<Dude*>{new Snowflake};
     },
     30, nullptr, 5,
     Expect()
         .keeps("radius", &Agent::radius)
         .keeps("halfSize", &Snowflake::halfSize)
         .setVec("pos", &Agent::pos, placed(14, 0).pos)
         .set("heading", &Agent::heading, placed(14, 0).heading)
         .setVec("velocity", &Snowflake::velocity, along(twoPi * u(3), 0.5f + 0.7f * u(2)))
         .set("spin", &Snowflake::spin, u(4) * kroPi / 32 - kroPi / 64)},
    // The pods ride along at once; the state machine starts over.
    {"Boss", one<Boss>, 20,
     [](Dude* d, Bullet*) {
         Boss* boss = static_cast<Boss*>(d);
         boss->flash = 0.5f;
         boss->nextSpecial = BossState::MissileSpin;
         boss->hitPoints = 31;
     },
     2,
     Expect()
         .at(bossSpot)
         .get("pod 0 pos.x", [](Dude* d) { return static_cast<Boss*>(d)->pods[0]->pos.x; }, bossPodCorner.x)
         .get("pod 0 pos.y", [](Dude* d) { return static_cast<Boss*>(d)->pods[0]->pos.y; }, bossPodCorner.y)
         .get("pod 0 heading", [](Dude* d) { return static_cast<Boss*>(d)->pods[0]->heading; },
              bossSpot.heading + kroPi / 4)
         .get("state", [](Dude* d) { return float(static_cast<Boss*>(d)->state); }, float(BossState::Start))
         .get("nextSpecial", [](Dude* d) { return float(static_cast<Boss*>(d)->nextSpecial); },
              float(BossState::BeamVolley))
         .set("stateTimer", &Boss::stateTimer, 0)
         .set("flash", &Boss::flash, 0)
         .set("clock", &Boss::clock, 0)
         .keeps("hitPoints", &Boss::hitPoints)},
    // A pod only loses its flash; the Boss puts it back in place.
    {"BeamPod", one<BeamPod>, 2, hit, 0,
     Expect().set("flash", &BeamPod::flash, 0).keeps("hitPoints", &BeamPod::hitPoints).keepsPlace()},
    {"Divider", one<Divider>, 30,
     [](Dude* d, Bullet* shot) {
         d->hitBy(shot);
         static_cast<Divider*>(d)->spin = 0.5f;
         static_cast<Divider*>(d)->beamTimer = 4.5f;
     },
     4,
     Expect()
         .setVec("velocity", &Divider::velocity, Vec2(0, 0))
         .at(placed(10, 0))
         // 2u - 1 is not negative for this draw: the turn is counter-clockwise.
         .set("spin", &Divider::spin, 2 * u(2) - 1 < 0 ? -kroPi / 512 : kroPi / 512)
         .set("beamTimer", &Divider::beamTimer, 2)
         .set("range", &Divider::range, 30 + 70 * u(3))},
    // Placed last, with its resting size.
    {"FatZapper", one<FatZapper>, 60, hit, 4,
     Expect()
         .set("radius", &Agent::radius, 8)
         .set("flash", &FatZapper::flash, 0)
         .set("chargeTimer", &FatZapper::chargeTimer, u(0) * 2 / 3)
         .setVec("velocity", &FatZapper::velocity, along(twoPi * u(1), 1))
         .at(placed(8, 2))
         .keeps("hitPoints", &FatZapper::hitPoints)},
};

void PrintTo(const ResetRow& row, std::ostream* os)
{
    *os << row.name;
}

class ResetRules : public EnemyTest, public ::testing::WithParamInterface<ResetRow> {};

TEST_P(ResetRules, EachFieldTakesTheValueItsRuleGivesOrStays)
{
    const ResetRow& row = GetParam();
    ASSERT_EQ(level->arenaRadius(), arena);
    std::srand(7);   // the ticks draw from the C library: the same run every time

    std::vector<Dude*> made = row.make();
    for (Dude* d : made)
        add(d);
    Dude* subject = made.front();
    for (int t = 0; t < row.ticks; ++t)
        subject->update();
    if (row.stir)
        row.stir(subject, shot(1));
    ASSERT_TRUE(subject->alive) << "it died before the reset";

    const std::vector<Field>& fields = row.expect.fields;
    std::vector<float> before;
    for (const Field& f : fields) {
        before.push_back(f.read(subject));
        if (!f.keeps) {
            EXPECT_NE(before.back(), f.want) << f.name << " never left its reset value: the check proves nothing";
        }
    }

    clearRandQueue();
    for (int k : steps)
        queueUnits({k});
    for (Dude* d : made)   // as the World does: every dude, in list order
        d->reset();
    EXPECT_EQ(queued - clearRandQueue(), row.draws) << "draws taken by the reset";

    EXPECT_EQ(subject->alive, !row.expect.vanishes);
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        float now = f.read(subject);
        if (f.keeps) {
            EXPECT_EQ(now, before[i]) << f.name << " must stay";
        } else {
            EXPECT_NEAR(now, f.want, 2e-5f * std::max(1.0f, std::fabs(f.want))) << f.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ResetRules, ::testing::ValuesIn(resetRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enemytest
