/*
 * Implements MineLayer and the Mine it drops. A MineLayer drifts at speed 2 through moveInArena,
 * adds a one-unit step along a heading that turns pi/32 each update, and each update has a 1%
 * chance of adding a Mine where it stands. A Mine is harmless for 100 updates of arming, then
 * plays its sound, becomes deadly to the player and grows into a blast disc; it stops being deadly
 * halfway through and dies when the blast timer reaches 1.
 */
#include "world/enemies/mines.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

#include "engine/colour.h"
#include "engine/random.h"
#include "sound/soundmgr.h"
#include "world/effects.h"
#include "world/enemies/enemykit.h"
#include "world/enemies/registry.h"
#include "world/weapons.h"
#include "world/world.h"

namespace {

Vec2 randomLayerVelocity()
{
    float theta = kroTwoPi * randomUnit();
    // A speed of 2 in a random direction.
    return Vec2(std::sin(theta), std::cos(theta)) * 2.0f;
}

const Colour armingColours[] = {{0.4f, 0, 0, 1}, {0.9f, 0, 0.9f, 1}};
const Colour blastColours[] = {{1, 1, 1, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}, {0, 0, 0.5f, 0}};
const ColourRamp mineArmingRamp = {armingColours, 2};
const ColourRamp mineBlastRamp = {blastColours, 4};

}  // namespace

// ---------------------------------------------------------------- MineLayer

MineLayer::MineLayer() : Dude(false), velocity(0, 0), hitPoints(10), flash(0)
{
    radius = 16;
    flags = TouchesPlayer | Shootable | BlocksClear;
    velocity = randomLayerVelocity();
    placeRandomlyInArena(this);
    flash = 0;
}

void MineLayer::spawn(std::list<Dude*>& out)
{
    spawnOne<MineLayer>(out);
}

void MineLayer::update()
{
    moveInArena(this, velocity);
    // The drift plus a spinning step draws looping curls.
    heading = wrapHeading(heading + kroPi / 32);
    pos += Vec2(std::sin(heading), std::cos(heading));
    // A 1% chance an update gives about one mine every 100 updates on average.
    if (randomUnit() < 0.01f)
        currentWorld->add(new Mine(pos));
    flash *= 0.95f;
}

void MineLayer::reset()
{
    velocity = randomLayerVelocity();
    placeRandomlyInArena(this);
    flash = 0;
}

void MineLayer::hitBy(Bullet* shot)
{
    // Flashes even on the killing hit; damage is capped at what is left of the 10 hit points and
    // spent from the shot.
    flash = 1;
    int damage = std::min(hitPoints, shot->power);
    hitPoints -= damage;
    if (hitPoints <= 0) {
        blowUp(shot, 50, 20);
        alive = false;
    } else {
        for (int i = 0; i < 5; ++i)
            currentWorld->add(new Frag(pos));
    }
    spendShotPower(shot, damage);
}

void MineLayer::draw()
{
    solidDrawState();
    setColour(flashed(Colour{1, 1, 0, 1}, flash));
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(0, 0);
    glVertex2f(-8, -8);
    glVertex2f(-16, 0);
    glVertex2f(-8, 8);
    glVertex2f(8, 8);
    glVertex2f(16, 0);
    glVertex2f(8, -8);
    glVertex2f(-8, -8);
    glEnd();
}

// ---------------------------------------------------------------- Mine

Mine::Mine(const Vec2& at) : Dude(false), rampPhase(0), timer(0), detonated(false)
{
    pos = at;
    heading = 0;
    radius = 6;
    // With no flags it can neither touch the player nor be shot while arming.
    flags = 0;
}

void Mine::update()
{
    timer += 0.02f;
    if (!detonated) {
        heading = wrapHeading(heading + kroPi / 64);
        if (timer >= 2) {
            if (soundMgr)
                soundMgr->play(5);
            // Restarting at 0 makes timer measure the blast from here on.
            timer = 0;
            detonated = true;
            flags = TouchesPlayer;
        }
    } else if (timer < 1) {
        // s = (1 - t)³ eases the radius from 5 at t = 0 toward 100; at t = 0.5, s = 0.125 and the
        // radius is about 88 when it stops being deadly.
        float s = (1 - timer) * (1 - timer) * (1 - timer);
        radius = 100 * (1 - s) + 5 * s;
        if (timer >= 0.5f)
            flags = 0;   // still drawn and growing, no longer deadly
    } else {
        alive = false;
    }
}

void Mine::reset()
{
    alive = false;
}

void Mine::draw()
{
    // Advanced per draw, so the arming colours cycle with the frame rate, not with updates.
    rampPhase += 0.1f;
    glDisable(GL_TEXTURE_2D);
    if (!detonated) {
        // Cubing delays the whitening: at one second k is 0.125, and it reaches white only as the
        // blast starts.
        float k = timer / 2;
        k = k * k * k;
        Colour a = blend(sampleRamp(mineArmingRamp, rampPhase, false), whiteColour, k);
        Colour b = blend(sampleRamp(mineArmingRamp, rampPhase + 0.5f, false), whiteColour, k);
        glDisable(GL_BLEND);
        glBegin(GL_LINES);
        setColour(a);
        glVertex2f(0, 5);
        glVertex2f(0, -5);
        glVertex2f(5, 0);
        glVertex2f(-5, 0);
        setColour(b);
        glVertex2f(-3, -3);
        glVertex2f(3, 3);
        glVertex2f(3, -3);
        glVertex2f(-3, 3);
        glEnd();
        return;
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    Colour rim = sampleRamp(mineBlastRamp, timer, true);
    glBegin(GL_TRIANGLE_FAN);
    glColor4f(1, 0, 0, (1 - timer) * 0.5f);
    glVertex2f(0, 0);
    setColour(rim);
    // 33 vertices, the last at 2pi landing on the first, close the disc.
    for (int i = 0; i <= 32; ++i) {
        float a = i * (kroPi / 16);
        glVertex2f(radius * std::sin(a), radius * std::cos(a));
    }
    glEnd();
}
