/*
 * Implements Invader, EdgePuller and HeavyThing. Invader constructors and destructors keep
 * liveInvaderCount, snapshotWave copies it into waveInvaderCount, and stepThreshold derives each
 * invader's step pace from the two, so fewer survivors step more often. EdgePuller crawls out to
 * the rim, then squeezes the level's arena every update while riding the shrinking rim toward the
 * centre. HeavyThing takes no damage and moves only by the momentum shots give it, keeping it for
 * good.
 */
#include "world/enemies/invaders.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/random.h"
#include "engine/texture.h"
#include "world/effects.h"
#include "world/enemies/enemykit.h"
#include "world/enemies/registry.h"
#include "world/level.h"
#include "world/player.h"
#include "world/weapons.h"
#include "world/world.h"

// Changed only by Invader's constructor and destructor, so it counts every Invader object in
// existence.
int liveInvaderCount = 0;
int waveInvaderCount = 0;

namespace {

// Into [-pi, pi] by whole turns.
float wrapDifference(float d)
{
    // Any number of whole turns is removed: a difference of 6 becomes 6 - 2pi ≈ -0.28, so turning
    // goes the short way across pi.
    while (d < -kroPi)
        d += kroTwoPi;
    while (d > kroPi)
        d -= kroTwoPi;
    return d;
}

}  // namespace

// ---------------------------------------------------------------- Invader

Invader::Invader() : Dude(false), kind(0), stepCounter(0), frame(0)
{
    heading = 0;
    radius = 7;
    flags = TouchesPlayer | Shootable | BlocksClear;
    // Picks the sprite-sheet row once; reset() keeps it.
    kind = rand() % 3;
    placeRandomlyInArena(this);
    ++liveInvaderCount;
}

Invader::~Invader()
{
    --liveInvaderCount;
}

void Invader::spawn(std::list<Dude*>& out)
{
    spawnOne<Invader>(out);
}

void Invader::snapshotWave()
{
    waveInvaderCount = liveInvaderCount;
}

int Invader::stepThreshold()
{
    // A wave is at least one invader: one made outside a level's spawning
    // (no snapshot yet) must not divide by zero.
    return (40 * liveInvaderCount - 40) / std::max(1, waveInvaderCount);
}

void Invader::update()
{
    const Vec2& p = currentPlayer->pos;
    // atan2(dx, dy) matches the (sin, cos) heading convention, so b is the heading that points at
    // the player.
    float b = std::atan2(p.x - pos.x, p.y - pos.y);
    float d = wrapDifference(b - heading);
    if (d > 0.2f)
        heading = wrapHeading(heading + 0.2f);
    else if (d < -0.2f)
        heading = wrapHeading(heading - 0.2f);
    else
        heading = b;

    // The pre-increment makes a threshold of 0 step on every update.
    if (++stepCounter > stepThreshold()) {
        stepCounter = 0;
        pos += Vec2(std::sin(heading), std::cos(heading)) * 7.0f;
        frame ^= 1;
    }
}

void Invader::reset()
{
    stepCounter = 0;
    placeRandomlyInArena(this);
}

void Invader::hitBy(Bullet* shot)
{
    dieFromOneHit(this, shot, 50);
}

void Invader::draw()
{
    glEnable(GL_TEXTURE_2D);
    if (spriteSheet)
        glBindTexture(GL_TEXTURE_2D, spriteSheet->glName);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    glShadeModel(GL_FLAT);
    glColor4f(1, 1, 1, 1);
    // Frame 1 takes the left half of the sheet and frame 0 the right; each kind is a quarter-high
    // row.
    float s0 = frame == 1 ? 0.0f : 0.5f;
    float t0 = kind * 0.25f, t1 = t0 + 0.25f;
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t1);
    glVertex2f(-12, 12);
    glTexCoord2f(s0 + 0.5f, t1);
    glVertex2f(12, 12);
    glTexCoord2f(s0 + 0.5f, t0);
    glVertex2f(12, -12);
    glTexCoord2f(s0, t0);
    glVertex2f(-12, -12);
    glEnd();
    // Text and the other sprites expect modulate.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// ---------------------------------------------------------------- EdgePuller

