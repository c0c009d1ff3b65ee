#pragma once
#include <list>
#include <memory>
#include "world/dude.h"

struct SnakeTrailPoint {
    Vec2 pos;
    float heading;
};

// The last eight places of a segment, newest first. Kept outside the segment
// so that the segment fits its agent slot.
class SnakeHistory {
public:
    static constexpr int capacity = 8;

    int size() const { return count; }
    bool empty() const { return count == 0; }
    void clear() { count = 0; }
    void pushFront(const SnakeTrailPoint& p);
    void popBack();
    const SnakeTrailPoint& front() const;
    const SnakeTrailPoint& back() const;

private:
    SnakeTrailPoint points[capacity];
    int newest = 0;   // index of the front entry
    int count = 0;
};

// One disc of a sixteen-segment snake. The head steers after the player and
// drags the chain; each segment stands where the one ahead stood eight ticks
// before. Only the head takes damage; the body swallows shots.
class Snake : public Dude {
public:
    static constexpr int segments = 16;

    explicit Snake(Snake* ahead);
    ~Snake() override;
    // Appends a whole chain, head first, gathered at one random point.
    static void spawn(std::list<Dude*>& out);

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    bool isHead() const { return ahead == nullptr; }

    int hitPoints;
    float flash;
    // Plain links, not references: each segment unlinks itself from both
    // neighbours when it is destroyed.
    Snake* ahead;
    Snake* behind;
    std::unique_ptr<SnakeHistory> history;
};

KRO_FITS_AGENT_SLOT(Snake);
