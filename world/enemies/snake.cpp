#include "world/enemies/snake.h"

#include <algorithm>
#include <cmath>

#include "engine/random.h"
#include "sound/soundmgr.h"
#include "world/enemies/chasers.h"
#include "world/enemies/enemykit.h"
#include "world/player.h"
#include "world/weapons.h"
#include "world/world.h"

// ---------------------------------------------------------------- history

void SnakeHistory::pushFront(const SnakeTrailPoint& p)
{
    if (count == capacity)
        popBack();   // never grows past its room
    newest = (newest + capacity - 1) % capacity;
    points[newest] = p;
    ++count;
}

void SnakeHistory::popBack()
{
    if (count > 0)
        --count;
}

const SnakeTrailPoint& SnakeHistory::front() const
{
    return points[newest];
}

const SnakeTrailPoint& SnakeHistory::back() const
{
    return points[(newest + count - 1) % capacity];
}

// ---------------------------------------------------------------- Snake

Snake::Snake(Snake* ahead)
    : Dude(false), hitPoints(4), flash(0), ahead(ahead), behind(nullptr), history(new SnakeHistory)
{
    radius = 16;
    flags = TouchesPlayer | Shootable | BlocksClear;
    if (ahead)
        ahead->behind = this;
}

Snake::~Snake()
{
    if (ahead)
        ahead->behind = nullptr;
    if (behind)
        behind->ahead = nullptr;
}

void Snake::spawn(std::list<Dude*>& out)
{
    // Each segment goes into the list as soon as it exists: should a later
    // one fail, the caller still holds (and frees) every one made so far.
    Snake* head = new Snake(nullptr);
    out.push_back(head);
    Snake* last = head;
    for (int i = 1; i < segments; ++i) {
        Snake* next = new Snake(last);
        out.push_back(next);
        last = next;
    }
    head->reset();
}

void Snake::update()
{
    flash *= 0.8f;
    if (ahead)
        return;   // the head moves the whole chain

    // Record, head backward.
    Snake* tail = this;
    for (Snake* s = this; s; s = s->behind) {
        if (s->behind) {
            if (s->history->size() > 7)
                s->history->popBack();
            s->history->pushFront({s->pos, s->heading});
        }
        tail = s;
    }
    // Follow, tail forward to the segment behind the head: each takes the
    // oldest place of the one ahead, just recorded, so never empty.
    for (Snake* s = tail; s != this; s = s->ahead) {
        const SnakeTrailPoint& p = s->ahead->history->back();
        s->pos = p.pos;
        s->heading = p.heading;
    }
    // Steer.
    turnToward(this, currentPlayer->pos, kroPi / 64);
    pos += Vec2(std::sin(heading), std::cos(heading)) * (radius / 6);
}

void Snake::reset()
{
    flash = 0;
    if (ahead)
        return;
    placeRandomlyInArena(this);
    heading = kroTwoPi * randomUnit() - kroPi;
    for (Snake* s = this; s; s = s->behind) {
        s->pos = pos;
        s->heading = heading;
        s->history->clear();
    }
}

void Snake::hitBy(Bullet* shot)
{
    if (ahead) {
        // The body swallows the shot and now and then lets a wiggler go.
        if (randomUnit() < 0.2f) {
            if (soundMgr)
                soundMgr->play(1);
            currentWorld->add(new Wiggler(pos));
        }
        shot->power = 0;
        shot->alive = false;
        return;
    }

    flash = 1;
    int damage = std::min(hitPoints, shot->power);
    hitPoints -= damage;
    spendShotPower(shot, damage);
    if (hitPoints <= 0) {
        if (behind) {
            // The next segment turns about and leads from its next update.
            Snake* next = behind;
            next->ahead = nullptr;
            next->heading = wrapHeading(next->heading + kroPi - kroPi / 32 + (kroPi / 16) * randomUnit());
            behind = nullptr;
        }
        blowUpBig(shot, 100);
        alive = false;
    }
}

void Snake::draw()
{
    solidDrawState();
    Colour base = ahead ? Colour{0.4f, 0, 0.6f, 1} : Colour{0.7f, 0, 0.5f, 1};
    setColour(flashed(base, flash));
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(0, 0);
    for (int i = 0; i <= 32; ++i) {
        float a = -kroTwoPi * i / 32;
        glVertex2f(radius * std::sin(a), radius * std::cos(a));
    }
    glEnd();
}
