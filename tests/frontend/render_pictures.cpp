// The front-end screens as the player sees them, against committed pictures:
// a changed word, text size, colour or arrow shows up as differing pixels.
// Each row builds one screen, drives it a fixed number of ticks by hand (no
// clock: none of these screens reads one) and draws it once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/menu.h"
#include "engine/options.h"
#include "engine/scene.h"
#include "frontend/gameover.h"
#include "frontend/highscores.h"
#include "frontend/highscorescreen.h"
#include "frontend/optionsscreen.h"
#include "frontend/title.h"
#include "screens_fixture.h"
#include "support/glwindow.h"
#include "support/reference.h"
#include "support/renderkit.h"
#include "support/scratchdir.h"

namespace {

// What the rows drive their screens with: the hand-moved menu input and the
// high-score table, which lives in the scratch directory.
struct Stage {
    ScreenInput input;
    std::unique_ptr<HighScoreTable> table;

    // Known names and scores, none of them the built-in defaults.
    HighScoreTable& knownTable() {
        writeFile("highscores",
                  "25000 ZED\n21000 ALICE\n18500 BOB\n15000 CAROL 2\n12000 DAVE\n"
                  "9000 EVE\n7500 MALLORY\n5000 TRENT\n2500 PEGGY\n100 VICTOR\n");
        table.reset(new HighScoreTable);
        return *table;
    }
};

struct PictureRow {
    const char* name;
    // Builds the screen and gives it whatever input the row is about.
    std::function<std::unique_ptr<Scene>(Stage&)> build;
    int ticks;   // plain updates after build, before the one draw
};

void PrintTo(const PictureRow& row, std::ostream* os) { *os << row.name; }

// The frames come out bit for bit the same in every build here, and one
// changed letter can be few pixels: G to Q in the grey 8 x 10 web line is 8,
// O to 0 in 16 x 16 white text 28.
const PictureTolerance letters{16, 4};

std::unique_ptr<Scene> optionsAtModes(Stage&) {
    display->modes = {{640, 480}, {800, 600}, {1024, 768}};
    return std::unique_ptr<Scene>(new OptionsScreen);
}

template <class S>
S& as(const std::unique_ptr<Scene>& scene) {
    return static_cast<S&>(*scene);
}

const PictureRow rows[] = {
    {"title_play",
     [](Stage&) { return std::unique_ptr<Scene>(new TitleScreen); }, 20},
    {"title_options",
     [](Stage& s) {
         std::unique_ptr<Scene> title(new TitleScreen);
         s.input.down(as<TitleScreen>(title).menu);
         return title;
     },
     20},
    {"options_first_mode", optionsAtModes, 10},
    {"options_last_mode",
     [](Stage& s) {
         std::unique_ptr<Scene> screen = optionsAtModes(s);
         OptionsMenu& menu = as<OptionsScreen>(screen).menu;
         s.input.push(menu, 1);
         s.input.push(menu, 1);
         s.input.push(menu, 1);   // one past the end: stays on the last mode
         return screen;
     },
     10},
    {"options_depth_fullscreen",
     [](Stage& s) {
         std::unique_ptr<Scene> screen = optionsAtModes(s);
         OptionsMenu& menu = as<OptionsScreen>(screen).menu;
         s.input.push(menu, 1);   // 800 x 600
         s.input.down(menu);    // BIT DEPTH
         s.input.fire(menu);    // 16
         s.input.down(menu);    // FULLSCREEN
         s.input.fire(menu);    // YES
         return screen;
     },
     10},
    {"game_over",
     [](Stage&) { return std::unique_ptr<Scene>(new GameOver(123450, 7)); }, 10},
    {"completed_once",
     [](Stage&) { return std::unique_ptr<Scene>(new CompletionScreen(1)); }, 10},
    {"completed_twice",
     [](Stage&) { return std::unique_ptr<Scene>(new CompletionScreen(2)); }, 10},
    {"high_scores",
     [](Stage& s) { return std::unique_ptr<Scene>(new HighScoreScreen(s.knownTable())); }, 10},
    {"name_entry",
     [](Stage& s) {
         HighScoreTable& table = s.knownTable();
         std::unique_ptr<Scene> screen(new HighScoreScreen(table));
         as<HighScoreScreen>(screen).setEditRow(table.insert(13000));   // row 4
         const SDL_keysym keys[] = {keyOf(SDLK_j, 'j'), keyOf(SDLK_o, 'o'), keyOf(SDLK_x, 'x'),
                                    keyOf(SDLK_BACKSPACE, '\b'), keyOf(SDLK_e, 'e')};
         for (SDL_keysym key : keys) screen->keyPressed(&key);
         return screen;
     },
     10},
};

class FrontEndPictures : public ScratchDirTest, public ::testing::WithParamInterface<PictureRow> {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        if (HasFatalFailure()) return;
        savedOptions = options;
        pinPictureOptions();
        std::string error;
        ASSERT_TRUE(openGLWindow(640, 480, &error)) << error;
        textures.load(true, false, false);
    }
    void TearDown() override {
        stage.reset();   // writes the table into the scratch directory
        textures.unload();
        closeGLWindow();
        options = savedOptions;
        ScratchDirTest::TearDown();
    }

    Options savedOptions;
    testkit::GameTextures textures;
    std::unique_ptr<Stage> stage{new Stage};
};

TEST_P(FrontEndPictures, Look) {
    const PictureRow& row = GetParam();
    clearScreen();
    srand(1);   // the title's tag line: 20 with this seed
    std::unique_ptr<Scene> scene = row.build(*stage);
    for (int i = 0; i < row.ticks; ++i) scene->update();
    scene->draw();
    EXPECT_TRUE(matchesReference(std::string("frontend-") + row.name, letters));
}

INSTANTIATE_TEST_SUITE_P(Screens, FrontEndPictures, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<PictureRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
