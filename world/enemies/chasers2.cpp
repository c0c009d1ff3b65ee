/*
 * Three enemies with their own hit rules, each of which spends one unit of shot power per hit.
 * Pacman moves in 20-tick legs along one of four axes, picked toward the player with random
 * spread. Agitator drifts until shot; each hit makes it angrier, bigger and faster at the player,
 * and the fourth hit kills it. Boid steers by flocking with whatever lies within 50 units, chases
 * the player inside 80 and is pushed back from the arena edge. Constructors and updates read
 * currentPlayer and expect it to be set.
 */
#include "world/enemies/chasers2.h"

#include <GL/gl.h>
#include <cmath>
#include <vector>

#include "engine/colour.h"
#include "engine/random.h"
#include "engine/text.h"
#include "world/enemies/enemykit.h"
#include "world/enemies/registry.h"
#include "world/level.h"
#include "world/player.h"
#include "world/weapons.h"
#include "world/world.h"

namespace {

const int ordinaryEnemy = TouchesPlayer | Shootable | BlocksClear;

// Longer than `limit`: scaled down to it.
Vec2 limitLength(const Vec2& v, float limit)
{
    // Compares squares, so a short vector costs no square root. (3, 4) with limit 1 gives (0.6,
    // 0.8).
    float len2 = v.lengthSquared();
    if (len2 > limit * limit)
        return v * (limit / std::sqrt(len2));
    return v;
}

}  // namespace

// ---------------------------------------------------------------- Pacman

Pacman::Pacman() : Dude(false), mouth(0), legTicks(0), legVelocity(0, 0)
{
    heading = 0;
    radius = 10;
    flags = ordinaryEnemy;
    placeRandomlyInArena(this);
    chooseDirection();
}

void Pacman::spawn(std::list<Dude*>& out)
{
    spawnOne<Pacman>(out);
}

void Pacman::chooseDirection()
{
    const Vec2& target = currentPlayer->pos;
    // Bearing to the player, plus a random spread of up to pi/3 either way, wrapped once back into
    // -pi..pi.
    float b = std::atan2(target.x - pos.x, target.y - pos.y);
    b += kroTwoPi / 3 * randomUnit() - kroPi / 3;
    if (b < -kroPi)
        b += kroTwoPi;
    else if (b > kroPi)
        b -= kroTwoPi;

    float s;
    // Quarter sectors centred on the axes. A bearing of 0.5 rad is below pi/4, so the Pacman goes
    // up. Heading 3*pi/2 gives the forward (-1, 0), which is left.
    if (b >= -3 * kroPi / 4 && b < -kroPi / 4)
        s = 3 * kroPi / 2;   // left
    else if (b >= -kroPi / 4 && b < kroPi / 4)
        s = 0;               // up
    else if (b >= kroPi / 4 && b < 3 * kroPi / 4)
        s = kroPi / 2;       // right
    else
        s = kroPi;           // down
    heading = s;
    // 2.5 units over 20 ticks makes each leg about 50 units long.
    legVelocity = Vec2(std::sin(s), std::cos(s)) * 2.5f;
    legTicks = 20;
}

void Pacman::update()
{
    // On a tick that picks a new leg the Pacman does not move.
    if (--legTicks <= 0)
        chooseDirection();
    else
        pos += legVelocity;
    // The mouth cycles once every 25 ticks.
    mouth += 0.04f;
    if (mouth > 1)
        mouth = 0;
}

void Pacman::reset()
{
    placeRandomlyInArena(this);
    chooseDirection();
}

void Pacman::hitBy(Bullet* shot)
{
    blowUp(shot, 50, 20);
    alive = false;
    spendShotPower(shot, 1);
}

void Pacman::draw()
{
    solidDrawState();
    // The half-gap peaks at pi/4 when mouth is 0.5. At 0 the fan runs from 0 to 2*pi inclusive,
    // which closes the circle.
    float m = mouth <= 0.5f ? (kroPi / 2) * mouth : (kroPi / 2) * (1 - mouth);
    glColor3f(1, 0.8f, 0);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(0, 0);
    for (int k = 0;; ++k) {
        float t = m + k * (kroPi / 16);
        if (t > kroTwoPi - m)
            break;
        glVertex2f(10 * std::sin(t), 10 * std::cos(t));
    }
    glEnd();
}

// ---------------------------------------------------------------- Agitator

namespace {

Vec2 calmDrift()
{
    float a = kroTwoPi * randomUnit();
    return Vec2(std::sin(a), std::cos(a)) * 0.5f;
}

}  // namespace

Agitator::Agitator() : Dude(false), velocity(0, 0), anger(0)
{
    heading = 0;
    radius = 0;   // placed with the whole arena radius free
    flags = ordinaryEnemy;
    placeRandomlyInArena(this);
    velocity = calmDrift();
    // Anger is 0 here, so the radius starts at 10.
    radius = 10 + 6 * anger;
}

void Agitator::spawn(std::list<Dude*>& out)
{
    spawnOne<Agitator>(out);
}

