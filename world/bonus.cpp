/*
 * Decides when a kill leaves a pick-up and defines how pick-ups move, look and pay out.
 * dropRandomBonus rolls for a drop, picks a kind by weight and adds it to currentWorld. The Bonus
 * base homes in on the player, spins and expires. Each subclass draws a coloured disc with a
 * label, and on contact grants its reward and calls announce. announce shows a banner, plays a
 * sound and clears alive. drawDisc pushes a matrix that drawLabel pops, so every draw calls them
 * as a pair.
 */
#include "world/bonus.h"

#include <GL/gl.h>
#include <cmath>

#include "engine/random.h"
#include "engine/text.h"
#include "engine/texture.h"
#include "sound/soundmgr.h"
#include "world/effects.h"
#include "world/player.h"
#include "world/world.h"

bool forceBonusDrop = false;
bool noMoreExtraLives = false;

void dropRandomBonus(const Vec2& pos)
{
    // A 0.8% chance per call unless a drop is forced; a forced drop is used up here.
    if (!forceBonusDrop && randomUnit() > 0.008f)
        return;
    forceBonusDrop = false;

    float superWeight = 0.01f;
    // With weapon level 0 and lives allowed, the weights sum to 1.0: x below 0.01 gives the super
    // weapon, below 0.25 a life, below 0.5 a weapon upgrade, and the rest points. At level 2 with
    // no lives left, the total is 0.51, so about 98% of drops are points.
    float lifeWeight = noMoreExtraLives ? 0 : 0.24f;
    int level = currentPlayer ? currentPlayer->weaponLevel : 0;
    float weaponWeight = level == 0 ? 0.25f : level == 1 ? 0.125f : 0;
    float total = superWeight + lifeWeight + weaponWeight + 0.5f;
    float x = total * randomUnit();

    Bonus* bonus;
    if (x < superWeight)
        bonus = new SuperQuorvexBonus(pos);
    else if (x < superWeight + lifeWeight)
        bonus = new ExtraLife(pos);
    else if (x < superWeight + lifeWeight + weaponWeight)
        bonus = new WeaponPowerup(pos);
    else
        bonus = new PointsBonus(pos);
    currentWorld->add(bonus);
}

namespace {

// Reward banner 40 units ahead of the craft, then the pick-up sound.
void announce(Dude* bonus, const char* text, float seconds)
{
    Player* p = currentPlayer;
    // Ahead along the player's heading, using the same sin/cos frame as the agents.
    Vec2 at = p->pos + Vec2(std::sin(p->heading), std::cos(p->heading)) * 40;
    appendHeld(currentWorld->effects, new FadeText(at, text, 16, seconds, 0));
    soundMgr->play(7);
    bonus->alive = false;
}

void drawDisc(float r, float g, float b)
{
    glShadeModel(GL_FLAT);
    // The matrix pushed here is popped by drawLabel.
    glPushMatrix();
    glDisable(GL_TEXTURE_2D);
    glColor4f(r, g, b, 1);
    drawCircle(zeroVector, 12);
    glColor4f(1, 1, 1, 1);
}

void drawLabel(const char* label, bool centred, float w, float h)
{
    drawText(fontTexture, label, centred, w, h);
    glPopMatrix();
}

}  // namespace

Bonus::Bonus(const Vec2& at) : Dude(false), lifetime(200)
{
    pos = at;
    radius = 8;
    flags = TouchesPlayer | BlocksClear;
}

void Bonus::update()
{
    if (currentPlayer) {
        // Each tick the pick-up moves 2 units toward the player.
        Vec2 d = currentPlayer->pos - pos;
        float len = d.length();
        // Lying right on the craft there is no direction to home in: stay put.
        if (len > 0)
            pos += d * (2 / len);
    }
    // A full turn every 128 ticks.
    heading = wrapHeading(heading + kroPi / 64);
    // With lifetime 200, alive clears on the 201st update.
    if (--lifetime < 0)
        alive = false;
}

void Bonus::reset()
{
    alive = false;
}

PointsBonus::PointsBonus(const Vec2& at) : Bonus(at) {}

void PointsBonus::draw()
{
    drawDisc(0, 0, 1);
    glTranslatef(-1, 0, 0);
    drawLabel("1000", true, 7, 10);
}

void PointsBonus::touchPlayer(Player*)
{
    currentPlayer->addScore(1000);
    announce(this, "1000 POINTS!", 1.2f);
}

ExtraLife::ExtraLife(const Vec2& at) : Bonus(at) {}

void ExtraLife::draw()
{
    drawDisc(0, 1, 0);
    glTranslatef(-8, -8, 0);
    drawLabel("L", false, 16, 16);
}

void ExtraLife::touchPlayer(Player*)
{
    currentPlayer->addLife();
    announce(this, "EXTRA LIFE!", 0.4f);
}

WeaponPowerup::WeaponPowerup(const Vec2& at) : Bonus(at) {}

void WeaponPowerup::draw()
{
    drawDisc(1, 0.7f, 0);
    drawLabel("F", true, 16, 16);
}

void WeaponPowerup::touchPlayer(Player*)
{
    currentPlayer->upgradeWeapon();
    announce(this, "POWER UP!", 0.4f);
}

SuperQuorvexBonus::SuperQuorvexBonus(const Vec2& at) : Bonus(at) {}

void SuperQuorvexBonus::draw()
{
    drawDisc(1, 1, 1);
    drawLabel("Z", true, 16, 16);
}

void SuperQuorvexBonus::touchPlayer(Player*)
{
    currentPlayer->giveSuperWeapon();
    announce(this, "SUPERQUORVEX!!!", 0.4f);
}
