#pragma once
#include <list>
#include "world/dude.h"

struct BeamTiming;

// An indestructible bow-tie that keeps near the centre, is knocked about by
// shots and every six seconds splits the arena with two opposite beams.
// Never holds the clear.
class Divider : public Dude {
public:
    Divider();
    static void spawn(std::list<Dude*>& out);

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    Vec2 velocity;
    float spin;
    float beamTimer;   // seconds since the last pair of beams
    float range;       // pulled back toward the centre beyond this distance
};

// Warm-up 2 s, firing 2 s, 28 wide and 600 long.
extern const BeamTiming dividerBeamTiming;

// A disc that drifts, faces the player, swells as it charges for six seconds,
// warns two seconds before it fires, and looses a FatRay.
class FatZapper : public Dude {
public:
    FatZapper();
    static void spawn(std::list<Dude*>& out);

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    float chargeTimer;   // seconds into the current charge
    int hitPoints;
    float flash;
    Vec2 velocity;
};

// One cross-bar of a ray's trail, square to the heading at that point.
struct FatRaySegment {
    Vec2 left;
    Vec2 right;
};

// The last 16 cross-bars of a ray, in a fixed ring that fits an agent slot
// (16 bars of four floats would not). The head moves a fixed 32 units along
// its heading each tick, so a bar's position follows from the one before it:
// only the oldest position and each bar's heading are kept, and the bars are
// rebuilt with the same arithmetic that moved the head.
class FatRayTrail {
public:
    static const int capacity = 16;

    FatRayTrail() : oldest(0, 0), first(0), count(0) {}
    int size() const { return count; }
    // The first bar stands at `position`; every later one one step on from
    // the newest, which is where the ray's head has just moved.
    void start(const Vec2& position, float heading);
    void append(float heading);
    void dropOldest();
    // Positions and cross-bars, oldest first; answers the count.
    int positions(Vec2* out) const;
    int segments(FatRaySegment* out) const;

    // One move of the head: 32 units along the heading.
    static Vec2 step(const Vec2& from, float heading);
    static FatRaySegment crossBar(const Vec2& at, float heading);

private:
    Vec2 oldest;
    float headings[capacity];
    unsigned char first;   // ring index of the oldest bar
    unsigned char count;
};

// A wide, wavering streak whose head flies 32 units a tick for 30 ticks and
// kills the player it reaches; the trail behind it is harmless.
class FatRay : public Dude {
public:
    FatRay(const Vec2& pos, float heading);

    void draw() override;
    void update() override;
    void reset() override;

    float timer;
    FatRayTrail trail;
};

KRO_FITS_AGENT_SLOT(Divider);
KRO_FITS_AGENT_SLOT(FatZapper);
KRO_FITS_AGENT_SLOT(FatRay);
