#pragma once
#include <list>
#include <memory>
#include <string>
#include <vector>
#include "world/dude.h"

// Creates enemies of one kind and appends them to the list, placed by their
// constructors, not yet in the World and without taking references.
typedef void (*DudeSpawner)(std::list<Dude*>& out);

struct DudeType {
    const char* name;   // as the level script writes it
    DudeSpawner spawner;
};

// The enemy names a level script may use, in table order.
extern const std::vector<DudeType> dudeTypes;

// The spawner of the first row named exactly `name`; Wobbly "Unknown Dude type!"
// when there is none.
DudeSpawner findDudeSpawner(const std::string& name);

// The body of a one-enemy spawner: `static void spawn(std::list<Dude*>& out)
// { spawnOne<Grunt>(out); }`. A constructor that throws hands its slot back
// to the pool and leaves the list as it was.
template <class T>
void spawnOne(std::list<Dude*>& out)
{
    std::unique_ptr<T> dude(new T());
    out.push_back(dude.get());
    dude.release();
}
