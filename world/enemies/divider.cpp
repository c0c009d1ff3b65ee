/*
 * Implements three enemies and the trail one of them leaves. A Divider drifts under drag, spins,
 * is pulled back once beyond its own range, and on its timer adds two opposite Beams that share
 * the constant dividerBeamTiming. A FatZapper drifts at constant speed, turns toward the player
 * and swells with its charge; when the charge reaches 6 it adds a FatRay at its position and
 * heading. The FatRay moves its head 32 units an update and records each heading in a FatRayTrail
 * ring, which draw() replays into cross-bars for a fading triangle strip.
 */
#include "world/enemies/divider.h"

#include <GL/gl.h>
#include <cmath>

#include "engine/colour.h"
#include "engine/random.h"
#include "sound/soundmgr.h"
#include "world/effects.h"
#include "world/enemies/boss.h"
#include "world/enemies/enemykit.h"
#include "world/enemies/registry.h"
#include "world/world.h"

namespace {

// Beams are handed the address of dividerBeamTiming, so these values are built once into a
// namespace-scope constant that outlives every beam.
BeamTiming makeDividerTiming()
{
    BeamTiming t;
    t.warmUpTime = 2;
    t.fireTime = 2;
    t.width = 28;
    t.length = 600;
    return t;
}

// Only the sign is random: 2u - 1 is negative when u is below 0.5, giving -amount, otherwise
// +amount.
float randomSpinSign(float amount)
{
    return 2 * randomUnit() - 1 < 0 ? -amount : amount;
}

// Sampled from the newest bar backward, the ray runs from white through blue to a transparent blue
// at its tail.
const Colour fatRayColours[3] = {{1, 1, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 0}};
const ColourRamp fatRayRamp = {fatRayColours, 3};

// Emits three vertices only; callers wrap it in glBegin(GL_TRIANGLES) and glEnd.
void triangle(float x0, float y0, float x1, float y1, float x2, float y2)
{
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
}

}  // namespace

const BeamTiming dividerBeamTiming = makeDividerTiming();

// ---------------------------------------------------------------- Divider

Divider::Divider() : Dude(false), velocity(0, 0), spin(0), beamTimer(2), range(30)
{
    radius = 10;
    flags = TouchesPlayer | Shootable | Uncounted;
    placeRandomlyInArena(this);
    spin = randomSpinSign(kroPi / 512);
    // Starting at 2 rather than 0 brings the first pair of beams 200 updates in instead of 300.
    beamTimer = 2;
    // A random leash length; with a draw of 0.5 it is 65.
    range = 30 + 70 * randomUnit();
}

void Divider::spawn(std::list<Dude*>& out)
{
    spawnOne<Divider>(out);
}

void Divider::update()
{
    moveInArena(this, velocity);
    // A one-unit knock from a shot falls to about half speed after 34 updates (0.98^34 ≈ 0.50).
    velocity *= 0.98f;
    heading = wrapHeading(heading + spin);
    beamTimer += 0.02f;
    if (beamTimer > 6) {
        // Offsets (0, 8) and (0, -8) with headings 0 and pi put the two beams on opposite sides of
        // the body, pointing away from each other.
        currentWorld->add(new Beam(this, Vec2(0, 8), 0, &dividerBeamTiming));
        currentWorld->add(new Beam(this, Vec2(0, -8), kroPi, &dividerBeamTiming));
        beamTimer = 0;
    }
    // Beyond its range (at least 30 out) the distance is never zero.
    float distance = pos.length();
    // The pull adds 0.01 a tick toward the centre: at pos (60, 0) with range 50, velocity gains
    // (-0.01, 0). With the 0.98 drag, steady inward speed settles where v = 0.98v + 0.01, at 0.5 a
    // tick.
    if (distance > range)
        velocity += (-pos / distance) * 0.01f;
}

void Divider::reset()
{
    velocity = Vec2(0, 0);
    placeRandomlyInArena(this);
    spin = randomSpinSign(kroPi / 512);
    beamTimer = 2;
    range = 30 + 70 * randomUnit();
}

void Divider::hitBy(Bullet* shot)
{
    // Cannot be hurt: the shot is spent knocking it along.
    velocity += Vec2(std::sin(shot->heading), std::cos(shot->heading));
    // (sin h, cos h) is the unit vector of heading h, so heading 0 points along +y; zeroing power
    // and killing the shot stops it flying on.
    shot->power = 0;
    shot->alive = false;
}

