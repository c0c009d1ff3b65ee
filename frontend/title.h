#pragma once
#include "engine/menu.h"
#include "engine/scene.h"

// What the title screen tells the front-end loop to do next.
enum class TitleChoice : int {
    Idle = 0,      // the menu saw no input for more than titleIdleTimeout
    Play = 1,
    Exit = 2,
    Options = 3,
};

// Seconds without menu input before the attract demo starts.
extern const float titleIdleTimeout;

const int tagLineCount = 24;
extern const char* const tagLines[tagLineCount];

// The address line in the top-left corner.
extern const char* const titleWebAddress;

class TitleMenu : public Menu {
public:
    TitleMenu();
    void onSelect(int id) override;

    int choice;   // the chosen item's id, once done
    bool done;
};

class TitleScreen : public Scene {
public:
    TitleScreen();

    void draw() override;
    void update() override;
    bool isFinished() override;

    TitleChoice result() const;

    int tagLine;
    TitleMenu menu;
};
