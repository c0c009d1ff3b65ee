#pragma once
#include "world/agent.h"

class Player;
class Bullet;

// Bits of Dude::flags.
enum DudeFlags {
    TouchesPlayer = 1,   // touchPlayer while touching the living player
    Shootable = 2,       // hitBy for each live shot that touches it
    Uncounted = 4,       // left out of World::liveCount
    BlocksClear = 8,     // counted in World::blockingCount
};

// Everything the World collides: enemies, enemy shots, pick-ups, debris.
// Subclasses keep their own `velocity` (Vec2), `spin` (float), `hitPoints`
// (int) and `flash` (float) under those names.
class Dude : public Agent {
public:
    explicit Dude(bool absolute);

    // After the player lost a life; by default the dude vanishes.
    virtual void reset();
    // On contact; by default the craft explodes.
    virtual void touchPlayer(Player* player);
    // Once per overlapping live shot; by default nothing.
    virtual void hitBy(Bullet* shot);

    // Kill rewards at this dude's position: score to the shot's owner, score
    // text, fragments, blast ring, maybe a pick-up. The caller clears alive.
    void blowUp(Bullet* shot, int points, int fragCount);
    // As blowUp with 1000 fragments and the big-explosion sound.
    void blowUpBig(Bullet* shot, int points);

    int flags;
    // The Uncounted/BlocksClear bits the World counted when it added this
    // dude; only the World touches them.
    int listedFlags;
};

// Takes `amount` of the shot's power; the shot dies below 1.
void spendShotPower(Bullet* shot, int amount);

KRO_FITS_AGENT_SLOT(Dude);
