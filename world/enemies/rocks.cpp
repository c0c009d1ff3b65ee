/*
 * Rocks and amoebas, two shootable enemies that break into smaller copies of themselves. A rock
 * gets a random drift, a spin that grows as its size falls, and an outline of corners jittered
 * around its radius; a hit adds its children to currentWorld at the rock's position and marks it
 * dead. An amoeba damps its velocity, adds a random kick and a pull toward the player on each
 * update. A hit splits it into three at 0.6 of its radius while it is still above the threshold.
 */
#include "world/enemies/rocks.h"

#include <GL/gl.h>
#include <cmath>

#include "engine/random.h"
#include "world/enemies/enemykit.h"
#include "world/enemies/registry.h"
#include "world/player.h"
#include "world/weapons.h"
#include "world/world.h"

// ---------------------------------------------------------------- Rock

Rock::Rock() : Dude(false), spin(0), velocity(0, 0), size(2)
{
    // The same radius the sized constructor computes for size 2: span 30, sqrt(2 * 30 * 30) =
    // sqrt(1800).
    build(42.426407f);
    placeRandomlyInArena(this);
}

Rock::Rock(const Vec2& at, int rockSize) : Dude(false), spin(0), velocity(0, 0), size(rockSize)
{
    // Size 1 gives span 20 and a radius of about 28.3; size 0 gives span 10 and about 14.1.
    float span = 10.0f * (size + 1);
    build(std::sqrt(2 * span * span));
    // Set after build, which reads only size and radius, so a child starts where its parent broke
    // instead of at a random place.
    pos = at;
}

void Rock::build(float rockRadius)
{
    radius = rockRadius;
    flags = TouchesPlayer | Shootable | BlocksClear;
    float s = 1 + randomUnit();
    float theta = randomUnit() * kroTwoPi;
    velocity = Vec2(s * std::sin(theta), s * std::cos(theta));
    // (3 - size) scales the spin, so a size 0 rock turns up to three times as fast as a size 2
    // one; a randomUnit of 0.5 gives no spin at all.
    spin = (3 - size) * (randomUnit() * kroPi / 64 - kroPi / 128);
    // Corners: 10 for size 2, 8 for size 1, 6 for size 0; the clamp only acts for a size of -2 or
    // below.
    int n = 2 * size + 6;
    if (n < 3)
        n = 3;   // an outline needs corners, whatever size it was asked for
    outline.reserve(n);
    float a = 0;
    float step = kroTwoPi / n;
    for (int k = 0; k < n; ++k) {
        // Each corner's distance is jittered around radius (a randomUnit of 0.5 puts it exactly on
        // it), so the drawn edge can stand a little inside or outside the radius used for hits.
        float d = radius + randomUnit() * 10 - 5;
        outline.push_back(Vec2(d * std::sin(a), d * std::cos(a)));
        a += step;
    }
}

void Rock::spawn(std::list<Dude*>& out)
{
    spawnOne<Rock>(out);
}

void Rock::update()
{
    heading = wrapHeading(heading + spin);
    moveInArena(this, velocity);
}

void Rock::reset()
{
    placeRandomlyInArena(this);
}

void Rock::hitBy(Bullet* shot)
{
    blowUp(shot, 100, 20);
    // Size 2 breaks into two size 1 rocks, size 1 into four size 0 rocks, and size 0 into none.
    int children = size >= 2 ? 2 : size == 1 ? 4 : 0;
    int childSize = size >= 2 ? 1 : 0;
    for (int i = 0; i < children; ++i)
        currentWorld->add(new Rock(pos, childSize));
    alive = false;
    spendShotPower(shot, 1);
}

void Rock::draw()
{
    solidDrawState();
    glColor3f(1, 1, 1);
    glBegin(GL_LINE_LOOP);
    for (const Vec2& p : outline)
        glVertex2f(p.x, p.y);
    glEnd();
}

// ---------------------------------------------------------------- Amoeba

Amoeba::Amoeba() : Dude(false), phase(0), velocity(0, 0)
{
    // Placed while the radius is still 0: anywhere up to the wall itself.
    placeRandomlyInArena(this);
    radius = 20;
    flags = TouchesPlayer | Shootable | BlocksClear;
    buildRim();
}

Amoeba::Amoeba(const Vec2& at, const Vec2& v, float r) : Dude(false), phase(0), velocity(v)
{
    pos = at;
    radius = r;
    flags = TouchesPlayer | Shootable | BlocksClear;
    buildRim();
}

void Amoeba::buildRim()
{
    rim.reserve(16);
    for (int i = 0; i < 16; ++i) {
        float a = i * (kroPi / 8);
        // The phase offset climbs with the angle, so the wobble in draw runs round the rim as a
        // wave, with a little random jitter at each point.
        rim.push_back({Vec2(std::sin(a), std::cos(a)), randomUnit() - 0.5f + a});
    }
}

void Amoeba::spawn(std::list<Dude*>& out)
{
    spawnOne<Amoeba>(out);
}

void Amoeba::update()
{
    phase += 0.08f;
    pos += velocity;
    // Damping of 0.9 against a pull of 0.1: without jitter, speed toward the player settles where
    // v = 0.9 v + 0.1, at 1 unit a tick.
    velocity *= 0.9f;
    velocity.x += randomUnit() * 0.6f - 0.3f;
    velocity.y += randomUnit() * 0.6f - 0.3f;
    // Right on the player there is no direction to creep in: no pull then.
    Vec2 toward;
    if (directionTo(pos, currentPlayer->pos, toward))
        velocity += toward * 0.1f;
}

void Amoeba::reset()
{
    placeRandomlyInArena(this);
}

void Amoeba::hitBy(Bullet* shot)
{
    blowUp(shot, 50, 20);
    // 12 * 0.6 rounds to exactly this in single precision: the third
    // generation does not split.
    if (radius > 7.2000003f) {
        // A radius 20 amoeba yields three of 12, and each of those yields three of 7.2, so one
        // amoeba becomes at most thirteen.
        for (int i = 0; i < 3; ++i) {
            float theta = -randomUnit() * kroTwoPi;
            // The unit vector (cos, sin) plus twice its perpendicular, with length sqrt(5); the
            // child starts 4 v from the parent and moves off with v.
            Vec2 v(std::cos(theta) - 2 * std::sin(theta), std::sin(theta) + 2 * std::cos(theta));
            currentWorld->add(new Amoeba(pos + v * 4.0f, v, radius * 0.6f));
        }
    }
    alive = false;
    spendShotPower(shot, 1);
}

void Amoeba::draw()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glBegin(GL_TRIANGLE_FAN);
    glColor4f(0.2f, 0, 0.7f, 0.2f);
    glVertex2f(0, 0);
    glColor4f(0.6f, 0, 0, 0.8f);
    // Runs to 16 inclusive: k % 16 repeats the first rim point and closes the fan.
    for (int k = 0; k <= 16; ++k) {
        const AmoebaRimPoint& p = rim[k % 16];
        // At radius 20 the rim swings between 8 and 32 as the sine goes from -1 to 1.
        float d = radius + 0.6f * radius * std::sin(phase + p.phaseOffset);
        glVertex2f(p.direction.x * d, p.direction.y * d);
    }
    glEnd();
}
