// Timers and input rules of the title, game-over, completion and high-score
// screens, driven tick by tick as runScene drives them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frontend/gameover.h"
#include "frontend/highscores.h"
#include "frontend/highscorescreen.h"
#include "frontend/title.h"
#include "screens_fixture.h"
#include "support/scratchdir.h"

namespace {

// Updates until the scene is finished; the count, or -1 past the limit.
int updatesUntilFinished(Scene& scene, int limit = 5000) {
    // Counting from 1 makes the result the number of updates run, including the one that finished
    // the scene, so a scene that finishes on its 251st update gives 251; reaching the limit
    // without finishing gives -1.
    for (int i = 1; i <= limit; ++i) {
        scene.update();
        if (scene.isFinished()) return i;
    }
    return -1;
}

// Runs exactly n updates and never checks isFinished, so a test can move a screen to a given tick;
// n of 0 runs none.
void updateTimes(Scene& scene, int n) {
    for (int i = 0; i < n; ++i) scene.update();
}

}  // namespace

// ---------------------------------------------------------------- title

class TitleTest : public ScreenTest {
protected:
    // One tick with the hand as it is, then one with it at rest, so the
    // latch sees a fresh press each time.
    void tap(TitleScreen& title) {
        title.update();
        // A default HandController puts the stick and fire back at rest, so the next tick sees a
        // release and a later tap is a new press.
        hand = HandController();
        title.update();
    }
};

// With no input the title finishes on its 251st update.
TEST_F(TitleTest, LeftAloneItGivesUpAfter251TicksWithIdle) {
    TitleScreen title;
    EXPECT_EQ(updatesUntilFinished(title), 251);
    EXPECT_EQ(title.result(), TitleChoice::Idle);
}

// After 200 idle ticks, one move resets the count: another full 251 follow instead of the 51 left
// over.
TEST_F(TitleTest, MenuInputRestartsTheIdleTime) {
    TitleScreen title;
    updateTimes(title, 200);
    hand.y = -1;   // one step down
    title.update();
    hand.y = 0;
    EXPECT_EQ(updatesUntilFinished(title), 251);
    EXPECT_EQ(title.result(), TitleChoice::Idle);
}

// Relatching with fire already down marks it as held, so the new title never sees a fresh press
// and times out with Idle.
TEST_F(TitleTest, FireHeldFromBeforeIsNoInput) {
    hand.firing = true;
    relatch();
    TitleScreen title;
    EXPECT_EQ(updatesUntilFinished(title), 251);
    EXPECT_EQ(title.result(), TitleChoice::Idle);
}

TEST_F(TitleTest, EachItemGivesItsChoice) {
    struct Case { int downs; TitleChoice choice; };
    const Case cases[] = {
        {0, TitleChoice::Play}, {1, TitleChoice::Options}, {2, TitleChoice::Exit},
        {5, TitleChoice::Exit},   // the selection stops at the last item
    };
    for (const Case& c : cases) {
        TitleScreen title;
        // Each down is a separate tap, since a stick held down would count as a single move.
        for (int i = 0; i < c.downs; ++i) {
            hand.y = -1;
            tap(title);
        }
        EXPECT_FALSE(title.isFinished()) << c.downs;
        // Fire on the selected item finishes the screen in the same update that reads it.
        hand.firing = true;
        title.update();
        EXPECT_TRUE(title.isFinished()) << c.downs;
        EXPECT_EQ(title.result(), c.choice) << c.downs;
        // Releasing everything and relatching means the next case starts with no press carried
        // over.
        hand = HandController();
        relatch();
    }
}

// Calling onSelect directly with 7 finishes the screen at once, and the choice falls back to Idle.
TEST_F(TitleTest, AnyOtherChoiceIdIsIdle) {
    TitleScreen title;
    title.menu.onSelect(7);
    EXPECT_TRUE(title.isFinished());
    EXPECT_EQ(title.result(), TitleChoice::Idle);
}

