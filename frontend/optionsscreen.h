#pragma once
#include "engine/menu.h"
#include "engine/scene.h"

// Resolution, colour depth and full screen; ACCEPT applies and saves them.
class OptionsMenu : public Menu {
public:
    // Item ids: FULLSCREEN stands below BIT DEPTH but has the lower id.
    enum { Resolution = 0, Fullscreen = 1, BitDepth = 2, Accept = 3, Cancel = 4 };

    // Reads the current mode of the global display.
    OptionsMenu();
    void update() override;
    void draw() override;
    void onSelect(int id) override;
    void onLeft(int id) override;
    void onRight(int id) override;

    void accept();

    bool done;
    int modeIndex;   // into display->modes
    bool fullscreen;
    int depth;       // 16 or 32
};

class OptionsScreen : public Scene {
public:
    void draw() override;
    void update() override;
    bool isFinished() override;

    OptionsMenu menu;
};
