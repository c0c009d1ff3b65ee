// How the zippers, snow, Boss, dividers and zappers look in a real window;
// the snowflakes' own textures on the display; and one level with every
// enemy kind alive at once.
#include <GL/gl.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/controller.h"
#include "engine/display.h"
#include "engine/texture.h"
#include "support/renderkit.h"
#include "world/agent.h"
#include "world/dude.h"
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
#include "world/level.h"
#include "world/levelfile.h"
#include "world/player.h"
#include "world/world.h"

namespace {

// Idle until engaged, then the autopilot flies and fires.
struct EngagingStick : Controller {
    // Until engaged is set, the axes read 0 and fire reads false, so the craft sits idle; after
    // that every call goes to the autopilot.
    Autopilot pilot;
    bool engaged = false;
    float xAxis() override { return engaged ? pilot.xAxis() : 0; }
    float yAxis() override { return engaged ? pilot.yAxis() : 0; }
    bool fire() override { return engaged && pilot.fire(); }
};

// A still owner for a beam.
struct Post : Dude {
    // Draw, update and reset do nothing, so it stays where it is put and a beam can hang from it.
    Post() : Dude(false) {}
    void draw() override {}
    void update() override {}
    void reset() override {}
};

class ThirdEnemies : public testkit::LevelWindowTest {
protected:
    void SetUp() override
    {
        GLWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // Banners, invaders and the arena glow need the shared textures.
        textures.load(true, true, true);
        openLevel();
        // The player is put 1000 units up, far from the window centre where every look below
        // draws.
        player->pos = Vec2(0, 1000);
    }
    void TearDown() override
    {
        // Every held agent is released before the level closes.
        for (Agent* a : held)
            releaseAgent(a);
        closeLevel();
        textures.unload();
        GLWindowTest::TearDown();
    }

    // Raises the count and remembers the agent so that TearDown gives each count back once, then
    // returns the same pointer.
    template <class T>
    T* hold(T* agent)
    {
        ++agent->refCount;
        held.push_back(agent);
        return agent;
    }

    // Drawn unrotated at the window centre, as the World would.
    Rgba look(Dude* dude, float x, float y)
    {
        // Later readLogicalPixel calls in a test read this same picture until look is called
        // again.
        testkit::drawAtCentre(dude);
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        return readLogicalPixel(x, y);
    }

