/*
 * Gives every Agent a fixed-size slot from a block pool and supplies the shared arena movement
 * helpers. Agent::operator new takes a slot from the global agentPool and operator delete gives it
 * back, keeping live and peak counts. releaseAgent drops one reference and deletes the agent when
 * none remain. createAgentPool must run before the first agent is created, and destroyAgentPool
 * frees every block, so it belongs after the last agent is gone. The geometry functions measure
 * headings clockwise from +y, the same frame frameToWorld uses.
 */
#include "world/agent.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/random.h"
#include "world/level.h"

#ifdef KRO_SANITIZE
#include <sanitizer/asan_interface.h>
// In KRO_SANITIZE builds, free slots are marked with the address sanitizer so any read or write to
// them is reported.
#define KRO_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define KRO_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
// The no-op forms still evaluate and discard both arguments.
#define KRO_POISON(p, n) ((void)(p), (void)(n))
#define KRO_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

// Null until createAgentPool and again after destroyAgentPool; Agent::operator new aborts while it
// is null.
BlockPool* agentPool = nullptr;

namespace {

// Raised in Agent::operator new and lowered in operator delete; the peak only ever rises.
int liveAgents = 0;
int peakLiveAgents = 0;

[[noreturn]] void fatal(const char* message)
{
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    std::abort();
}

}  // namespace

BlockPool::BlockPool(int slotSize, int slotsPerBlock)
    : slotsPerBlock(slotsPerBlock), slotSize(slotSize)
{
    // Room for 16 block pointers up front; more blocks still fit, the vector just reallocates.
    blocks.reserve(16);
    grow();
}

void BlockPool::grow()
{
    // The size_t casts keep the product out of int range; with the header's values a block is 500
    // × 128 = 64000 bytes.
    std::size_t bytes = (std::size_t)slotsPerBlock * (std::size_t)slotSize;
    char* block = new char[bytes];
    blocks.push_back(block);
    // Slots are pushed in ascending address order, so take, which pops from the back, hands out
    // the highest address of a new block first.
    freeSlots.reserve(freeSlots.size() + slotsPerBlock);
    for (int i = 0; i < slotsPerBlock; ++i)
        freeSlots.push_back(block + (std::size_t)i * slotSize);
    // A free slot must never be touched: the sanitizer build reports it.
    KRO_POISON(block, bytes);
}

BlockPool::~BlockPool()
{
    std::size_t bytes = (std::size_t)slotsPerBlock * (std::size_t)slotSize;
    // Each block is unpoisoned before delete[] so the sanitizer no longer treats its bytes as free
    // slots. Agents still living in a block dangle after this.
    for (std::size_t i = blocks.size(); i-- > 0;) {
        KRO_UNPOISON(blocks[i], bytes);
        delete[] blocks[i];
    }
    blocks.clear();
    freeSlots.clear();
}

void* BlockPool::take()
{
    if (freeSlots.empty())
        grow();
    void* slot = freeSlots.back();
    freeSlots.pop_back();
    // Only the slot handed out becomes usable; the rest of the block stays poisoned.
    KRO_UNPOISON(slot, slotSize);
    return slot;
}

void BlockPool::give(void* slot)
{
    // Each slot must be given back once: a second give would put it on the free list twice and
    // hand it out twice.
    KRO_POISON(slot, slotSize);
    freeSlots.push_back(slot);
}

void createAgentPool()
{
    agentPool = new BlockPool(agentSlotSize, agentSlotsPerBlock);
}

void destroyAgentPool()
{
    if (agentPool) {
        delete agentPool;
        agentPool = nullptr;
    }
}

int liveAgentCount()
{
    return liveAgents;
}

int peakAgentCount()
{
    return peakLiveAgents;
}

// refCount starts at 0, so whoever keeps the new agent must add the first reference.
Agent::Agent(bool absolute)
    : refCount(0), pos(zeroVector), heading(0), radius(0), alive(true), absolute(absolute)
{
}

Agent::~Agent() {}

void* Agent::operator new(std::size_t size)
{
    // This runtime check covers classes whose slot fit is not asserted with KRO_FITS_AGENT_SLOT.
    if (size > (std::size_t)agentSlotSize)
        fatal("Agent class larger than its pool slot");
    if (!agentPool)
        fatal("Agent created before the agent pool");
    void* slot = agentPool->take();
    if (++liveAgents > peakLiveAgents)
        peakLiveAgents = liveAgents;
    return slot;
}

