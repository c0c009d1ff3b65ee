/*
 * Draws a level into a 640 x 480 window and checks the resulting pixels and GL error state. The
 * fixture opens the window and loads the game textures before LevelFixture sets up, and tears down
 * in reverse order, so the level is built and destroyed while the context exists. Each test starts
 * a level, may tick it or move the craft, then calls drawFrame, which clears, draws, flushes and
 * expects no GL error. Some tests read pixels back to see where the camera and arena put things,
 * and one inspects the arena's glow texture.
 */
#include <GL/gl.h>
#include <algorithm>
#include <vector>

#include "engine/display.h"
#include "engine/texture.h"
#include "levelfixture.h"
#include "support/renderkit.h"
#include "world/arena.h"
#include "world/effects.h"
#include "world/pausemenu.h"
#include "world/weapons.h"

namespace {

// A filled red square, to see where the camera puts a world point.
struct RedMarker : Dude {
    explicit RedMarker(Vec2 where) : Dude(false)
    {
        flags = Uncounted;
        pos = where;
    }
    void update() override {}
    void draw() override
    {
        // Blending and texturing are off so the 12 x 12 square is pure red wherever it lands.
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glColor3f(1, 0, 0);
        glBegin(GL_QUADS);
        glVertex2f(-6, 6);
        glVertex2f(6, 6);
        glVertex2f(6, -6);
        glVertex2f(-6, -6);
        glEnd();
    }
};

using testkit::drainGLErrors;

}  // namespace

class LevelRender : public LevelFixture {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(openGLWindow(640, 480, &why)) << why;
        textures.load(true, false, true);
        LevelFixture::SetUp();
        // Clears errors left over from setup, so drawFrame's check sees only what the draw itself
        // raised.
        drainGLErrors();
    }
    void TearDown() override
    {
        LevelFixture::TearDown();
        textures.unload();
        closeGLWindow();
    }

    void drawFrame()
    {
        clearScreen();
        level->draw();
        glFlush();
        EXPECT_EQ(drainGLErrors(), (GLenum)GL_NO_ERROR);
    }

    testkit::GameTextures textures;
};

TEST_F(LevelRender, EveryStateAndEveryShotDrawsWithoutGLErrors)
{
    // Both passes run the same script. The end of each pass deletes the level and the menu
    // controller and respawns the exploded craft, so the next startLevel begins fresh.
    for (bool retro : {false, true}) {
        def.retro = retro;
        startLevel(3);
        drawFrame();   // intro with its banners
        tick(51);
        player->giveSuperWeapon();
        player->setWeapon(2);
        controller->fireHeld = true;
        controller->y = 1;
        for (int i = 0; i < 40; ++i) {
            tick();
            drawFrame();   // lasers, fat lasers, sparks, exhaust, countdown-free super
        }
        player->superWeapon->lifetime = 120;   // shows the countdown digit
        drawFrame();
        player->explode();
        tick();
        drawFrame();   // the wreck
        menuController = new LatchedController(controller);
        SDL_keysym key = {};
        key.sym = SDLK_ESCAPE;
        level->keyPressed(&key);
        ASSERT_NE(level->pauseMenu, nullptr);
        tick();
        drawFrame();   // the pause menu over the frozen level
        delete level;
        level = nullptr;
        delete menuController;
        menuController = nullptr;
        player->respawn();
    }
}

TEST_F(LevelRender, DemoBannerAndHudDraw)
{
    startLevel(1, true);
    drawFrame();
    // The HUD's white text sits in the top-left corner.
    std::vector<unsigned char> pixels = readWindow();
    int bright = 0;
    for (int y = 455; y < 480; ++y)
        for (int x = 15; x < 300; ++x) {
            // Four bytes per pixel in rows of 640, counted from the bottom, so y 455 to 479 is the
            // top strip. For example, pixel (20, 460) starts at byte (460*640+20)*4 = 1177680.
            const unsigned char* p = &pixels[(y * 640 + x) * 4];
            bright += p[0] > 180 && p[1] > 180 && p[2] > 180;
        }
    EXPECT_GT(bright, 50);
}

TEST_F(LevelRender, CameraKeepsTheCraftCentredAndPointingUp)
{
    startLevel();
    player->pos = Vec2(50, 0);
    player->heading = kroPi / 2;   // facing world +x
    currentWorld->add(new RedMarker(Vec2(100, 0)));
    drawFrame();
    // 50 units ahead of the craft is 50 units up the screen.
    Rgba ahead = readLogicalPixel(0, 50);
    EXPECT_GT(ahead.r, 200);
    EXPECT_LT(ahead.g, 40);
    // This is where the marker would land if the camera followed the craft without turning: world
    // (100, 0) minus the craft's (50, 0).
    Rgba aside = readLogicalPixel(50, 0);
    EXPECT_FALSE(aside.r > 200 && aside.g < 40);
    // The craft itself: dark blue at the screen centre.
    Rgba craft = readLogicalPixel(0, -2);
    EXPECT_NEAR(craft.b, 204, 3);
    EXPECT_LT(craft.r, 10);
}

TEST_F(LevelRender, ArenaShimmersWhileItsGlowStaysPut)
{
    def.arenaRadius = 200;
    startLevel();
    auto arenaOnly = [&] {
        clearScreen();
        level->arena->draw();
        glFlush();
        EXPECT_EQ(drainGLErrors(), (GLenum)GL_NO_ERROR);
        return readWindow();
    };
    // Nothing ticks between the two draws, so any difference comes from the draw itself.
    std::vector<unsigned char> a = arenaOnly(), b = arenaOnly();
    EXPECT_NE(a, b) << "fresh jitter every frame";
    // On the wall the band and the core line light it up; 30 units inside
    // there is nothing at all.
    clearScreen();
    level->arena->draw();
    Rgba wall = readLogicalPixel(0, 200);
    Rgba inside = readLogicalPixel(0, 170);
    EXPECT_GT(wall.b, 100);
    EXPECT_EQ(inside.b, 0);
}

TEST_F(LevelRender, GlowTextureIsABandBrightestInTheMiddleRow)
{
    startLevel();
    Arena* arena = level->arena;
    ASSERT_NE(std::find(display->textures.begin(), display->textures.end(), arena->glow),
              display->textures.end());
    int w = 0, h = 0;
    std::vector<unsigned char> texels = readTexture(arena->glow, &w, &h);
    ASSERT_EQ(w, 32);
    ASSERT_EQ(h, 32);
    Rgba middle = texelAt(texels, w, 5, 16), edge = texelAt(texels, w, 5, 0), between = texelAt(texels, w, 20, 8);
    EXPECT_NEAR(middle.r, 76, 1);
    EXPECT_NEAR(middle.b, 127, 1);
    EXPECT_EQ(edge.r, 0);
    EXPECT_EQ(edge.b, 0);
    // v = 0.25: a = 0.5, so 0.3 / 16 and 0.5 / 4.
    EXPECT_NEAR(between.r, 5, 1);
    EXPECT_NEAR(between.b, 32, 1);
    // The pointer is kept past the level's deletion to check that the texture leaves the display's
    // list along with it.
    Texture* glow = arena->glow;
    delete level;
    level = nullptr;
    EXPECT_EQ(std::find(display->textures.begin(), display->textures.end(), glow), display->textures.end());
}
