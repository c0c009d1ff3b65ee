/*
 * Three enemies: a straight missile and two shooters that add missiles to currentWorld from their
 * own position and heading. The missile flies until its tick count runs out and dies on any reset.
 * Both shooters take damage through takeDamage, which caps damage at the hit points left, and then
 * spend from the shot exactly what was taken, so a strong shot flies on with the rest. A surviving
 * shooter throws five frags, and a dead one gets the big explosion inside takeDamage.
 */
#include "world/enemies/shooters.h"

#include <GL/gl.h>
#include <cmath>

#include "engine/random.h"
#include "world/effects.h"
#include "world/enemies/enemykit.h"
#include "world/enemies/registry.h"
#include "world/level.h"
#include "world/world.h"

namespace {

// Damage is capped by what the enemy has left, so a strong shot flies on
// with the rest of its power. Answers whether the enemy died.
bool takeDamage(Dude* dude, int& hitPoints, Bullet* shot)
{
    // Hit points 3 against power 5 takes 3 and leaves the enemy at 0, dead; the caller then spends
    // 3 of the shot's power.
    int damage = hitPoints < shot->power ? hitPoints : shot->power;
    hitPoints -= damage;
    bool dead = hitPoints <= 0;
    if (dead) {
        dude->blowUpBig(shot, 500);
        dude->alive = false;
    }
    return dead;
}

void fiveFrags(const Vec2& at)
{
    for (int i = 0; i < 5; ++i)
        currentWorld->add(new Frag(at));
}

const Colour tankColour = {0.5f, 0.1f, 0, 1};

}  // namespace

// --- Missile

Missile::Missile(const Vec2& at, float h) : Dude(false), ticksLeft(100)
{
    pos = at;
    heading = h;
    radius = 5;
    flags = TouchesPlayer | Shootable | BlocksClear;
}

void Missile::update()
{
    pos += 4 * Vec2(std::sin(heading), std::cos(heading));
    // It moves before it counts down, so the update that kills it still moves it.
    if (--ticksLeft < 0)
        alive = false;
}

void Missile::reset()
{
    alive = false;
}

void Missile::hitBy(Bullet* shot)
{
    blowUp(shot, 10, 20);
    alive = false;
    spendShotPower(shot, 1);
}

void Missile::draw()
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    glBegin(GL_TRIANGLES);
    glColor4f(1, 1, 1, 1);
    // The nose points along +y, matching update, where heading 0 moves along +y (sin for x, cos
    // for y).
    glVertex2f(0, 5);
    glColor4f(1, 1, 1, 0);
    glVertex2f(-5, -25);
    glVertex2f(5, -25);
    glEnd();
    glDisable(GL_BLEND);
}

// --- WallHugger

WallHugger::WallHugger()
    : Dude(false), hitPoints(10), rimAngle(0), rimSpeed(0), rimAcceleration(0)
{
    radius = 15;
    // No TouchesPlayer flag, so running into it does nothing.
    flags = Shootable | BlocksClear;
    rimAngle = kroTwoPi * randomUnit();
    rimAcceleration = 0.0009f + 0.0002f * randomUnit();
    // Onto the rim at once, facing the centre; this may already fire.
    update();
}

void WallHugger::spawn(std::list<Dude*>& out)
{
    spawnOne<WallHugger>(out);
}

void WallHugger::update()
{
    const Vec2& p = currentPlayer->pos;
    // atan2(x, y) gives the player's bearing in the same convention as rimAngle.
    float b = std::atan2(p.x, p.y);
    float d = std::fmod(b + kroPi - rimAngle, kroTwoPi);
    // For small angles, a d above pi means the player's bearing lies ahead of rimAngle. With
    // rimAngle 0, a bearing of 0.5 gives d of about 3.64, so the speed grows toward it. A bearing
    // of -0.5 gives about 2.64, so the speed falls.
    if (d < kroPi)
        rimSpeed -= rimAcceleration;
    else
        rimSpeed += rimAcceleration;
    rimAngle += rimSpeed;
    heading = rimAngle + kroPi;
    // Speed is pushed, used, then damped by 0.95, so the stored speed settles at 19 a and the
    // angle moves 20 a an update: 0.02 radians for a = 0.001.
    rimSpeed *= 0.95f;
    float R = currentLevel->arenaRadius();
    pos = Vec2(R * std::sin(rimAngle), R * std::cos(rimAngle));
    // About one missile in fifty updates.
    if (randomUnit() < 0.02f)
        currentWorld->add(new Missile(pos, heading));
}

void WallHugger::reset()
{
    // Keeps its hit points; the next update puts it back on the rim.
    rimAngle = kroTwoPi * randomUnit();
    rimSpeed = 0;
    rimAcceleration = 0.0009f + 0.0002f * randomUnit();
}

void WallHugger::hitBy(Bullet* shot)
{
    // Kept so the shot pays exactly the damage taken.
    int before = hitPoints;
    if (!takeDamage(this, hitPoints, shot))
        fiveFrags(pos);
    spendShotPower(shot, before - hitPoints);
}

void WallHugger::draw()
{
    solidDrawState();
    glColor3f(0.5f, 0, 0.7f);
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 10);
    glVertex2f(15, -10);
    glVertex2f(-15, -10);
    glEnd();
}

// --- Tank

Tank::Tank() : Dude(false), hitPoints(20), fireCounter(0), flash(0)
{
    radius = 10;
    flags = TouchesPlayer | Shootable | BlocksClear;
    placeRandomlyInArena(this);
    heading = kroTwoPi * randomUnit() - kroPi;
}

void Tank::spawn(std::list<Dude*>& out)
{
    spawnOne<Tank>(out);
}

void Tank::update()
{
    turnToward(this, currentPlayer->pos, 0.015f);
    pos += Vec2(std::sin(heading), std::cos(heading));
    // The update that brings the counter to 41 fires and zeroes it, so there is one missile every
    // 41 updates.
    if (++fireCounter > 40) {
        currentWorld->add(new Missile(pos, heading));
        fireCounter = 0;
    }
    // Flash fades by 0.8 a tick: 1 falls to about 0.11 after ten updates.
    flash *= 0.8f;
}

void Tank::reset()
{
    // Keeps its hit points and its fire counter.
    placeRandomlyInArena(this);
    flash = 0;
    heading = kroTwoPi * randomUnit() - kroPi;
}

void Tank::hitBy(Bullet* shot)
{
    int before = hitPoints;
    if (!takeDamage(this, hitPoints, shot)) {
        flash = 1;
        fiveFrags(pos);
    }
    spendShotPower(shot, before - hitPoints);
}

void Tank::draw()
{
    solidDrawState();
    setColour(flashed(tankColour, flash));
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 10);
    glVertex2f(-20, -10);
    glVertex2f(20, -10);
    glEnd();
}
