#include "engine/scene.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/display.h"
#include "engine/options.h"

int screenshotCounter = 0;
unsigned long sceneTickCount = 0;
Uint32 (*sceneTicks)() = SDL_GetTicks;
void (*sceneDelay)(Uint32) = SDL_Delay;

namespace {

bool fileExists(const char* name) {
    FILE* f = fopen(name, "rb");
    if (!f) return false;
    fclose(f);
    return true;
}

// Start-up timing (bench/run.sh): with KRO_EXIT_AFTER_FIRST_FRAME set, the
// first frame swapped (the title screen's) writes "first frame" to standard
// output and the run then stops as on a window close.
const bool exitAfterFirstFrame = getenv("KRO_EXIT_AFTER_FIRST_FRAME") != nullptr;

void takeScreenshot() {
    // Pictures of earlier runs stay: take the next number that is free.
    char name[32];
    do {
        snprintf(name, sizeof name, "screenshot%d.bmp", screenshotCounter++);
    } while (fileExists(name));
    if (display && display->screenshot(name)) {
        printf("saved %s\n", name);
        fflush(stdout);
    }
}

}  // namespace

void runScene(Scene& scene) {
    for (;;) {
        if (scene.isFinished()) return;
        Uint32 start = sceneTicks();
        scene.update();
        ++sceneTickCount;
        scene.draw();
        glFlush();
        SDL_GL_SwapBuffers();
        if (exitAfterFirstFrame) {
            glFinish();
            puts("first frame");
            fflush(stdout);
            throw Scene::QuitNotification();
        }

        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_KEYDOWN) {
                if (event.key.keysym.sym == SDLK_F12)
                    takeScreenshot();
                else
                    scene.keyPressed(&event.key.keysym);
            } else if (event.type == SDL_QUIT) {
                throw Scene::QuitNotification();
            }
        }

        Uint32 elapsed = sceneTicks() - start;
        // A slow pass is not made up: the game slows down instead.
        if (!options.flatout && elapsed < 20) sceneDelay(20 - elapsed);
    }
}
