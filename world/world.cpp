/*
 * Holds the per-level agent lists and runs them each tick. update moves the player, then the shots
 * and effects, then each dude, which it tests against the player and the live shots and removes
 * once dead. draw paints the lists back to front. resetAfterPlayerDeath empties the shots and
 * effects but keeps and resets the dudes.
 */
#include "world/world.h"

#include <GL/gl.h>

#include "world/dude.h"
#include "world/player.h"
#include "world/weapons.h"

World* currentWorld = nullptr;

namespace {

// The counts follow the bits a dude had when it was added.
const int countedBits = Uncounted | BlocksClear;

// Shots and effects: drop the dead, update the rest. The next element is
// taken before the current one runs, so agents appended during the pass are
// visited in it, except those appended while the last element runs.
template <class T>
void updatePlain(std::list<T*>& list)
{
    for (auto it = list.begin(); it != list.end();) {
        auto next = std::next(it);
        T* agent = *it;
        if (!agent->alive) {
            // Erasing is allowed because next was taken first; releaseAgent then gives back the
            // list's reference. An agent that dies during its own update stays listed until the
            // next pass.
            list.erase(it);
            releaseAgent(agent);
        } else {
            agent->update();
        }
        it = next;
    }
}

void drawOne(Agent* agent)
{
    if (agent->absolute) {
        agent->draw();
        return;
    }
    glPushMatrix();
    glTranslatef(agent->pos.x, agent->pos.y, 0);
    // Headings turn from +y toward +x, as the sin and cos movement of shots shows, which is
    // opposite to glRotatef's direction, so the angle is negated.
    glRotatef(-agent->heading * kroDegrees, 0, 0, 1);
    agent->draw();
    glPopMatrix();
}

template <class T>
void releaseAll(std::list<T*>& list)
{
    while (!list.empty()) {
        T* agent = list.back();
        list.pop_back();
        releaseAgent(agent);
    }
}

}  // namespace

World::World() : blockingCount(0), liveCount(0) {}

World::~World()
{
    releaseAll(dudes);
    releaseAll(shots);
    releaseAll(effects);
}

void World::add(Dude* dude)
{
    ++dude->refCount;
    dudes.push_back(dude);
    dude->listedFlags = dude->flags & countedBits;
    if (!(dude->listedFlags & Uncounted))
        ++liveCount;
    if (dude->listedFlags & BlocksClear)
        ++blockingCount;
}

void World::update()
{
    Player* player = currentPlayer;
    if (player && player->alive)
        player->update();

    // Shots move before the dudes are tested, so hits use this tick's shot positions.
    updatePlain(shots);
    updatePlain(effects);

    for (auto it = dudes.begin(); it != dudes.end();) {
        auto next = std::next(it);
        Dude* dude = *it;
        if (dude->alive)
            dude->update();
        if (dude->alive) {
            player = currentPlayer;
            if ((dude->flags & TouchesPlayer) && player && player->alive && agentsTouch(dude, player))
                dude->touchPlayer(player);
            if (dude->flags & Shootable) {
                // Stops once the dude dies, so later shots are not spent on it; a shot killed here
                // is skipped and is removed on the next updatePlain.
                for (auto s = shots.begin(); s != shots.end() && dude->alive; ++s) {
                    Bullet* shot = *s;
                    if (shot->alive && agentsTouch(dude, shot))
                        dude->hitBy(shot);
                }
            }
        }
        if (!dude->alive) {
            // Uses listedFlags, so each decrement matches what add counted.
            if (!(dude->listedFlags & Uncounted))
                --liveCount;
            if (dude->listedFlags & BlocksClear)
                --blockingCount;
            dudes.erase(it);
            releaseAgent(dude);
        }
        it = next;
    }
}

void World::draw()
{
    // Effects are drawn first, then shots, the player and dudes, so dudes end up on top.
    for (Agent* agent : effects)
        if (agent->alive)
            drawOne(agent);
    for (Bullet* shot : shots)
        if (shot->alive)
            drawOne(shot);
    if (currentPlayer && currentPlayer->alive)
        drawOne(currentPlayer);
    for (Dude* dude : dudes)
        if (dude->alive)
            drawOne(dude);
}

void World::resetAfterPlayerDeath()
{
    if (currentPlayer)
        currentPlayer->respawn();
    for (Dude* dude : dudes)
        dude->reset();
    releaseAll(shots);
    releaseAll(effects);
}
