/*
 * A saucer, its shot, and the spiker. UFO::count rises in each saucer's constructor and falls in
 * its destructor. A saucer moves at right angles to its heading, takes a new course when its
 * countdown reaches 0, and now and then adds a UFOBullet aimed at the player. The spiker is pulled
 * toward the player under damping and cycles its centre colour through a seven-colour ramp each
 * time it is drawn. On its second hit it adds four missiles in a cross.
 */
#include "world/enemies/ufo.h"

#include <GL/gl.h>
#include <cmath>

#include "engine/random.h"
#include "world/enemies/enemykit.h"
#include "world/enemies/registry.h"
#include "world/enemies/shooters.h"
#include "world/world.h"

int UFO::count = 0;

namespace {

const Colour spikerColours[7] = {
    {0.3f, 0, 0, 1}, {0.2f, 0, 0, 1}, {0.2f, 0, 0, 1}, {0.3f, 0, 0, 1},
    {0.4f, 0, 0, 1}, {0.8f, 0.5f, 0, 1}, {0.4f, 0, 0, 1},
};

const Colour spikeBase = {0.6f, 0, 0, 1};
const Colour spikeTip = {1, 0.7f, 0.3f, 1};

// Built on the first Spiker draw.
const ColourRamp& spikerRamp()
{
    // A function-local static: built on the first call and shared by every Spiker after that.
    static const ColourRamp ramp = {spikerColours, 7};
    return ramp;
}

}  // namespace

// --- UFO

UFO::UFO() : Dude(false), velocity(0, 0), turnCountdown(0)
{
    radius = 8;
    flags = TouchesPlayer | Shootable | BlocksClear;
    // Counted here and uncounted in the destructor, whatever happens to the saucer in between.
    ++count;
    placeRandomlyInArena(this);
    newCourse();
}

UFO::~UFO()
{
    --count;
}

void UFO::spawn(std::list<Dude*>& out)
{
    spawnOne<UFO>(out);
}

void UFO::newCourse()
{
    // A countdown of 100 plus a random share of up to another 100 updates.
    turnCountdown = 100 + (int)(100 * randomUnit());
    heading = wrapHeading(heading + kroPi * randomUnit() - kroPi / 2);
    // Heading + pi/2 puts the motion square to the nose: heading 0 gives velocity (2, 0), moving
    // along +x with the nose toward +y.
    velocity = 2 * Vec2(std::sin(heading + kroPi / 2), std::cos(heading + kroPi / 2));
}

void UFO::update()
{
    moveInArena(this, velocity);
    if (--turnCountdown == 0)
        newCourse();
    // About one shot in 33 updates, fired at speed 4.
    if (randomUnit() < 0.03f) {
        Vec2 aim;
        // Right on the player there is nothing to aim at: straight ahead.
        if (!directionTo(pos, currentPlayer->pos, aim))
            aim = Vec2(std::sin(heading), std::cos(heading));
        currentWorld->add(new UFOBullet(pos, 4 * aim));
    }
}

void UFO::reset()
{
    placeRandomlyInArena(this);
    newCourse();
}

void UFO::hitBy(Bullet* shot)
{
    dieFromOneHit(this, shot, 100);
}

void UFO::draw()
{
    solidDrawState();
    glColor3f(1, 1, 1);
    glBegin(GL_LINE_LOOP);
    glVertex2f(0, 8);
    glVertex2f(5, 2);
    glVertex2f(12, -2);
    glVertex2f(0, -8);
    glVertex2f(-12, -2);
    glVertex2f(-5, 2);
    glEnd();
}

// --- UFOBullet

UFOBullet::UFOBullet(const Vec2& at, const Vec2& v) : Dude(false), velocity(v), ticksLeft(40)
{
    pos = at;
    heading = 0;
    radius = 2;
    // Not Shootable, so player shots pass through it.
    flags = TouchesPlayer | BlocksClear;
}

void UFOBullet::update()
{
    // Checked before moving, so the update that takes it to 0 removes it without moving it.
    if (--ticksLeft < 1) {
        alive = false;
        return;
    }
    pos += velocity;
}

void UFOBullet::reset()
{
    alive = false;
}

void UFOBullet::draw()
{
    solidDrawState();
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glVertex2f(0, 2);
    glVertex2f(-2, 0);
    glVertex2f(0, -2);
    glVertex2f(2, 0);
    glEnd();
}

// --- Spiker

Spiker::Spiker()
    : Dude(false), velocity(0, 0), acceleration(0), rampPhase(0), hitPoints(2), flash(0)
{
    radius = 16;
    flags = TouchesPlayer | Shootable | BlocksClear;
    placeRandomlyInArena(this);
    // This spiker's pull strength; reset picks it anew.
    acceleration = 0.02f + 0.02f * randomUnit();
}

void Spiker::spawn(std::list<Dude*>& out)
{
    spawnOne<Spiker>(out);
}

void Spiker::update()
{
    pos += velocity;
    heading = wrapHeading(heading + kroPi / 128);
    Vec2 toward;
    if (directionTo(pos, currentPlayer->pos, toward))
        velocity = (velocity + acceleration * toward) * 0.98f;
    else
        velocity = velocity * 0.98f;   // right on the player: no pull this tick
    flash *= 0.8f;
}

void Spiker::reset()
{
    // Keeps its hit points and ramp phase.
    placeRandomlyInArena(this);
    velocity = Vec2(0, 0);
    flash = 0;
    acceleration = 0.02f + 0.02f * randomUnit();
}

void Spiker::hitBy(Bullet* shot)
{
    // One point a hit whatever the shot's power; the shot is not used up.
    if (--hitPoints <= 0) {
        blowUp(shot, 100, 0);
        for (int k = 0; k < 4; ++k)
            currentWorld->add(new Missile(pos, heading + k * kroPi / 2));
        alive = false;
    } else {
        flash = 1;
    }
}

void Spiker::draw()
{
    // Advanced in draw, not update, so the colour moves on once per frame drawn.
    rampPhase += 0.01f;
    Colour base = flashed(spikeBase, flash);
    Colour tip = flashed(spikeTip, flash);
    Colour centre = flashed(sampleRamp(spikerRamp(), rampPhase, false), flash);

    solidDrawState();
    glBegin(GL_TRIANGLES);
    // Each row is a base corner, a tip, and a base corner: two corners on an edge of the centre
    // square and a tip 16 out.
    const float spikes[4][6] = {
        {-4, 4, 0, 16, 4, 4},
        {4, 4, 16, 0, 4, -4},
        {-4, -4, 0, -16, 4, -4},
        {-4, 4, -16, 0, -4, -4},
    };
    for (const auto& s : spikes) {
        setColour(base);
        glVertex2f(s[0], s[1]);
        setColour(tip);
        glVertex2f(s[2], s[3]);
        setColour(base);
        glVertex2f(s[4], s[5]);
    }
    setColour(centre);
    // The centre square, as two triangles in the same batch as the spikes.
    glVertex2f(-4, -4); glVertex2f(4, -4); glVertex2f(4, 4);
    glVertex2f(-4, -4); glVertex2f(4, 4);  glVertex2f(-4, 4);
    glEnd();
}
