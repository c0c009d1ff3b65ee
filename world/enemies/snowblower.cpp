/*
 * Snowflake enemies and the blower that spits them out. Each flake allocates its own
 * SnowflakeTexture, whose SnowflakeImage grows a fresh symmetric picture when it is constructed.
 * The flake registers that texture with the display while it lives and takes it off the list
 * before deleting it. The blower turns in place and counts out a pause in steps of 0.02. Then, for
 * a short burst, it adds one fast flake along its heading on each update. Flakes drift, spin and
 * slow down when moving fast, and one hit kills them.
 */
#include "world/enemies/snowblower.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/display.h"
#include "engine/random.h"
#include "world/effects.h"
#include "world/enemies/enemykit.h"
#include "world/enemies/registry.h"
#include "world/world.h"

// ---------------------------------------------------------------- image

SnowflakeImage::SnowflakeImage()
    : pixels(new unsigned char[size * size * 4]), grid(new unsigned char[cells * cells])
{
    // Grown at construction, so the image always holds a picture before upload reads it.
    grow();
}

void SnowflakeImage::plot8(int x, int y)
{
    // Cell (x, y) maps to pixel x + 1 and its mirror 30 - x on each axis. Cell (14, 14) gives
    // pixels 15 and 16, the four centre pixels. Cell (0, 0) gives 1 and 30, so pixel rows and
    // columns 0 and 31 are never painted.
    const int lo[2] = {x + 1, y + 1};
    const int hi[2] = {30 - x, 30 - y};
    // The eight pixels are the four mirror images of (x, y) and the four of (y, x).
    const int px[8] = {lo[0], lo[0], hi[0], hi[0], lo[1], lo[1], hi[1], hi[1]};
    const int py[8] = {lo[1], hi[1], lo[1], hi[1], lo[0], hi[0], lo[0], hi[0]};
    for (int k = 0; k < 8; ++k)
        std::memset(pixel(px[k], py[k]), 255, 4);
}

void SnowflakeImage::grow()
{
    std::memset(pixels.get(), 0, size * size * 4);
    std::memset(grid.get(), 0, cells * cells);
    // The seed is cell (14, 14), which plot8 maps to the middle of the picture.
    cell(14, 14) = 1;
    plot8(14, 14);

    int n = 0;
    bool reachedRim = false;
    while (!reachedRim) {
        int line = 14 - (n > 0 ? std::rand() % n : 0);
        bool alongColumn = std::rand() % 2 == 1;
        // The walker steps inward from the edge at j = 0 until the next cell is grown, then
        // sticks; a walker that meets nothing leaves no mark.
        for (int j = 0; j < 14; ++j) {
            int x = alongColumn ? line : j;
            int y = alongColumn ? j : line;
            int nx = alongColumn ? line : j + 1;
            int ny = alongColumn ? j + 1 : line;
            if (cell(nx, ny)) {
                cell(x, y) = 1;
                // The transposed cell is marked too, so a later walker along the other axis can
                // stick to it.
                cell(y, x) = 1;
                plot8(x, y);
                // Growth stops as soon as a cell sticks at the outer edge, j = 0.
                reachedRim = j == 0;
                break;
            }
        }
        if (n < 14)
            ++n;
    }
}

