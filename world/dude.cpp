/*
 * Gives every World-collided object its default responses and the shared kill rewards. blowUp and
 * blowUpBig credit the shot's owner, show the score as fading text, add fragments and a blast
 * ring, and may drop a pick-up. Everything they create goes into currentWorld.
 */
#include "world/dude.h"

#include <cstdio>

#include "sound/soundmgr.h"
#include "world/bonus.h"
#include "world/effects.h"
#include "world/player.h"
#include "world/weapons.h"
#include "world/world.h"

namespace {

void payOut(Dude* dude, Bullet* shot, int points)
{
    char text[16];
    // Sixteen bytes hold any int in decimal.
    std::snprintf(text, sizeof text, "%d", points);
    shot->owner->addScore(points);
    appendHeld(currentWorld->effects, new FadeText(dude->pos, text, 16, 0.4f, 0));
}

void addFrags(const Vec2& pos, int count)
{
    for (int i = 0; i < count; ++i)
        currentWorld->add(new Frag(pos));
}

}  // namespace

Dude::Dude(bool absolute) : Agent(absolute), flags(0), listedFlags(0) {}

void Dude::reset()
{
    alive = false;
}

void Dude::touchPlayer(Player* player)
{
    player->explode();
}

void Dude::hitBy(Bullet* shot)
{
    (void)shot;
}

void Dude::blowUp(Bullet* shot, int points, int fragCount)
{
    Vec2 at = pos;
    payOut(this, shot, points);
    addFrags(at, fragCount);
    currentWorld->add(new BlastWave(at));
    dropRandomBonus(at);
}

void Dude::blowUpBig(Bullet* shot, int points)
{
    Vec2 at = pos;
    payOut(this, shot, points);
    addFrags(at, 1000);
    soundMgr->play(5);
    currentWorld->add(new BlastWave(at));
    dropRandomBonus(at);
}

void spendShotPower(Bullet* shot, int amount)
{
    // For example, power 3 after spending 2 leaves 1 and the shot lives on; spending 3 kills it.
    shot->power -= amount;
    if (shot->power < 1)
        shot->alive = false;
}
