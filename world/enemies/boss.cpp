/*
 * Runs the boss fight: a Boss carrying four BeamPods at its corners, each of which can launch a
 * Beam that rides on it. The Boss keeps a state machine that goes from Start to Chase and then
 * alternates BeamVolley and MissileSpin, each followed by another Chase. Every tick it moves its
 * living pods onto its corners, and once none is alive it switches to Enraged. Lifetimes use
 * reference counts: the Boss holds one on each pod and each Beam holds one on its owner, and both
 * are dropped through releaseAgent in the destructors. Shots cost the Boss hit points only while
 * it is Enraged.
 */
#include "world/enemies/boss.h"

#include <GL/gl.h>
#include <cmath>

#include "engine/random.h"
#include "engine/text.h"
#include "world/bonus.h"
#include "world/effects.h"
#include "world/enemies/chasers.h"
#include "world/enemies/enemykit.h"
#include "world/enemies/registry.h"
#include "world/enemies/shooters.h"
#include "world/world.h"

// Counts ticks of the middle second of a MissileSpin. A missile leaves when the count passes 1, so
// on every second such tick. Boss::reset does not clear it.
int bossMissileCounter = 0;

// Paired by index with podAngles. With forward as (sin h, cos h), each angle points away from the
// centre: corner (40, 40) gets pi/4, which faces +x +y.
const Vec2 Boss::podCorners[4] = {Vec2(40, 40), Vec2(40, -40), Vec2(-40, -40), Vec2(-40, 40)};
const float Boss::podAngles[4] = {kroPi / 4, 3 * kroPi / 4, 5 * kroPi / 4, 7 * kroPi / 4};

namespace {

// Sampled in Boss::draw by clock: the rim at half its rate, the core at a quarter.
const Colour bossRimColours[2] = {{1, 0.5f, 0, 1}, {0.2f, 0, 0, 1}};
const Colour bossCoreColours[3] = {{0.3f, 0, 0.3f, 1}, {0.1f, 0, 0.3f, 1}, {0.3f, 0, 0.3f, 1}};
const ColourRamp bossRimRamp = {bossRimColours, 2};
const ColourRamp bossCoreRamp = {bossCoreColours, 3};

// Sparks at the point of a hit that did not kill.
void addFiveFrags(const Vec2& at)
{
    for (int i = 0; i < 5; ++i)
        currentWorld->add(new Frag(at));
}

// The smaller of the two, so a shot never takes more than is left. With 3 hit points and power 10
// the damage is 3, and the callers spend that same 3 from the shot.
int damageFrom(int hitPoints, const Bullet* shot)
{
    return hitPoints < shot->power ? hitPoints : shot->power;
}

// Sends one vertex, so it must be called between glBegin and glEnd.
void vertex(float x, float y, const Colour& c, float flash)
{
    setColour(flashed(c, flash));
    glVertex2f(x, y);
}

}  // namespace

// ---------------------------------------------------------------- Beam

Beam::Beam(Dude* beamOwner, const Vec2& at, float relAngle, const BeamTiming* beamTiming)
    : Dude(false), owner(beamOwner), offset(at), angle(relAngle), firing(0), timer(0)
{
    // Without a timing, the member defaults of BeamTiming stay in place.
    if (beamTiming)
        timing = *beamTiming;
    // Paired with releaseAgent in the destructor, so the owner is not freed while the beam still
    // reads it.
    ++owner->refCount;
    // Placed at once, so the beam is in position before its first update.
    placeRelativeTo(this, owner, offset, angle);
    // A circle of this radius around the emitter spans the whole length of the band.
    radius = timing.length;
    // Harmless while warming up. TouchesPlayer is set only when firing starts.
    flags = 0;
}

Beam::~Beam()
{
    releaseAgent(owner);
}

void Beam::update()
{
    // Checked before anything else, so the beam dies on its first tick after the owner has died.
    if (!owner->alive) {
        alive = false;
        return;
    }
    placeRelativeTo(this, owner, offset, angle);
    // Each tick counts as 0.02 s, so the default 2 s warm-up takes about 100 ticks and the 3 s of
    // fire about 150.
    timer += 0.02f;
    if (!firing) {
        if (timer > timing.warmUpTime) {
            timer = 0;
            firing = 1;
            flags = TouchesPlayer;
        }
    } else if (timer > timing.fireTime) {
        alive = false;
    }
}

// A reset removes any beam outright.
void Beam::reset()
{
    alive = false;
}

// Splits the offset to the player into a part along the beam and a part across it. The band is hit
// when 0 <= along <= length and the squared distance across is at most halfWidth squared. With
// width 32 the limit is 16 squared, 256: a player 100 along and 10 across gives 100, which is a
// hit.
void Beam::touchPlayer(Player* player)
{
    Vec2 d = player->pos - pos;
    Vec2 forward(std::sin(heading), std::cos(heading));
    float along = d.dot(forward);
    if (along < 0 || along > timing.length)
        return;
    float halfWidth = timing.width / 2;
    if (std::fabs(d.dot(d) - along * along) <= halfWidth * halfWidth)
        Dude::touchPlayer(player);
}

