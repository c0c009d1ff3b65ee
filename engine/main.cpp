// Kro: start-up, the front end and the orderly stop.
#include <SDL/SDL.h>

#include <Stk.h>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "engine/controller.h"
#include "engine/display.h"
#include "engine/game.h"
#include "engine/options.h"
#include "engine/paths.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/wobbly.h"
#include "frontend/highscores.h"
#include "frontend/optionsscreen.h"
#include "frontend/title.h"
#include "sound/soundmgr.h"
#include "world/agent.h"
#include "world/levelfile.h"

namespace {

void reportFailure(const char* message) { fprintf(stderr, "Exception:\n%s\n", message); }

// Soak-test diagnostic: with KRO_POOL_REPORT set in the environment, the
// agent pool's size and the game time so far go to standard output after
// every attract demo and at the stop, so a long run can show that no agent
// outlives its level and the pool stops growing.
void reportPool(const char* when) {
    static const bool wanted = getenv("KRO_POOL_REPORT") != nullptr;
    if (!wanted || !agentPool) return;
    printf("pool: %s, %zu blocks, %d live agents, %d at most, %lu ticks\n", when,
           agentPool->blocks.size(), liveAgentCount(), peakAgentCount(), sceneTickCount);
    fflush(stdout);
}

void startSound() {
    if (!options.nosound) {
        try {
            createRealSoundMgr();
        } catch (Wobbly& w) {
            // The game goes on without sound.
            fprintf(stderr, "Sound error:\n%s\n", w.message);
        }
    }
    if (!soundMgr) createNullSoundMgr();
}

// Releases exactly what start-up managed to create.
void stop() {
    destroySoundMgr();
    delete menuController;
    menuController = nullptr;
    delete standardController;
    standardController = nullptr;
    releaseGameTextures();
    delete display;
    display = nullptr;
    SDL_Quit();
    reportPool("exit");
    destroyAgentPool();
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    try {
        createAgentPool();
        loadOptions(options, argc, argv);
        setDataDir();
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK) != 0)
            throw Wobbly::withReason("SDL_Init() failed", SDL_GetError());
        SDL_WM_SetCaption("Kro", nullptr);

        display = new Display(options.width, options.height, options.depth, options.fullscreen);
        createGameTextures();

        standardController = new StandardController;
        menuController = new LatchedController(standardController);
        startSound();

        // From here on every way out writes the high-score file.
        HighScoreTable highScores;
        srand(SDL_GetTicks());
        readLevelScript(dataPath("levels"), levelDefinitions);

        bool exitRequested = false;
        while (!exitRequested) {
            bool playRequested = false;
            {
                // A new one every pass: a new tag line and a fresh menu.
                TitleScreen title;
                runScene(title);
                switch (title.result()) {
                case TitleChoice::Exit:
                    exitRequested = true;
                    break;
                case TitleChoice::Play:
                    playRequested = true;
                    break;
                case TitleChoice::Idle:
                    runAttractDemo(highScores);
                    reportPool("demo");
                    break;
                case TitleChoice::Options: {
                    OptionsScreen optionsScreen;
                    runScene(optionsScreen);
                    break;
                }
                }
            }
            // The title screen is gone before a game starts.
            if (playRequested) playGame(highScores);
        }
    } catch (Wobbly& w) {
        reportFailure(w.message);
        status = 1;
    } catch (Scene::QuitNotification&) {
        // The window was closed: a normal way out.
    } catch (stk::StkError& e) {
        reportFailure(e.getMessage().c_str());
        status = 1;
    } catch (std::exception& e) {
        reportFailure(e.what());
        status = 1;
    } catch (...) {
        reportFailure("Unknown error");
        status = 1;
    }
    stop();
    return status;
}