TEST_F(TitleTest, EveryTagLineTurnsUpAboutEquallyOften) {
    // A fixed seed makes the rand sequence, and so the counts, repeat on every run.
    srand(1234);
    int counts[tagLineCount] = {};
    const int titles = 24000;
    for (int i = 0; i < titles; ++i) {
        TitleScreen title;
        ASSERT_GE(title.tagLine, 0);
        ASSERT_LT(title.tagLine, tagLineCount);
        ++counts[title.tagLine];
    }
    for (int i = 0; i < tagLineCount; ++i) {
        // The bounds of 800 and 1200 sit 20% either side of 1000.
        EXPECT_GT(counts[i], 800) << i;
        EXPECT_LT(counts[i], 1200) << i;
    }
}

// ---------------------------------------------------------------- game over

class GameOverTest : public ScreenTest {};

// The sound fixture records each effect played; exactly one, effect 6, is played in the
// constructor, before any update.
TEST_F(GameOverTest, PlaysItsSoundWhenBuilt) {
    GameOver screen(1230, 4);
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(sound.played[0], 6);
}

// With no input the game-over screen finishes on its 500th update.
TEST_F(GameOverTest, EndsByItselfAfterThe500thUpdate) {
    GameOver screen(0, 1);
    EXPECT_EQ(updatesUntilFinished(screen), 500);
}

// 24 and 25 sit on either side of the boundary: a key after 24 updates is ignored, and after 25 it
// finishes the screen at once.
TEST_F(GameOverTest, AKeyCountsFromThe25thUpdate) {
    SDL_keysym key = keyOf(SDLK_a, 'a');
    for (int updates : {0, 1, 24, 25, 26, 400}) {
        GameOver screen(0, 1);
        updateTimes(screen, updates);
        screen.keyPressed(&key);
        EXPECT_EQ(screen.isFinished(), updates >= 25) << updates;
    }
}

// pressOn is the update that first sees fire down: pressOn - 1 quiet updates, then one with fire.
// Fire counts on the 25th update itself, while a key needs 25 updates already run.
TEST_F(GameOverTest, AFirePressCountsFromThe25thUpdate) {
    for (int pressOn : {1, 24, 25, 30}) {
        GameOver screen(0, 1);
        updateTimes(screen, pressOn - 1);
        hand.firing = true;
        screen.update();
        EXPECT_EQ(screen.isFinished(), pressOn >= 25) << pressOn;
        // Release and relatch so the next case starts with fire at rest.
        hand.firing = false;
        relatch();
    }
}

// Fire held since before the screen was built is not a new press, however long the screen runs.
TEST_F(GameOverTest, FireHeldFromTheLevelDoesNotEndIt) {
    hand.firing = true;
    relatch();
    GameOver screen(0, 1);
    updateTimes(screen, 100);
    EXPECT_FALSE(screen.isFinished());
    // Let go and press again: that one counts.
    hand.firing = false;
    screen.update();
    hand.firing = true;
    screen.update();
    EXPECT_TRUE(screen.isFinished());
}

// The press seen on update 11 falls in the ignored window, and while fire stays held there is no
// fresh press, so the screen ends on its timer: 10 + 490 = 500.
TEST_F(GameOverTest, APressLostInTheFirstHalfSecondStaysLost) {
    GameOver screen(0, 1);
    updateTimes(screen, 10);
    hand.firing = true;   // pressed too early and then held
    EXPECT_EQ(updatesUntilFinished(screen), 490);
}

// ---------------------------------------------------------------- completion

class CompletionTest : public ScreenTest {};

// Unlike game over, a key counts only once 101 updates have run; after 100 it is still ignored.
TEST_F(CompletionTest, AKeyCountsFromThe101stUpdate) {
    SDL_keysym key = keyOf(SDLK_SPACE, ' ');
    for (int updates : {0, 50, 100, 101, 2000}) {
        CompletionScreen screen(1);
        updateTimes(screen, updates);
        screen.keyPressed(&key);
        EXPECT_EQ(screen.isFinished(), updates >= 101) << updates;
    }
}