void Divider::draw()
{
    // Four triangles above the x axis and four darker ones mirrored below make the bow-tie; there
    // is no flash since hits never hurt it.
    solidDrawState();
    glBegin(GL_TRIANGLES);
    glColor3f(0.8f, 0.8f, 1);
    triangle(-16, 8, -8, 8, -4, 0);
    glColor3f(0.5f, 0.5f, 0.8f);
    triangle(-8, 8, 8, 8, -4, 0);
    triangle(8, 8, 4, 0, -4, 0);
    glColor3f(0.2f, 0.2f, 0.6f);
    triangle(8, 8, 16, 8, 4, 0);

    glColor3f(0.5f, 0.5f, 0.7f);
    triangle(-16, -8, -8, -8, -4, 0);
    glColor3f(0.2f, 0.2f, 0.5f);
    triangle(-8, -8, 8, -8, -4, 0);
    triangle(8, -8, 4, 0, -4, 0);
    glColor3f(0, 0, 0.3f);
    triangle(8, -8, 16, -8, 4, 0);
    glEnd();
}

// ---------------------------------------------------------------- FatZapper

FatZapper::FatZapper() : Dude(false), chargeTimer(0), hitPoints(20), flash(0), velocity(0, 0)
{
    radius = 8;
    flags = TouchesPlayer | Shootable | BlocksClear;
    // Charges start at random points below 2/3 so zappers made together tend not to fire together;
    // the unit velocity is a speed of 1 a tick that only hits change, since update applies no
    // drag.
    chargeTimer = randomUnit() * 2 / 3;
    float theta = randomUnit() * kroTwoPi;
    velocity = Vec2(std::sin(theta), std::cos(theta));
    placeRandomlyInArena(this);
}

void FatZapper::spawn(std::list<Dude*>& out)
{
    spawnOne<FatZapper>(out);
}

void FatZapper::update()
{
    // Comparing with the value before the increment plays the warning on the one update that
    // crosses 4, not on every update past it.
    float before = chargeTimer;
    chargeTimer += 0.02f;
    // c is the charge as a fraction of 4, capped at 1; the radius eases 20% a tick toward 8 +
    // 12c², so at a charge of 2 it heads for 11 and from 4 on for 20.
    float c = chargeTimer / 4 < 1 ? chargeTimer / 4 : 1;
    radius += (8 + 12 * c * c - radius) * 0.2f;
    if (before < 4 && chargeTimer >= 4)
        soundMgr->play(2);
    if (chargeTimer >= 6) {
        chargeTimer = 0;
        currentWorld->add(new FatRay(pos, heading));
        soundMgr->play(3);
    }
    turnToward(this, currentPlayer->pos, kroPi / 128);
    flash *= 0.8f;
    moveInArena(this, velocity);
}

void FatZapper::reset()
{
    radius = 8;
    flash = 0;
    chargeTimer = randomUnit() * 2 / 3;
    float theta = randomUnit() * kroTwoPi;
    velocity = Vec2(std::sin(theta), std::cos(theta));
    placeRandomlyInArena(this);
}

void FatZapper::hitBy(Bullet* shot)
{
    // A hit that it survives knocks it along the shot's path.
    if (takeBigHit(this, hitPoints, flash, shot, 100))
        velocity += 0.4f * Vec2(std::sin(shot->heading), std::cos(shot->heading));
}

void FatZapper::draw()
{
    // k is 0 until the charge reaches 4 and climbs to 1 at 6, when it fires; it drives the colour,
    // mouth and ripple together.
    float k = (chargeTimer - 4) * 0.5f;
    if (k < 0)
        k = 0;
    Colour centre = flashed({k, k, 0.4f * k, 1}, flash);
    Colour rim = flashed(blend({0, 0.8f, 0, 1}, {0.6f, 1, 0.4f, 1}, k), flash);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glShadeModel(GL_SMOOTH);
    glBegin(GL_TRIANGLE_FAN);
    setColour(centre);
    glVertex2f(0, 0);
    setColour(rim);
    // The mouth leaves a gap of k·pi/4 either side of angle 0, pi/2 wide at k = 1; the 0.001 lets
    // float steps still reach the closing vertex.
    float mouth = k * kroPi / 4;
    for (float a = mouth; a <= kroTwoPi - mouth + 0.001f; a += kroPi / 64) {
        float r = radius + 4 * k * std::sin(16 * k * a);
        glVertex2f(r * std::sin(a), r * std::cos(a));
    }
    glEnd();
}

