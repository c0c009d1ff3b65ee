#pragma once
#include "engine/scene.h"

// Shown whenever a game ends other than by clearing a level, QUIT included.
class GameOver : public Scene {
public:
    // Plays the game-over sound at once.
    GameOver(int points, int levelNumber);

    void draw() override;
    void update() override;
    bool isFinished() override;
    void keyPressed(SDL_keysym* key) override;

    float timer;   // seconds shown
    int points;
    int levelNumber;
    bool done;
};

// Shown after the last level of the script, before the list starts again.
class CompletionScreen : public Scene {
public:
    explicit CompletionScreen(int completions);

    void draw() override;
    void update() override;
    bool isFinished() override;
    void keyPressed(SDL_keysym* key) override;

    // The two lines announcing the next pass; empty for 0 completions.
    static const char* firstLine(int completions);
    static const char* secondLine(int completions);

    bool done;
    int completions;
    float timer;   // seconds shown
};
