/*
 * OptionsMenu holds a pending video mode, colour depth and full-screen choice. It takes these from
 * the global display when built, and the Menu's left, right and select callbacks change them.
 * Nothing reaches the display or the saved options until accept runs. draw shows each setting's
 * value beside its label, with grey arrows on the selected row for the ways it can still move.
 * OptionsScreen is a Scene around the menu and finishes once the menu sets done, on ACCEPT or
 * CANCEL.
 */
#include "frontend/optionsscreen.h"

#include <GL/gl.h>
#include <cstdio>
#include <string>

#include "engine/colour.h"
#include "engine/display.h"
#include "engine/options.h"
#include "engine/text.h"
#include "engine/texture.h"
#include "sound/soundmgr.h"

namespace {

// The y values match the label positions given to the items in the constructor, so each value sits
// on its label's line.
const float valueX = 128;
const float resolutionY = 45;
const float depthY = 15;
const float fullscreenY = -15;

// Plays effect 0, and does nothing while no sound manager has been made.
void playChangeSound() {
    if (soundMgr) soundMgr->play(0);
}

// A flat grey arrow 8 wide and 20 high whose tip points along dir (-1 or +1).
void drawArrow(float x, float y, float dir) {
    // Texturing and blending are turned off for a flat, opaque triangle, and they stay off when
    // the function returns.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor4f(0.5f, 0.5f, 0.5f, 1);
    glBegin(GL_TRIANGLES);
    // With x 100, y 0 and dir +1 the tip is at (104, 0) and the base runs from (96, 10) to (96,
    // -10).
    glVertex2f(x + 4 * dir, y);
    glVertex2f(x - 4 * dir, y + 10);
    glVertex2f(x - 4 * dir, y - 10);
    glEnd();
}

}  // namespace

OptionsMenu::OptionsMenu() : done(false), modeIndex(0), fullscreen(false), depth(32) {
    addItem(new MenuItem(Resolution, Vec2(-100, 45), "RESOLUTION", true));
    addItem(new MenuItem(BitDepth, Vec2(-100, 15), "BIT DEPTH", true));
    addItem(new MenuItem(Fullscreen, Vec2(-100, -15), "FULLSCREEN", true));
    addItem(new MenuItem(Accept, Vec2(0, -80), "ACCEPT", true));
    addItem(new MenuItem(Cancel, Vec2(0, -110), "CANCEL", true));

    // A negative result means the current size is not in the mode list, and the first mode is
    // shown instead.
    int found = display->findMode(display->getSize());
    modeIndex = found < 0 ? 0 : found;
    depth = display->getDepth();
    fullscreen = display->isFullscreen();
}

void OptionsMenu::update() { Menu::update(); }

// Select on a two-valued setting toggles it as a right press would, and Resolution is left
// unchanged.
void OptionsMenu::onSelect(int id) {
    switch (id) {
    case Fullscreen:
    case BitDepth:
        onRight(id);
        break;
    case Accept:
        accept();
        break;
    case Cancel:
        done = true;
        break;
    default:
        break;
    }
}

// The toggles change the same way in either direction, so left reuses onRight. The change sound
// plays even when the mode index is already at its first entry.
void OptionsMenu::onLeft(int id) {
    switch (id) {
    case Resolution:
        if (modeIndex > 0) --modeIndex;
        playChangeSound();
        break;
    case Fullscreen:
    case BitDepth:
        onRight(id);
        break;
    default:
        break;
    }
}

void OptionsMenu::onRight(int id) {
    switch (id) {
    case Resolution:
        // Stops at the last mode. With an empty list the limit is -1 and nothing moves.
        if (modeIndex < static_cast<int>(display->modes.size()) - 1) ++modeIndex;
        playChangeSound();
        break;
    case Fullscreen:
        fullscreen = !fullscreen;
        playChangeSound();
        break;
    case BitDepth:
        // Any depth other than 32, such as 24 read from the display, becomes 32 on the first
        // toggle.
        depth = depth == 32 ? 16 : 32;
        playChangeSound();
        break;
    default:
        break;
    }
}

void OptionsMenu::accept() {
    // done is set first, so the screen closes whether the display takes the mode or refuses it.
    done = true;
    // The old values are kept so that a refused mode can be undone field by field.
    const Options before = options;
    const VideoMode& mode = display->modes[modeIndex];
    options.fullscreen = fullscreen;
    options.width = mode.width;
    options.height = mode.height;
    options.depth = depth;
    if (!display->changeMode(options.width, options.height, options.depth, options.fullscreen)) {
        // Saving a mode the display refused would make it the one tried at
        // every later start, where it fails again and the game never opens.
        options.fullscreen = before.fullscreen;
        options.width = before.width;
        options.height = before.height;
        options.depth = before.depth;
        return;
    }
    saveOptions(options);
}

void OptionsMenu::draw() {
    const VideoMode& mode = display->modes[modeIndex];
    char resolution[32];
    snprintf(resolution, sizeof resolution, "%dX%d", mode.width, mode.height);

    struct Row {
        int id;
        float y;
        std::string value;
    };
    const Row rows[3] = {
        {Resolution, resolutionY, resolution},
        {BitDepth, depthY, depth == 32 ? "32" : "16"},
        {Fullscreen, fullscreenY, fullscreen ? "YES" : "NO"},
    };
    // selected is an iterator into items. At end() no row counts as selected and no arrows are
    // drawn.
    const int selectedId = selected == items.end() ? -1 : (*selected)->id;
    const int lastMode = static_cast<int>(display->modes.size()) - 1;

    for (const Row& row : rows) {
        glColor4f(whiteColour.r, whiteColour.g, whiteColour.b, whiteColour.a);
        glPushMatrix();
        glTranslatef(valueX, row.y, 0);
        drawText(fontTexture, row.value, true, 16, 16);
        glPopMatrix();

        if (row.id != selectedId) continue;
        // For "640X480", 7 characters, w is 16*7+16 = 128, so the arrows stand 64 units either
        // side of valueX. That is one character clear of the 112-unit centred text.
        float w = 16.0f * row.value.size() + 16;
        // An arrow is hidden only on Resolution at either end of the list. The toggles always show
        // both arrows.
        bool left = row.id != Resolution || modeIndex > 0;
        bool right = row.id != Resolution || modeIndex < lastMode;
        if (left) drawArrow(valueX - w / 2, row.y, -1);
        if (right) drawArrow(valueX + w / 2, row.y, 1);
    }

    // The base menu draws the labels after the values.
    Menu::draw();
}

void OptionsScreen::draw() {
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    menu.draw();
}

void OptionsScreen::update() { menu.update(); }

bool OptionsScreen::isFinished() { return menu.done; }
