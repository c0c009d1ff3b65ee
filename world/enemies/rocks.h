#pragma once
#include <list>
#include <vector>
#include "world/dude.h"

// A jagged outline that drifts, spins and bounces; a hit breaks it into
// smaller rocks (size 2 into two of size 1, size 1 into four of size 0).
class Rock : public Dude {
public:
    Rock();   // the level script's rock: size 2, placed at random
    Rock(const Vec2& pos, int size);
    static void spawn(std::list<Dude*>& out);

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    float spin;
    Vec2 velocity;
    int size;
    std::vector<Vec2> outline;   // in the rock's own frame

private:
    void build(float rockRadius);
};

struct AmoebaRimPoint {
    Vec2 direction;
    float phaseOffset;
};

// A wobbling blob that creeps toward the player; a hit splits it into three
// smaller ones until it is down to 7.2.
class Amoeba : public Dude {
public:
    Amoeba();   // the level script's amoeba: radius 20, placed at random
    Amoeba(const Vec2& pos, const Vec2& velocity, float radius);
    static void spawn(std::list<Dude*>& out);

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    std::vector<AmoebaRimPoint> rim;
    float phase;
    Vec2 velocity;

private:
    void buildRim();
};

KRO_FITS_AGENT_SLOT(Rock);
KRO_FITS_AGENT_SLOT(Amoeba);
