#pragma once
#include <list>
#include "world/dude.h"

// A red dart: flies straight, slows down, and darts off at full speed in a
// fresh direction when it hits the wall or has nearly stopped.
class Zipper : public Dude {
public:
    Zipper();                        // the level script's zipper: slow, radius 10
    explicit Zipper(const Vec2& pos); // released by a mat: fast, radius 16
    static void spawn(std::list<Dude*>& out);

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    // A random heading in [-pi, pi) at speed 5.
    void chooseDirection();

    Vec2 velocity;
};

// A spinning green square that drifts and lets a Zipper loose every 51st tick.
class ZipperMat : public Dude {
public:
    ZipperMat();
    static void spawn(std::list<Dude*>& out);

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    Vec2 velocity;
    int hitPoints;
    float flash;
    float releaseTimer;   // seconds since the last release
};

KRO_FITS_AGENT_SLOT(Zipper);
KRO_FITS_AGENT_SLOT(ZipperMat);
