#pragma once
#include <list>
#include "world/dude.h"

// Five one-hit enemies that chase, circle or simply stand in the way.

// A spinning star pulled toward the player; the level sends waves of them.
class Baiter : public Dude {
public:
    Baiter();
    // Placed at random first (same draws), then put at pos.
    explicit Baiter(const Vec2& pos);
    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    Vec2 velocity;
};

// A still square of changing colour; deadly to touch, never holds the clear.
class Obstacle : public Dude {
public:
    Obstacle();
    static void spawn(std::list<Dude*>& out);
    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    float colourPhase;
};

// A slow worm that turns toward the player.
class Grunt : public Dude {
public:
    Grunt();
    static void spawn(std::list<Dude*>& out);
    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    float phase;
};

// A fast green dart that snakes toward the player.
class Wiggler : public Dude {
public:
    Wiggler();
    explicit Wiggler(const Vec2& pos);
    static void spawn(std::list<Dude*>& out);
    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    float wigglePhase;
};

// Circles the player and dashes through it once the player looks away.
class Flanker : public Dude {
public:
    Flanker();
    static void spawn(std::list<Dude*>& out);
    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    int dashing;       // 0 circling, 1 dashing
    float dashLeft;    // distance still to go in the dash
    float dashSpeed;
    float circleSpeed;
};

KRO_FITS_AGENT_SLOT(Baiter);
KRO_FITS_AGENT_SLOT(Obstacle);
KRO_FITS_AGENT_SLOT(Grunt);
KRO_FITS_AGENT_SLOT(Wiggler);
KRO_FITS_AGENT_SLOT(Flanker);
