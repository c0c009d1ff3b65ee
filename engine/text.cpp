/*
 * Draws bitmap-font text and circle outlines in immediate-mode OpenGL with the current matrix and
 * colour, and finds which texture extensions the driver offers. probeGLExtensionString splits the
 * extension list at spaces and hands each word to examineExtension, which sets the capability
 * globals and, for multitexture, loads two entry points through SDL.
 */
#include "engine/text.h"

#include <SDL/SDL.h>
#include <cmath>
#include <cstring>

#include "engine/options.h"
#include "engine/texture.h"

bool hasMultitexture = false;
int maxTextureUnits = 0;
bool hasTextureEnvAdd = false;
PFNGLACTIVETEXTUREARBPROC pglActiveTextureARB = nullptr;
PFNGLMULTITEXCOORD2FARBPROC pglMultiTexCoord2fARB = nullptr;

void drawText(Texture* font, const std::string& text, bool centred, float charWidth, float charHeight) {
    glBindTexture(GL_TEXTURE_2D, font->glName);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Centred text starts half its width to the left of the origin and half a cell below it: nine
    // characters 16 wide start at x = -72.
    float x = 0, y0 = 0;
    if (centred) {
        x = -(text.size() * charWidth) / 2;
        y0 = -charHeight / 2;
    }

    const float cell = 1.0f / 16;
    glBegin(GL_QUADS);
    for (unsigned char c : text) {
        // Unsigned, so codes 128 to 255 take the lower half of the font.
        float s0 = (c % 16) / 16.0f, t0 = (c / 16) / 16.0f;
        float s1 = s0 + cell, t1 = t0 + cell;
        // 'A' (65) takes column 1, row 4, so s0 = 0.0625 and t0 = 0.25; the cell's t0 edge goes on
        // the quad's upper side.
        glTexCoord2f(s0, t0);
        glVertex2f(x, y0 + charHeight);
        glTexCoord2f(s1, t0);
        glVertex2f(x + charWidth, y0 + charHeight);
        glTexCoord2f(s1, t1);
        glVertex2f(x + charWidth, y0);
        glTexCoord2f(s0, t1);
        glVertex2f(x, y0);
        x += charWidth;
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void drawCircle(const Vec2& centre, float radius) {
    const float step = static_cast<float>(M_PI / 32);
    const float fullTurn = static_cast<float>(2 * M_PI);
    glBegin(GL_LINE_LOOP);
    float a = 0;
    for (;;) {
        // Using sin for x and cos for y puts angle 0 at the top and turns clockwise as the angle
        // grows; the loop stops short of a full turn, and GL_LINE_LOOP closes the last segment.
        glVertex2f(static_cast<float>(centre.x + sin(a) * radius),
                   static_cast<float>(centre.y + cos(a) * radius));
        float next = a + step;
        if (!(next < fullTurn)) break;
        a = next;
    }
    glEnd();
}

namespace {

void examineExtension(const char* word, size_t length) {
    // Whole words only: the length test stops a longer extension name that merely begins with one
    // of these from matching.
    auto is = [&](const char* name) { return strlen(name) == length && strncmp(word, name, length) == 0; };
    if (!options.nomultitexture && (is("GL_ARB_multitexture") || is("GL_EXT_multitexture"))) {
        pglActiveTextureARB =
            reinterpret_cast<PFNGLACTIVETEXTUREARBPROC>(SDL_GL_GetProcAddress("glActiveTextureARB"));
        pglMultiTexCoord2fARB =
            reinterpret_cast<PFNGLMULTITEXCOORD2FARBPROC>(SDL_GL_GetProcAddress("glMultiTexCoord2fARB"));
        if (pglActiveTextureARB && pglMultiTexCoord2fARB) {
            glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &maxTextureUnits);
            hasMultitexture = true;
        }
    } else if (is("GL_ARB_texture_env_add")) {
        hasTextureEnvAdd = true;
    }
}

}  // namespace

void probeGLExtensions() {
    probeGLExtensionString(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
}

void probeGLExtensionString(const char* all) {
    if (!all) return;
    const char* start = all;
    for (const char* p = all;; ++p) {
        // A doubled or trailing space gives an empty word, which matches no name.
        if (*p == ' ' || *p == '\0') {
            examineExtension(start, p - start);
            if (*p == '\0') break;
            start = p + 1;
        }
    }
}
