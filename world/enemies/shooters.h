#pragma once
#include <list>
#include "world/dude.h"

// The straight enemy shot: 4 units a tick for 101 moves. Whoever fires one
// adds it to currentWorld at once.
class Missile : public Dude {
public:
    Missile(const Vec2& pos, float heading);
    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    int ticksLeft;
};

// Rides the rim toward the player's bearing and fires missiles at random.
// Harmless to touch.
class WallHugger : public Dude {
public:
    WallHugger();
    static void spawn(std::list<Dude*>& out);
    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    int hitPoints;
    float rimAngle;         // bearing from the centre, never wrapped
    float rimSpeed;         // radians a tick
    float rimAcceleration;  // radians a tick per tick
};

// Crawls after the player and fires a missile on every 41st update.
class Tank : public Dude {
public:
    Tank();
    static void spawn(std::list<Dude*>& out);
    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    int hitPoints;
    int fireCounter;
    float flash;
};

KRO_FITS_AGENT_SLOT(Missile);
KRO_FITS_AGENT_SLOT(WallHugger);
KRO_FITS_AGENT_SLOT(Tank);