// 20000 updates with fire held: no timer and no fire press ends this screen.
TEST_F(CompletionTest, NeverEndsByItselfNorOnFire) {
    CompletionScreen screen(2);
    hand.firing = true;
    EXPECT_EQ(updatesUntilFinished(screen, 20000), -1);
}

// The lines depend only on the completion count: 0 gives empty lines, and from 3 upwards the lines
// stay the same (41 checks a high count).
TEST_F(CompletionTest, LinesAnnounceTheNextPass) {
    struct Case { int completions; const char* first; const char* second; };
    const Case cases[] = {
        {0, "", ""},
        {1, "NOW TRY IT AGAIN...", "...IN HEADBIG MODE!"},
        {2, "OH? YOU WANT MORE?", "OK... BUT NO MORE EXTRA LIVES!"},
        {3, "SHEESH! ARE YOU *STILL* HERE?", "KEEP GOING! KEEP GOING!"},
        {41, "SHEESH! ARE YOU *STILL* HERE?", "KEEP GOING! KEEP GOING!"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(CompletionScreen::firstLine(c.completions), c.first) << c.completions;
        EXPECT_STREQ(CompletionScreen::secondLine(c.completions), c.second) << c.completions;
    }
}

// ---------------------------------------------------------------- high scores

class HighScoreScreenTest : public ScratchDirTest {
protected:
    // The table reads and writes "highscores" in the scratch directory.
    void SetUp() override {
        // The base SetUp runs first so the scratch directory exists before the table reads
        // "highscores".
        ScratchDirTest::SetUp();
        // The table is on the heap so a test can destroy it, which writes the file, and build a
        // new one.
        table = new HighScoreTable;
    }
    void TearDown() override {
        // The table is deleted before the base TearDown so its write-back still goes to the
        // scratch directory.
        delete table;
        ScratchDirTest::TearDown();
    }
    // This fixture is not a ScreenTest, so it relatches its own input, which owns the hand.
    void relatch() { input.relatch(); }

    // Keys as SDL reports them with Unicode translation on.
    void type(HighScoreScreen& screen, const std::string& text) {
        // Iterating as unsigned char keeps each byte 0 to 255 instead of letting it go negative.
        for (unsigned char c : text) {
            // SDL key symbols are lower case, so 'K' is sent with sym 'k' and unicode 'K'; any
            // other character uses its own code for both.
            SDL_keysym key = keyOf(static_cast<SDLKey>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c), c);
            screen.keyPressed(&key);
        }
    }
    void press(HighScoreScreen& screen, SDLKey sym, Uint16 unicode = 0) {
        SDL_keysym key = keyOf(sym, unicode);
        screen.keyPressed(&key);
    }

    ScreenInput input;
    HandController& hand = input.hand;
    HighScoreTable* table = nullptr;
};

// The screen is not finished when built, and finishes on its 400th update without input.
TEST_F(HighScoreScreenTest, ShowsTheTableFor400Ticks) {
    HighScoreScreen screen(*table);
    EXPECT_FALSE(screen.isFinished());
    EXPECT_EQ(updatesUntilFinished(screen), 400);
}

TEST_F(HighScoreScreenTest, AKeyOrAFirePressEndsTheShowing) {
    {
        HighScoreScreen screen(*table);
        updateTimes(screen, 3);
        press(screen, SDLK_x, 'x');
        EXPECT_TRUE(screen.isFinished());
    }
    {
        HighScoreScreen screen(*table);
        updateTimes(screen, 3);
        hand.firing = true;
        screen.update();
        EXPECT_TRUE(screen.isFinished());
    }
}

// setEditRow puts the screen into name entry: 3000 updates with fire held neither finish it nor
// move the countdown. Return ends entry (editRow -1), and the full 400 updates are counted from
// there.
TEST_F(HighScoreScreenTest, TheCountdownStandsStillWhileANameIsTyped) {
    int row = table->insert(5500);
    HighScoreScreen screen(*table);
    screen.setEditRow(row);
    hand.firing = true;   // fire is not read while typing either
    EXPECT_EQ(updatesUntilFinished(screen, 3000), -1);
    hand.firing = false;
    relatch();
    type(screen, "AB");
    press(screen, SDLK_RETURN, '\r');
    EXPECT_EQ(screen.editRow, -1);
    // The full 400 ticks follow the entry.
    EXPECT_EQ(updatesUntilFinished(screen), 400);
    EXPECT_EQ(table->rows[row].name, "AB");
}

