#pragma once
#include "engine/colour.h"
#include "world/agent.h"
#include "world/vec2.h"

class Player;

// A player weapon: a plain heap object owned by the Player, not pooled.
class Weapon {
public:
    explicit Weapon(Player* owner) : owner(owner) {}
    virtual ~Weapon() {}
    Weapon(const Weapon&) = delete;
    Weapon& operator=(const Weapon&) = delete;

    virtual void update(bool firing) { (void)firing; }
    // In the owner's own frame, from Player::draw.
    virtual void draw() {}
    virtual bool isExpired() { return false; }

    Player* owner;
};

class SingleLaser : public Weapon {
public:
    explicit SingleLaser(Player* owner);
    void update(bool firing) override;
    bool isExpired() override { return false; }

    int shotTimer;
};

class DoubleLaser : public Weapon {
public:
    explicit DoubleLaser(Player* owner);
    void update(bool firing) override;
    bool isExpired() override { return lifetime <= 0; }

    int shotTimer;
    int lifetime;   // updates left
};

class TripleLaser : public Weapon {
public:
    explicit TripleLaser(Player* owner);
    void update(bool firing) override;
    bool isExpired() override { return lifetime <= 0; }

    int shotTimer;
    int lifetime;
};

// The super weapon: fat beams and a star of lasers alongside the main weapon.
class SuperQuorvexPower : public Weapon {
public:
    explicit SuperQuorvexPower(Player* owner);
    void update(bool firing) override;
    void draw() override;
    bool isExpired() override { return lifetime <= 0; }

    int fatTimer;
    int laserTimer;
    int lifetime;
};

// A player shot. power is what it can still deal; a hitBy that uses it up
// lowers power and kills the shot below 1.
class Bullet : public Agent {
public:
    // offset is in the owner's frame (+y ahead, +x right); angle is relative
    // to the owner's heading.
    Bullet(Player* owner, int power, const Vec2& offset, float angle);

    Player* owner;   // credited with the kills
    int power;
};

class Laser : public Bullet {
public:
    Laser(Player* owner, const Vec2& offset, float angle);
    void update() override;
    void draw() override;

    int life;   // moves left
};

class FatLaser : public Bullet {
public:
    FatLaser(Player* owner, const Vec2& offset, float angle);
    void update() override;
    void draw() override;

    int age;   // moves so far
};

// A fading spark of a laser's trail.
class LaserCrud : public Agent {
public:
    LaserCrud(const Vec2& pos, float heading);
    void update() override;
    void draw() override;

    float life;
    float fadeRate;
};

extern const ColourRamp firePalette;

KRO_FITS_AGENT_SLOT(Laser);
KRO_FITS_AGENT_SLOT(FatLaser);
KRO_FITS_AGENT_SLOT(LaserCrud);
