// Where a background layer's texture lies under the screen corners.
#include <gtest/gtest.h>

#include <cmath>

#include "world/background.h"

namespace {

void expectNear(const Vec2& got, float x, float y) {
    EXPECT_NEAR(got.x, x, 1e-5f);
    EXPECT_NEAR(got.y, y, 1e-5f);
}

}  // namespace

TEST(BackgroundCoords, CornersAtTheCentreFacingUp) {
    expectNear(backgroundTexCoord(Vec2(-320, 240), zeroVector, 0, 2), -1.25f, 0.9375f);
    expectNear(backgroundTexCoord(Vec2(320, -240), zeroVector, 0, 2), 1.25f, -0.9375f);
}

TEST(BackgroundCoords, CameraMovesEachLayerByItsFraction) {
    Vec2 moved(256, 0);
    Vec2 base2 = backgroundTexCoord(Vec2(320, 240), zeroVector, 0, 2);
    Vec2 base8 = backgroundTexCoord(Vec2(320, 240), zeroVector, 0, 8);
    expectNear(backgroundTexCoord(Vec2(320, 240), moved, 0, 2), base2.x + 0.5f, base2.y);
    expectNear(backgroundTexCoord(Vec2(320, 240), moved, 0, 8), base8.x + 0.125f, base8.y);
    expectNear(backgroundTexCoord(Vec2(320, 240), moved, 0, 1), 2.25f, 0.9375f);
}

TEST(BackgroundCoords, TheViewTurnsWithTheHeading) {
    // Heading pi/2 takes the corner (320, 240) to (240, -320).
    expectNear(backgroundTexCoord(Vec2(320, 240), zeroVector, float(M_PI / 2), 1), 240 / 256.0f, -320 / 256.0f);
    // The offset is added after the turn, unturned.
    expectNear(backgroundTexCoord(Vec2(320, 240), Vec2(0, 512), float(M_PI / 2), 4), 240 / 256.0f,
               -320 / 256.0f + 0.5f);
}
