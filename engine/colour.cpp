/*
 * Colour arithmetic for fades: clamping components to 0..1, linear blends, sampling a ramp of
 * colours at a fraction, and ColourFader, which walks a ramp through successive calls to advance.
 */
#include "engine/colour.h"

#include <cmath>

const Colour whiteColour = {1, 1, 1, 1};

void Colour::clamp() {
    if (r > 1) r = 1;
    if (g > 1) g = 1;
    if (b > 1) b = 1;
    if (a > 1) a = 1;
    if (r < 0) r = 0;
    if (g < 0) g = 0;
    if (b < 0) b = 0;
    if (a < 0) a = 0;
}

Colour blend(const Colour& a, const Colour& b, float t) {
    float s = 1 - t;
    return {a.r * s + b.r * t, a.g * s + b.g * t, a.b * s + b.b * t, a.a * s + b.a * t};
}

Colour sampleRamp(const ColourRamp& ramp, float t, bool clamp) {
    const int n = ramp.count;
    // With 4 colours, t = 0.6 gives p = 2.4, which blends colours 2 and 3 at 0.4.
    float p = t * n;
    if (clamp) {
        // Anything from the last colour's place on (or a bad t) holds it.
        if (!(p < n - 1)) return ramp.colours[n - 1];
        if (p < 0) p = 0;
        int i = static_cast<int>(p);
        return blend(ramp.colours[i], ramp.colours[i + 1], fmodf(p, 1));
    }
    if (!(p >= 0 && p < 2147483520.0f)) {
        // Out of the int range or negative: fold back into one period.
        p = fmodf(p, static_cast<float>(n));
        if (p < 0) p += n;
        if (!(p >= 0 && p < n)) p = 0;
    }
    int i = static_cast<int>(p);
    // Without clamping the ramp wraps around: with 4 colours, p = 3.5 blends colour 3 with colour
    // 0 at 0.5.
    return blend(ramp.colours[i % n], ramp.colours[(i + 1) % n], fmodf(p, 1));
}

ColourFader::ColourFader(const Colour* colourArray, int colourCount)
    : colours(colourArray), count(colourCount), colour(colourArray[0]), position(0) {}

bool ColourFader::advance(float step, bool loop) {
    bool done = false;
    position += step;
    if (position >= 1) {
        if (loop) {
            position -= 1;
        } else {
            position = 1;
            done = true;
        }
    }
    // A non-looping fader stops at position 1. The clamped sample maps that to the last colour.
    colour = sampleRamp(ColourRamp{colours, count}, position, !loop);
    return done;
}