void Agent::operator delete(void* slot)
{
    // A null pointer returns before the live count is touched.
    if (!slot)
        return;
    --liveAgents;
    agentPool->give(slot);
}

void releaseAgent(Agent* agent)
{
    if (agent->refCount <= 0)
        fatal("releaseAgent on an agent without references");
    // The delete runs the virtual destructor, then the pooled operator delete returns the slot.
    if (--agent->refCount == 0)
        delete agent;
}

float wrapHeading(float heading)
{
    // Whole turns only. For example, 7.0 becomes about 0.717, and -1 becomes about 5.283; exactly
    // 2 pi is kept.
    while (heading > kroTwoPi)
        heading -= kroTwoPi;
    while (heading < 0)
        heading += kroTwoPi;
    return heading;
}

void turnToward(Agent* agent, const Vec2& target, float maxTurn)
{
    // atan2(dx, dy) measures the bearing clockwise from +y, the same way heading is measured.
    float a = std::atan2(target.x - agent->pos.x, target.y - agent->pos.y);
    float d = a - agent->heading;
    // Brings d into [-pi, pi]. For example, heading 0.1 with the target bearing at 6.2 gives d =
    // 6.1, which becomes about -0.183, a short turn left instead of nearly a full turn right.
    while (d < -kroPi)
        d += kroTwoPi;
    while (d > kroPi)
        d -= kroTwoPi;
    if (d > maxTurn)
        d = maxTurn;
    else if (d < -maxTurn)
        d = -maxTurn;
    agent->heading = wrapHeading(agent->heading + d);
}

void placeRandomlyInArena(Agent* agent)
{
    float r = currentLevel->arenaRadius() - agent->radius;
    // Needs currentLevel. The angle is uniform over the circle.
    float a = kroTwoPi * randomUnit();
    // Distance is uniform between r/3 and r. For example, with r = 300, d falls between 100 and
    // 300.
    float d = r / 3 + (r - r / 3) * randomUnit();
    agent->pos = Vec2(d * std::sin(a), d * std::cos(a));
    // a + pi is never negative, so fmod keeps the heading in [0, 2 pi) and points it at the
    // centre.
    agent->heading = std::fmod(a + kroPi, kroTwoPi);
}

bool moveInArena(Agent* agent, Vec2& velocity)
{
    float R = currentLevel->arenaRadius() - agent->radius;
    // An agent wider than the arena is held at the centre.
    if (R < 0)
        R = 0;
    float dist2 = agent->pos.lengthSquared();
    if (dist2 > R * R) {
        // The arena shrank under the agent: back onto the wall.
        float dist = std::sqrt(dist2);
        agent->pos = agent->pos * (R / dist);
    }
    Vec2 q = agent->pos + velocity;
    // A step that ends exactly on the wall counts as inside.
    if (q.lengthSquared() <= R * R) {
        agent->pos = q;
        return false;
    }

    float dist = agent->pos.length();
    if (dist == 0) {
        // At the very centre there is no wall normal: just turn back.
        velocity = -velocity;
        return true;
    }
    // n is the unit normal pointing inward; n * -R is the wall point on the agent's bearing.
    Vec2 n = -agent->pos / dist;
    float s = velocity.length();
    // Put on the wall at its bearing either way.
    agent->pos = n * -R;
    if (s == 0) {
        // At rest a hair outside after rounding: nothing to reflect.
        return false;
    }
    Vec2 u = velocity / s;
    // This is a mirror reflection across the wall tangent. For example, an agent at (0, R) moving
    // (0, 5) has n = (0, -1), so u = (0, 1) becomes (0, -1) and velocity becomes (0, -5). The
    // position is not advanced on a bounce tick.
    Vec2 u2 = u - n * (2 * u.dot(n));
    velocity = u2 * s;
    return true;
}

void placeRelativeTo(Agent* dst, const Agent* src, const Vec2& offset, float angle)
{
    float h = src->heading;
    dst->pos = src->pos + frameToWorld(h, offset);
    // The heading is not wrapped here, so it can leave [0, 2 pi].
    dst->heading = h + angle;
}
