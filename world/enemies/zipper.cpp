/*
 * Darting zippers and the mat that drops them. A zipper flies straight and loses 1% of its speed a
 * tick. It picks a new random heading at speed 5 when it falls below 0.5, or when moveInArena
 * returns true. The mat drifts at speed 2 and spins. About every 50 updates it adds a larger
 * zipper at its position, and it passes hits to takeBigHit with its hit points and flash.
 */
#include "world/enemies/zipper.h"

#include <GL/gl.h>
#include <cmath>

#include "engine/random.h"
#include "world/effects.h"
#include "world/enemies/enemykit.h"
#include "world/enemies/registry.h"
#include "world/world.h"

namespace {

Vec2 along(float heading, float speed)
{
    // Heading 0 points along +y, with sin for x and cos for y, as in the other enemies.
    return Vec2(speed * std::sin(heading), speed * std::cos(heading));
}

// A heading in [-pi, pi): left unwrapped, as the dart flies it.
float randomDartHeading()
{
    return randomUnit() * kroTwoPi - kroPi;
}

}  // namespace

// ---------------------------------------------------------------- Zipper

Zipper::Zipper() : Dude(false), velocity(0, 0)
{
    radius = 10;
    flags = TouchesPlayer | Shootable | BlocksClear;
    placeRandomlyInArena(this);
    heading = randomDartHeading();
    // A level-script zipper starts at speed 1 and decays to 0.5 after about 69 updates, when it
    // first darts at 5.
    velocity = along(heading, 1);
}

Zipper::Zipper(const Vec2& at) : Dude(false), velocity(0, 0)
{
    // Zippers released by a mat are larger than level-script ones: radius 16 against 10.
    radius = 16;
    flags = TouchesPlayer | Shootable | BlocksClear;
    pos = at;
    heading = randomDartHeading();
    velocity = along(heading, 5);
}

void Zipper::spawn(std::list<Dude*>& out)
{
    spawnOne<Zipper>(out);
}

void Zipper::chooseDirection()
{
    heading = randomDartHeading();
    velocity = along(heading, 5);
}

void Zipper::update()
{
    // 0.25 is 0.5 squared; from speed 5 the decay reaches it in about 229 updates.
    if (velocity.lengthSquared() < 0.25f)
        chooseDirection();
    // A new dart also starts whenever moveInArena returns true.
    if (moveInArena(this, velocity))
        chooseDirection();
    velocity *= 0.99f;
}

void Zipper::reset()
{
    placeRandomlyInArena(this);
    heading = randomDartHeading();
    velocity = along(heading, 1);
}

void Zipper::hitBy(Bullet* shot)
{
    dieFromOneHit(this, shot, 100);
}

void Zipper::draw()
{
    solidDrawState();
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0.2f, 0.2f);
    glVertex2f(0, 16);
    glVertex2f(0, 3);
    glVertex2f(10, -3);
    glColor3f(0.7f, 0, 0);
    glVertex2f(0, 16);
    glVertex2f(-10, -3);
    glVertex2f(0, 3);
    glEnd();
}

// ---------------------------------------------------------------- ZipperMat

ZipperMat::ZipperMat() : Dude(false), velocity(0, 0), hitPoints(20), flash(0), releaseTimer(0)
{
    radius = 10;
    flags = TouchesPlayer | Shootable | BlocksClear;
    placeRandomlyInArena(this);
    // The drift is independent of the heading the placement gave.
    velocity = along(randomDartHeading(), 2);
}

void ZipperMat::spawn(std::list<Dude*>& out)
{
    spawnOne<ZipperMat>(out);
}

void ZipperMat::update()
{
    moveInArena(this, velocity);
    heading = wrapHeading(heading + kroPi / 32);
    releaseTimer += 0.02f;
    // At 0.02 a tick, the mat releases a zipper about every 50 updates for as long as it lives.
    if (releaseTimer >= 1) {
        releaseTimer = 0;
        currentWorld->add(new Zipper(pos));
    }
    // Flash fades by 0.95 a tick, slower than the 0.8 used by the other enemies.
    flash *= 0.95f;
}

void ZipperMat::reset()
{
    placeRandomlyInArena(this);
    velocity = along(randomDartHeading(), 2);
    // After a reset, the count toward the next release starts over.
    releaseTimer = 0;
    flash = 0;
}

void ZipperMat::hitBy(Bullet* shot)
{
    takeBigHit(this, hitPoints, flash, shot, 100);
}

void ZipperMat::draw()
{
    solidDrawState();
    setColour(flashed({0, 1, 0, 1}, flash));
    glBegin(GL_QUADS);
    glVertex2f(-10, -10);
    glVertex2f(10, -10);
    glVertex2f(10, 10);
    glVertex2f(-10, 10);
    glEnd();
}