// Drawn in the beam's frame, from the emitter along +y. While warming up it is a flickering line
// up to 8 wide at up to half alpha. While firing it is the set width, plus or minus 2.
void Beam::draw()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    float alpha, w;
    if (!firing) {
        float u = randomUnit();
        alpha = u * 0.5f;
        w = (1 - u) * 8;
    } else {
        w = timing.width + 4 * randomUnit() - 2;
        alpha = 0.5f + 0.2f * randomUnit();
    }
    float len = timing.length;
    glColor4f(1, 0, 0, alpha);
    glBegin(GL_QUADS);
    glVertex2f(-w / 2, len);
    glVertex2f(w / 2, len);
    glVertex2f(w / 2, 0);
    glVertex2f(-w / 2, 0);
    glEnd();
}

// ---------------------------------------------------------------- BeamPod

BeamPod::BeamPod() : Dude(false), hitPoints(20), flash(0)
{
    // Shootable only: touching a pod does no harm, and a pod never holds the clear.
    radius = 20;
    flags = Shootable;
}

void BeamPod::fireBeam()
{
    // Fires from the pod's front edge, straight ahead, with the default timing.
    currentWorld->add(new Beam(this, Vec2(0, radius), 0, nullptr));
}

void BeamPod::update()
{
    flash *= 0.8f;
}

void BeamPod::reset()
{
    flash = 0;
}

void BeamPod::hitBy(Bullet* shot)
{
    // A killed pod counts toward the Boss's Enraged check, which runs at the end of Boss::update.
    int damage = damageFrom(hitPoints, shot);
    hitPoints -= damage;
    spendShotPower(shot, damage);
    if (hitPoints < 1) {
        blowUpBig(shot, 200);
        alive = false;
    } else {
        flash = 1;
        addFiveFrags(shot->pos);
    }
}

void BeamPod::draw()
{
    const Colour deep = {0, 0, 0.8f, 1}, pale = {0.7f, 0.7f, 1, 1};
    const Colour mid = {0, 0, 0.6f, 1}, dark = {0, 0, 0.2f, 1};
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glShadeModel(GL_SMOOTH);
    glBegin(GL_TRIANGLES);
    vertex(-20, 20, deep, flash);
    vertex(-10, 20, pale, flash);
    vertex(-10, -5, mid, flash);

    vertex(-10, 20, pale, flash);
    vertex(10, 20, mid, flash);
    vertex(-10, -5, mid, flash);

    vertex(10, 20, mid, flash);
    vertex(10, -5, dark, flash);
    vertex(-10, -5, mid, flash);

    vertex(10, 20, mid, flash);
    vertex(20, 20, dark, flash);
    vertex(10, -5, dark, flash);
    glEnd();
}

// ---------------------------------------------------------------- Boss

Boss::Boss()
    : Dude(false), state(BossState::Start), stateTimer(0), hitPoints(50), flash(0), clock(0),
      nextSpecial(BossState::BeamVolley), podsAdded(false), pods{}
{
    radius = 50;
    // The pods are made and counted here, but they join the World only on the Boss's first update.
    flags = TouchesPlayer | Shootable | BlocksClear;
    for (BeamPod*& pod : pods) {
        pod = new BeamPod;
        ++pod->refCount;
    }
    placeRandomlyInArena(this);
    placePods();
}

Boss::~Boss()
{
    for (BeamPod* pod : pods)
        releaseAgent(pod);
}

void Boss::spawn(std::list<Dude*>& out)
{
    spawnOne<Boss>(out);
}

void Boss::placePods()
{
    for (int i = 0; i < 4; ++i)
        if (pods[i]->alive)
            placeRelativeTo(pods[i], this, podCorners[i], podAngles[i]);
}

// The state being left decides the next special. Leaving BeamVolley queues MissileSpin, and
// leaving MissileSpin queues BeamVolley, so the chases alternate: Chase, BeamVolley, Chase,
// MissileSpin, Chase, BeamVolley. Entering BeamVolley fires one beam from each living pod.
void Boss::setState(BossState s)
{
    if (state == BossState::BeamVolley)
        nextSpecial = BossState::MissileSpin;
    else if (state == BossState::MissileSpin)
        nextSpecial = BossState::BeamVolley;
    stateTimer = 0;
    state = s;
    if (s == BossState::BeamVolley)
        for (BeamPod* pod : pods)
            if (pod->alive)
                pod->fireBeam();
}

