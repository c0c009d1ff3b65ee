#pragma once
#include <string>
#include "engine/scene.h"

class HighScoreTable;

// The ten best scores; after a game that made the table, the new row's name
// is typed here. Needs SDL's Unicode translation on while a row is edited.
class HighScoreScreen : public Scene {
public:
    explicit HighScoreScreen(HighScoreTable& table);

    // Opens a row for name entry; -1 for none.
    void setEditRow(int row);

    void draw() override;
    void update() override;
    bool isFinished() override;
    void keyPressed(SDL_keysym* key) override;

    // Whether a character may go into a name (after upper-casing).
    static bool isNameCharacter(int c);
    // The character width at which a row's text of this many characters,
    // drawn at the given width, fits the screen.
    static float fittedWidth(float charWidth, size_t length);

    static const size_t maxNameLength = 16;

    HighScoreTable* table;
    int countdown;   // ticks left
    int editRow;     // -1 while no name is being typed
};
