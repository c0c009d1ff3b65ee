#pragma once

struct Colour {
    float r, g, b, a;
    void clamp();
};

// a * (1 - t) + b * t, per component (the hit flash and ramp blends).
Colour blend(const Colour& a, const Colour& b, float t);

extern const Colour whiteColour;

struct ColourRamp {
    const Colour* colours;
    int count;
};

Colour sampleRamp(const ColourRamp& ramp, float t, bool clamp);

class ColourFader {
public:
    ColourFader(const Colour* colours, int count);
    // True once a non-looping walk has reached its end.
    bool advance(float step, bool loop);
    const Colour& current() const { return colour; }

    const Colour* colours;
    int count;
    Colour colour;
    float position;
};
