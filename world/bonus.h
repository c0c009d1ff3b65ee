#pragma once
#include "world/dude.h"

// Set by the level when its last counted enemy dies: the next kill drops a
// pick-up for sure (and clears it).
extern bool forceBonusDrop;
// Later passes of the game: no ExtraLife is ever chosen.
extern bool noMoreExtraLives;

// May add one pick-up at pos to currentWorld.
void dropRandomBonus(const Vec2& pos);

// A spinning disc that homes in on the player and rewards contact. It counts
// in both World counts, so it holds the clear until collected or expired.
class Bonus : public Dude {
public:
    explicit Bonus(const Vec2& pos);
    void update() override;
    void reset() override;

    int lifetime;   // ticks
};

class PointsBonus : public Bonus {
public:
    explicit PointsBonus(const Vec2& pos);
    void draw() override;
    void touchPlayer(Player* player) override;
};

class ExtraLife : public Bonus {
public:
    explicit ExtraLife(const Vec2& pos);
    void draw() override;
    void touchPlayer(Player* player) override;
};

class WeaponPowerup : public Bonus {
public:
    explicit WeaponPowerup(const Vec2& pos);
    void draw() override;
    void touchPlayer(Player* player) override;
};

class SuperQuorvexBonus : public Bonus {
public:
    explicit SuperQuorvexBonus(const Vec2& pos);
    void draw() override;
    void touchPlayer(Player* player) override;
};

KRO_FITS_AGENT_SLOT(PointsBonus);
KRO_FITS_AGENT_SLOT(ExtraLife);
KRO_FITS_AGENT_SLOT(WeaponPowerup);
KRO_FITS_AGENT_SLOT(SuperQuorvexBonus);
