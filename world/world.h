#pragma once
#include <list>
#include "world/agent.h"

class Dude;
class Bullet;

// The three lists of the level being played and the counts its clear rule
// rests on. Each list holds one reference per element. std::list because the
// passes append while they walk (a big kill adds 1000 fragments mid-pass).
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Takes a reference and counts the dude by the flags it has now; the same
    // bits are uncounted when it leaves, whatever its flags by then.
    void add(Dude* dude);
    void update();
    void draw();
    void resetAfterPlayerDeath();

    std::list<Dude*> dudes;
    std::list<Agent*> effects;   // only update and draw, never collide
    std::list<Bullet*> shots;    // the player's shots
    int blockingCount;
    int liveCount;
};

// effects and shots have no adding operation: the appender takes the reference.
template <class List, class T>
inline void appendHeld(List& list, T* agent)
{
    ++agent->refCount;
    list.push_back(agent);
}

extern World* currentWorld;