// ---------------------------------------------------------------- FatRay

Vec2 FatRayTrail::step(const Vec2& from, float heading)
{
    // Must match the head's move in FatRay::update exactly, or positions() would rebuild bars away
    // from where the head went.
    return from + 32 * Vec2(std::sin(heading), std::cos(heading));
}

FatRaySegment FatRayTrail::crossBar(const Vec2& at, float heading)
{
    // The heading turned a quarter turn, 8 long: heading 0 gives side (8, 0), so each bar is 16
    // wide.
    Vec2 side = 8 * Vec2(std::cos(heading), -std::sin(heading));
    return {at + side, at - side};
}

void FatRayTrail::start(const Vec2& position, float heading)
{
    oldest = position;
    first = 0;
    headings[0] = heading;
    count = 1;
}

void FatRayTrail::append(float heading)
{
    if (count == 0) {
        start(oldest, heading);
        return;
    }
    // Dropping first keeps count at most capacity, so the write index never lands on a live bar.
    if (count == capacity)
        dropOldest();
    headings[(first + count) % capacity] = heading;
    ++count;
}

void FatRayTrail::dropOldest()
{
    if (count == 0)
        return;
    // Moving oldest on by the dropped bar's heading leaves every remaining bar in place: drop a
    // bar at (0, 0) with heading 0 and oldest becomes (0, 32), the next bar's position.
    oldest = step(oldest, headings[first]);
    first = (unsigned char)((first + 1) % capacity);
    --count;
}

// out needs room for count entries, at most capacity; each position is step() of the one before
// with its heading.
int FatRayTrail::positions(Vec2* out) const
{
    Vec2 at = oldest;
    for (int i = 0; i < count; ++i) {
        out[i] = at;
        at = step(at, headings[(first + i) % capacity]);
    }
    return count;
}

int FatRayTrail::segments(FatRaySegment* out) const
{
    Vec2 at[capacity];
    positions(at);
    for (int i = 0; i < count; ++i)
        out[i] = crossBar(at[i], headings[(first + i) % capacity]);
    return count;
}

FatRay::FatRay(const Vec2& at, float h) : Dude(true), timer(0)
{
    pos = at;
    heading = h;
    radius = 12;
    flags = TouchesPlayer;
    trail.start(pos, heading);
}

void FatRay::update()
{
    // At 0.02 an update the head moves for about 30 updates, holds still about 10 more while
    // fading, and is gone at 0.8.
    timer += 0.02f;
    if (timer >= 0.8f) {
        alive = false;
        return;
    }
    if (timer < 0.6f) {
        // The head moves with the heading already recorded for the newest bar before the new, bent
        // heading is appended, so each bar lies one step() on from the last, as positions()
        // assumes.
        pos = FatRayTrail::step(pos, heading);
        heading = wrapHeading(heading + randomUnit() * kroPi / 16 - kroPi / 32);
        // Trimming to 15 before the append keeps only the last 16 of about 31 bars.
        while (trail.size() > 15)
            trail.dropOldest();
        trail.append(heading);
    }
}

void FatRay::reset()
{
    alive = false;
}

void FatRay::draw()
{
    FatRaySegment bars[FatRayTrail::capacity];
    int n = trail.segments(bars);
    if (n < 2)
        return;
    float fade = (timer - 0.6f) / 0.2f;
    if (fade < 0)
        fade = 0;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < n; ++i) {
        const FatRaySegment& bar = bars[n - 1 - i];   // newest first
        // i counts from the newest bar, so the ramp runs from 0 at the head to 0.9375 at the
        // sixteenth bar.
        Colour c = sampleRamp(fatRayRamp, i * 0.0625f, true);
        glColor4f(c.r, c.g, c.b, c.a * (1 - fade));
        glVertex2f(bar.left.x, bar.left.y);
        glVertex2f(bar.right.x, bar.right.y);
    }
    glEnd();
}
