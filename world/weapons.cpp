/*
 * Turns the fire button into player shots and draws them. Each weapon's update advances its timers
 * and, when a volley is due, builds Laser or FatLaser objects placed from the owner's position and
 * heading, then appends them to the current world's shots list, which takes the reference. Each
 * shot then moves itself on every world update until its move budget runs out, and each laser move
 * leaves a LaserCrud spark in the world's effects. The timed weapons count down a lifetime that
 * isExpired reads. Every draw sets its own GL blend and texture state.
 */
#include "world/weapons.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>

#include "engine/random.h"
#include "engine/text.h"
#include "engine/texture.h"
#include "sound/soundmgr.h"
#include "world/player.h"
#include "world/world.h"

namespace {

// Spark colours from a fresh spark to a spent one, sampled by LaserCrud::draw at 1 - life; the
// last entry has zero alpha, so a spark fades out completely.
const Colour fireColours[6] = {
    {1, 1, 1, 0.2f},
    {1, 0.7f, 0, 0.2f},
    {0.5f, 0, 0, 0.2f},
    {0.5f, 0, 0.5f, 0.2f},
    {0, 0, 1, 0.1f},
    {0, 0, 1, 0},
};

void playVolleySound()
{
    if (soundMgr)
        soundMgr->play(0);
}

// The shots list holds the shot's one reference.
void fireShot(Bullet* shot)
{
    appendHeld(currentWorld->shots, shot);
}

// Shared by the three main weapons: a volley every 6th tick while fire is held;
// the timer also runs while fire is up, so a fresh press fires at once.
bool volleyDue(int& shotTimer, bool firing)
{
    ++shotTimer;
    if (firing && shotTimer > 5) {
        shotTimer = 0;
        // The timer resets even when there is no world, so the next volley still waits six ticks.
        // Example: with fire held from a timer of 0, counts 1 to 5 pass and the 6th call fires.
        return currentWorld != nullptr;
    }
    return false;
}

}  // namespace

const ColourRamp firePalette = {fireColours, 6};

SingleLaser::SingleLaser(Player* owner) : Weapon(owner), shotTimer(0) {}

void SingleLaser::update(bool firing)
{
    if (!volleyDue(shotTimer, firing))
        return;
    fireShot(new Laser(owner, Vec2(0, 8), 0));
    playVolleySound();
}

DoubleLaser::DoubleLaser(Player* owner) : Weapon(owner), shotTimer(0), lifetime(750) {}

void DoubleLaser::update(bool firing)
{
    // Falls on every update, firing or not, so the weapon expires 750 updates after it is built.
    --lifetime;
    if (!volleyDue(shotTimer, firing))
        return;
    fireShot(new Laser(owner, Vec2(-8, 8), 0));
    fireShot(new Laser(owner, Vec2(8, 8), 0));
    playVolleySound();
}

TripleLaser::TripleLaser(Player* owner) : Weapon(owner), shotTimer(0), lifetime(750) {}

void TripleLaser::update(bool firing)
{
    --lifetime;
    if (!volleyDue(shotTimer, firing))
        return;
    fireShot(new Laser(owner, Vec2(0, 8), 0));
    fireShot(new Laser(owner, Vec2(-8, 8), -0.3f));
    fireShot(new Laser(owner, Vec2(8, 8), 0.3f));
    playVolleySound();
}

SuperQuorvexPower::SuperQuorvexPower(Player* owner)
    : Weapon(owner), fatTimer(0), laserTimer(0), lifetime(500)
{
}

void SuperQuorvexPower::update(bool firing)
{
    --lifetime;
    ++fatTimer;
    ++laserTimer;
    // Both timers keep counting while fire is up, so a new press fires each volley at once if its
    // period has already passed.
    if (!firing || !currentWorld)
        return;
    // Fat beams every 20th tick: two straight ahead from the wing points and two thrown sideways
    // at a quarter turn.
    if (fatTimer > 19) {
        fatTimer = 0;
        fireShot(new FatLaser(owner, Vec2(-30, -10), 0));
        fireShot(new FatLaser(owner, Vec2(30, -10), 0));
        fireShot(new FatLaser(owner, Vec2(-30, -10), -kroPi / 2));
        fireShot(new FatLaser(owner, Vec2(30, -10), kroPi / 2));
        playVolleySound();
    }
    // Lasers every 10th tick: one straight back and four at 30 degrees either side of straight
    // ahead and straight back.
    if (laserTimer > 9) {
        laserTimer = 0;
        fireShot(new Laser(owner, Vec2(0, -8), kroPi));
        fireShot(new Laser(owner, Vec2(0, 0), kroPi / 6));
        fireShot(new Laser(owner, Vec2(0, 0), 5 * kroPi / 6));
        fireShot(new Laser(owner, Vec2(0, 0), -kroPi / 6));
        fireShot(new Laser(owner, Vec2(0, 0), 7 * kroPi / 6));
        playVolleySound();
    }
}

void SuperQuorvexPower::draw()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
    glColor3f(0.1f, 0.1f, 0.2f);

    static const Vec2 flames[6] = {
        {-35, -5}, {-10, -5}, {-35, -20},
        {35, -5},  {10, -5},  {35, -20},
    };
    glBegin(GL_TRIANGLES);
    // Seven passes over the six corners give 14 triangles, with every corner jittered by up to 3
    // units and added together.
    for (int i = 0; i < 7; ++i) {
        for (const Vec2& v : flames) {
            float dy = 6 * randomUnit() - 3;
            float dx = 6 * randomUnit() - 3;
            glVertex2f(v.x + dx, v.y + dy);
        }
    }
    glEnd();

    // The last seconds count down under the craft.
    int seconds = lifetime / 50;
    // Integer division: the digit appears from lifetime 299 (299 / 50 = 5) and reads 0 for the
    // last 50 updates.
    if (seconds <= 5 && fontTexture) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", seconds);
        glPushMatrix();
        glColor4f(1, 1, 1, 1);
        glTranslatef(0, -22, 0);
        drawText(fontTexture, text, true, 8, 8);
        glPopMatrix();
    }
}

