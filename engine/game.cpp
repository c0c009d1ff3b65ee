/*
 * Runs a game or the attract demo as a chain of screens, each handed to gameSceneRunner, which
 * blocks until that screen ends. Before every level, the globals forceBonusDrop, bigShipMode and
 * noMoreExtraLives are set here, and the level and player code reads them. playGame walks
 * levelDefinitions in order and wraps into a further pass after a completion screen. It stops at
 * the first level not completed, then shows game over and, unless the player quit, the high-score
 * table. runAttractDemo plays one level under the autopilot, then shows the table.
 */
#include "engine/game.h"

#include <SDL/SDL.h>

#include "engine/random.h"
#include "engine/scene.h"
#include "engine/wobbly.h"
#include "frontend/gameover.h"
#include "frontend/highscores.h"
#include "frontend/highscorescreen.h"
#include "world/bonus.h"
#include "world/level.h"
#include "world/levelfile.h"
#include "world/player.h"

void (*gameSceneRunner)(Scene& scene) = runScene;

void setPassFlags(int pass) {
    bigShipMode = pass == 1;
    noMoreExtraLives = pass >= 2;
}

// With 10 levels, index 2 on pass 1 is shown as 2 + 1 + 10 = 13.
int shownLevelNumber(int index, int pass, int levelCount) { return index + 1 + pass * levelCount; }

int attractLevelIndex(float u, int levelCount) {
    // With a single level there is nothing to leave out.
    if (levelCount < 2) return 0;
    // Adding 0.5 before truncating rounds to the nearest index, so the two end indices get
    // half-width slices. With 5 levels, u * 3 + 0.5 gives index 0 for u below 1/6 and index 3 only
    // from 5/6 up.
    int index = static_cast<int>(u * (levelCount - 2) + 0.5f);
    if (index < 0) index = 0;
    if (index > levelCount - 2) index = levelCount - 2;
    return index;
}

void playGame(HighScoreTable& table) {
    const int count = static_cast<int>(levelDefinitions.size());
    if (count == 0) throw Wobbly("No levels to play!");

    forceBonusDrop = false;
    bigShipMode = false;
    noMoreExtraLives = false;

    // One craft for the whole game: score, lives and weapons carry over.
    Player player(false);
    int pass = 0;
    int index = 0;
    for (;;) {
        // Set again on every pass through the loop, so a new pass takes effect with its first
        // level.
        setPassFlags(pass);
        const int number = shownLevelNumber(index, pass, count);
        Level level(&levelDefinitions[index], number, false);
        gameSceneRunner(level);

        if (level.isComplete()) {
            // Finishing the last level of the list starts the next pass at index 0; the completion
            // screen gets the new pass count.
            if (++index == count) {
                ++pass;
                index = 0;
                CompletionScreen completion(pass);
                gameSceneRunner(completion);
            }
            continue;
        }

        // Any level that ends without being complete ends the game, shown with that level's
        // number.
        GameOver gameOver(player.getScore(), number);
        gameSceneRunner(gameOver);
        // A player who quit enters no score.
        if (!level.isQuit()) {
            const int row = table.insert(player.getScore());
            HighScoreScreen scores(table);
            // When insert returns -1 the score did not make the table, so it is shown with no row
            // open for editing.
            if (row != -1) scores.setEditRow(row);
            // Key events carry translated characters only while the table screen runs.
            SDL_EnableUNICODE(1);
            gameSceneRunner(scores);
            SDL_EnableUNICODE(0);
        }
        return;
    }
}

void runAttractDemo(HighScoreTable& table) {
    const int count = static_cast<int>(levelDefinitions.size());
    if (count == 0) throw Wobbly("No levels to play!");
    // The demo shows a first pass, whatever pass the last game ended in.
    forceBonusDrop = false;
    setPassFlags(0);
    {
        Player player(true);
        const int index = attractLevelIndex(randomUnit(), count);
        Level level(&levelDefinitions[index], index + 1, true);
        gameSceneRunner(level);
    }
    HighScoreScreen scores(table);
    gameSceneRunner(scores);
}
