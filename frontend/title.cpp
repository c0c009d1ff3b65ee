/*
 * Draws the title screen: a large title, a grey address and version line along the top, one tag
 * line picked at random when the screen is built, and a three-item menu. TitleMenu records the
 * chosen item's id and sets done. TitleScreen finishes on that, or once the menu's idle time
 * passes titleIdleTimeout, and result turns the id into a TitleChoice.
 */
#include "frontend/title.h"

#include <GL/gl.h>

#include "engine/random.h"
#include "engine/text.h"
#include "engine/texture.h"

const float titleIdleTimeout = 5.0f;

const char* const titleWebAddress = "WWW.KRO.EXAMPLE.ORG";

const char* const tagLines[tagLineCount] = {
    "WHEN GAMES GO BAD!",
    "MMMMM... BRAIN CANDY...",
    "A KINDER, GENTLER SHOOT-EM-UP",
    "NOW WITH 50 PERCENT MORE INNOVATION!",
    "HAND CRAFTED FOR YOUR GAMING ENJOYMENT",
    "A NEW PARADIGM FOR INTERACTIVE ELECTRONIC ENTERTAINMENT",
    "LET'S TAKE OFF AND NUKE THE SITE FROM ORBIT",
    "DARING. THOUGHT-PROVOKING. PROVOCATIVE.",
    "NOW IN COLOUR",
    "FULL OF RETRO GOODNESS",
    "MADE FROM THE FINEST NATURAL INGREDIENTS",
    "HOME-STYLE... JUST LIKE MOM USED TO CODE!",
    "25 PERCENT MORE IRONY THAN THE NEXT LEADING BRAND!",
    "ONE MORE STEP DOWN THE DARK PATH",
    "YOU KNOW... FOR THE KIDS!",
    "HOURS OF FUN FOR THE WHOLE FAMILY!",
    "THERE IS NO SPOON.",
    "SHARE AND ENJOY.",
    "MUST... DESTROY... MANKIND...",
    "WE'RE ALL GOING TO DIE.",
    "IT ROCKS. AND IT'S XTREME.",
    "JUST ONE MICROSCOPIC COG IN A CATASTROPHIC PLAN",
    "HAPPINESS IS BACK IN STYLE",
    "ENTERPRISE EDITION",
};

namespace {

void drawTextAt(float x, float y, const char* text, bool centred, float w, float h) {
    glPushMatrix();
    glTranslatef(x, y, 0);
    drawText(fontTexture, text, centred, w, h);
    glPopMatrix();
}

}  // namespace

// The ids 0, 1 and 2 are the ones result maps to Play, Options and Exit.
TitleMenu::TitleMenu() : choice(0), done(false) {
    addItem(new MenuItem(0, Vec2(0, -20), "PLAY", true));
    addItem(new MenuItem(1, Vec2(0, -50), "OPTIONS", true));
    addItem(new MenuItem(2, Vec2(0, -80), "EXIT", true));
}

void TitleMenu::onSelect(int id) {
    done = true;
    choice = id;
}

TitleScreen::TitleScreen() : tagLine(0) {
    tagLine = static_cast<int>(randomUnit() * tagLineCount);
}

void TitleScreen::draw() {
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();

    glColor4f(1, 1, 1, 1);
    drawTextAt(0, 150, "KRO", true, 64, 64);

    glColor4f(0.4f, 0.4f, 0.4f, 1);
    // Small 8 by 10 left-aligned text, placed by its left edge at x -312 and 280.
    drawTextAt(-312, 228, titleWebAddress, false, 8, 10);
    drawTextAt(280, 228, "V1.1", false, 8, 10);

    glColor4f(1, 1, 1, 1);
    drawTextAt(0, 100, tagLines[tagLine], true, 11, 12);

    menu.draw();
}

void TitleScreen::update() { menu.update(); }

// A choice and a timeout both end the screen, and result tells them apart by done.
bool TitleScreen::isFinished() { return menu.done || menu.idleSeconds > titleIdleTimeout; }

// The ids are mapped by hand because the enum's numbers differ: item 1 is OPTIONS, but TitleChoice
// 1 is Play. Any other id, or no choice at all, gives Idle.
TitleChoice TitleScreen::result() const {
    if (!menu.done) return TitleChoice::Idle;
    switch (menu.choice) {
    case 0: return TitleChoice::Play;
    case 1: return TitleChoice::Options;
    case 2: return TitleChoice::Exit;
    default: return TitleChoice::Idle;
    }
}
