#pragma once
#include <list>
#include "world/dude.h"

// Invaders in existence (warping in or not), and how many there were when
// the level finished creating its enemies. They pace the invaders' steps.
extern int liveInvaderCount;
extern int waveInvaderCount;

// A sprite that turns toward the player and advances in steps of 7; the
// fewer of its wave are left, the faster it steps.
class Invader : public Dude {
public:
    Invader();
    ~Invader() override;
    static void spawn(std::list<Dude*>& out);
    // The wave size: the invaders that exist now.
    static void snapshotWave();
    // Ticks the step counter must pass before the next step.
    static int stepThreshold();

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    int kind;          // row in the sprite sheet, 0..2
    int stepCounter;
    int frame;         // animation column, 0 or 1
};

// Crawls out to the rim and then pulls the arena in for as long as it lives.
class EdgePuller : public Dude {
public:
    EdgePuller();
    static void spawn(std::list<Dude*>& out);

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    int hitPoints;
    float flash;
    float targetHeading;
    bool atEdge;
};

// Cannot be destroyed: sits still until shots push it, then drifts and
// bounces for good.
class HeavyThing : public Dude {
public:
    HeavyThing();
    static void spawn(std::list<Dude*>& out);

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    Vec2 velocity;
};

KRO_FITS_AGENT_SLOT(Invader);
KRO_FITS_AGENT_SLOT(EdgePuller);
KRO_FITS_AGENT_SLOT(HeavyThing);
