#pragma once
#include "world/vec2.h"

// The backdrop behind the arena; the Level draws it first every frame.
class Background {
public:
    virtual ~Background() {}
    virtual void draw(const Vec2& cameraPos, float cameraHeading) = 0;
};

class OriginalBackground;
class RetroBackground;
