#pragma once

class HighScoreTable;
class Scene;

// Runs one screen of a game or of the attract demo: runScene, unless a test
// drives the screens itself.
extern void (*gameSceneRunner)(Scene& scene);

// One game from the first level to game over, through as many passes of the
// level list as the player lasts. Throws what its screens throw.
void playGame(HighScoreTable& table);

// The autopilot plays a level chosen at random, then the table is shown.
void runAttractDemo(HighScoreTable& table);

// The pass flags before each level: pass 1 flies the big craft, pass 2 and
// every later one has no extra lives.
void setPassFlags(int pass);

// The number a level is shown with: it keeps counting across passes.
int shownLevelNumber(int index, int pass, int levelCount);

// The demo's level for a draw u in [0, 1): any but the last, the first and
// the second-to-last half as likely as the others.
int attractLevelIndex(float u, int levelCount);
