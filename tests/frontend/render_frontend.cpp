// The options menu against a real display (mode changes, the options file)
// and the high-score rows as drawn.
#include <gtest/gtest.h>

#include <string>

#include "engine/display.h"
#include "engine/options.h"
#include "engine/texture.h"
#include "frontend/highscores.h"
#include "frontend/highscorescreen.h"
#include "frontend/optionsscreen.h"
#include "screens_fixture.h"
#include "support/glwindow.h"
#include "support/scratchdir.h"

namespace {

// Opens a real 640 x 480 window in a scratch directory and pins the global options to windowed 640
// x 480 at 32 bits, so every menu starts from a known mode.
class OnScreen : public ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        std::string error;
        ASSERT_TRUE(openGLWindow(640, 480, &error)) << error;
        // The menu's accept writes the global options, so a copy taken before pinning lets
        // TearDown undo whatever a test changed.
        savedOptions = options;
        options.width = 640;
        options.height = 480;
        options.depth = 32;
        options.fullscreen = false;
    }
    void TearDown() override {
        options = savedOptions;
        closeGLWindow();
        ScratchDirTest::TearDown();
    }

    Options savedOptions;
    ScreenInput input;
    // input installs its sound log as the global sound manager for the fixture's lifetime, so this
    // reference sees every effect the menu plays.
    SoundLog& sound = input.sound;
};

void expectVideoOptions(int width, int height, int depth, bool fullscreen) {
    EXPECT_EQ(options.width, width);
    EXPECT_EQ(options.height, height);
    EXPECT_EQ(options.depth, depth);
    EXPECT_EQ(options.fullscreen, fullscreen);
}

}  // namespace

// The menu starts on the entry equal to the options' 640 x 480: index 0 in the first list and 1 in
// the second, and index 0 when no entry matches.
TEST_F(OnScreen, OptionsOpenOnTheCurrentModeOrTheFirstOne) {
    display->modes = {{640, 480}, {800, 600}, {1024, 768}};
    {
        OptionsMenu menu;
        EXPECT_EQ(menu.modeIndex, 0);
        EXPECT_EQ(menu.depth, 32);
        EXPECT_FALSE(menu.fullscreen);
    }
    display->modes = {{320, 200}, {640, 480}};
    EXPECT_EQ(OptionsMenu().modeIndex, 1);
    display->modes = {{800, 600}, {1024, 768}};
    EXPECT_EQ(OptionsMenu().modeIndex, 0);
}

// With two modes, a push left at index 0 stays at 0 and two pushes right stop at 1, yet all three
// pushes play effect 0.
TEST_F(OnScreen, ResolutionStopsAtTheEndsButAlwaysSounds) {
    display->modes = {{640, 480}, {800, 600}};
    OptionsMenu menu;
    input.push(menu, -1);
    EXPECT_EQ(menu.modeIndex, 0);
    input.push(menu, 1);
    input.push(menu, 1);
    EXPECT_EQ(menu.modeIndex, 1);
    EXPECT_EQ(sound.played, std::vector<int>({0, 0, 0}));
    input.fire(menu);   // fire on RESOLUTION does nothing
    EXPECT_EQ(menu.modeIndex, 1);
    // The count stays at three, so a fire on this row plays nothing.
    EXPECT_EQ(sound.played.size(), 3u);
    EXPECT_FALSE(menu.done);
}

// The depth row flips between 32 and 16 whether it gets a fire or a push in either direction, and
// fullscreen flips the same way.
TEST_F(OnScreen, DepthAndFullscreenToggleByFireOrEitherSide) {
    OptionsMenu menu;
    input.down(menu, 1);   // BIT DEPTH
    input.fire(menu);
    EXPECT_EQ(menu.depth, 16);
    input.push(menu, -1);
    EXPECT_EQ(menu.depth, 32);
    input.down(menu, 1);   // FULLSCREEN
    input.push(menu, 1);
    EXPECT_TRUE(menu.fullscreen);
    input.fire(menu);
    EXPECT_FALSE(menu.fullscreen);
    // Two moves of the selection (effect 1) and four changes (effect 0).
    EXPECT_EQ(sound.played, std::vector<int>({1, 0, 0, 1, 0, 0}));
}

