/*
 * Defines the shared origin vector declared in vec2.h.
 */
#include "world/vec2.h"

const Vec2 zeroVector(0, 0);
