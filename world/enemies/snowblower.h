#pragma once
#include <list>
#include <memory>
#include "engine/colour.h"
#include "engine/texture.h"
#include "world/dude.h"

// A 32 x 32 snowflake picture grown by random walkers on a 15 x 15 grid of
// cells, each cell standing for eight mirror-image pixels, so the picture
// is symmetric about both centre lines and both diagonals.
struct SnowflakeImage {
    static const int size = 32;
    static const int cells = 15;

    SnowflakeImage();   // grows a new picture
    SnowflakeImage(const SnowflakeImage&) = delete;
    SnowflakeImage& operator=(const SnowflakeImage&) = delete;

    int width() const { return size; }
    int height() const { return size; }
    // Paints the eight pixels of cell (x, y) opaque white; the caller marks
    // the grid.
    void plot8(int x, int y);
    unsigned char* pixel(int x, int y) { return &pixels[4 * (size * y + x)]; }
    unsigned char& cell(int x, int y) { return grid[x + cells * y]; }

    std::unique_ptr<unsigned char[]> pixels;   // RGBA, row after row
    std::unique_ptr<unsigned char[]> grid;     // 1 where the growth reached

private:
    void grow();
};

// One flake's own picture, kept so that it can be uploaded again after a
// change of video mode.
class SnowflakeTexture : public Texture {
public:
    SnowflakeTexture() {}
    void upload() override;

    SnowflakeImage image;
};

// A grey triangle that turns in place and, every four seconds, blows a fan of
// eleven fast snowflakes along its heading. Shots are not used up on it.
class SnowBlower : public Dude {
public:
    SnowBlower();
    static void spawn(std::list<Dude*>& out);

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    int hitPoints;
    float flash;
    float burstTimer;   // seconds in the current pause or burst
    int bursting;       // 1 while the fan is being blown
};

// A drifting, spinning flake with a picture of its own. The texture is
// registered with the display for exactly as long as the flake lives.
class Snowflake : public Dude {
public:
    Snowflake();
    Snowflake(const Vec2& pos, const Vec2& velocity);   // blown by a SnowBlower
    ~Snowflake() override;
    static void spawn(std::list<Dude*>& out);

    void draw() override;
    void update() override;
    void reset() override;
    void hitBy(Bullet* shot) override;

    SnowflakeTexture* texture;   // owned
    float halfSize;
    float spin;
    Vec2 velocity;
    Colour colour;

private:
    void build();
};

KRO_FITS_AGENT_SLOT(SnowBlower);
KRO_FITS_AGENT_SLOT(Snowflake);
