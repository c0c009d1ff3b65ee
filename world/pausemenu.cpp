/*
 * Builds the two-item pause menu and records the chosen id with done set for Level to read. Its
 * draw puts a translucent dark box under the items.
 */
#include "world/pausemenu.h"

#include <GL/gl.h>

PauseMenu::PauseMenu() : done(false), choice(0)
{
    addItem(new MenuItem(0, Vec2(0, 15), "RESUME", true));
    addItem(new MenuItem(1, Vec2(0, -15), "QUIT", true));
}

void PauseMenu::onSelect(int id)
{
    choice = id;
    done = true;
}

void PauseMenu::draw()
{
    // The menu ignores the level's camera.
    glMatrixMode(GL_MODELVIEW);
    // The identity matrix puts the box and the items at the screen centre.
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
    glColor4f(0, 0, 0, 0.6f);
    glBegin(GL_QUADS);
    glVertex2f(-100, 50);
    glVertex2f(100, 50);
    glVertex2f(100, -50);
    glVertex2f(-100, -50);
    glEnd();
    Menu::draw();
}
