// How fast things turn: a rock's spin by its size, the spiker's spin (which
// aims the missiles it bursts into) and the edge puller's turn limits.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "enemy_fixture.h"
#include "world/enemies/invaders.h"
#include "world/enemies/rocks.h"
#include "world/enemies/shooters.h"
#include "world/enemies/ufo.h"

namespace enemytest {
namespace {

// The heading change from `from` to `to`, the short way round.
float turned(float from, float to)
{
    return (float)std::remainder((double)to - from, 2 * (double)kroPi);
}

// A rock whose spin draw is `step` / 32768 (speed and direction first).
Dude* rock(int size, int step)
{
    queueUnits({16384, 0, step});
    return new Rock(Vec2(0, 0), size);
}

EdgePuller* crawler(float target)
{
    EdgePuller* puller = new EdgePuller;
    puller->pos = Vec2(0, 0);
    puller->targetHeading = target;
    return puller;
}

struct TurnRow {
    const char* name;
    std::function<Dude*()> make;
    int ticks;
    float turn;   // in all, over the ticks
};

// Each row starts at heading 1, far from the wrap.
const TurnRow turnRows[] = {
    // spin = (3 - size)(u pi/64 - pi/128): u = 3/4 gives (3 - size) pi/256.
    {"RockSize2", [] { return rock(2, 24576); }, 10, 10 * kroPi / 256},
    {"RockSize1", [] { return rock(1, 24576); }, 10, 10 * 2 * kroPi / 256},
    {"RockSize0", [] { return rock(0, 24576); }, 10, 10 * 3 * kroPi / 256},
    // u = 0: the fastest the other way, three times pi/128 for the smallest.
    {"RockSize0FastestBack", [] { return rock(0, 0); }, 10, -10 * 3 * kroPi / 128},
    {"Spiker", [] { return (Dude*)new Spiker; }, 10, 10 * kroPi / 128},
    // Crawling, it turns at most pi/128 a tick toward its course, either way.
    {"EdgePullerCrawlingLeft", [] { return (Dude*)crawler(1 + 2); }, 10, 10 * kroPi / 128},
    {"EdgePullerCrawlingRight", [] { return (Dude*)crawler(1 - 2); }, 10, -10 * kroPi / 128},
    // On the rim it turns toward the centre (straight down from (0, R), at
    // bearing pi) by at most pi/16 a tick.
    {"EdgePullerOnTheRim",
     [] {
         EdgePuller* puller = new EdgePuller;
         puller->pos = Vec2(0, currentLevel->arenaRadius());
         puller->atEdge = true;
         return (Dude*)puller;
     },
     5, 5 * kroPi / 16},
};

void PrintTo(const TurnRow& row, std::ostream* os)
{
    *os << row.name;
}

class Turns : public EnemyTest, public ::testing::WithParamInterface<TurnRow> {};

TEST_P(Turns, HeadingTurnsByTheRuleEachTick)
{
    const TurnRow& row = GetParam();
    Dude* d = add(row.make());
    d->heading = 1;
    for (int t = 0; t < row.ticks; ++t)
        d->update();
    EXPECT_NEAR(turned(1, d->heading), row.turn, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Rates, Turns, ::testing::ValuesIn(turnRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, SpikerMissilesLeaveAlongItsSpunHeadingAQuarterTurnApart)
{
    Spiker* spiker = add(new Spiker);
    spiker->heading = 0;
    for (int t = 0; t < 40; ++t)
        spiker->update();
    const float spun = 40 * kroPi / 128;
    ASSERT_NEAR(spiker->heading, spun, 1e-5f);

    Vec2 burst = spiker->pos;
    spiker->hitBy(shot(1));
    spiker->hitBy(shot(1));
    ASSERT_FALSE(spiker->alive);
    std::vector<Missile*> missiles = dudesOf<Missile>();
    ASSERT_EQ(missiles.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        Missile* m = missiles[k];
        float heading = spun + k * kroPi / 2;
        EXPECT_NEAR(turned(heading, m->heading), 0, 1e-5f) << "missile " << k;
        // Ten ticks later it is 40 units out along that heading.
        for (int t = 0; t < 10; ++t)
            m->update();
        EXPECT_NEAR(m->pos.x, burst.x + 40 * std::sin(heading), 1e-3f) << "missile " << k;
        EXPECT_NEAR(m->pos.y, burst.y + 40 * std::cos(heading), 1e-3f) << "missile " << k;
    }
}

}  // namespace
}  // namespace enemytest
