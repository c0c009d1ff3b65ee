#pragma once
#include "engine/menu.h"

// RESUME (0) / QUIT (1), opened by Escape during a level.
class PauseMenu : public Menu {
public:
    PauseMenu();
    void draw() override;
    void onSelect(int id) override;

    bool done;    // an item was chosen
    int choice;   // valid once done: 0 RESUME, 1 QUIT
};
