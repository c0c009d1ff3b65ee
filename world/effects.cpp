/*
 * Short-lived visual effects built as Dudes and advanced one tick per update. Each draw sets its
 * own blend and texture state. Frag is flagged absolute and draws in world coordinates; the others
 * draw in their own frame. DudeSpawnEffect holds a reference to a waiting enemy and adds it to
 * currentWorld once its warp-in ends. Its BlocksClear flag means a spawn still in progress keeps
 * the level from clearing.
 */
#include "world/effects.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

#include "engine/random.h"
#include "engine/text.h"
#include "engine/texture.h"
#include "sound/soundmgr.h"
#include "world/player.h"
#include "world/world.h"

namespace {

// Colour steps for the inner and outer edges of the blast ring; both end at alpha 0.
const Colour blastInner[3] = {
    {0.5f, 0, 0, 0.2f},
    {0.5f, 0, 0.2f, 0.1f},
    {0, 0, 0.4f, 0},
};

const Colour blastOuter[3] = {
    {1, 0.8f, 0, 0.5f},
    {0.9f, 0.5f, 0, 0.2f},
    {0.8f, 0, 0.5f, 0},
};

const Colour spawnColours[6] = {
    {1, 0, 0, 1},
    {0.5f, 0.5f, 0, 1},
    {0, 1, 0, 1},
    {0, 0.5f, 0.5f, 1},
    {0, 0, 1, 1},
    {0.5f, 0, 0.5f, 1},
};
const ColourRamp spawnRamp = {spawnColours, 6};

// With GL_ONE the effect is additive; with GL_ONE_MINUS_SRC_ALPHA it is an ordinary alpha blend.
void plainBlend(GLenum dst)
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, dst);
}

}  // namespace

// --- Frag

// Drawn in world coordinates: a big kill shows a thousand of these, and a
// matrix change around each one makes the OpenGL driver send every streak as
// a draw of its own (tens of milliseconds a frame with Mesa's llvmpipe).
Frag::Frag(const Vec2& at) : Dude(true)
{
    pos = at;
    heading = kroTwoPi * randomUnit();
    // Speeds run from 1 to 5 units per tick, and fade rates give lifetimes of about 20 to 50
    // ticks.
    speed = 1 + 4 * randomUnit();
    alpha = 1;
    fadeRate = 0.02f + 0.03f * randomUnit();
    flags = Uncounted;
}

Frag::~Frag() {}

void Frag::update()
{
    pos += Vec2(std::sin(heading), std::cos(heading)) * speed;
    alpha -= fadeRate;
    if (alpha < 0)
        alive = false;
}

void Frag::draw()
{
    plainBlend(GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_FLAT);
    glColor4f(1, 1, 0, alpha);
    // (0, 15) to (0, -15) in the streak's own frame.
    Vec2 tip = frameToWorld(heading, Vec2(0, 15));
    glBegin(GL_LINES);
    glVertex2f(pos.x + tip.x, pos.y + tip.y);
    glVertex2f(pos.x - tip.x, pos.y - tip.y);
    glEnd();
}

// --- BlastWave

BlastWave::BlastWave(const Vec2& at)
    : Dude(false), ringRadius(8), growth(20),
      innerFader(new ColourFader(blastInner, 3)), outerFader(nullptr)
{
    // If the second allocation throws, the destructor never runs, so innerFader is freed here
    // before rethrowing.
    try {
        outerFader = new ColourFader(blastOuter, 3);
    } catch (...) {
        delete innerFader;
        throw;
    }
    pos = at;
    flags = Uncounted;
    // Every blast ring starts with sound 1.
    soundMgr->play(1);
}

BlastWave::~BlastWave()
{
    delete innerFader;
    delete outerFader;
}

void BlastWave::update()
{
    // Growth drops by a tenth each tick: the ring adds 18, then 16.2, and so on, approaching a
    // radius of 8 + 180 = 188.
    growth *= 0.9f;
    if (growth < 0)
        growth = 0;
    ringRadius += growth;
    innerFader->advance(0.02f, false);
    // The outer fader alone decides when the ring is gone; both faders advance by the same step.
    if (outerFader->advance(0.02f, false))
        alive = false;
}

