#pragma once
// Menu input and sound for the front-end screens without a window: the
// global menuController latches a controller the test moves by hand, and a
// sound manager records what it was asked to play.
#include <gtest/gtest.h>
#include <SDL/SDL.h>
#include <vector>

#include "engine/controller.h"
#include "engine/menu.h"
#include "sound/soundmgr.h"

struct HandController : Controller {
    float x = 0, y = 0;
    bool firing = false;
    float xAxis() override { return x; }
    float yAxis() override { return y; }
    bool fire() override { return firing; }
};

struct SoundLog : SoundMgr {
    std::vector<int> played;
    void play(int effect) override { played.push_back(effect); }
    int loop(int) override { return -1; }
    void stop(int) override {}
};

// Installs the hand-moved menu input and the sound log for its lifetime.
struct ScreenInput {
    ScreenInput() {
        soundMgr = &sound;
        menuController = new LatchedController(&hand);
    }
    ~ScreenInput() {
        delete menuController;
        menuController = nullptr;
        soundMgr = nullptr;
    }
    ScreenInput(const ScreenInput&) = delete;
    ScreenInput& operator=(const ScreenInput&) = delete;
    // Rebuilds the latch, as if the hand had been in its present state all along.
    void relatch() {
        delete menuController;
        menuController = new LatchedController(&hand);
    }

    // Each a fresh press and its release: two menu ticks.
    void down(Menu& menu, int n = 1) {
        for (int i = 0; i < n; ++i) {
            hand.y = -1;
            menu.update();
            hand.y = 0;
            menu.update();
        }
    }
    void push(Menu& menu, float x) {
        hand.x = x;
        menu.update();
        hand.x = 0;
        menu.update();
    }
    void fire(Menu& menu) {
        hand.firing = true;
        menu.update();
        hand.firing = false;
        menu.update();
    }

    HandController hand;
    SoundLog sound;
};

class ScreenTest : public ::testing::Test {
protected:
    void relatch() { input.relatch(); }
    ScreenInput input;
    HandController& hand = input.hand;
    SoundLog& sound = input.sound;
};

inline SDL_keysym keyOf(SDLKey sym, Uint16 unicode = 0) {
    SDL_keysym key = {};
    key.sym = sym;
    key.unicode = unicode;
    return key;
}
