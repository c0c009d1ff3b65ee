#include "frontend/highscorescreen.h"

#include <GL/gl.h>
#include <cstring>

#include "engine/controller.h"
#include "engine/text.h"
#include "engine/texture.h"
#include "frontend/highscores.h"

namespace {

const int showTicks = 400;
// Room a row may take: the screen's 640 units less a small margin.
const float rowRoom = 624;

void drawCentred(float y, const std::string& text, float w, float h) {
    glPushMatrix();
    glTranslatef(0, y, 0);
    drawText(fontTexture, text, true, w, h);
    glPopMatrix();
}

}  // namespace

HighScoreScreen::HighScoreScreen(HighScoreTable& table_) : table(&table_), countdown(showTicks), editRow(-1) {}

void HighScoreScreen::setEditRow(int row) { editRow = row; }

bool HighScoreScreen::isNameCharacter(int c) {
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= '0' && c <= '9') return true;
    return c != 0 && strchr(" !',-.:", c) != nullptr;
}

float HighScoreScreen::fittedWidth(float charWidth, size_t length) {
    if (length == 0 || charWidth * length <= rowRoom) return charWidth;
    return rowRoom / length;
}

void HighScoreScreen::update() {
    // The table waits for the name however long it takes.
    if (editRow >= 0) return;
    --countdown;
    if (menuController->fire()) countdown = 0;
}

bool HighScoreScreen::isFinished() { return countdown <= 0; }

void HighScoreScreen::keyPressed(SDL_keysym* key) {
    if (editRow < 0) {
        countdown = 0;
        return;
    }
    if (key->sym == SDLK_RETURN) {
        editRow = -1;
        return;
    }
    // Only plain ASCII goes into a name; the test comes before upper-casing
    // so that no code above 127 can fold into a letter.
    const Uint16 unicode = key->unicode;
    if (unicode >= 128) return;

    std::string& name = table->rows[editRow].name;
    if (key->sym == SDLK_LEFT || key->sym == SDLK_BACKSPACE) {
        if (!name.empty()) name.erase(name.size() - 1);
        return;
    }
    int c = unicode;
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    if (isNameCharacter(c) && name.size() < maxNameLength) name += static_cast<char>(c);
}

void HighScoreScreen::draw() {
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    glColor4f(1, 1, 1, 1);

    if (editRow >= 0)
        drawCentred(160, "ENTER NAME", 16, 16);
    else
        drawCentred(160, "HIGHSCORES", 32, 32);

    for (int i = 0; i < 10; ++i) {
        const HighScoreEntry& row = table->rows[i];
        const std::string text = std::to_string(row.score) + " " + row.name;
        float size;
        if (i == editRow) {
            glColor4f(1, 1, 0, 1);
            size = 16;
        } else {
            glColor4f(1, 1, 1, 1);
            size = 16 - 0.5f * i;
        }
        // A name from an edited file may be any length: squeeze the row
        // rather than let it run off the screen.
        drawCentred(110 - 24.0f * i, text, fittedWidth(size, text.size()), size);
    }
}
