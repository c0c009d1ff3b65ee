#pragma once
#include <list>
#include "world/dude.h"

// A yellow hexagon that loops around the arena and now and then lays a mine.
class MineLayer : public Dude {
public:
    MineLayer();
    static void spawn(std::list<Dude*>& out);

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    Vec2 velocity;
    int hitPoints;
    float flash;
};

// Arms for two seconds, then blasts into a growing disc that is deadly for
// its first half second. Cannot be shot.
class Mine : public Dude {
public:
    explicit Mine(const Vec2& pos);

    void draw() override;
    void update() override;
    void reset() override;

    float rampPhase;   // advances once per draw
    float timer;       // seconds arming, then seconds since the blast began
    bool detonated;
};

KRO_FITS_AGENT_SLOT(MineLayer);
KRO_FITS_AGENT_SLOT(Mine);
