#include "world/enemies/registry.h"

#include <cstring>

#include "engine/wobbly.h"

// Each enemy kind adds its header here and its row below, in table order.

const std::vector<DudeType> dudeTypes = {
};

DudeSpawner findDudeSpawner(const std::string& name)
{
    for (const DudeType& type : dudeTypes)
        if (name == type.name)
            return type.spawner;
    throw Wobbly("Unknown Dude type!");
}
