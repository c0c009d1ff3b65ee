#pragma once
#include "engine/colour.h"
#include "engine/texture.h"
#include "world/vec2.h"

// The backdrop behind the arena; the Level draws it first every frame.
class Background {
public:
    virtual ~Background() {}
    virtual void draw(const Vec2& cameraPos, float cameraHeading) = 0;
};

// Seamless gradient-noise clouds tinted by a colour; 128 x 128.
class PerlinTexture : public CalculatedTexture {
public:
    PerlinTexture(float bias, float scale, const Colour& colour);
    void calc(float u, float v, Colour& out) override;

    float bias;
    float scale;   // lattice cells across the texture, also the tiling period
    Colour colour;
};

// Thin grid lines with a soft green halo; 128 x 128.
class RetroGrid : public CalculatedTexture {
public:
    RetroGrid(float cells, const Colour& colour);
    void calc(float u, float v, Colour& out) override;

    float cells;
    Colour colour;
};

// Noise clouds: purple over white on two texture units, else one blue layer.
class OriginalBackground : public Background {
public:
    OriginalBackground();
    ~OriginalBackground() override;
    OriginalBackground(const OriginalBackground&) = delete;
    OriginalBackground& operator=(const OriginalBackground&) = delete;
    void draw(const Vec2& cameraPos, float cameraHeading) override;

    PerlinTexture* nearLayer;
    PerlinTexture* farLayer;   // null when built without multitexturing
};

// Two green grids, one on the arena plane and a finer one far below.
class RetroBackground : public Background {
public:
    RetroBackground();
    ~RetroBackground() override;
    RetroBackground(const RetroBackground&) = delete;
    RetroBackground& operator=(const RetroBackground&) = delete;
    void draw(const Vec2& cameraPos, float cameraHeading) override;

    RetroGrid* coarseGrid;
    RetroGrid* fineGrid;
};

// Texture coordinate of a screen corner for a layer sliding with the camera
// at 1/divisor of its speed (256 arena units per repetition).
Vec2 backgroundTexCoord(const Vec2& corner, const Vec2& cameraPos, float cameraHeading, float divisor);
