// How the chasers, shooters, UFO and Spiker look: one pixel of each body in
// its colour, drawn at the centre of a real window.
#include <GL/gl.h>
#include <cstdlib>
#include <functional>
#include <string>

#include "support/renderkit.h"
#include "world/agent.h"
#include "world/dude.h"
#include "world/enemies/chasers.h"
#include "world/enemies/shooters.h"
#include "world/enemies/ufo.h"
#include "world/level.h"
#include "world/levelfile.h"
#include "world/player.h"
#include "world/world.h"

namespace {

using testkit::drawAtCentre;

using testkit::LookCase;

// Each enemy is drawn unrotated at the window centre, twice where its colour
// walks per draw, as the World would draw it.
const LookCase lookCases[] = {
    {"WigglerGreenDart", [] { return new Wiggler; }, 0, 0, 0, 255, 0},
    {"ObstacleRedTurningBlue", [] { return new Obstacle; }, 0, 0, 150, 0, 5},
    {"BaiterYellowInnerSpike", [] { return new Baiter; }, 0, 7, 255, 204, 0},
    {"BaiterDarkRedOuterSpike", [] { return new Baiter; }, 0, 12, 153, 0, 0},
    {"BaiterHollowCentre", [] { return new Baiter; }, 0, 0, 0, 0, 0},
    {"GruntGreyFarFromThePlayer", [] { return new Grunt; }, 0, 0, 128, 128, 128},
    {"FlankerMainSide", [] { return new Flanker; }, -3, -2, 153, 51, 217},
    {"FlankerOtherSide", [] { return new Flanker; }, 3, -2, 128, 0, 179},
    {"FlankerDashingRed",
     [] {
         // dashing is set before the draw, so the probe sees the dashing red rather than the main
         // side's purple.
         auto* f = new Flanker;
         f->dashing = 1;
         return f;
     },
     -3, -2, 230, 51, 51},
    {"WallHuggerPurple", [] { return new WallHugger; }, 0, -5, 128, 0, 179},
    {"TankBrown", [] { return new Tank; }, 0, -5, 128, 26, 0},
    {"TankFlashesWhite",
     [] {
         // With flash set, the probe point reads white instead of brown.
         auto* t = new Tank;
         t->flash = 1;
         return t;
     },
     0, -5, 255, 255, 255},
    {"UFOHollow", [] { return new UFO; }, 0, 0, 0, 0, 0},
    {"UFOBulletWhite", [] { return new UFOBullet(Vec2(), Vec2()); }, 0, 0, 255, 255, 255},
    {"SpikerSpikeBase", [] { return new Spiker; }, 0, 10, 153, 0, 0},
    {"SpikerCentreRamp", [] { return new Spiker; }, 0, 0, 74, 0, 0},
    {"SpikerFlashesWhite",
     [] {
         auto* s = new Spiker;
         s->flash = 1;
         return s;
     },
     0, 0, 255, 255, 255},
};

// Serves both the parameterized look cases and the single TEST_F checks below.
class EnemyLook : public testkit::LevelWindowTest, public ::testing::WithParamInterface<LookCase> {
protected:
    void SetUp() override
    {
        LevelWindowTest::SetUp();
        // Without a window there is nothing to draw on, so the player is left alone.
        if (HasFatalFailure())
            return;
        // Far away, so the Grunt shows plain grey.
        player->pos = Vec2(0, 1000);
    }
};

TEST_P(EnemyLook, ShowsItsColour)
{
    // expectLook builds the enemy, draws it at the centre, reads the probe point and releases it,
    // allowing 4 per channel.
    testkit::expectLook(GetParam());
}

// Each case's name becomes its test name, so names must be unique and usable as gtest names.
INSTANTIATE_TEST_SUITE_P(Enemies, EnemyLook, ::testing::ValuesIn(lookCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyLook, ObstacleColourWalksOncePerDraw)
{
    Obstacle* obstacle = new Obstacle;
    // The extra reference keeps the obstacle alive until the releaseAgent at the end.
    ++obstacle->refCount;
    int red[3];
    // The phase is not reset between draws, so each read sees the colour after one more step.
    for (int i = 0; i < 3; ++i) {
        clearScreen();
        obstacle->draw();
        glFlush();
        red[i] = readLogicalPixel(0, 0).r;
    }
    // After the three draws the phase stands at exactly 0.03, and red must fall from each draw to
    // the next.
    EXPECT_FLOAT_EQ(obstacle->colourPhase, 0.03f);
    EXPECT_GT(red[0], red[1]);
    EXPECT_GT(red[1], red[2]);
    releaseAgent(obstacle);
}

TEST_F(EnemyLook, GruntShowsItsColoursCloseToThePlayer)
{
    Grunt* grunt = new Grunt;
    ++grunt->refCount;
    // With the player 30 units above, the grunt counts as close, unlike the far player SetUp
    // placed.
    grunt->pos = Vec2(0, 0);
    player->pos = Vec2(0, 30);
    clearScreen();
    grunt->draw();
    glFlush();
    // Near the head end the ramp stands between yellow and green.
    Rgba p = readLogicalPixel(0, 6);
    // Green near full, red between 160 and 220 and almost no blue pin the ramp between yellow and
    // green.
    EXPECT_GT(p.g, 240);
    EXPECT_GT(p.r, 160);
    EXPECT_LT(p.r, 220);
    EXPECT_LT(p.b, 10);
    releaseAgent(grunt);
}

TEST_F(EnemyLook, MissileTipIsBrightAndItsTailFades)
{
    // At angle 0 the tip sits at the origin and the tail runs down the y axis, where the probes at
    // -10 and -22 land.
    Missile* missile = new Missile(Vec2(), 0);
    ++missile->refCount;
    clearScreen();
    missile->draw();
    glFlush();
    Rgba tip = readLogicalPixel(0, 0);
    Rgba middle = readLogicalPixel(0, -10);
    Rgba tail = readLogicalPixel(0, -22);
    EXPECT_GT(tip.r, 190);
    // Equal red and blue at the tip, with red falling towards the tail, check the fade along its
    // length.
    EXPECT_EQ(tip.r, tip.b);
    EXPECT_GT(tip.r, middle.r);
    EXPECT_GT(middle.r, tail.r);
    EXPECT_GT(tail.r, 0);
    EXPECT_LT(tail.r, 60);
    // Blending is off again afterwards.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // Drops the test's reference taken above.
    releaseAgent(missile);
}

}  // namespace
