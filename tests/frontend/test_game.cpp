// One game and the attract demo, with a scene runner that plays every screen
// at once: levels end as the test decides, and the log says what was shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "engine/game.h"
#include "frontend/gameover.h"
#include "frontend/highscores.h"
#include "frontend/highscorescreen.h"
#include "screens_fixture.h"
#include "support/scratchdir.h"
#include "world/agent.h"
#include "world/bonus.h"
#include "world/level.h"
#include "world/levelfile.h"
#include "world/player.h"

namespace {

// How a level the runner is handed ends, and the points scored in it.
struct Outcome {
    // The state the runner gives the level in place of playing it.
    LevelState end;
    // Points added to the current player before the level ends.
    int points;
};

// Replaces the global scene runner so each scene is logged and scripted instead of shown, and
// levels end by the outcomes queue.
class GameFlow : public ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        createAgentPool();
        savedLevels = levelDefinitions;
        // Three default definitions, so the logged def index cycles 0, 1, 2 as the level numbers
        // rise.
        levelDefinitions.assign(3, LevelDef());
        // The scene runner is a plain function pointer, so the static run reaches this fixture
        // through flow.
        flow = this;
        gameSceneRunner = &GameFlow::run;
        // Flags left over from an earlier game must not leak into this one.
        bigShipMode = true;
        noMoreExtraLives = true;
        // Every expected log starts with level 1 free of big, nolives and forced, so playGame must
        // reset all three flags.
        forceBonusDrop = true;
    }
    void TearDown() override {
        gameSceneRunner = runScene;
        flow = nullptr;
        levelDefinitions = savedLevels;
        EXPECT_EQ(currentPlayer, nullptr);
        EXPECT_EQ(currentLevel, nullptr);
        EXPECT_EQ(liveAgentCount(), 0);
        destroyAgentPool();
        ScratchDirTest::TearDown();
    }

    static void run(Scene& scene) { flow->show(scene); }

    void show(Scene& scene) {
        if (auto* level = dynamic_cast<Level*>(&scene)) {
            // The definition's index comes from its address within levelDefinitions.
            int index = static_cast<int>(level->def - levelDefinitions.data());
            std::string entry = "level " + std::to_string(level->levelNumber) + " def " + std::to_string(index);
            if (level->attract) entry += " demo";
            if (bigShipMode) entry += " big";
            if (noMoreExtraLives) entry += " nolives";
            if (forceBonusDrop) entry += " forced";
            log.push_back(entry);
            // No expected log contains "new player", so a whole game keeps one Player across its
            // levels.
            if (!players.empty() && players.back() != currentPlayer) log.push_back("new player");
            players.push_back(currentPlayer);
            // A failed ASSERT only returns from show, so a surplus level fails the test without a
            // scripted outcome.
            ASSERT_FALSE(outcomes.empty()) << "more levels than the test expected";
            Outcome outcome = outcomes.front();
            outcomes.pop_front();
            currentPlayer->addScore(outcome.points);
            // The log size is compared after this level's entry is pushed. With quitHere 2, the
            // second level throws after its 50000 points were added and before its state is set,
            // as a closed window would.
            if (outcome.end == LevelState::Complete && quitHere == static_cast<int>(log.size())) throw Scene::QuitNotification();
            level->state = outcome.end;
        } else if (auto* completion = dynamic_cast<CompletionScreen*>(&scene)) {
            // "(level kept)" records that currentLevel is still set while the completion screen
            // runs.
            log.push_back("completed " + std::to_string(completion->completions) +
                          (currentLevel ? " (level kept)" : ""));
        } else if (auto* over = dynamic_cast<GameOver*>(&scene)) {
            log.push_back("game over level " + std::to_string(over->levelNumber) + " points " +
                          std::to_string(over->points));
        } else if (auto* scores = dynamic_cast<HighScoreScreen*>(&scene)) {
            log.push_back("high scores edit " + std::to_string(scores->editRow) +
                          (SDL_EnableUNICODE(-1) ? " unicode" : ""));
            // Stands in for the player typing a name into the new row.
            if (scores->editRow >= 0) scores->table->rows[scores->editRow].name = typedName;
        } else {
            FAIL() << "an unexpected scene";
        }
    }

    static GameFlow* flow;
    std::vector<LevelDef> savedLevels;
    std::deque<Outcome> outcomes;
    std::vector<std::string> log;
    std::vector<Player*> players;
    std::string typedName = "ACE";
    int quitHere = -1;   // log size at which the window is closed
    ScreenInput input;
};

GameFlow* GameFlow::flow = nullptr;

const Outcome cleared = {LevelState::Complete, 100};

}  // namespace

