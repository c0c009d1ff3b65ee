#pragma once
#include <list>
#include "world/dude.h"

// A saucer that drifts sideways, bounces off the wall and shoots at the
// player. The level calls one in at random while none exists.
class UFO : public Dude {
public:
    UFO();
    ~UFO() override;
    static void spawn(std::list<Dude*>& out);
    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    // A new course from the current heading: turns by up to a quarter turn
    // either way and moves at right angles to it.
    void newCourse();

    Vec2 velocity;
    int turnCountdown;

    // UFOs in existence, those still warping in included.
    static int count;
};

// The UFO's shot: cannot be shot, flies straight for 39 moves.
class UFOBullet : public Dude {
public:
    UFOBullet(const Vec2& pos, const Vec2& velocity);
    void draw() override;
    void update() override;
    void reset() override;

    Vec2 velocity;
    int ticksLeft;
};

// A spiked star pulled toward the player; bursts into four missiles.
class Spiker : public Dude {
public:
    Spiker();
    static void spawn(std::list<Dude*>& out);
    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    Vec2 velocity;
    float acceleration;
    float rampPhase;
    int hitPoints;
    float flash;
};

KRO_FITS_AGENT_SLOT(UFO);
KRO_FITS_AGENT_SLOT(UFOBullet);
KRO_FITS_AGENT_SLOT(Spiker);
