#pragma once
// Small pieces the enemy classes share.
#include <GL/gl.h>
#include "engine/colour.h"
#include "world/dude.h"
#include "world/effects.h"
#include "world/player.h"
#include "world/weapons.h"
#include "world/world.h"

// The usual one-shot death: the reward, then the enemy dies and the shot
// spends one unit of its power.
inline void dieFromOneHit(Dude* dude, Bullet* shot, int points)
{
    dude->blowUp(shot, points, 20);
    dude->alive = false;
    spendShotPower(shot, 1);
}

// The usual hit on an enemy with hit points: damage is capped by what it has
// left; it dies big, or throws five fragments and flashes. The shot spends the
// damage. Answers whether the enemy survived.
inline bool takeBigHit(Dude* dude, int& hitPoints, float& flash, Bullet* shot, int points)
{
    int damage = hitPoints < shot->power ? hitPoints : shot->power;
    hitPoints -= damage;
    bool survived = hitPoints >= 1;
    if (!survived) {
        dude->blowUpBig(shot, points);
        dude->alive = false;
    } else {
        for (int i = 0; i < 5; ++i)
            currentWorld->add(new Frag(dude->pos));
        flash = 1;
    }
    spendShotPower(shot, damage);
    return survived;
}

// Opaque, untextured, flat: the state most enemy bodies draw in.
inline void solidDrawState()
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glShadeModel(GL_FLAT);
}

// A body colour under the hit flash.
inline Colour flashed(const Colour& own, float flash)
{
    return blend(own, whiteColour, flash);
}

inline void setColour(const Colour& c)
{
    glColor4f(c.r, c.g, c.b, c.a);
}

// Unit vector from `from` toward `to`, or nothing when they coincide (there is
// no direction then, and the caller does not steer).
inline bool directionTo(const Vec2& from, const Vec2& to, Vec2& unit)
{
    Vec2 d = to - from;
    float len = d.length();
    if (!(len > 0))
        return false;
    unit = d / len;
    return true;
}
