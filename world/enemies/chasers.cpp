/*
 * Five enemies that share the placement, steering and one-hit helpers of enemykit. Each places
 * itself at random in the arena when built and moves by a fixed rule on each update, relative to
 * the current player. Baiter, Grunt, Wiggler and Flanker are steered toward or around the player,
 * while Obstacle never moves. All five die from a single shot through dieFromOneHit, each with its
 * own third argument. Forward at heading h is (sin h, cos h), so heading 0 points along +y.
 */
#include "world/enemies/chasers.h"

#include <GL/gl.h>
#include <cmath>

#include "engine/random.h"
#include "world/enemies/enemykit.h"
#include "world/enemies/registry.h"

namespace {

const Vec2& playerPos()
{
    return currentPlayer->pos;
}

const Colour obstacleColours[2] = {
    {0.6f, 0, 0, 1},
    {0, 0, 1, 1},
};
const ColourRamp obstacleRamp = {obstacleColours, 2};

// The first and last colours are both red, so the sequence ends where it began.
const Colour gruntColours[7] = {
    {1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 1, 1},
    {0, 0, 1, 1}, {1, 0, 1, 1}, {1, 0, 0, 1},
};
const ColourRamp gruntRamp = {gruntColours, 7};

// Four spike triangles, one toward each axis tip from the sides of an inner square. It must be
// called inside GL_TRIANGLES.
void starSpikes(float inner, float tip)
{
    glVertex2f(-inner, inner); glVertex2f(0, tip);  glVertex2f(inner, inner);
    glVertex2f(inner, inner);  glVertex2f(tip, 0);  glVertex2f(inner, -inner);
    glVertex2f(-inner, -inner); glVertex2f(0, -tip); glVertex2f(inner, -inner);
    glVertex2f(-inner, inner); glVertex2f(-tip, 0); glVertex2f(-inner, -inner);
}

}  // namespace

// --- Baiter

Baiter::Baiter() : Dude(false), velocity(0, 0)
{
    radius = 10;
    flags = TouchesPlayer | Shootable | BlocksClear;
    placeRandomlyInArena(this);
}

// The delegated constructor draws a random place first, and pos then replaces it.
Baiter::Baiter(const Vec2& at) : Baiter()
{
    pos = at;
}

void Baiter::update()
{
    // Moves by the previous tick's velocity before updating it. With a pull of 0.2 and damping of
    // 0.98, the speed settles where v = (v + 0.2) * 0.98, which is 9.8 units per tick.
    pos += velocity;
    heading = wrapHeading(heading + kroPi / 16);
    Vec2 toward;
    if (directionTo(pos, playerPos(), toward))
        velocity = (velocity + 0.2f * toward) * 0.98f;
    else
        velocity = velocity * 0.98f;   // right on the player: no pull this tick
}

// A reset removes a Baiter instead of placing it again.
void Baiter::reset()
{
    alive = false;
}

void Baiter::hitBy(Bullet* shot)
{
    dieFromOneHit(this, shot, 100);
}

void Baiter::draw()
{
    solidDrawState();
    glBegin(GL_TRIANGLES);
    glColor3f(0.6f, 0, 0);
    starSpikes(4, 14);
    glColor3f(1, 0.8f, 0);
    starSpikes(2, 10);
    glEnd();
}

// --- Obstacle

Obstacle::Obstacle() : Dude(false), colourPhase(0)
{
    radius = 10;
    // No BlocksClear, so obstacles left standing do not hold back the clear.
    flags = TouchesPlayer | Shootable;
    placeRandomlyInArena(this);
}

void Obstacle::spawn(std::list<Dude*>& out)
{
    spawnOne<Obstacle>(out);
}

void Obstacle::update() {}

void Obstacle::reset()
{
    placeRandomlyInArena(this);
}

void Obstacle::hitBy(Bullet* shot)
{
    dieFromOneHit(this, shot, 20);
}

void Obstacle::draw()
{
    // The colour walks once per frame drawn, not per tick.
    colourPhase += 0.01f;
    Colour c = sampleRamp(obstacleRamp, colourPhase, false);
    solidDrawState();
    glColor3f(c.r, c.g, c.b);
    glBegin(GL_TRIANGLES);
    glVertex2f(-10, -10); glVertex2f(10, -10); glVertex2f(10, 10);
    glVertex2f(-10, -10); glVertex2f(10, 10);  glVertex2f(-10, 10);
    glEnd();
}

// --- Grunt

Grunt::Grunt() : Dude(false), phase(0)
{
    radius = 10;
    flags = TouchesPlayer | Shootable | BlocksClear;
    placeRandomlyInArena(this);
}

void Grunt::spawn(std::list<Dude*>& out)
{
    spawnOne<Grunt>(out);
}

void Grunt::update()
{
    // Steps 1 unit along the old heading, then turns toward the player at rate pi/16.
    pos += Vec2(std::sin(heading), std::cos(heading));
    phase += 0.01f;
    turnToward(this, playerPos(), kroPi / 16);
}

void Grunt::reset()
{
    placeRandomlyInArena(this);
    phase = 0;
}

void Grunt::hitBy(Bullet* shot)
{
    dieFromOneHit(this, shot, 100);
}