void SnowflakeTexture::upload()
{
    // Sends the 32 x 32 RGBA pixels, with linear filtering and repeat wrapping in both directions.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// ---------------------------------------------------------------- SnowBlower

SnowBlower::SnowBlower() : Dude(false), hitPoints(20), flash(0), burstTimer(0), bursting(0)
{
    radius = 20;
    flags = TouchesPlayer | Shootable | BlocksClear;
    // A random start spreads apart the first bursts of different blowers.
    burstTimer = randomUnit() * 4;
    placeRandomlyInArena(this);
}

void SnowBlower::spawn(std::list<Dude*>& out)
{
    spawnOne<SnowBlower>(out);
}

void SnowBlower::update()
{
    heading = wrapHeading(heading + kroPi / 64);
    flash *= 0.8f;
    // At 0.02 a tick, a pause of 4 lasts about 200 updates. The update that ends the pause emits
    // nothing; the burst then adds a flake on each update until the timer passes 0.2.
    burstTimer += 0.02f;
    if (bursting == 1) {
        float speed = 8 + 2 * randomUnit();
        Vec2 v(speed * std::sin(heading), speed * std::cos(heading));
        currentWorld->add(new Snowflake(pos, v));
        if (burstTimer > 0.2f) {
            bursting = 0;
            burstTimer = 0;
        }
    } else if (burstTimer > 4) {
        bursting = 1;
        burstTimer = 0;
    }
}

void SnowBlower::reset()
{
    // Reset restores the radius and the burst state, but not the hit points.
    radius = 20;
    flash = 0;
    bursting = 0;
    burstTimer = randomUnit() * 4;
    placeRandomlyInArena(this);
}

void SnowBlower::hitBy(Bullet* shot)
{
    // The shot flies on with its power: it may hit again on the next tick.
    hitPoints -= 1;
    // With 20 hit points and a test for below 0, the 21st hit destroys it.
    if (hitPoints < 0) {
        blowUpBig(shot, 100);
        alive = false;
        return;
    }
    for (int i = 0; i < 5; ++i)
        currentWorld->add(new Frag(pos));
    flash = 1;
}

void SnowBlower::draw()
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glShadeModel(GL_SMOOTH);
    setColour(flashed({0.5f, 0.5f, 0.5f, 1}, flash));
    glBegin(GL_TRIANGLES);
    glVertex2f(-10, 16);
    glVertex2f(10, 16);
    glVertex2f(0, -16);
    glEnd();
}

// ---------------------------------------------------------------- Snowflake

Snowflake::Snowflake() : Dude(false), texture(nullptr), halfSize(8), spin(0), velocity(0, 0), colour(whiteColour)
{
    build();
}

Snowflake::Snowflake(const Vec2& at, const Vec2& v)
    : Dude(false), texture(nullptr), halfSize(8), spin(0), velocity(0, 0), colour(whiteColour)
{
    build();
    pos = at;
    velocity = v;
}

void Snowflake::build()
{
    halfSize = 8 + 12 * randomUnit();
    radius = halfSize;
    flags = TouchesPlayer | Shootable | BlocksClear;
    // One texture per flake, so each flake shows its own grown picture.
    texture = new SnowflakeTexture;
    if (display)
        display->addTexture(texture);
    // Reset places the flake and picks a drift and spin; the blower's constructor then overwrites
    // the position and velocity.
    reset();
    colour = whiteColour;
}

Snowflake::~Snowflake()
{
    // Off the display's list first, so a later mode change never uploads a
    // texture that is gone.
    if (display)
        display->removeTexture(texture);
    delete texture;
}

void Snowflake::spawn(std::list<Dude*>& out)
{
    spawnOne<Snowflake>(out);
}

void Snowflake::update()
{
    moveInArena(this, velocity);
    heading = wrapHeading(heading + spin);
    // 1.44 is 1.2 squared. A flake blown at speed 8 loses 1% a tick and falls to 1.2 after about
    // 189 updates.
    if (velocity.lengthSquared() > 1.44f)
        velocity *= 0.99f;
}

void Snowflake::reset()
{
    placeRandomlyInArena(this);
    float s = 0.5f + 0.7f * randomUnit();
    float theta = randomUnit() * kroTwoPi;
    velocity = Vec2(s * std::sin(theta), s * std::cos(theta));
    spin = randomUnit() * kroPi / 32 - kroPi / 64;
}

void Snowflake::hitBy(Bullet* shot)
{
    dieFromOneHit(this, shot, 100);
}

void Snowflake::draw()
{
    float h = halfSize;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture->glName);
    // Modulate multiplies the white picture by colour; blending hides the unpainted pixels, whose
    // alpha was zeroed in grow.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glShadeModel(GL_FLAT);
    glColor3f(colour.r, colour.g, colour.b);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-h, -h);
    glTexCoord2f(1, 0);
    glVertex2f(h, -h);
    glTexCoord2f(1, 1);
    glVertex2f(h, h);
    glTexCoord2f(0, 1);
    glVertex2f(-h, h);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}
