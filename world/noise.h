#pragma once

// Two-dimensional gradient noise over a 256-cell lattice: 0 at every
// integer point, smooth, periodic with period 256. The first call builds the
// tables, reseeding the C generator once from the time of day.
float noise2(float x, float y);
void initNoise();

extern int noisePermutation[514];
extern float noiseGradients2[514][2];
extern int noiseInitialised;
