// Runs one scene with runScene in a 640 x 480 window captioned "Kro", for
// the end-to-end screenshot scenario. The picture: top half red, bottom half
// blue, a green square in the top left corner. Q ends the scene; closing
// the window ends the program too. Exit status 0 on either way out.
#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdio>

#include "engine/display.h"
#include "engine/options.h"
#include "engine/scene.h"
#include "engine/wobbly.h"
#include "support/glwindow.h"

namespace {

struct Picture : Scene {
    bool done = false;
    int ticks = 0;
    void update() override {
        // Never outlive a forgotten test by more than a minute.
        if (++ticks > 50 * 60) done = true;
    }
    void draw() override {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        fillRect(-320, 0, 320, 240, 1, 0, 0);
        fillRect(-320, -240, 320, 0, 0, 0, 1);
        fillRect(-320, 180, -260, 240, 0, 1, 0);
    }
    bool isFinished() override { return done; }
    void keyPressed(SDL_keysym* key) override {
        if (key->sym == SDLK_q) done = true;
    }
};

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_WM_SetCaption("Kro", nullptr);
    int status = 0;
    try {
        display = new Display(640, 480, 32, false);
        Picture picture;
        runScene(picture);
    } catch (const Wobbly& w) {
        fprintf(stderr, "Exception:\n%s\n", w.message);
        status = 1;
    } catch (const Scene::QuitNotification&) {
    }
    delete display;
    display = nullptr;
    SDL_Quit();
    return status;
}
