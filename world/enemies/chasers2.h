#pragma once
#include <list>
#include <vector>
#include "world/dude.h"

// A chomping disc that moves only along the screen axes, in short legs
// roughly toward the player.
class Pacman : public Dude {
public:
    Pacman();
    static void spawn(std::list<Dude*>& out);

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    // Starts a new leg along the axis nearest a noisy bearing of the player.
    void chooseDirection();

    float mouth;       // 0 closed .. 1, one chomp every 25 ticks
    int legTicks;      // ticks left in the current leg
    Vec2 legVelocity;
};

// Drifts calmly until hit; every hit makes it bigger, shakier and faster at
// the player, and the fourth kills it.
class Agitator : public Dude {
public:
    Agitator();
    static void spawn(std::list<Dude*>& out);

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    Vec2 velocity;   // the calm drift
    float anger;     // 0 calm, +0.25 a hit
};

// Flocks with whatever is near it and turns on the player when close.
class Boid : public Dude {
public:
    Boid();
    static void spawn(std::list<Dude*>& out);

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    // Mean offset of the neighbours from this boid; (0, 0) without any.
    Vec2 cohesion(const std::vector<Dude*>& neighbours) const;
    // Mean velocity of the neighbours that are boids; (0, 0) without any.
    Vec2 alignment(const std::vector<Dude*>& neighbours) const;

    Vec2 velocity;
};

KRO_FITS_AGENT_SLOT(Pacman);
KRO_FITS_AGENT_SLOT(Agitator);
KRO_FITS_AGENT_SLOT(Boid);
