#include <GL/gl.h>

#include <functional>

#include "engine/display.h"
#include "engine/texture.h"
#include "support/renderkit.h"
#include "world_fixture.h"
#include "world/bonus.h"
#include "world/effects.h"

namespace {

using namespace worldtest;

using testkit::drainGLErrors;

// A filled square of the given colour and half size around (cx, cy) of its
// own frame.
struct Marker : Dude {
    Marker(Vec2 at, float half, Colour c, Vec2 centre = Vec2()) : Dude(false), half(half), colour(c), centre(centre)
    {
        flags = Uncounted;
        pos = at;
    }
    void update() override {}
    void draw() override
    {
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glColor3f(colour.r, colour.g, colour.b);
        glBegin(GL_QUADS);
        glVertex2f(centre.x - half, centre.y + half);
        glVertex2f(centre.x + half, centre.y + half);
        glVertex2f(centre.x + half, centre.y - half);
        glVertex2f(centre.x - half, centre.y - half);
        glEnd();
    }
    float half;
    Colour colour;
    Vec2 centre;
};
KRO_FITS_AGENT_SLOT(Marker);

class EffectsRender : public WorldTest {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(openGLWindow(640, 480, &why)) << why;
        textures.load(true, false, false);
        WorldTest::SetUp();
        drainGLErrors();
    }
    void TearDown() override
    {
        WorldTest::TearDown();
        textures.unload();
        closeGLWindow();
    }
    void drawWorld()
    {
        clearScreen();
        world->draw();
        glFlush();
        EXPECT_EQ(drainGLErrors(), (GLenum)GL_NO_ERROR);
    }
    // Whether any pixel of the logical box around (x, y) passes the test.
    bool anyNear(float x, float y, int half, const std::function<bool(const Rgba&)>& test)
    {
        for (int dx = -half; dx <= half; ++dx)
            for (int dy = -half; dy <= half; ++dy)
                if (test(readLogicalPixel(x + dx, y + dy)))
                    return true;
        return false;
    }
    bool blackNear(float x, float y, int half)
    {
        return !anyNear(x, y, half, [](const Rgba& p) { return p.r + p.g + p.b > 30; });
    }

    testkit::GameTextures textures;
};

TEST_F(EffectsRender, WorldDrawsEffectsShotsPlayerThenDudes)
{
    appendHeld(world->effects, new Marker(Vec2(0, 0), 30, Colour{0, 1, 0, 1}));
    world->add(new Marker(Vec2(0, 0), 3, Colour{1, 0, 0, 1}));
    drawWorld();
    Rgba centre = readLogicalPixel(0, 0);
    EXPECT_GT(centre.r, 200);   // the dude over the craft
    EXPECT_LT(centre.g, 50);
    Rgba craft = readLogicalPixel(0, -7);
    EXPECT_GT(craft.b, 150);    // the craft over the effect
    EXPECT_LT(craft.g, 50);
    Rgba effect = readLogicalPixel(0, 20);
    EXPECT_GT(effect.g, 200);

    // A dead craft is not drawn.
    player->alive = false;
    drawWorld();
    EXPECT_GT(readLogicalPixel(0, -7).g, 200);
    player->alive = true;
}

TEST_F(EffectsRender, AgentsDrawInTheirOwnFrameUnlessAbsolute)
{
    // A square 20 ahead of an agent at (100, 50) facing +x lands at (120, 50).
    Marker* turned = new Marker(Vec2(100, 50), 3, Colour{1, 0, 0, 1}, Vec2(0, 20));
    turned->heading = kroPi / 2;
    world->add(turned);
    Marker* fixed = new Marker(Vec2(-100, -100), 3, Colour{0, 1, 0, 1}, Vec2(-150, 100));
    fixed->absolute = true;
    world->add(fixed);
    drawWorld();
    EXPECT_GT(readLogicalPixel(120, 50).r, 200);
    EXPECT_TRUE(blackNear(100, 70, 2));
    EXPECT_GT(readLogicalPixel(-150, 100).g, 200);
}