Bullet::Bullet(Player* owner, int power, const Vec2& offset, float angle)
    : Agent(false), owner(owner), power(power)
{
    // The offset is turned by the owner's heading, so Vec2(-8, 8) sits ahead and to the left
    // whichever way the owner faces.
    pos = owner->pos + frameToWorld(owner->heading, offset);
    heading = owner->heading + angle;
    // Only headings above 2π are brought back into range; a negative angle leaves the heading
    // below zero.
    while (heading > kroTwoPi)
        heading -= kroTwoPi;
}

Laser::Laser(Player* owner, const Vec2& offset, float angle)
    : Bullet(owner, 1, offset, angle), life(30)
{
    radius = 5;
}

void Laser::update()
{
    // life drops before the move, so a new laser makes 30 moves of 10 units (300 in all) and dies
    // on its 31st update.
    if (--life < 0) {
        alive = false;
        return;
    }
    pos += 10 * Vec2(std::sin(heading), std::cos(heading));
    if (currentWorld)
        appendHeld(currentWorld->effects, new LaserCrud(pos, heading));
}

void Laser::draw()
{
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
    glColor3f(1, 1, 1);
    glBegin(GL_LINES);
    glVertex2f(0, -5);
    glVertex2f(0, 5);
    glEnd();

    // Without the glow texture only the bare line is drawn.
    if (!glowTexture)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, glowTexture->glName);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(0.3f, 0.3f, 0.3f);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(-12, 12);
    glTexCoord2f(1, 1);
    glVertex2f(12, 12);
    glTexCoord2f(1, 0);
    glVertex2f(12, -12);
    glTexCoord2f(0, 0);
    glVertex2f(-12, -12);
    glEnd();
}

FatLaser::FatLaser(Player* owner, const Vec2& offset, float angle)
    : Bullet(owner, 4, offset, angle), age(0)
{
    radius = 20;
}

void FatLaser::update()
{
    // age rises first, so a fat laser makes 19 moves of 30 units (570 in all) and dies on its 20th
    // update.
    if (++age > 19) {
        alive = false;
        return;
    }
    pos += 30 * Vec2(std::sin(heading), std::cos(heading));
}

void FatLaser::draw()
{
    if (!glowTexture)
        return;
    glShadeModel(GL_FLAT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, glowTexture->glName);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(1, 1, 1);

    // The tail grows with distance and stops at 200: age 6 gives 180, and age 7 would give 210, so
    // it is held at 200.
    float tail = 30.0f * age;
    if (tail > 200)
        tail = 200;
    glBegin(GL_QUADS);
    // Head: the upper half of the glow.
    glTexCoord2f(0, 0);
    glVertex2f(-20, 10);
    glTexCoord2f(1, 0);
    glVertex2f(20, 10);
    glTexCoord2f(1, 0.5f);
    glVertex2f(20, 0);
    glTexCoord2f(0, 0.5f);
    glVertex2f(-20, 0);
    // Body: the middle row stretched.
    glTexCoord2f(0, 0.5f);
    glVertex2f(-20, 0);
    glTexCoord2f(1, 0.5f);
    glVertex2f(20, 0);
    glTexCoord2f(1, 0.5f);
    glVertex2f(20, -tail);
    glTexCoord2f(0, 0.5f);
    glVertex2f(-20, -tail);
    // Tail: the lower half.
    glTexCoord2f(0, 0.5f);
    glVertex2f(-20, -tail);
    glTexCoord2f(1, 0.5f);
    glVertex2f(20, -tail);
    glTexCoord2f(1, 1);
    glVertex2f(20, -(tail + 10));
    glTexCoord2f(0, 1);
    glVertex2f(-20, -(tail + 10));
    glEnd();
}

// Drawn in world coordinates, as fragments are: every laser leaves one a
// tick, and a matrix change around each would cost the driver a draw apiece.
LaserCrud::LaserCrud(const Vec2& where, float direction) : Agent(true), life(1)
{
    // life starts at 1 and falls by 0.05 to 0.30 per update, so a spark lasts from about 4 to 20
    // updates.
    fadeRate = 0.05f + 0.25f * randomUnit();
    float dx = 4 * randomUnit() - 2;
    float dy = 4 * randomUnit() - 2;
    pos = where + Vec2(dx, dy);
    heading = direction + 0.4f * randomUnit() - 0.2f;
}

void LaserCrud::update()
{
    life -= fadeRate;
    if (life <= 0)
        alive = false;
}

void LaserCrud::draw()
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glShadeModel(GL_FLAT);
    // 1 - life runs from 0 for a new spark toward 1 as it fades, so the palette is walked from its
    // first colour to its transparent last one.
    Colour c = sampleRamp(firePalette, 1 - life, true);
    glColor4f(c.r, c.g, c.b, c.a);
    // (0, 10), (2, -20), (-2, -20) in the spark's own frame.
    Vec2 tip = pos + frameToWorld(heading, Vec2(0, 10));
    Vec2 right = pos + frameToWorld(heading, Vec2(2, -20));
    Vec2 left = pos + frameToWorld(heading, Vec2(-2, -20));
    glBegin(GL_TRIANGLES);
    glVertex2f(tip.x, tip.y);
    glVertex2f(right.x, right.y);
    glVertex2f(left.x, left.y);
    glEnd();
}