void BlastWave::draw()
{
    plainBlend(GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    const Colour& in = innerFader->current();
    const Colour& out = outerFader->current();
    float inner = ringRadius / 2;
    glBegin(GL_QUAD_STRIP);
    // k = 32 repeats the k = 0 vertices, closing the strip into a ring whose inner edge is at half
    // the radius.
    for (int k = 0; k <= 32; ++k) {
        float a = k * kroTwoPi / 32;
        float s = std::sin(a), c = std::cos(a);
        glColor4f(in.r, in.g, in.b, in.a);
        glVertex2f(inner * s, inner * c);
        glColor4f(out.r, out.g, out.b, out.a);
        glVertex2f(ringRadius * s, ringRadius * c);
    }
    glEnd();
}

// --- DudeSpawnEffect

DudeSpawnEffect::DudeSpawnEffect(Dude* waiting) : Dude(false), pending(waiting), progress(0)
{
    // Holding a reference keeps the waiting enemy alive until it is added or released in the
    // destructor.
    ++pending->refCount;
    pos = pending->pos;
    heading = kroPi / 2;
    flags = Uncounted | BlocksClear;
}

DudeSpawnEffect::~DudeSpawnEffect()
{
    // Vanished or torn down before the warp-in ended: the enemy never enters.
    if (pending)
        releaseAgent(pending);
}

void DudeSpawnEffect::update()
{
    // At 0.03 per tick, the warp-in lasts about 34 ticks.
    progress += 0.03f;
    if (progress >= 1) {
        if (pending) {
            // Adding before releasing means the reference count never passes through zero while
            // the World takes over.
            currentWorld->add(pending);
            releaseAgent(pending);
            pending = nullptr;
        }
        alive = false;
    }
}

void DudeSpawnEffect::draw()
{
    plainBlend(GL_ONE);
    glShadeModel(GL_SMOOTH);
    float p = progress;
    // As progress goes from 0 to 1, the outer ends close in from 510 to 10 and the tips from 205
    // to 5, while alpha rises with progress.
    float c = (1 - p) * 500 + 10;
    float d = (1 - p) * 200 + 5;
    Colour col = sampleRamp(spawnRamp, 4 * p, false);
    glBegin(GL_TRIANGLES);
    // side takes 1 and then -1, giving two mirrored triangles.
    for (int side = 1; side >= -1; side -= 2) {
        glColor4f(col.r, col.g, col.b, p);
        glVertex2f(side * c, 10);
        glVertex2f(side * c, -10);
        glColor4f(col.r, col.g, col.b, p / 4);
        glVertex2f(side * d, 0);
    }
    glEnd();
}

// --- FadeText

FadeText::FadeText(const Vec2& at, const std::string& text, float size, float duration, float delay)
    : Dude(false), text(text), delay(delay), duration(duration), size(size), age(0)
{
    pos = at;
    flags = Uncounted;
}

FadeText::~FadeText() {}

void FadeText::update()
{
    // Upright on the screen, which turns with the craft.
    if (currentPlayer)
        heading = currentPlayer->heading;
    // At 0.02 per tick, a 0.4 duration with no delay lasts about 20 ticks.
    age += 0.02f;
    if (age > duration + delay)
        alive = false;
}

void FadeText::draw()
{
    if (age < delay)
        return;
    // f runs from 0 to 1: the text fades out while growing to twice its size. A zero duration
    // draws it fully transparent.
    float f = duration > 0 ? (age - delay) / duration : 1;
    glColor4f(1, 1, 1, 1 - f);
    float s = size * (1 + f);
    drawText(fontTexture, text, true, s, s);
}

// --- Exhaust

Exhaust::Exhaust(Player* source, const Vec2& sourceVelocity) : Dude(false)
{
    // Lasts about 15 to 50 ticks at 0.02 per tick.
    life = 0.3f + 0.7f * randomUnit();
    pos = source->pos;
    float h = source->heading;
    float j = 0.1f * randomUnit() - 0.05f;
    float s = 5 + 3 * randomUnit();
    // Inherits the source's velocity plus 5 to 8 units straight backwards, jittered by up to 0.05
    // radians.
    velocity = sourceVelocity + Vec2(std::sin(h + kroPi + j), std::cos(h + kroPi + j)) * s;
    heading = kroTwoPi * randomUnit();
    flags = Uncounted;
}

Exhaust::~Exhaust() {}

void Exhaust::update()
{
    pos += velocity;
    heading = wrapHeading(heading + kroPi / 32);
    life -= 0.02f;
    if (life < 0)
        alive = false;
}

void Exhaust::draw()
{
    plainBlend(GL_ONE);
    glShadeModel(GL_SMOOTH);
    // The flame shrinks with its remaining life, and its alpha never exceeds 0.3.
    float s = 1.5f * life;
    glColor4f(1, 0.8f, 0, std::min(life, 0.3f));
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 5 * s);
    glVertex2f(8 * s, -3 * s);
    glVertex2f(-8 * s, -3 * s);
    glEnd();
}