void Agitator::update()
{
    if (anger <= 0) {
        moveInArena(this, velocity);
    } else {
        // Right on the player there is nowhere to charge: only the tremble.
        Vec2 u;
        directionTo(pos, currentPlayer->pos, u);
        // At anger 0.25 it charges 1.25 units per tick with up to 0.75 of jitter on each axis. The
        // radius grows to 11.5.
        float j1 = 6 * anger * randomUnit() - 3 * anger;
        float j2 = 6 * anger * randomUnit() - 3 * anger;
        pos += u * (5 * anger) + Vec2(j1, j2);
    }
    radius = 10 + 6 * anger;
}

void Agitator::reset()
{
    placeRandomlyInArena(this);
    anger = 0;
    velocity = calmDrift();
    radius = 10;
}

void Agitator::hitBy(Bullet* shot)
{
    // The shot is spent before anger rises. 0.25 is exact in float, so the fourth hit reaches 1
    // exactly and kills it.
    spendShotPower(shot, 1);
    anger += 0.25f;
    if (anger >= 1) {
        blowUp(shot, 100, 20);
        alive = false;
    }
}

void Agitator::draw()
{
    solidDrawState();
    // The red ring shakes by up to 8 * anger, so a calm Agitator draws one still pair of rings.
    float x = 16 * anger * randomUnit() - 8 * anger;
    float y = 16 * anger * randomUnit() - 8 * anger;
    glColor3f(1, 0.3f, 0.3f);
    drawCircle(Vec2(x, y), radius);
    glColor3f(1, 1, 1);
    drawCircle(Vec2(0, 0), radius);
}

// ---------------------------------------------------------------- Boid

Boid::Boid() : Dude(false), velocity(0, 0)
{
    radius = 10;
    flags = ordinaryEnemy;
    placeRandomlyInArena(this);
}

void Boid::spawn(std::list<Dude*>& out)
{
    spawnOne<Boid>(out);
}

// Mean offset to every neighbour, of any kind. An empty list gives a zero pull.
Vec2 Boid::cohesion(const std::vector<Dude*>& neighbours) const
{
    if (neighbours.empty())
        return Vec2();
    Vec2 sum;
    for (const Dude* d : neighbours)
        sum += d->pos - pos;
    return sum / (float)neighbours.size();
}

Vec2 Boid::alignment(const std::vector<Dude*>& neighbours) const
{
    // Only boids have a heading worth matching; other neighbours (debris,
    // pick-ups, other enemies) neither add nor dilute the mean.
    Vec2 sum;
    int boids = 0;
    for (const Dude* d : neighbours) {
        if (const Boid* other = dynamic_cast<const Boid*>(d)) {
            sum += other->velocity;
            ++boids;
        }
    }
    if (boids == 0)
        return Vec2();
    return sum / (float)boids;
}

void Boid::update()
{
    // One scratch list for every boid: it keeps its room between ticks and
    // grows whenever a crowd (a big kill's 1000 fragments) needs more.
    static std::vector<Dude*> neighbours;
    if (neighbours.capacity() < 100)
        neighbours.reserve(100);
    neighbours.clear();
    for (Dude* d : currentWorld->dudes) {
        if (d == this)
            continue;
        // 2500 is 50 squared, so any dude within 50 units counts, including sparks and pick-ups.
        if ((d->pos - pos).lengthSquared() < 2500)
            neighbours.push_back(d);
    }

    Vec2 c = limitLength(cohesion(neighbours), 0.1f);
    Vec2 a = limitLength(alignment(neighbours), 0.1f);
    // Cleared again so the static list keeps no pointers into the World between ticks.
    neighbours.clear();

    Vec2 chase;
    Vec2 d = currentPlayer->pos - pos;
    float d2 = d.lengthSquared();
    // A unit pull toward the player inside 80 units (6400 is 80 squared). None when right on the
    // player.
    if (d2 < 6400 && d2 > 0)
        chase = d / std::sqrt(d2);

    Vec2 wall;
    float R = currentLevel->arenaRadius();
    float dist = pos.length();
    // Inside 20 units of the arena edge, a push of 0.1 toward the centre.
    if (dist > R - 20 && dist > 0)
        wall = -pos / dist * 0.1f;

    velocity += c * 0.3f + a * 0.6f + chase * 0.1f + wall * 0.4f;
    // The weighted pulls are added, then the speed is capped at 1 unit per tick.
    velocity = limitLength(velocity, 1);
    pos += velocity;
    // A boid at rest gets heading 0, since atan2(0, 0) is 0.
    heading = std::atan2(velocity.x, velocity.y);
}

void Boid::reset()
{
    placeRandomlyInArena(this);
}

void Boid::hitBy(Bullet* shot)
{
    blowUp(shot, 20, 20);
    alive = false;
    spendShotPower(shot, 1);
}

void Boid::draw()
{
    solidDrawState();
    glColor3f(0.2f, 0.2f, 1);
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 8);
    glVertex2f(8, -8);
    glVertex2f(-8, -8);
    glEnd();
}
