#include "world/player.h"

#include <GL/gl.h>
#include <cmath>

#include "engine/controller.h"
#include "sound/soundmgr.h"
#include "world/effects.h"
#include "world/level.h"
#include "world/weapons.h"
#include "world/world.h"

Player* currentPlayer = nullptr;
bool bigShipMode = false;

namespace {

void playSound(int effect)
{
    if (soundMgr)
        soundMgr->play(effect);
}

float currentArenaRadius()
{
    return currentLevel ? currentLevel->arenaRadius() : 300.0f;
}

}  // namespace

Player::Player(bool autopilot)
    : Player(autopilot ? static_cast<Controller*>(new Autopilot)
                       : static_cast<Controller*>(new StandardController))
{
}

Player::Player(Controller* controller)
    : Agent(false),
      controller(controller),
      angularVelocity(0),
      score(0),
      lives(3),
      weaponLevel(0),
      weapon(nullptr),
      superWeapon(nullptr)
{
    resetPosition();
    currentPlayer = this;
    setWeapon(0);
}

Player::~Player()
{
    if (currentPlayer == this)
        currentPlayer = nullptr;
    delete controller;
    delete weapon;
    delete superWeapon;
}

void Player::update()
{
    bool firing = controller->fire();
    weapon->update(firing);
    if (superWeapon)
        superWeapon->update(firing);

    if (weapon->isExpired() && weaponLevel > 0)
        setWeapon(weaponLevel - 1);
    if (superWeapon && superWeapon->isExpired()) {
        delete superWeapon;
        superWeapon = nullptr;
    }

    angularVelocity += controller->xAxis() * 0.02f;

    float thrust = controller->yAxis();
    Vec2 forward(std::sin(heading), std::cos(heading));
    if (thrust > 0) {
        velocity += 0.75f * thrust * forward;
        if (currentWorld) {
            for (int i = 0; i < 5; ++i)
                appendHeld(currentWorld->effects, new Exhaust(this, velocity));
        }
    } else if (thrust < 0) {
        // Reverse thrust is weaker and leaves no flame.
        velocity += 0.35f * thrust * forward;
    }

    heading += angularVelocity;
    while (heading > kroTwoPi)
        heading -= kroTwoPi;
    while (heading < 0)
        heading += kroTwoPi;

    move();

    velocity *= 0.95f;
    angularVelocity *= 0.8f;
}

void Player::move()
{
    float wall = currentArenaRadius() - radius;
    if (wall < 0)
        wall = 0;

    // The arena shrank under the craft: back onto the wall at its bearing.
    float d2 = pos.lengthSquared();
    if (d2 > wall * wall) {
        float d = std::sqrt(d2);
        pos = pos * (wall / d);
    }

    Vec2 next = pos + velocity;
    if (next.lengthSquared() <= wall * wall) {
        pos = next;
        return;
    }

    float speed = velocity.length();
    if (!(speed > 0)) {
        // At rest but a rounding hair outside: no direction to bounce in, so
        // the craft just sits on the wall.
        float d = pos.length();
        if (d > wall && d > 0)
            pos = pos * (wall / d);
        return;
    }

    // Travel to the wall, on along the mirrored direction. A step longer than
    // the free diameter (a tiny arena) meets the wall again, so keep
    // reflecting; the end point always lies inside.
    Vec2 u = velocity / speed;
    float remaining = speed;
    for (int bounce = 0; bounce < 8; ++bounce) {
        Vec2 end = pos + remaining * u;
        if (end.lengthSquared() <= wall * wall) {
            pos = end;
            velocity = speed * u;
            return;
        }
        Vec2 toCentre = -pos;
        float along = toCentre.dot(u);
        float disc = along * along + wall * wall - toCentre.lengthSquared();
        if (disc < 0)
            disc = 0;   // a hair outside the wall: meet it where we stand
        float t = along + std::sqrt(disc);
        if (t < 0)
            t = 0;
        if (t > remaining)
            t = remaining;
        Vec2 hit = pos + t * u;
        float hitLength = hit.length();
        if (!(hitLength > 0)) {
            // A wall of radius 0: only straight back makes sense.
            pos = hit;
            velocity = -speed * u;
            return;
        }
        Vec2 n = hit / -hitLength;
        u = u - 2 * u.dot(n) * n;
        pos = hit;
        remaining -= t;
    }
    // Still grazing the wall after all that: stop on it.
    float d = pos.length();
    if (d > wall)
        pos = pos * (wall / d);
    velocity = speed * u;
}

void Player::draw()
{
    weapon->draw();
    if (superWeapon)
        superWeapon->draw();

    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
    glColor3f(0, 0, 0.8f);
    float r = radius;
    glBegin(GL_TRIANGLES);
    glVertex2f(-r, -r);
    glVertex2f(0, r);
    glVertex2f(r, -r);
    glEnd();
}

void Player::explode()
{
    playSound(3);
    playSound(5);
    alive = false;
    if (!currentWorld)
        return;
    // Into effects, not dudes: the debris must not touch the level's counts.
    for (int i = 0; i < 80; ++i)
        appendHeld(currentWorld->effects, new Frag(pos));
    appendHeld(currentWorld->effects, new BlastWave(pos));
}

void Player::addScore(int points)
{
    score += points;
}

void Player::addLife()
{
    ++lives;
}

void Player::upgradeWeapon()
{
    setWeapon(weaponLevel + 1 < 2 ? weaponLevel + 1 : 2);
}

void Player::giveSuperWeapon()
{
    delete superWeapon;
    superWeapon = new SuperQuorvexPower(this);
}

void Player::resetPosition()
{
    radius = bigShipMode ? 20.0f : 10.0f;
    pos = zeroVector;
    heading = 0;
    angularVelocity = 0;
    velocity = Vec2(0, 0);
}

void Player::respawn()
{
    --lives;
    alive = true;
    resetPosition();
    setWeapon(0);
}

void Player::setWeapon(int level)
{
    Weapon* fresh;
    switch (level) {
    case 2:
        fresh = new TripleLaser(this);
        break;
    case 1:
        fresh = new DoubleLaser(this);
        break;
    default:
        level = 0;
        fresh = new SingleLaser(this);
        break;
    }
    delete weapon;
    weapon = fresh;
    weaponLevel = level;
}
