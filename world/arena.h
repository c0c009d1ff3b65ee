#pragma once
#include "engine/texture.h"

// The soft band drawn along the wall: one colour per row, brightest in the
// middle row.
class ArenaGlowTexture : public CalculatedTexture {
public:
    ArenaGlowTexture();
    void calc(float u, float v, Colour& out) override;
};

// The circular wall around the field, centred on the origin. The Level owns
// it and writes its radius.
class Arena {
public:
    explicit Arena(float radius);
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // In world coordinates, inside the Level's camera.
    void draw();

    float radius;
    ArenaGlowTexture* glow;   // owned, registered with the display
};
