// Colours, ramps and faders.
#include <gtest/gtest.h>

#include "engine/colour.h"

namespace {

// Tests colour clamping and blending, ramp sampling and the fader against hand-worked values. The
// two-stop fire ramp from yellow to orange-red is shared by the ramp tests. Without clamping, the
// tests expect time to wrap so that each unit runs out and back. With clamping, they expect the
// last colour to be reached at half a unit and held. ColourFader is stepped with advance and read
// with current, and its position is checked as it walks to the end and holds, or loops and wraps.
const Colour yellow = {1, 1, 0, 1};
const Colour orangeRed = {0.7f, 0.2f, 0, 1};
const Colour fireColours[] = {yellow, orangeRed};
const ColourRamp fire = {fireColours, 2};

// Each channel is compared within 1e-5 because interpolated floats are not exact; what labels the
// failing case.
void expectColour(const Colour& got, const Colour& want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-5) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5) << what;
    EXPECT_NEAR(got.a, want.a, 1e-5) << what;
}

}  // namespace

TEST(Colour, ClampAndWhite) {
    Colour c = {1.5f, -0.2f, 0.5f, 1};
    c.clamp();
    expectColour(c, {1, 0, 0.5f, 1}, "clamped");
    expectColour(whiteColour, {1, 1, 1, 1}, "white");
    // Blending transparent black into white by a quarter moves all four channels, alpha included,
    // to 0.25.
    expectColour(blend({0, 0, 0, 0}, whiteColour, 0.25f), {0.25f, 0.25f, 0.25f, 0.25f}, "blend");
}

TEST(ColourRamp, SampledWithAndWithoutClamp) {
    // Midpoint of the two stops: red (1 + 0.7) / 2 = 0.85, green (1 + 0.2) / 2 = 0.6.
    const Colour between = {0.85f, 0.6f, 0, 1};
    struct Case { float t; bool clamp; Colour want; };
    // Unclamped, 0.75 mirrors 0.25 and 2.25 behaves like 0.25, so time wraps with period 1.
    // Clamped, everything from 0.5 up is orange-red.
    const Case cases[] = {
        {0, false, yellow},       {0.25f, false, between}, {0.5f, false, orangeRed},
        {0.75f, false, between},  {1, false, yellow},      {2.25f, false, between},
        {0, true, yellow},        {0.25f, true, between},  {0.5f, true, orangeRed},
        {0.75f, true, orangeRed}, {1, true, orangeRed},    {50, true, orangeRed},
    };
    for (const Case& c : cases) {
        char what[64];
        snprintf(what, sizeof what, "t=%g clamp=%d", c.t, c.clamp);
        expectColour(sampleRamp(fire, c.t, c.clamp), c.want, what);
    }
}

TEST(ColourRamp, OneColourAndOutOfRangeTimesStayInsideTheArray) {
    const Colour only[] = {{0.1f, 0.2f, 0.3f, 0.4f}};
    const ColourRamp single = {only, 1};
    // A one-colour ramp has nothing to interpolate, so every time must give that colour.
    for (float t : {0.0f, 0.3f, 1.0f, 7.5f})
        for (bool clamp : {false, true}) expectColour(sampleRamp(single, t, clamp), only[0], "single");
    // A timer that ran for ever, or a bad negative value, must still pick
    // colours of the ramp.
    for (float t : {3e9f, 1e30f, -0.25f, -7.0f}) {
        for (bool clamp : {false, true}) {
            Colour c = sampleRamp(fire, t, clamp);
            // Red bounded by the stops' reds, 0.7 and 1, shows the sample came from inside the
            // ramp even for huge or negative times.
            EXPECT_GE(c.r, 0.7f - 1e-5f);
            EXPECT_LE(c.r, 1.0f + 1e-5f);
            EXPECT_FLOAT_EQ(c.a, 1);
        }
    }
}

TEST(ColourFader, WalksToTheEndAndHolds) {
    const Colour three[] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}};
    ColourFader fader(three, 3);
    expectColour(fader.current(), three[0], "start");
    EXPECT_FALSE(fader.advance(0.5f, false));
    EXPECT_FLOAT_EQ(fader.position, 0.5f);
    // The expected values fit position times colour count: 0.5 × 3 = 1.5, halfway from colour 1
    // (red) to colour 2 (blue).
    expectColour(fader.current(), {0.5f, 0, 0.5f, 1}, "halfway between 1 and 2");
    // advance returns true once position reaches 1 without looping. Further calls keep returning
    // true and hold the last colour.
    EXPECT_TRUE(fader.advance(0.5f, false));
    EXPECT_FLOAT_EQ(fader.position, 1);
    expectColour(fader.current(), three[2], "end");
    EXPECT_TRUE(fader.advance(0.5f, false));
    expectColour(fader.current(), three[2], "held");
}

TEST(ColourFader, LoopingWrapsAndNeverFinishes) {
    const Colour three[] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}};
    ColourFader fader(three, 3);
    fader.position = 0.9f;
    // With looping, 0.9 + 0.3 = 1.2 wraps to 0.2, and advance reports false.
    EXPECT_FALSE(fader.advance(0.3f, true));
    EXPECT_NEAR(fader.position, 0.2f, 1e-5);
    // p = 0.6 between colours 0 and 1.
    expectColour(fader.current(), {0.6f, 0, 0, 1}, "wrapped");
    // With looping on, advance never reports finished and the position stays below 1 however often
    // it runs.
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(fader.advance(0.37f, true));
    EXPECT_LT(fader.position, 1);
}
