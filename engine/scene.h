#pragma once
#include <SDL/SDL.h>

class Scene {
public:
    class QuitNotification {};

    virtual ~Scene() {}
    virtual void draw() = 0;
    virtual void update() = 0;
    virtual bool isFinished() = 0;
    virtual void keyPressed(SDL_keysym* key) { (void)key; }
};

// Drives a scene at 50 ticks a second until it is finished.
// Throws Scene::QuitNotification when the window is closed.
void runScene(Scene& scene);

// Number tried for the next screenshot; skips files that already exist.
extern int screenshotCounter;
// The loop's clock: SDL_GetTicks and SDL_Delay, replaceable by tests.
extern Uint32 (*sceneTicks)();
extern void (*sceneDelay)(Uint32);
// Passes of the loop since the program started: its game time in ticks.
extern unsigned long sceneTickCount;