TEST_F(EffectsRender, EachEffectDrawsWhereItShould)
{
    // Frag: a yellow streak along its heading.
    Frag* frag = new Frag(Vec2(-200, 100));
    frag->heading = 0;
    world->add(frag);
    // BlastWave: a ring between 4 and 8.
    world->add(new BlastWave(Vec2(200, 100)));
    // Exhaust: an orange flame.
    player->pos = Vec2(0, -150);
    appendHeld(world->effects, new Exhaust(player, Vec2()));
    player->pos = zeroVector;   // the craft would cover its flame
    drawWorld();
    EXPECT_TRUE(anyNear(-200, 108, 1, [](const Rgba& p) { return p.r > 200 && p.g > 200 && p.b < 60; }));
    EXPECT_TRUE(blackNear(-200, 125, 2));
    EXPECT_TRUE(anyNear(200, 107, 1, [](const Rgba& p) { return p.r > 80 && p.b < 60; }));
    EXPECT_TRUE(blackNear(200, 100, 1));   // the middle of the ring is open
    EXPECT_TRUE(anyNear(0, -150, 2, [](const Rgba& p) { return p.r > 60 && p.b < 30; }));
}

TEST_F(EffectsRender, SpawnEffectHidesItsEnemyAndClosesIn)
{
    world->add(new DudeSpawnEffect(new Marker(Vec2(0, 100), 5, Colour{1, 0, 0, 1})));
    DudeSpawnEffect* warp = static_cast<DudeSpawnEffect*>(world->dudes.back());
    warp->heading = 0;   // draw the pair across the screen
    warp->progress = 0.5f;
    drawWorld();
    EXPECT_TRUE(blackNear(0, 100, 2));   // the enemy itself is not drawn
    // The base pair at x = +-260, the tips at +-105.
    EXPECT_TRUE(anyNear(255, 100, 2, [](const Rgba& p) { return p.r + p.g + p.b > 60; }));
    EXPECT_TRUE(anyNear(-255, 100, 2, [](const Rgba& p) { return p.r + p.g + p.b > 60; }));
    EXPECT_TRUE(blackNear(80, 100, 2));
}

TEST_F(EffectsRender, FadeTextShowsOnlyAfterItsDelay)
{
    FadeText* text = new FadeText(Vec2(0, 0), "WWWW", 16, 0.4f, 0.1f);
    appendHeld(world->effects, text);
    player->alive = false;
    auto lit = [](const Rgba& p) { return p.r > 120 && p.g > 120 && p.b > 120; };
    drawWorld();
    EXPECT_FALSE(anyNear(0, 0, 12, lit));
    text->age = 0.1f;
    drawWorld();
    EXPECT_TRUE(anyNear(0, 0, 12, lit));
}

TEST_F(EffectsRender, PickUpsDrawTheirDiscAndLabel)
{
    struct Case {
        Bonus* bonus;
        bool red, green, blue;
    } cases[] = {
        {new PointsBonus(Vec2(-150, 0)), false, false, true},
        {new ExtraLife(Vec2(-50, 0)), false, true, false},
        {new WeaponPowerup(Vec2(50, 0)), true, true, false},
        {new SuperQuorvexBonus(Vec2(150, 0)), true, true, true},
    };
    player->alive = false;
    for (const Case& c : cases)
        world->add(c.bonus);
    drawWorld();
    for (const Case& c : cases) {
        float x = c.bonus->pos.x;
        // The outline crosses the top of the disc at radius 12.
        EXPECT_TRUE(anyNear(x, 12, 1, [&](const Rgba& p) {
            return (p.r > 150) == c.red && (p.g > 120) == c.green && (p.b > 150) == c.blue;
        })) << x;
        // The white label inside.
        EXPECT_TRUE(anyNear(x, 0, 5, [](const Rgba& p) { return p.r > 150 && p.g > 150 && p.b > 150; })) << x;
    }
}

}  // namespace
