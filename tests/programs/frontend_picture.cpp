// Draws one front-end screen in a 640 x 480 window and saves it as a BMP,
// the picture the end-to-end scenarios expect to see in the game's window.
//
//   frontend_picture OUT.bmp title
//   frontend_picture OUT.bmp gameover POINTS LEVEL
//   frontend_picture OUT.bmp completion COMPLETIONS
//   frontend_picture OUT.bmp highscores EDITROW   (reads ./highscores)
#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/texture.h"
#include "engine/wobbly.h"
#include "frontend/gameover.h"
#include "frontend/highscores.h"
#include "frontend/highscorescreen.h"
#include "frontend/title.h"

namespace {

int usage() {
    fprintf(stderr, "usage: frontend_picture OUT.bmp title | gameover POINTS LEVEL | "
                    "completion N | highscores EDITROW\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string out = argv[1];
    const std::string what = argv[2];
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    try {
        display = new Display(640, 480, 32, false);
        fontTexture = new FileTexture(KRO_SOURCE_DIR "/data/font.png");
        display->addTexture(fontTexture);

        // The table would write itself back when destroyed: keep a copy of it
        // only for as long as the picture needs it.
        std::unique_ptr<HighScoreTable> table;
        std::unique_ptr<Scene> scene;
        if (what == "title" && argc == 3) {
            scene.reset(new TitleScreen);
        } else if (what == "gameover" && argc == 5) {
            scene.reset(new GameOver(atoi(argv[3]), atoi(argv[4])));
        } else if (what == "completion" && argc == 4) {
            scene.reset(new CompletionScreen(atoi(argv[3])));
        } else if (what == "highscores" && argc == 4) {
            table.reset(new HighScoreTable);
            table->writable = false;
            HighScoreScreen* screen = new HighScoreScreen(*table);
            screen->setEditRow(atoi(argv[3]));
            scene.reset(screen);
        } else {
            status = usage();
        }
        if (scene) {
            // As runScene shows a frame: draw, flush, swap, then read it.
            scene->draw();
            glFlush();
            SDL_GL_SwapBuffers();
            if (!display->screenshot(out)) status = 1;
        }
    } catch (Wobbly& w) {
        fprintf(stderr, "%s\n", w.message);
        status = 1;
    }
    if (display && fontTexture) display->removeTexture(fontTexture);
    delete fontTexture;
    delete display;
    SDL_Quit();
    return status;
}
