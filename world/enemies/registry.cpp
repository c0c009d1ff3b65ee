/*
 * Maps the enemy names a level script uses to their classes' static spawn functions. The table
 * pairs each name with a spawner, and findDudeSpawner scans it in order for an exact match,
 * throwing Wobbly when none matches.
 */
#include "world/enemies/registry.h"

#include <cstring>

#include "engine/wobbly.h"
#include "world/enemies/chasers.h"
#include "world/enemies/chasers2.h"
#include "world/enemies/invaders.h"
#include "world/enemies/mines.h"
#include "world/enemies/rocks.h"
#include "world/enemies/shooters.h"
#include "world/enemies/snake.h"
#include "world/enemies/ufo.h"
#include "world/enemies/zipper.h"
#include "world/enemies/snowblower.h"
#include "world/enemies/boss.h"
#include "world/enemies/divider.h"

// Each enemy kind adds its header here and its row below, in table order.

const std::vector<DudeType> dudeTypes = {
    {"Amoeba", Amoeba::spawn},
    {"Flanker", Flanker::spawn},
    {"Grunt", Grunt::spawn},
    {"HeavyThing", HeavyThing::spawn},
    {"Obstacle", Obstacle::spawn},
    {"Pacman", Pacman::spawn},
    {"Rock", Rock::spawn},
    {"Snowflake", Snowflake::spawn},
    {"SnowBlower", SnowBlower::spawn},
    {"Tank", Tank::spawn},
    {"UFO", UFO::spawn},
    {"WallHugger", WallHugger::spawn},
    {"Wiggler", Wiggler::spawn},
    {"Zipper", Zipper::spawn},
    {"ZipperMat", ZipperMat::spawn},
    {"Invader", Invader::spawn},
    {"Snake", Snake::spawn},
    {"MineLayer", MineLayer::spawn},
    {"Boss", Boss::spawn},
    {"FatZapper", FatZapper::spawn},
    {"EdgePuller", EdgePuller::spawn},
    {"Spiker", Spiker::spawn},
    {"Agitator", Agitator::spawn},
    {"Boid", Boid::spawn},
    {"Divider", Divider::spawn},
};

// Linear scan comparing whole strings, case-sensitive, so "grunt" does not find "Grunt" and the
// first duplicate name wins.
DudeSpawner findDudeSpawner(const std::string& name)
{
    for (const DudeType& type : dudeTypes)
        if (name == type.name)
            return type.spawner;
    // Failure is an exception, never a null spawner, so callers need not check the result.
    throw Wobbly("Unknown Dude type!");
}
