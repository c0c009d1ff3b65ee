#pragma once
#include <SDL/SDL.h>
#include "engine/scene.h"
#include "world/levelfile.h"
#include "world/vec2.h"

class Arena;
class Background;
class PauseMenu;

enum class LevelState : int {
    Intro = 0,
    Playing = 1,
    PlayerDead = 2,
    Cleared = 3,
    // Final states: the scene is finished.
    Complete = 4,
    OutOfLives = 5,
    Quit = 6,
    DemoOver = 7,
};

// The scene that plays one level definition. Build it after the Player; it
// owns the background, the arena and the World (currentWorld).
class Level : public Scene {
public:
    // Throws Wobbly (an unknown enemy name); everything built so far is
    // released first and currentLevel / currentWorld are cleared.
    Level(const LevelDef* def, int levelNumber, bool attract);
    ~Level() override;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    void draw() override;
    void update() override;
    bool isFinished() override;
    void keyPressed(SDL_keysym* key) override;

    bool isComplete() const { return state == LevelState::Complete; }
    bool isQuit() const { return state == LevelState::Quit; }
    // The wall's current radius: everything that keeps to the arena reads it.
    float arenaRadius() const;
    // Pulls the wall in this tick; requests add up (edge pullers).
    void squeezeArena(float amount) { arenaSqueeze += amount; }

    // Puts the definition's enemies into the World, each inside a spawn effect.
    void spawnEnemies();
    void updateBaiters();
    void updateUFOChance();
    void updateState();
    // After a lost life with lives left.
    void restart();
    // Appends a FadeText to the World's effects list.
    void addBanner(const Vec2& pos, const char* text, float size, float duration);

    LevelState state;
    float stateTimer;        // seconds in the current state
    float arenaSqueeze;      // this tick's squeeze requests
    Arena* arena;
    const LevelDef* def;
    int levelNumber;
    Background* background;
    bool attract;
    PauseMenu* pauseMenu;    // null unless paused
    int restarts;
    float baiterCountdown;   // seconds to the next baiter expiry
    int baiterWaves;         // expiries so far: the size of the next wave
    float clearDelay;        // seconds the Cleared state lasts

private:
    void release();
};

extern Level* currentLevel;
