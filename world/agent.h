#pragma once
#include <cstddef>
#include <vector>
#include "world/vec2.h"

// Every pooled agent lives in one fixed slot; the pool never looks at the
// size asked for, so a class that outgrows its slot would overwrite its
// neighbour. Agent::operator new aborts on a larger size, and each pooled
// class states the rule at compile time with KRO_FITS_AGENT_SLOT(Class).
constexpr int agentSlotSize = 128;
constexpr int agentSlotsPerBlock = 500;

#define KRO_FITS_AGENT_SLOT(T)                                               \
    static_assert(sizeof(T) <= agentSlotSize,                                \
                  #T " is larger than an agent slot");                        \
    static_assert(alignof(T) <= alignof(std::max_align_t),                   \
                  #T " needs more alignment than an agent slot has")

constexpr float kroPi = 3.14159265f;
constexpr float kroTwoPi = 6.28318531f;
// Degrees per radian, for glRotatef.
constexpr float kroDegrees = 57.295776f;

// Equal slots carved from blocks that are only returned when the pool dies.
class BlockPool {
public:
    BlockPool(int slotSize, int slotsPerBlock);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    void grow();
    // Hands out the last free slot, growing first when none is left.
    void* take();
    // The slot goes to the back of the free list: last freed, first reused.
    void give(void* slot);
    // All slots of all blocks.
    std::size_t capacity() const { return blocks.size() * (std::size_t)slotsPerBlock; }

    std::vector<char*> blocks;
    int slotsPerBlock;
    int slotSize;
    std::vector<void*> freeSlots;
};

extern BlockPool* agentPool;

void createAgentPool();
void destroyAgentPool();

// Agents taken from the pool and not yet given back; 0 once every World is
// gone. The Player lives outside the pool and is not counted.
int liveAgentCount();
// The most agents that were ever taken from the pool at one time.
int peakAgentCount();

// Base of everything in the arena. Reference counted: every list of the World
// and every agent that keeps a pointer holds one reference; releaseAgent gives
// it back and destroys the agent at zero. Dying only clears `alive`.
class Agent {
public:
    explicit Agent(bool absolute = false);
    virtual ~Agent();
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;

    virtual void draw() = 0;
    virtual void update() = 0;

    static void* operator new(std::size_t size);
    static void operator delete(void* slot);

    int refCount;
    Vec2 pos;
    float heading;
    float radius;
    bool alive;
    bool absolute;   // draws in world coordinates: World::draw does not transform
};

// Gives back one reference; destroys the agent when none is left. Aborts on
// an agent that holds no reference (a release too many).
void releaseAgent(Agent* agent);

// Circles touch when (r1 + r2)^2 >= squared distance: touching counts.
inline bool agentsTouch(const Agent* a, const Agent* b)
{
    float dx = a->pos.x - b->pos.x, dy = a->pos.y - b->pos.y;
    float r = a->radius + b->radius;
    return r * r >= dx * dx + dy * dy;
}

// Brings a heading back into [0, 2 pi] by whole turns.
float wrapHeading(float heading);

// An offset in the frame of something facing `heading` (+y ahead, +x right),
// in world coordinates.
inline Vec2 frameToWorld(float heading, const Vec2& offset)
{
    float c = std::cos(heading), s = std::sin(heading);
    return Vec2(offset.x * c + offset.y * s, -offset.x * s + offset.y * c);
}

// Turns toward the point by at most maxTurn radians, the shorter way.
void turnToward(Agent* agent, const Vec2& target, float maxTurn);
// A random point between a third of the free radius and the wall, facing the
// centre. Set `radius` first.
void placeRandomlyInArena(Agent* agent);
// Moves by the velocity inside the arena; at the wall the velocity is
// reflected and the agent put on the wall. True on a bounce.
bool moveInArena(Agent* agent, Vec2& velocity);
// dst at `offset` in src's frame, facing src's heading plus `angle`.
void placeRelativeTo(Agent* dst, const Agent* src, const Vec2& offset, float angle);