TEST_F(HighScoreScreenTest, NameEntryRules) {
    struct Case { const char* what; std::string typed; std::string name; };
    const Case cases[] = {
        {"lower case becomes capitals", "kro pilot", "KRO PILOT"},
        {"digits and the seven marks", "A1 !',-.:", "A1 !',-.:"},
        {"refused marks", "A?B*C\"D/E_F;G", "ABCDEFG"},
        {"control characters", "A\tB\x1b" "C", "ABC"},
        {"sixteen at most", "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP"},
    };
    for (const Case& c : cases) {
        // Each case adds a new 20000 row to the same table and edits only that row.
        int row = table->insert(20000);
        HighScoreScreen screen(*table);
        screen.setEditRow(row);
        type(screen, c.typed);
        EXPECT_EQ(table->rows[row].name, c.name) << c.what;
    }
}

TEST_F(HighScoreScreenTest, CodesAbove127NeverBecomeLetters) {
    int row = table->insert(20000);
    HighScoreScreen screen(*table);
    screen.setEditRow(row);
    // Accented letters and codes whose low byte is a letter or a digit.
    for (Uint16 code : {0xe9, 0xc4, 0x161, 0x141, 0x3b1, 0x4130, 0xff21}) press(screen, SDLK_UNKNOWN, code);
    EXPECT_EQ(table->rows[row].name, "");
    press(screen, SDLK_a, 'a');
    EXPECT_EQ(table->rows[row].name, "A");
}

// The sequence fills the name to 16, tries a 17th, then deletes with Backspace and Left, checks
// keys that must not edit, and backspaces past empty.
TEST_F(HighScoreScreenTest, EditingKeys) {
    int row = table->insert(20000);
    HighScoreScreen screen(*table);
    screen.setEditRow(row);
    type(screen, "ABCDEFGHIJKLMNOP");
    type(screen, "Q");   // the seventeenth is refused
    EXPECT_EQ(table->rows[row].name, "ABCDEFGHIJKLMNOP");
    press(screen, SDLK_BACKSPACE, '\b');
    EXPECT_EQ(table->rows[row].name, "ABCDEFGHIJKLMNO");
    press(screen, SDLK_LEFT);
    EXPECT_EQ(table->rows[row].name, "ABCDEFGHIJKLMN");
    // Escape and Tab are sent with unicode 27 and 9, as SDL reports them; none of these keys
    // changes the name or ends entry.
    for (SDLKey k : {SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_ESCAPE, SDLK_TAB}) press(screen, k, k == SDLK_ESCAPE ? 27 : k == SDLK_TAB ? 9 : 0);
    EXPECT_EQ(table->rows[row].name, "ABCDEFGHIJKLMN");
    for (int i = 0; i < 20; ++i) press(screen, SDLK_BACKSPACE, '\b');
    EXPECT_EQ(table->rows[row].name, "");
    // Emptying the name does not end entry; only Return sets editRow to -1, and an empty name is
    // kept.
    EXPECT_EQ(screen.editRow, row);
    press(screen, SDLK_RETURN, '\r');
    EXPECT_EQ(screen.editRow, -1);
    EXPECT_EQ(table->rows[row].name, "");
}

// The screen is destroyed without Return, yet deleting the table still writes the partly typed
// name in capitals.
TEST_F(HighScoreScreenTest, ANameTypedSoFarReachesTheFile) {
    int row = table->insert(7777);
    {
        HighScoreScreen screen(*table);
        screen.setEditRow(row);
        type(screen, "zed");
    }
    delete table;
    table = nullptr;
    std::string file = readFile("highscores");
    EXPECT_NE(file.find("\n7777 ZED\n"), std::string::npos) << file;
    // A new table leaves TearDown the same state that SetUp gives.
    table = new HighScoreTable;
}
