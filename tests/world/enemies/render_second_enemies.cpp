// How the second enemy family looks: a pixel of each body in its colour at
// the centre of a real window, and the Invader's cells of the sprite sheet.
#include <GL/gl.h>
#include <functional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/texture.h"
#include "support/renderkit.h"
#include "world/agent.h"
#include "world/dude.h"
#include "world/enemies/chasers2.h"
#include "world/enemies/invaders.h"
#include "world/enemies/mines.h"
#include "world/enemies/rocks.h"
#include "world/enemies/snake.h"
#include "world/level.h"
#include "world/levelfile.h"
#include "world/player.h"
#include "world/world.h"

namespace {

using testkit::drawAtCentre;

class SecondLook : public testkit::LevelWindowTest {};

using testkit::LookCase;

// Each row names a case, makes a new dude, and gives a logical point beside the window centre and
// the colour expectLook wants there; HeavyThing is read at four points, one for each of its
// shades.
const LookCase lookCases[] = {
    {"PacmanYellowBehindItsMouth", [] { return new Pacman; }, 0, -5, 255, 204, 0},
    {"PacmanMouthOpenAhead",
     [] {
         auto* p = new Pacman;
         // Half open, the mouth leaves the point 6 units ahead of the centre black.
         p->mouth = 0.5f;
         return p;
     },
     0, 6, 0, 0, 0},
    {"BoidBlue", [] { return new Boid; }, 0, -4, 51, 51, 255},
    {"MineLayerYellow", [] { return new MineLayer; }, 0, 3, 255, 255, 0},
    {"MineLayerFlashesWhite",
     [] {
         auto* m = new MineLayer;
         // A full flash turns the point that reads yellow in the row above white.
         m->flash = 1;
         return m;
     },
     0, 3, 255, 255, 255},
    {"SnakeHeadPurple", [] { return new Snake(nullptr); }, 0, 5, 179, 0, 128},
    {"EdgePullerGrey", [] { return new EdgePuller; }, 0, 5, 128, 128, 128},
    {"HeavyThingUpperRightWhite", [] { return new HeavyThing; }, 8, 8, 255, 255, 255},
    {"HeavyThingLowerRightMidGrey", [] { return new HeavyThing; }, 8, -8, 153, 153, 153},
    {"HeavyThingLowerLeftDark", [] { return new HeavyThing; }, -8, -8, 51, 51, 51},
    {"HeavyThingTopLightGrey", [] { return new HeavyThing; }, 0, 10, 204, 204, 204},
    {"RockHollow", [] { return new Rock; }, 0, 0, 0, 0, 0},
    {"AmoebaFaintCentre", [] { return new Amoeba; }, 0, 0, 10, 0, 36},
};

class SecondLookCase : public SecondLook, public ::testing::WithParamInterface<LookCase> {};

TEST_P(SecondLookCase, ShowsItsColour)
{
    testkit::expectLook(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Enemies, SecondLookCase, ::testing::ValuesIn(lookCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecondLook, SnakeBodyIsBluerThanItsHead)
{
    Snake* head = new Snake(nullptr);
    Snake* body = new Snake(head);
    // Both counts are raised so the pair can be drawn outside any World, and each is given back
    // with releaseAgent.
    ++head->refCount;
    ++body->refCount;
    // A segment with a leader reads about r 102 and b 153 at 5 units ahead; the head alone reads r
    // 179 there.
    drawAtCentre(body);
    Rgba p = readLogicalPixel(0, 5);
    EXPECT_NEAR(p.r, 102, 4);
    EXPECT_NEAR(p.b, 153, 4);
    releaseAgent(body);
    // Once it leads it takes the head colour at once.
    body = nullptr;
    drawAtCentre(head);
    EXPECT_NEAR(readLogicalPixel(0, 5).r, 179, 4);
    releaseAgent(head);
}

TEST_F(SecondLook, MineBlastIsABrightDiscOfItsRadius)
{
    Mine* mine = new Mine(Vec2());
    ++mine->refCount;
    // A detonated mine at timer 0 with radius 50 draws a disc: 45 units up is bright in red and
    // green, while 56 units up, past the rim, stays black.
    mine->detonated = true;
    mine->timer = 0;
    mine->radius = 50;
    drawAtCentre(mine);
    Rgba nearRim = readLogicalPixel(0, 45);
    Rgba outside = readLogicalPixel(0, 56);
    EXPECT_GT(nearRim.r, 200);
    EXPECT_GT(nearRim.g, 150);
    EXPECT_EQ(outside.r, 0);
    EXPECT_EQ(outside.g, 0);
    // rampPhase is read after the draw and must be 0.1.
    EXPECT_FLOAT_EQ(mine->rampPhase, 0.1f);
    releaseAgent(mine);
}

class InvaderLook : public SecondLook {
protected:
    void SetUp() override
    {
        SecondLook::SetUp();
        if (HasFatalFailure())
            return;
        // The sheet is read from the source tree's data folder and added to the display before any
        // Invader is drawn.
        spriteSheet = new FileTexture(KRO_SOURCE_DIR "/data/invaders.png");
        display->addTexture(spriteSheet);
    }
    void TearDown() override
    {
        // It is taken off the display before it is deleted, and only when both exist, since SetUp
        // may have returned early.
        if (display && spriteSheet)
            display->removeTexture(spriteSheet);
        delete spriteSheet;
        spriteSheet = nullptr;
        SecondLook::TearDown();
    }

    // The sums cover the 23 by 23 square strictly inside ±12. Lit pixels in the rest of the ±20
    // square count as litOutside. pixels keeps the inside lit pattern in scan order so two frames
    // can be compared.
    struct Sums {
        long r = 0, g = 0, b = 0;
        int lit = 0, litOutside = 0;
        std::vector<unsigned char> pixels;
    };
    Sums drawInvader(int kind, int frame)
    {
        Invader* invader = new Invader;
        ++invader->refCount;
        invader->kind = kind;
        invader->frame = frame;
        drawAtCentre(invader);
        releaseAgent(invader);
        Sums s;
        for (int y = -20; y <= 20; ++y)
            for (int x = -20; x <= 20; ++x) {
                Rgba p = readLogicalPixel((float)x, (float)y);
                bool inside = x > -12 && x < 12 && y > -12 && y < 12;
                // A pixel counts as lit when its three channels add up to more than 60.
                bool lit = p.r + p.g + p.b > 60;
                if (inside) {
                    s.r += p.r;
                    s.g += p.g;
                    s.b += p.b;
                    s.pixels.push_back(lit);
                    s.lit += lit;
                } else {
                    s.litOutside += lit;
                }
            }
        return s;
    }
};

TEST_F(InvaderLook, EachKindIsARowOfTheSheetAndEachStepSwapsTheFrame)
{
    Sums green = drawInvader(0, 0);
    Sums blue = drawInvader(1, 0);
    Sums magenta = drawInvader(2, 0);
    // Each kind lights more than 40 of the 529 inside pixels and none in the ring out to 20.
    for (const Sums* s : {&green, &blue, &magenta}) {
        EXPECT_GT(s->lit, 40);
        EXPECT_EQ(s->litOutside, 0);
    }
    // Colour is judged by channel sums: green over twice red and blue for kind 0, blue over twice
    // red for 1, and red and blue each over twice green for 2.
    EXPECT_GT(green.g, 2 * green.r);
    EXPECT_GT(green.g, 2 * green.b);
    EXPECT_GT(blue.b, 2 * blue.r);
    EXPECT_GT(magenta.r, 2 * magenta.g);
    EXPECT_GT(magenta.b, 2 * magenta.g);

    // Frame 1 of kind 0 stays green but lights a different pattern of pixels.
    Sums other = drawInvader(0, 1);
    EXPECT_GT(other.lit, 40);
    EXPECT_NE(other.pixels, green.pixels);
    EXPECT_GT(other.g, 2 * other.r);
}

}  // namespace
