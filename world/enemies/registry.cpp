#include "world/enemies/registry.h"

#include <cstring>

#include "engine/wobbly.h"
#include "world/enemies/chasers.h"
#include "world/enemies/shooters.h"
#include "world/enemies/ufo.h"

// Each enemy kind adds its header here and its row below, in table order.

const std::vector<DudeType> dudeTypes = {
    {"Flanker", Flanker::spawn},
    {"Grunt", Grunt::spawn},
    {"Obstacle", Obstacle::spawn},
    {"Tank", Tank::spawn},
    {"UFO", UFO::spawn},
    {"WallHugger", WallHugger::spawn},
    {"Wiggler", Wiggler::spawn},
    {"Spiker", Spiker::spawn},
};

DudeSpawner findDudeSpawner(const std::string& name)
{
    for (const DudeType& type : dudeTypes)
        if (name == type.name)
            return type.spawner;
    throw Wobbly("Unknown Dude type!");
}