void Grunt::draw()
{
    // Full colour close to the player, plain grey from 150 units on.
    float g = ((playerPos() - pos).length() - 50) / 100;
    // At 100 units the clamp leaves g at 0.5, so every channel lies halfway between the ramp
    // colour and grey 0.5.
    if (g < 0)
        g = 0;
    if (g > 1)
        g = 1;

    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glShadeModel(GL_SMOOTH);
    glBegin(GL_TRIANGLE_STRIP);
    // Nine rows, from the front (t = 0, y = +7.5, width 20) to the tail (t = 1, width 10). The
    // wobble grows with t, so the head stays steady while the tail swings. Each row's ramp colour
    // is offset along the body.
    for (int i = 0; i <= 8; ++i) {
        float t = i / 8.0f;
        float w = 20 * (1 - t) + 10 * t;
        float m = 1 + 0.4f * t * std::sin(10 * phase);
        float n = 1 + 0.4f * t * std::cos(10 * phase);
        float y = 15 * n * (0.5f - t);
        Colour c = sampleRamp(gruntRamp, phase + 0.2f * (1 - t), false);
        glColor3f((1 - g) * c.r + 0.5f * g, (1 - g) * c.g + 0.5f * g, (1 - g) * c.b + 0.5f * g);
        glVertex2f(-w * m / 2, y);
        glVertex2f(w * m / 2, y);
    }
    glEnd();
}

// --- Wiggler

Wiggler::Wiggler() : Dude(false), wigglePhase(kroTwoPi * randomUnit())
{
    radius = 5;
    flags = TouchesPlayer | Shootable | BlocksClear;
    placeRandomlyInArena(this);
}

Wiggler::Wiggler(const Vec2& at) : Wiggler()
{
    pos = at;
}

void Wiggler::spawn(std::list<Dude*>& out)
{
    spawnOne<Wiggler>(out);
}

void Wiggler::update()
{
    // Moves 2 units per tick, twice a Grunt's speed.
    pos += 2 * Vec2(std::sin(heading), std::cos(heading));
    float b = std::atan2(playerPos().x - pos.x, playerPos().y - pos.y);
    // The turn toward the player is wrapped into -pi..pi and limited to 0.1 rad per tick. The sine
    // wiggle on top steps pi/16 each tick, so one full wiggle takes 32 ticks.
    float t = b - heading;
    while (t < -kroPi)
        t += kroTwoPi;
    while (t > kroPi)
        t -= kroTwoPi;
    if (t > 0.1f)
        t = 0.1f;
    else if (t < -0.1f)
        t = -0.1f;
    heading += t + 0.2f * std::sin(wigglePhase);
    wigglePhase += kroPi / 16;
    heading = wrapHeading(heading);
}

void Wiggler::reset()
{
    wigglePhase = kroTwoPi * randomUnit();
    // Restores the radius and flags as well as the place.
    radius = 5;
    flags = TouchesPlayer | Shootable | BlocksClear;
    placeRandomlyInArena(this);
}

void Wiggler::hitBy(Bullet* shot)
{
    dieFromOneHit(this, shot, 100);
}

void Wiggler::draw()
{
    solidDrawState();
    glColor3f(0, 1, 0);
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 10);
    glVertex2f(5, -10);
    glVertex2f(-5, -10);
    glEnd();
}

// --- Flanker

Flanker::Flanker()
    : Dude(false), dashing(0), dashLeft(0), dashSpeed(0), circleSpeed(3 + randomUnit())
{
    radius = 10;
    flags = TouchesPlayer | Shootable | BlocksClear;
    placeRandomlyInArena(this);
}

void Flanker::spawn(std::list<Dude*>& out)
{
    spawnOne<Flanker>(out);
}

void Flanker::update()
{
    if (dashing) {
        // Distance is taken off at the current speed before the speed grows by 0.075, up to 16.
        // The dash ends the tick dashLeft goes below zero.
        pos += dashSpeed * Vec2(std::sin(heading), std::cos(heading));
        dashLeft -= dashSpeed;
        dashSpeed += 0.075f;
        if (dashSpeed > 16)
            dashSpeed = 16;
        if (dashLeft < 0)
            dashing = 0;
        return;
    }

    const Player* player = currentPlayer;
    Vec2 d = player->pos - pos;
    // b is the bearing from the Flanker to the player. When the player's heading matches b, the
    // player faces straight away from the Flanker.
    float b = std::atan2(d.x, d.y);
    // The plain remainder, sign of the dividend: a difference just below a
    // whole turn reads as a large positive one.
    float a = std::fmod(player->heading - b, kroTwoPi);
    if (a > kroPi / 32) {
        // A heading 72 degrees off the bearing carries it around the player and slowly in, at 3 to
        // 4 units per tick, which is set once at construction.
        heading = b - kroTwoPi / 5;
        pos += circleSpeed * Vec2(std::sin(heading), std::cos(heading));
    } else if (a < -kroPi / 32) {
        heading = b + kroTwoPi / 5;
        pos += circleSpeed * Vec2(std::sin(heading), std::cos(heading));
    } else {
        // The player looks away: through it and as far again beyond.
        heading = b;
        dashing = 1;
        dashSpeed = 1;
        // A player 100 away gives a dash of 200 units.
        dashLeft = 2 * d.length();
    }
}

void Flanker::reset()
{
    placeRandomlyInArena(this);
    // dashSpeed is left as it is; it is set again whenever a dash starts.
    dashing = 0;
}

void Flanker::hitBy(Bullet* shot)
{
    dieFromOneHit(this, shot, 150);
}

void Flanker::draw()
{
    solidDrawState();
    glBegin(GL_TRIANGLES);
    if (dashing) {
        glColor3f(0.9f, 0.2f, 0.2f);
        glVertex2f(0, 11); glVertex2f(0, -11); glVertex2f(-9, -4);
        glColor3f(0.5f, 0, 0.5f);
        glVertex2f(0, 11); glVertex2f(9, -4);  glVertex2f(0, -11);
    } else {
        glColor3f(0.6f, 0.2f, 0.85f);
        glVertex2f(0, 10); glVertex2f(0, -10); glVertex2f(-10, -4);
        glColor3f(0.5f, 0, 0.7f);
        glVertex2f(0, 10); glVertex2f(10, -4); glVertex2f(0, -10);
    }
    glEnd();
}