    testkit::GameTextures textures;
    std::vector<Agent*> held;
};

// Counts only the display's textures that are SnowflakeTexture, whatever else the display holds.
int flakeTextures()
{
    int n = 0;
    for (Texture* t : display->textures)
        n += dynamic_cast<SnowflakeTexture*>(t) != nullptr;
    return n;
}

// Each channel may miss by tolerance, which is 4 unless given.
void expectColour(const Rgba& p, int r, int g, int b, int tolerance = 4)
{
    EXPECT_NEAR(p.r, r, tolerance);
    EXPECT_NEAR(p.g, g, tolerance);
    EXPECT_NEAR(p.b, b, tolerance);
}

TEST_F(ThirdEnemies, ZipperIsLitOnItsRightHalf)
{
    Zipper* z = hold(new Zipper(Vec2()));
    // At 4 units up, the right half reads bright red and the left half dark red.
    expectColour(look(z, 3, 4), 255, 51, 51);
    expectColour(look(z, -3, 4), 179, 0, 0);
    expectColour(look(z, 0, -2), 0, 0, 0);   // the notch at the back
}

TEST_F(ThirdEnemies, ZipperMatIsGreenAndFlashesWhite)
{
    ZipperMat* mat = hold(new ZipperMat);
    expectColour(look(mat, 8, -8), 0, 255, 0);
    // With flash at 1, the point that was green turns white.
    mat->flash = 1;
    expectColour(look(mat, 8, -8), 255, 255, 255);
}

TEST_F(ThirdEnemies, SnowBlowerIsAGreyTriangleWithItsPointBehind)
{
    SnowBlower* blower = hold(new SnowBlower);
    expectColour(look(blower, 0, 12), 128, 128, 128);
    expectColour(look(blower, 8, -12), 0, 0, 0);
}

TEST_F(ThirdEnemies, SnowflakeShowsItsWhiteCentreAndClearRim)
{
    Snowflake* flake = hold(new Snowflake);
    flake->halfSize = 16;   // one texel per logical unit
    // The centre texel reads white and the corner point at 15.5, 15.5 reads clear, within 8. After
    // the draw, texturing and blending must both be off again.
    expectColour(look(flake, 0, 0), 255, 255, 255, 8);
    expectColour(look(flake, 15.5f, 15.5f), 0, 0, 0, 8);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(ThirdEnemies, BossCoreIsPurpleAndItsShieldWhite)
{
    Boss* boss = hold(new Boss);
    expectColour(look(boss, 0, 0), 77, 0, 77, 8);
    bool ring = false;
    // The white outline of radius 50 crosses the vertical axis at the top.
    for (float y = 48; y <= 52 && !ring; y += 1) {
        // Five points from y 48 to 52 are tried, and the loop stops at the first that is near
        // white.
        Rgba p = readLogicalPixel(0, y);
        ring = p.r > 200 && p.g > 200 && p.b > 200;
    }
    EXPECT_TRUE(ring);
}

TEST_F(ThirdEnemies, BeamPodIsBlueAndFiringBeamRed)
{
    // The pod reads mostly blue at 10 units up, with red and green within 4 of each other.
    BeamPod* pod = hold(new BeamPod);
    Rgba p = look(pod, 0, 10);
    EXPECT_GT(p.b, 100);
    EXPECT_LT(p.r, p.b);
    EXPECT_NEAR(p.r, p.g, 4);

    Post* post = hold(new Post);
    // With firing at 1, a point 200 up and 10 across reads red only, between 125 and 182.
    Beam* beam = hold(new Beam(post, Vec2(), 0, nullptr));
    beam->firing = 1;
    Rgba band = look(beam, 10, 200);
    EXPECT_GE(band.r, 125);
    EXPECT_LE(band.r, 182);
    EXPECT_EQ(band.g, 0);
    EXPECT_EQ(band.b, 0);
    expectColour(readLogicalPixel(0, -5), 0, 0, 0);   // nothing behind the emitter
}

TEST_F(ThirdEnemies, DividerIsLighterOnItsUpperHalf)
{
    Divider* divider = hold(new Divider);
    // The upper half reads light blue-grey and the lower half darker blue, and 12 units up is
    // already past the body.
    expectColour(look(divider, 0, 5), 128, 128, 204);
    expectColour(readLogicalPixel(0, -5), 51, 51, 128);
    expectColour(readLogicalPixel(0, 12), 0, 0, 0);
}

TEST_F(ThirdEnemies, FatZapperOpensItsMouthTowardItsFaceBeforeFiring)
{
    FatZapper* zapper = hold(new FatZapper);
    // At radius 20 with chargeTimer 0, the point 16 ahead is green. At chargeTimer 5.9 the same
    // point is the black mouth, while 12 behind stays green.
    zapper->radius = 20;
    zapper->chargeTimer = 0;
    Rgba closed = look(zapper, 0, 16);
    EXPECT_GT(closed.g, 100);
    zapper->chargeTimer = 5.9f;
    Rgba mouth = look(zapper, 0, 16);
    Rgba back = readLogicalPixel(0, -12);
    expectColour(mouth, 0, 0, 0);
    EXPECT_GT(back.g, 100);
}

TEST_F(ThirdEnemies, FatRayIsWhiteAtItsHeadAndDrawsNothingWithOneBar)
{
    FatRay* ray = hold(new FatRay(Vec2(0, -100), 0));
    // Fresh, at (0, -100) with heading 0, the ray shows nothing at its start point.
    expectColour(look(ray, 0, -100), 0, 0, 0);
    for (int i = 0; i < 4; ++i)
        ray->update();
    // The ray draws in world coordinates wherever the matrix stands.
    Rgba head = look(ray, ray->pos.x, ray->pos.y - 4);
    // After four updates, the point 4 below its new position is bright in red and blue.
    EXPECT_GT(head.r, 200);
    EXPECT_GT(head.b, 200);
}

// --- snowflake textures

TEST_F(ThirdEnemies, SnowflakeTextureIsOnTheDisplayExactlyWhileTheFlakeLives)
{
    // Making a flake appends one texture with a GL name to the display. Its 32 by 32 texels read
    // back byte for byte equal to its image, at 4 bytes a texel.
    size_t before = display->textures.size();
    Snowflake* flake = new Snowflake;
    ++flake->refCount;
    SnowflakeTexture* texture = flake->texture;
    ASSERT_EQ(display->textures.size(), before + 1);
    EXPECT_EQ(display->textures.back(), texture);
    EXPECT_NE(texture->glName, 0u);

    int w = 0, h = 0;
    std::vector<unsigned char> texels = readTexture(texture, &w, &h);
    ASSERT_EQ(w, 32);
    ASSERT_EQ(h, 32);
    EXPECT_EQ(0, std::memcmp(texels.data(), texture->image.pixels.get(), 32 * 32 * 4));

    // A new video mode uploads it again, the same picture.
    ASSERT_TRUE(display->changeMode(800, 600, 32, false));
    std::vector<unsigned char> again = readTexture(texture, &w, &h);
    EXPECT_EQ(again, texels);

    releaseAgent(flake);
    // Once the one count raised above is given back, the display no longer lists the texture.
    EXPECT_EQ(display->textures.size(), before);
    EXPECT_TRUE(std::find(display->textures.begin(), display->textures.end(), (Texture*)texture) ==
                display->textures.end());
    // And another mode change touches only living textures.
    ASSERT_TRUE(display->changeMode(640, 480, 32, false));
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(ThirdEnemies, BlownFlakesEachBringTheirOwnTextureAndTakeItAway)
{
    SnowBlower* blower = new SnowBlower;
    currentWorld->add(blower);
    // With burstTimer at 4, thirteen updates yield eleven flakes in the World, each with its own
    // texture.
    blower->burstTimer = 4;
    for (int i = 0; i < 13; ++i)
        blower->update();
    int flakes = 0;
    for (Dude* d : currentWorld->dudes)
        flakes += dynamic_cast<Snowflake*>(d) != nullptr;
    EXPECT_EQ(flakes, 11);
    EXPECT_EQ(flakeTextures(), 11);
    delete level;   // the World goes with it, flakes and all
    level = nullptr;
    // Deleting the level takes every flake texture off the display and leaves no live agent.
    EXPECT_EQ(flakeTextures(), 0);
    EXPECT_EQ(liveAgentCount(), 0);
}

// --- every kind at once

using KindTest = bool (*)(Dude*);

// Holds when the dude is a T or derives from one.
template <class T>
bool isA(Dude* d)
{
    return dynamic_cast<T*>(d) != nullptr;
}

struct Kind {
    const char* name;
    KindTest test;
};

// There are 25 kinds; each name is also the spawn name handed to the level below, one of each.
const Kind everyKind[] = {
    {"Amoeba", isA<Amoeba>},         {"Flanker", isA<Flanker>},     {"Grunt", isA<Grunt>},
    {"HeavyThing", isA<HeavyThing>}, {"Obstacle", isA<Obstacle>},   {"Pacman", isA<Pacman>},
    {"Rock", isA<Rock>},             {"Snowflake", isA<Snowflake>}, {"SnowBlower", isA<SnowBlower>},
    {"Tank", isA<Tank>},             {"UFO", isA<UFO>},             {"WallHugger", isA<WallHugger>},
    {"Wiggler", isA<Wiggler>},       {"Zipper", isA<Zipper>},       {"ZipperMat", isA<ZipperMat>},
    {"Invader", isA<Invader>},       {"Snake", isA<Snake>},         {"MineLayer", isA<MineLayer>},
    {"Boss", isA<Boss>},             {"FatZapper", isA<FatZapper>}, {"EdgePuller", isA<EdgePuller>},
    {"Spiker", isA<Spiker>},         {"Agitator", isA<Agitator>},   {"Boid", isA<Boid>},
    {"Divider", isA<Divider>},
};

TEST_F(ThirdEnemies, LevelWithEveryKindAliveAtOnceRunsAndLeavesNothingBehind)
{
    // The fixture's level and player are replaced; the new player flies by the EngagingStick,
    // which stays idle for now.
    delete level;
    level = nullptr;
    delete player;
    EngagingStick* stick = new EngagingStick;
    player = new Player(stick);
    LevelDef all;
    all.ufoProbability = 0.002f;
    for (const Kind& k : everyKind)
        all.spawns.push_back({k.name, 1});
    size_t texturesBefore = display->textures.size();
    // This is level 30 of the all-kinds definition. Updates run until it reaches Playing, then 34
    // more so that every kind has come in.
    level = new Level(&all, 30, false);
    while (level->state != LevelState::Playing)
        level->update();
    for (int i = 0; i < 34; ++i)
        level->update();

    // Everyone has just come in: all 25 kinds are in the arena together.
    for (const Kind& k : everyKind) {
        // Each kind needs at least one living dude in the World, found by its type test.
        int alive = 0;
        for (Dude* d : currentWorld->dudes)
            alive += d->alive && k.test(d);
        EXPECT_GE(alive, 1) << k.name;
    }
    level->draw();
    glFlush();
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

    // Fly on: beams, rays, flakes, mines and missiles come and go.
    stick->engaged = true;
    // The autopilot flies for up to 1500 ticks, drawing every fifth and stopping early if the
    // level finishes. Every dude must keep a finite position and heading on each tick.
    for (int tick = 0; tick < 1500 && !level->isFinished(); ++tick) {
        level->update();
        if (tick % 5 == 0)
            level->draw();
        for (Dude* d : currentWorld->dudes)
            ASSERT_TRUE(std::isfinite(d->pos.x) && std::isfinite(d->pos.y) && std::isfinite(d->heading))
                << "tick " << tick << ": " << typeid(*d).name();
    }
    glFinish();
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    delete level;
    level = nullptr;
    EXPECT_EQ(liveAgentCount(), 0);
    // Afterwards the display holds as many textures as before the level, and none of them belongs
    // to a flake.
    EXPECT_EQ(display->textures.size(), texturesBefore);
    EXPECT_EQ(flakeTextures(), 0);
}

}  // namespace