TEST_F(OnScreen, AcceptSwitchesTheModeAndSavesIt) {
    writeFile(".kro_options", "# mine\nnosound\nwidth 320\n");
    display->modes = {{640, 480}, {800, 600}, {1024, 768}};
    OptionsMenu menu;
    input.push(menu, 1);   // 800 x 600
    input.down(menu, 3);   // ACCEPT
    sound.played.clear();
    input.fire(menu);
    EXPECT_TRUE(menu.done);
    EXPECT_TRUE(sound.played.empty());
    EXPECT_EQ(display->getSize(), (VideoMode{800, 600}));
    EXPECT_FALSE(display->isFullscreen());
    expectVideoOptions(800, 600, 32, false);
    // The comment and nosound lines are kept in place, the stale width line is dropped, and the
    // video lines are written after the kept lines.
    EXPECT_EQ(readFile(".kro_options"), "# mine\nnosound\nwindow\nwidth 800\nheight 600\ndepth 32\n");
}

TEST_F(OnScreen, AcceptOfARefusedModeKeepsTheOldOneAndSavesNothing) {
    const std::string before = "window\nwidth 640\nheight 480\n";
    writeFile(".kro_options", before);
    // Far bigger than the X screen: no full-screen mode can hold it.
    display->modes = {{640, 480}, {4000, 3000}};
    OptionsMenu menu;
    input.push(menu, 1);
    input.down(menu, 2);   // FULLSCREEN
    input.fire(menu);
    // The refusal being tested is of a full-screen mode, so the toggle must really have taken
    // before accept.
    ASSERT_TRUE(menu.fullscreen);
    input.down(menu, 1);   // ACCEPT
    input.fire(menu);
    EXPECT_TRUE(menu.done);
    EXPECT_EQ(display->getSize(), (VideoMode{640, 480}));
    EXPECT_FALSE(display->isFullscreen());
    expectVideoOptions(640, 480, 32, false);
    EXPECT_EQ(readFile(".kro_options"), before);
    EXPECT_FALSE(fileExists(".kro_options.tmp"));
}

// Cancel comes after changing mode, depth and fullscreen; nothing reaches the display or the
// options, and no options file is written.
TEST_F(OnScreen, CancelLeavesEverythingAsItWas) {
    display->modes = {{640, 480}, {800, 600}};
    OptionsMenu menu;
    input.push(menu, 1);
    input.down(menu, 1);
    input.fire(menu);      // 16 bits
    input.down(menu, 1);
    input.fire(menu);      // full screen
    input.down(menu, 2);   // CANCEL
    input.fire(menu);
    EXPECT_TRUE(menu.done);
    EXPECT_EQ(display->getSize(), (VideoMode{640, 480}));
    EXPECT_EQ(display->getDepth(), 32);
    EXPECT_FALSE(display->isFullscreen());
    expectVideoOptions(640, 480, 32, false);
    EXPECT_FALSE(fileExists(".kro_options"));
}

// The font is loaded and registered here, and the inner block destroys the screen while the font
// is still registered.
TEST_F(OnScreen, AnOverLongNameIsDrawnWholeWithinTheScreen) {
    fontTexture = new FileTexture(KRO_SOURCE_DIR "/data/font.png");
    display->addTexture(fontTexture);
    {
        HighScoreTable table;
        const std::string longName(300, 'M');
        table.rows[0].name = longName;
        HighScoreScreen screen(table);
        clearScreen();
        screen.draw();

        // Row 0 is centred on y = 110 with 16-unit characters.
        auto litColumns = [](float from, float to) {
            // Counts the columns in the x range that have at least one pixel with red above 100 in
            // row 0's band; the break makes each column count once.
            int lit = 0;
            for (float x = from; x <= to; x += 1)
                for (float y = 104; y <= 116; y += 1) {
                    Rgba p = readLogicalPixel(x, y);
                    if (p.r > 100) {
                        ++lit;
                        break;
                    }
                }
            return lit;
        };
        // A 300-character name is drawn to reach both sides, lit near plus and minus 300 but dark
        // in the outermost five and a half units.
        EXPECT_GT(litColumns(-310, -290), 0);
        EXPECT_GT(litColumns(290, 310), 0);
        EXPECT_EQ(litColumns(-319.5f, -314), 0);
        EXPECT_EQ(litColumns(314, 319.5f), 0);
        // Drawing fits the name to the screen without changing the stored string.
        EXPECT_EQ(table.rows[0].name, longName);
    }
    display->removeTexture(fontTexture);
    delete fontTexture;
    // The global is reset so later tests don't see a pointer to a deleted texture.
    fontTexture = nullptr;
}
