// The level scene as the player sees it, against committed pictures: the
// HUD, each banner, the pause box, the super weapon's star and countdown, and
// both backgrounds. A changed word, size, angle or colour shows up as
// differing pixels. Each row builds a level with no enemies (at most an
// invisible dude that keeps it from clearing), runs a fixed number of ticks
// by hand and draws once. Nothing here reads the clock; the noise tables,
// which seed themselves from the time of day, are rebuilt from a fixed seed.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cstdlib>
#include <string>

#include "engine/controller.h"
#include "engine/options.h"
#include "levelfixture.h"
#include "support/glwindow.h"
#include "support/reference.h"
#include "support/renderkit.h"
#include "world/background.h"
#include "world/noise.h"
#include "world/pausemenu.h"
#include "world/weapons.h"

namespace {

class LevelPictures;

struct PictureRow {
    const char* name;
    void (*stage)(LevelPictures&);   // builds the level and runs its ticks
    void (*draw)(LevelPictures&);    // the one frame checked
    PictureTolerance tolerance;
};

void PrintTo(const PictureRow& row, std::ostream* os) { *os << row.name; }

class LevelPictures : public LevelFixture, public ::testing::WithParamInterface<PictureRow> {
public:
    // A level on `def` with an invisible, harmless dude that blocks the
    // clear and survives a lost life, so the level stays in play.
    void play(int number, bool retro = false, bool attract = false)
    {
        quiet(number, retro, attract);
        currentWorld->add(new StillDude(BlocksClear, 10, Vec2(0, -250), true));
    }
    // The same without it: an empty level clears as soon as the intro ends.
    void quiet(int number, bool retro = false, bool attract = false)
    {
        def.retro = retro;
        startLevel(number, attract);
    }
    void run(int ticks) { tick(ticks); }
    // Ticks until the level reaches `state`; fails the row if it doesn't.
    void runUntil(LevelState state)
    {
        for (int i = 0; i < 500 && level->state != state; ++i)
            level->update();
        ASSERT_EQ(level->state, state);
    }
    // Escape, with the menu read from a stick nobody moves.
    void pause()
    {
        menuController = new LatchedController(&menuStick);
        SDL_keysym key = {};
        key.sym = SDLK_ESCAPE;
        level->keyPressed(&key);
        ASSERT_NE(level->pauseMenu, nullptr);
    }

    Level& scene() { return *level; }
    Player& craft() { return *player; }
    ScriptedController& stick() { return *controller; }

protected:
    void SetUp() override
    {
        savedOptions = options;
        pinPictureOptions();
        savedStandard = standardController;
        savedMenu = menuController;
        standardController = nullptr;   // the demo quits on its fire button
        menuController = nullptr;
        std::string why;
        ASSERT_TRUE(openGLWindow(640, 480, &why)) << why;
        textures.load(true, false, true);
        LevelFixture::SetUp();
    }
    void TearDown() override
    {
        LevelFixture::TearDown();
        delete menuController;
        menuController = savedMenu;
        standardController = savedStandard;
        textures.unload();
        closeGLWindow();
        options = savedOptions;
    }

    Options savedOptions;
    StandardController* savedStandard = nullptr;
    LatchedController* savedMenu = nullptr;
    testkit::ScriptedController menuStick;
    testkit::GameTextures textures;
};

void wholeScene(LevelPictures& t) { t.scene().draw(); }

// The background alone, under a camera away from the origin and turned.
void backgroundAlone(LevelPictures& t) { t.scene().background->draw(Vec2(90, -60), 0.5f); }

// Every scene shows the HUD's 10 x 10 letters, and the countdown is one 8 x 8
// digit: a changed letter is a few dozen pixels.
const PictureTolerance smallText{16, 8};
// The pause box only darkens the clouds, by a few dozen levels at its edge.
const PictureTolerance dimEdge{16, 8};
// The backgrounds fill the frame with dim colour: a changed tint is a small
// step, but on every pixel.
const PictureTolerance dimFrame{5, 40};

const PictureRow rows[] = {
    {"hud",
     [](LevelPictures& t) {
         t.play(7);
         t.craft().addScore(123450);
         t.craft().lives = 4;
         t.run(80);   // in play, the intro banners gone
         ASSERT_EQ(t.scene().state, LevelState::Playing);
     },
     wholeScene, smallText},
    {"intro",
     // The intro doesn't age its banners: any tick of it looks the same.
     [](LevelPictures& t) {
         t.play(3);
         t.run(10);
     },
     wholeScene, smallText},
    {"restart",
     [](LevelPictures& t) {
         t.play(4);
         t.run(60);
         t.craft().explode();
         t.runUntil(LevelState::PlayerDead);
         t.runUntil(LevelState::Intro);
         t.run(5);
     },
     wholeScene, smallText},
    {"clear",
     [](LevelPictures& t) {
         t.quiet(5);
         t.runUntil(LevelState::Cleared);
         t.run(30);   // a fifth into the banner's fade, the intro's gone
         ASSERT_EQ(t.scene().state, LevelState::Cleared);
     },
     wholeScene, smallText},
    {"retro",
     [](LevelPictures& t) {
         t.play(2, true);
         t.run(10);
     },
     wholeScene, smallText},
    {"demo",
     [](LevelPictures& t) {
         t.play(1, false, true);
         t.run(80);
         ASSERT_EQ(t.scene().state, LevelState::Playing);
     },
     wholeScene, smallText},
    {"pause",
     [](LevelPictures& t) {
         t.play(6);
         t.run(80);
         t.pause();
         t.run(5);   // RESUME's highlight shrinking
     },
     wholeScene, dimEdge},
    {"super",
     [](LevelPictures& t) {
         t.play(8);
         t.run(80);
         t.craft().giveSuperWeapon();
         t.craft().superWeapon->lifetime = 180;   // into the countdown
         t.stick().fireHeld = true;
         t.run(24);   // two volleys of the star, one of fat beams; shows 3
     },
     wholeScene, smallText},
    {"clouds", [](LevelPictures& t) { t.quiet(1); }, backgroundAlone, dimFrame},
    {"grid", [](LevelPictures& t) { t.quiet(1, true); }, backgroundAlone, dimFrame},
};

TEST_P(LevelPictures, Look)
{
    const PictureRow& row = GetParam();
    srand(7);
    initNoise();
    row.stage(*this);
    if (HasFatalFailure())
        return;
    clearScreen();
    row.draw(*this);
    glFlush();
    EXPECT_EQ(testkit::drainGLErrors(), (GLenum)GL_NO_ERROR);
    EXPECT_TRUE(matchesReference(std::string("level-") + row.name, row.tolerance));
}

INSTANTIATE_TEST_SUITE_P(Scenes, LevelPictures, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<PictureRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
