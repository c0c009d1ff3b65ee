#include "world/arena.h"

#include <GL/gl.h>
#include <cmath>

#include "engine/display.h"
#include "engine/random.h"

namespace {

const float twoPi = 6.2831853f;
const float angleStep = twoPi / 96;

struct Outline {
    float r, g, b;
    float jitter;   // half the range of the random radius offset
};

// Drawn in this order: a wide deep-blue fringe, a lighter line, a white core.
const Outline outlines[3] = {
    {0.0f, 0.0f, 1.0f, 6.0f},
    {0.5f, 0.5f, 1.0f, 2.0f},
    {0.9f, 0.9f, 1.0f, 1.0f},
};

}  // namespace

ArenaGlowTexture::ArenaGlowTexture() : CalculatedTexture(32, 32) {}

void ArenaGlowTexture::calc(float u, float v, Colour& out)
{
    (void)u;
    float a = v < 0.5f ? 2 * v : 2 * (1 - v);
    float a2 = a * a;
    out.r = 0.3f * a2 * a2;
    out.g = 0.3f * a2 * a2;
    out.b = 0.5f * a2;
    out.a = 1;
}

Arena::Arena(float radius) : radius(radius), glow(new ArenaGlowTexture)
{
    // Without a display (headless use) there is nothing to upload to.
    if (display)
        display->addTexture(glow);
}

Arena::~Arena()
{
    if (display)
        display->removeTexture(glow);
    delete glow;
}

void Arena::draw()
{
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);

    // Fresh jitter for every vertex of every frame: the wall shimmers.
    for (const Outline& o : outlines) {
        glColor3f(o.r, o.g, o.b);
        glBegin(GL_LINE_LOOP);
        for (float a = 0; a < twoPi; a += angleStep) {
            float r = radius + 2 * o.jitter * randomUnit() - o.jitter;
            glVertex2f(std::sin(a) * r, std::cos(a) * r);
        }
        glEnd();
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, glow->glName);
    glColor3f(1, 1, 1);
    glBegin(GL_TRIANGLE_STRIP);
    for (float a = 0; a < twoPi; a += angleStep) {
        float s = std::sin(a), c = std::cos(a);
        glTexCoord2f(0, 0);
        glVertex2f(s * (radius - 20), c * (radius - 20));
        glTexCoord2f(0, 1);
        glVertex2f(s * (radius + 20), c * (radius + 20));
    }
    glEnd();
}
