/*
 * Draws a list of menu items and moves a selection through them from menuController's input. A
 * selected item's label pulses in size and cycles through the highlight ramp. A freshly selected
 * item also starts larger, and that extra size decays every update. Menu owns its items, and
 * update is meant to run once per tick. Up and down move the selection, while left, right and fire
 * go to virtual hooks that receive the selected item's id.
 */
#include "engine/menu.h"

#include <GL/gl.h>
#include <cmath>

#include "engine/controller.h"
#include "engine/text.h"
#include "engine/texture.h"
#include "sound/soundmgr.h"

namespace {
const Colour highlightColours[2] = {{1, 1, 0, 1}, {0.7f, 0.2f, 0, 1}};

void playMoveSound() {
    if (soundMgr) soundMgr->play(1);
}
}  // namespace

const ColourRamp menuHighlightRamp = {highlightColours, 2};

MenuItem::MenuItem(int id_, const Vec2& pos_, const std::string& label_, bool centred_)
    : id(id_), pos(pos_), label(label_), selected(0), highlight(0), phase(0), centred(centred_ ? 1.0f : 0.0f) {}

// Deselecting clears highlight at once; selecting restarts its decay from 1.
void MenuItem::setSelected(bool on) {
    selected = on ? 1 : 0;
    highlight = on ? 1.0f : 0.0f;
}

void MenuItem::draw() {
    glPushMatrix();
    Colour colour;
    float width, height;
    if (selected) {
        // phase gains 0.01 per update, so one cycle takes 100 updates. Width and height swing
        // between 23 and 25 a quarter-cycle apart.
        colour = sampleRamp(menuHighlightRamp, phase, false);
        width = static_cast<float>(24 + sin(2 * M_PI * phase));
        height = static_cast<float>(24 + cos(2 * M_PI * phase));
    } else {
        colour = whiteColour;
        width = height = 16;
    }
    // Just selected, highlight is 1 and a size is about 40. After 10 updates, 0.9^10 ≈ 0.35, so it
    // is about 29.6.
    width += 16 * highlight;
    height += 16 * highlight;
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    glTranslatef(pos.x, pos.y, 0);
    drawText(fontTexture, label, centred != 0, width, height);
    glPopMatrix();
}

// selected is end() until addItem selects the first item added.
Menu::Menu() : selected(items.end()), idleSeconds(0) {}

Menu::~Menu() {
    // Items are owned here; each pointer given to addItem is deleted with the menu.
    for (MenuItem* item : items) delete item;
}

void Menu::addItem(MenuItem* item) {
    items.push_back(item);
    if (items.size() == 1) {
        selected = items.begin();
        item->setSelected(true);
    }
}

void Menu::update() {
    for (MenuItem* item : items) {
        item->highlight *= 0.9f;
        item->phase += 0.01f;
        if (item->phase >= 1) item->phase = 0;
    }

    float x = menuController->xAxis();
    float y = menuController->yAxis();
    bool fire = menuController->fire();
    if (x != 0 || y != 0 || fire)
        idleSeconds = 0;
    else
        idleSeconds += 0.02f;

    // Checked before any use of selected, which is end() in an empty menu.
    if (items.empty()) return;

    // Up moves to the previous item and stops at the first without wrapping; the sound still plays
    // at the edge.
    if (y > 0) {
        playMoveSound();
        (*selected)->setSelected(false);
        if (selected != items.begin()) --selected;
        (*selected)->setSelected(true);
    }
    if (y < 0) {
        playMoveSound();
        (*selected)->setSelected(false);
        // Down stops on the last item instead of leaving selected at end().
        ++selected;
        if (selected == items.end()) --selected;
        (*selected)->setSelected(true);
    }

    // The hooks get the id selected after this update's movement.
    int id = (*selected)->id;
    if (x < 0)
        onLeft(id);
    else if (x > 0)
        onRight(id);
    if (fire) onSelect(id);
}

void Menu::draw() {
    for (MenuItem* item : items) item->draw();
}
