#pragma once
#include <list>
#include "world/dude.h"

// How a Beam warms up and fires: seconds of each phase, and the band's size.
struct BeamTiming {
    float warmUpTime = 2;
    float fireTime = 3;
    float width = 32;
    float length = 400;
};

// A flickering warning line that turns into a deadly band, riding on its
// owner. It holds one reference to the owner and dies on its first tick
// after the owner has died. Only the player's centre is tested against it.
class Beam : public Dude {
public:
    // A null timing means the defaults.
    Beam(Dude* owner, const Vec2& offset, float angle, const BeamTiming* timing);
    ~Beam() override;

    void draw() override;
    void update() override;
    void reset() override;
    void touchPlayer(Player* player) override;

    Dude* owner;
    Vec2 offset;     // the emitter point in the owner's frame
    float angle;     // relative to the owner's heading
    int firing;      // 0 warming up, 1 firing
    float timer;     // seconds in the current phase
    BeamTiming timing;
};

// One of the Boss's four shields: placed by the Boss every tick, harmless to
// touch, fires a beam when the Boss starts a volley.
class BeamPod : public Dude {
public:
    BeamPod();

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    void fireBeam();

    int hitPoints;
    float flash;
};

enum class BossState : int {
    Start = 0,
    Chase = 1,
    BeamVolley = 2,
    MissileSpin = 3,
    Enraged = 4,
};

// The big one: chases, sweeps beams from its pods and sprays missiles. Shots
// do it no harm until all four pods are gone; then it hunts faster, drops
// baiters, and can be worn down for 5000 points and an extra life.
class Boss : public Dude {
public:
    Boss();
    ~Boss() override;
    static void spawn(std::list<Dude*>& out);

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    // Every change of state in play goes through here.
    void setState(BossState s);
    void placePods();

    BossState state;
    float stateTimer;
    int hitPoints;
    float flash;
    float clock;            // seconds since construction or the last reset
    BossState nextSpecial;  // what follows the next chase
    bool podsAdded;         // the pods join the World on the first update
    BeamPod* pods[4];       // one reference each, for the Boss's whole life

    static const Vec2 podCorners[4];
    static const float podAngles[4];
};

// Shared by every Boss of the run: a later Boss goes on where the last left off.
extern int bossMissileCounter;

KRO_FITS_AGENT_SLOT(Beam);
KRO_FITS_AGENT_SLOT(BeamPod);
KRO_FITS_AGENT_SLOT(Boss);
