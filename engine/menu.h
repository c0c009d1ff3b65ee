/*
 * Declares menu items and the Menu base class. Subclasses react through onSelect, onLeft and
 * onRight, which do nothing by default.
 */
#pragma once
#include <list>
#include <string>
#include "engine/colour.h"
#include "world/vec2.h"

class MenuItem {
public:
    MenuItem(int id, const Vec2& pos, const std::string& label, bool centred);
    virtual ~MenuItem() {}
    void setSelected(bool on);
    void draw();

    int id;
    Vec2 pos;
    std::string label;
    /* 1 while selected, otherwise 0. */
    int selected;
    float highlight;
    /* Stays in [0, 1) and wraps to 0. */
    float phase;
    /* Any nonzero value draws the label centred on pos. */
    float centred;
};

class Menu {
public:
    Menu();
    virtual void update();
    virtual void draw();
    virtual ~Menu();
    virtual void onSelect(int id) { (void)id; }
    virtual void onLeft(int id) { (void)id; }
    virtual void onRight(int id) { (void)id; }
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    void addItem(MenuItem* item);

    std::list<MenuItem*> items;
    std::list<MenuItem*>::iterator selected;
    /* Reset to 0 by any input in update. */
    float idleSeconds;
};

extern const ColourRamp menuHighlightRamp;