void Boss::update()
{
    // Happens once in the Boss's life. reset does not clear the flag.
    if (!podsAdded) {
        for (BeamPod* pod : pods)
            currentWorld->add(pod);
        podsAdded = true;
    }
    flash *= 0.9f;
    stateTimer += 0.02f;
    clock += 0.02f;

    const Vec2& target = currentPlayer->pos;
    switch (state) {
    case BossState::Start:
        setState(BossState::Chase);
        break;
    case BossState::Chase:
        turnToward(this, target, 0.015f);
        pos += Vec2(std::sin(heading), std::cos(heading));
        if (stateTimer > 5)
            setState(nextSpecial);
        break;
    case BossState::BeamVolley:
        // The slow turn sweeps the pods' beams, which ride on them, across the arena. The volley
        // and the default beam life both last 5 s.
        heading = wrapHeading(heading + 0.01f);
        if (stateTimer > 5)
            setState(BossState::Chase);
        break;
    // The spin rate rises to pi/16 per tick over the first 2 s, holds there while missiles fly in
    // the third second, and falls back to zero by 4 s.
    case BossState::MissileSpin: {
        float t = stateTimer;
        if (t >= 4) {
            setState(BossState::Chase);
        } else if (t < 2) {
            heading = wrapHeading(heading + t * 0.5f * kroPi / 16);
        } else if (t < 3) {
            heading = wrapHeading(heading + kroPi / 16);
            if (++bossMissileCounter > 1) {
                bossMissileCounter = 0;
                currentWorld->add(new Missile(pos, heading));
            }
        } else {
            heading = wrapHeading(heading + (1 - (t - 3)) * kroPi / 16);
        }
        break;
    }
    // Turns faster, moves 2 per tick with up to 1 unit of jitter on each axis, and drops a Baiter
    // each second. Clearing stateTimer by hand rather than through setState leaves nextSpecial
    // untouched.
    case BossState::Enraged:
        turnToward(this, target, 0.04f);
        pos += 2 * Vec2(std::sin(heading), std::cos(heading));
        pos.x += 2 * randomUnit() - 1;
        pos.y += 2 * randomUnit() - 1;
        if (stateTimer > 1) {
            stateTimer = 0;
            currentWorld->add(new Baiter(pos));
        }
        break;
    }

    placePods();
    // Comes after the pods are placed. Once Enraged, update itself never changes the state again.
    if (state != BossState::Enraged) {
        bool anyPod = false;
        for (BeamPod* pod : pods)
            anyPod = anyPod || pod->alive;
        if (!anyPod)
            setState(BossState::Enraged);
    }
}

// Hit points and podsAdded are kept, and the pods stay in the World.
void Boss::reset()
{
    placeRandomlyInArena(this);
    placePods();
    state = BossState::Start;
    stateTimer = 0;
    nextSpecial = BossState::BeamVolley;
    flash = 0;
    clock = 0;
}

void Boss::hitBy(Bullet* shot)
{
    int damage = damageFrom(hitPoints, shot);
    // The damage is worked out in every state, but hit points drop only when Enraged. At other
    // times the shot is still spent below.
    if (state == BossState::Enraged) {
        hitPoints -= damage;
        if (hitPoints < 1) {
            currentWorld->add(new ExtraLife(pos));
            blowUpBig(shot, 5000);
            alive = false;
        } else {
            flash = 1;
            addFiveFrags(shot->pos);
        }
    }
    // Until the pods are gone the shield swallows the shot's power.
    spendShotPower(shot, damage);
}

void Boss::draw()
{
    Colour rim = flashed(sampleRamp(bossRimRamp, clock * 0.5f, false), flash);
    Colour core = flashed(sampleRamp(bossCoreRamp, clock * 0.25f, false), flash);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glShadeModel(GL_SMOOTH);
    glBegin(GL_TRIANGLE_FAN);
    setColour(core);
    glVertex2f(0, 0);
    setColour(rim);
    // 64 rim points, each at a random distance between radius - 20 and radius, so the outline
    // trembles.
    for (float a = 0; a < kroTwoPi; a += kroPi / 32) {
        float d = radius - 20 + 20 * randomUnit();
        glVertex2f(d * std::sin(a), d * std::cos(a));
    }
    glEnd();
    // While any pod stands, three shield rings are drawn, two of them shaken by up to 3 units.
    if (state != BossState::Enraged) {
        glColor3f(0, 0, 0.2f);
        float x = 6 * randomUnit() - 3;
        float y = 6 * randomUnit() - 3;
        drawCircle(Vec2(x, y), 50);
        glColor3f(0.2f, 0.2f, 0.7f);
        x = 6 * randomUnit() - 3;
        y = 6 * randomUnit() - 3;
        drawCircle(Vec2(x, y), 50);
        glColor3f(1, 1, 1);
        drawCircle(Vec2(0, 0), 50);
    }
}