EdgePuller::EdgePuller() : Dude(false), hitPoints(5), flash(0), targetHeading(0), atEdge(false)
{
    flags = TouchesPlayer | Shootable | BlocksClear;
    radius = 16;
    placeRandomlyInArena(this);
    flash = 0;
    atEdge = false;
    targetHeading = kroTwoPi * randomUnit() - kroPi;
}

void EdgePuller::spawn(std::list<Dude*>& out)
{
    spawnOne<EdgePuller>(out);
}

void EdgePuller::update()
{
    float R = currentLevel->arenaRadius();
    if (!atEdge) {
        // Turns at most pi/128 an update toward the heading picked at creation, moving one unit a
        // tick.
        float d = wrapDifference(targetHeading - heading);
        d = std::max(-kroPi / 128, std::min(kroPi / 128, d));
        heading = wrapHeading(heading + d);
        pos += Vec2(std::sin(heading), std::cos(heading));
        if (pos.lengthSquared() >= R * R)
            atEdge = true;   // the squeeze begins next tick
    } else {
        // R was read before this squeeze, and rescaling to it each update keeps the puller on the
        // rim as the arena shrinks; the dist > 0 test avoids dividing by zero at the centre.
        currentLevel->squeezeArena(50);
        float dist = pos.length();
        if (dist > 0)
            pos = pos * (R / dist);   // rides the rim inward
        turnToward(this, zeroVector, kroPi / 16);
    }
    flash *= 0.8f;
}

void EdgePuller::reset()
{
    placeRandomlyInArena(this);
    flash = 0;
    atEdge = false;
    targetHeading = kroTwoPi * randomUnit() - kroPi;
}

void EdgePuller::hitBy(Bullet* shot)
{
    // One hit point a hit whatever the shot's power; the shot flies on.
    if (--hitPoints < 0) {
        blowUpBig(shot, 100);
        alive = false;
    } else {
        for (int i = 0; i < 5; ++i)
            currentWorld->add(new Frag(pos));
        flash = 1;
    }
}

void EdgePuller::draw()
{
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    setColour(flashed(Colour{0.5f, 0.5f, 0.5f, 1}, flash));
    glBegin(GL_TRIANGLES);
    glVertex2f(-16, 0);
    glVertex2f(16, 0);
    glVertex2f(0, 16);
    glEnd();
}

// ---------------------------------------------------------------- HeavyThing

HeavyThing::HeavyThing() : Dude(false), velocity(0, 0)
{
    heading = 0;
    radius = 10;
    flags = TouchesPlayer | Shootable | Uncounted;
    placeRandomlyInArena(this);
}

void HeavyThing::spawn(std::list<Dude*>& out)
{
    spawnOne<HeavyThing>(out);
}

void HeavyThing::update()
{
    // No drag: once pushed it drifts and bounces for good. At rest on a
    // shrinking wall it is only put back onto the wall (moveInArena).
    moveInArena(this, velocity);
}

void HeavyThing::reset()
{
    velocity = Vec2(0, 0);
    placeRandomlyInArena(this);
}

void HeavyThing::hitBy(Bullet* shot)
{
    // Knocks add up with no drag: two hits along the same heading leave it moving 8 units a tick.
    velocity += Vec2(std::sin(shot->heading), std::cos(shot->heading)) * 4.0f;
    shot->power = 0;
    shot->alive = false;
}

void HeavyThing::draw()
{
    static const Vec2 rim[] = {{8, 16}, {16, 8}, {16, -8}, {8, -16}, {-8, -16}, {-16, -8}, {-16, 8}, {-8, 16}, {8, 16}};
    static const float greys[] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.4f, 0.6f, 0.8f};
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
    glBegin(GL_TRIANGLE_FAN);
    glColor3f(0, 0.5f, 0);
    glVertex2f(0, 0);
    glVertex2f(rim[0].x, rim[0].y);
    // Under GL_FLAT each fan triangle takes its last vertex's colour, so triangle i gets greys[i];
    // rim[8] repeats rim[0] to close the octagon.
    for (int i = 1; i <= 8; ++i) {
        float g = greys[i - 1];
        glColor3f(g, g, g);
        glVertex2f(rim[i].x, rim[i].y);
    }
    glEnd();
}