// Each completion adds a flag: levels 4 to 6 are big, and from level 7 on they are nolives. Ten
// cleared levels at 100 each plus 50 give 1050, which beats the last default of 1000 and lands in
// row 9.
TEST_F(GameFlow, PassesNumberTheLevelsOnAndSetTheirFlags) {
    outcomes = {cleared, cleared, cleared, cleared, cleared, cleared,
                cleared, cleared, cleared, cleared, {LevelState::OutOfLives, 50}};
    {
        HighScoreTable table;
        playGame(table);
        const std::vector<std::string> expected = {
            "level 1 def 0", "level 2 def 1", "level 3 def 2", "completed 1 (level kept)",
            "level 4 def 0 big", "level 5 def 1 big", "level 6 def 2 big", "completed 2 (level kept)",
            "level 7 def 0 nolives", "level 8 def 1 nolives", "level 9 def 2 nolives", "completed 3 (level kept)",
            "level 10 def 0 nolives", "level 11 def 1 nolives",
            "game over level 11 points 1050", "high scores edit 9 unicode",
        };
        EXPECT_EQ(log, expected);
        EXPECT_EQ(table.rows[9].score, 1050);
        EXPECT_EQ(table.rows[9].name, "ACE");
        // Unicode translation was on during name entry and must be off again once the game is
        // over.
        EXPECT_FALSE(SDL_EnableUNICODE(-1));
    }
    EXPECT_NE(readFile("highscores").find("1050 ACE\n"), std::string::npos);
}

// 100 points beats no row, so the table is shown with no edit row and the last score stays 1000.
TEST_F(GameFlow, AScoreOffTheTableOnlyShowsIt) {
    outcomes = {cleared, {LevelState::OutOfLives, 0}};
    HighScoreTable table;
    playGame(table);
    const std::vector<std::string> expected = {
        "level 1 def 0", "level 2 def 1", "game over level 2 points 100", "high scores edit -1 unicode"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(table.rows[9].score, 1000);
}

// A quit shows game over but skips the high-score screen, so 99999 never reaches the table.
TEST_F(GameFlow, QuitShowsGameOverButEntersNoScore) {
    outcomes = {{LevelState::Quit, 99999}};
    HighScoreTable table;
    playGame(table);
    const std::vector<std::string> expected = {"level 1 def 0", "game over level 1 points 99999"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(table.rows[0].score, 10000);
}

TEST_F(GameFlow, EachGameStartsAfreshWithOnePlayer) {
    HighScoreTable table;
    outcomes = {cleared, cleared, {LevelState::Quit, 0}};
    playGame(table);
    outcomes = {{LevelState::OutOfLives, 20000}};
    log.clear();
    players.clear();
    playGame(table);
    // The second game's score is its own, not the first one's 200 added on.
    const std::vector<std::string> expected = {
        "level 1 def 0", "game over level 1 points 20000", "high scores edit 0 unicode"};
    EXPECT_EQ(log, expected);
    // 20000 rather than 20200 shows the first game's 200 points were not carried over.
    EXPECT_EQ(table.rows[0].score, 20000);
}

TEST_F(GameFlow, AWindowClosedMidGameEntersNoScoreAndFreesTheGame) {
    outcomes = {cleared, {LevelState::Complete, 50000}};
    quitHere = 2;
    HighScoreTable table;
    // The throw passes out of playGame before any score is entered.
    EXPECT_THROW(playGame(table), Scene::QuitNotification);
    EXPECT_EQ(table.rows[0].score, 10000);
    // TearDown checks that the player, the level and every agent are gone.
}

// With three definitions only levels 1 and 2 are picked. Over 400 seeded runs level 1 must come up
// more than 160 and fewer than 240 times.
TEST_F(GameFlow, AttractDemoPlaysAnyLevelButTheLastThenTheTable) {
    levelDefinitions.assign(3, LevelDef());
    HighScoreTable table;
    int firsts = 0;
    const int demos = 400;
    srand(99);
    for (int i = 0; i < demos; ++i) {
        log.clear();
        outcomes = {{LevelState::DemoOver, 0}};
        runAttractDemo(table);
        ASSERT_EQ(log.size(), 2u);
        EXPECT_TRUE(log[0] == "level 1 def 0 demo" || log[0] == "level 2 def 1 demo") << log[0];
        EXPECT_EQ(log[1], "high scores edit -1");
        firsts += log[0] == "level 1 def 0 demo";
    }
    EXPECT_GT(firsts, demos * 4 / 10);
    EXPECT_LT(firsts, demos * 6 / 10);
    EXPECT_EQ(table.rows[0].score, 10000);
}

// For 6 levels the last is never picked, and u below 0.125 gives 0 and u from 0.875 gives 4; the
// middle three share 0.25 each, so the end levels get half weight. With 2 levels and with 1 level,
// index 0 is always picked.
TEST(AttractLevelIndex, AllButTheLastWithHalfWeightAtTheEnds) {
    struct Case { float u; int count; int index; };
    const Case cases[] = {
        {0.0f, 3, 0}, {0.49f, 3, 0}, {0.5f, 3, 1}, {32767 / 32768.0f, 3, 1},
        {0.0f, 6, 0}, {0.124f, 6, 0}, {0.126f, 6, 1}, {0.874f, 6, 3}, {0.876f, 6, 4}, {32767 / 32768.0f, 6, 4},
        {0.0f, 2, 0}, {0.99f, 2, 0},
        {0.0f, 1, 0}, {0.99f, 1, 0},   // a single level is the only one to show
    };
    for (const Case& c : cases) EXPECT_EQ(attractLevelIndex(c.u, c.count), c.index) << c.u << " of " << c.count;
}
