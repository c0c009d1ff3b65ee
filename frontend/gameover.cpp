/*
 * Two end-of-game scenes for runScene: each update adds 0.02 to a timer, one tick at 50 a second,
 * and each draw clears the screen and prints centred lines in the font texture. GameOver ends
 * itself after ten seconds, or on fire or any key once half a second has passed; CompletionScreen
 * ends only on a key after two seconds.
 */
#include "frontend/gameover.h"

#include <GL/gl.h>
#include <cstdio>

#include "engine/controller.h"
#include "engine/text.h"
#include "engine/texture.h"
#include "sound/soundmgr.h"

namespace {

// Input in the first half second is most likely fire still held from the
// level, so it is not taken as a wish to leave.
const float gameOverDeafTime = 0.5f;
const float gameOverShowTime = 10.0f;
const float completionDeafTime = 2.0f;

// The push and pop keep each line's translation from carrying over into the next.
void drawCentred(float x, float y, const char* text, float w, float h) {
    glPushMatrix();
    glTranslatef(x, y, 0);
    drawText(fontTexture, text, true, w, h);
    glPopMatrix();
}

}  // namespace

GameOver::GameOver(int points_, int levelNumber_)
    : timer(0), points(points_), levelNumber(levelNumber_), done(false) {
    if (soundMgr) soundMgr->play(6);
}

void GameOver::draw() {
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();

    glColor4f(1, 1, 1, 1);
    drawCentred(0, 30, "GAME OVER", 16, 16);

    char text[64];
    glColor4f(0.6f, 0.6f, 0.6f, 1);
    snprintf(text, sizeof text, "LEVEL %d", levelNumber);
    drawCentred(0, 0, text, 8, 8);
    snprintf(text, sizeof text, "%d POINTS", points);
    drawCentred(0, -20, text, 12, 12);
}

void GameOver::update() {
    timer += 0.02f;
    // At 0.02 a tick this is about 500 ticks.
    if (timer > gameOverShowTime) done = true;
    // Read every tick, so a press is a new press even when it is ignored.
    bool fire = menuController->fire();
    // The test on the timer comes after the read, so a press during the deaf time is taken up and
    // ignored.
    if (fire && timer > gameOverDeafTime) done = true;
}

bool GameOver::isFinished() { return done; }

void GameOver::keyPressed(SDL_keysym* key) {
    (void)key;
    if (timer > gameOverDeafTime) done = true;
}

CompletionScreen::CompletionScreen(int completions_) : done(false), completions(completions_), timer(0) {}

// Three or more completions, and any negative count, take the default lines.
const char* CompletionScreen::firstLine(int completions) {
    switch (completions) {
    case 0: return "";
    case 1: return "NOW TRY IT AGAIN...";
    case 2: return "OH? YOU WANT MORE?";
    default: return "SHEESH! ARE YOU *STILL* HERE?";
    }
}

const char* CompletionScreen::secondLine(int completions) {
    switch (completions) {
    case 0: return "";
    case 1: return "...IN HEADBIG MODE!";
    case 2: return "OK... BUT NO MORE EXTRA LIVES!";
    default: return "KEEP GOING! KEEP GOING!";
    }
}

void CompletionScreen::draw() {
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();

    glColor4f(1, 1, 1, 1);
    drawCentred(0, 150, "COMPLETED!", 32, 32);
    drawCentred(0, 50, firstLine(completions), 16, 16);
    drawCentred(0, 0, secondLine(completions), 16, 16);
}

// Only counts time: this screen never ends without a key.
void CompletionScreen::update() { timer += 0.02f; }

bool CompletionScreen::isFinished() { return done; }

void CompletionScreen::keyPressed(SDL_keysym* key) {
    (void)key;
    if (timer > completionDeafTime) done = true;
}
