/*
 * Gradient noise from two tables built once: a shuffled permutation of 0 to 255 and 256 random
 * unit vectors. Each table is copied past index 256, so the two-step lookup P[P[x] + y] never
 * wraps. noise2 finds the lattice cell that holds the point and picks a gradient for each corner.
 * It takes the dot product of each gradient with the offset from its corner and blends the four
 * with the curve 3r² − 2r³.
 */
#include "world/noise.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

int noisePermutation[514];
float noiseGradients2[514][2];
int noiseInitialised = 0;

namespace {

const int B = 256;
const int mask = 255;
const float offset = 4096;

inline float sCurve(float r) { return r * r * (3 - 2 * r); }
inline float lerp(float w, float a, float b) { return a + w * (b - a); }
inline float dotAt(const float* g, float a, float b) { return g[0] * a + g[1] * b; }

float gradientComponent() {
    // rand() % 512 - 256, divided by 256, gives values from -1 to 1 - 1/256.
    return static_cast<float>((rand() % (B + B)) - B) / B;
}

}  // namespace

void initNoise() {
    for (int i = 0; i < B; ++i) {
        noisePermutation[i] = i;
        float x, y;
        // A zero vector has no direction to normalise: draw again.
        do {
            x = gradientComponent();
            y = gradientComponent();
        } while (x == 0 && y == 0);
        float length = std::sqrt(x * x + y * y);
        noiseGradients2[i][0] = x / length;
        noiseGradients2[i][1] = y / length;
    }
    for (int i = 0; i < B; ++i) {
        int j = rand() & mask;
        int k = noisePermutation[i];
        noisePermutation[i] = noisePermutation[j];
        noisePermutation[j] = k;
    }
    // 258 copies cover the largest index used, P[255] + 255 = 510.
    for (int i = 0; i < B + 2; ++i) {
        noisePermutation[B + i] = noisePermutation[i];
        noiseGradients2[B + i][0] = noiseGradients2[i][0];
        noiseGradients2[B + i][1] = noiseGradients2[i][1];
    }
    noiseInitialised = 1;
}

float noise2(float x, float y) {
    if (!noiseInitialised) {
        unsigned seed = static_cast<unsigned>(time(nullptr));
        seed += static_cast<unsigned>(rand());
        srand(seed);
        initNoise();
    }

    // The offset keeps t positive for x above -4096, so the int cast rounds down; the mask then
    // wraps the cell into 0..255.
    float t = x + offset;
    int bx0 = static_cast<int>(t) & mask;
    int bx1 = (bx0 + 1) & mask;
    // rx0 is the fraction across the cell, and rx1 is the same point measured from the far side.
    float rx0 = t - static_cast<int>(t);
    float rx1 = rx0 - 1;

    t = y + offset;
    int by0 = static_cast<int>(t) & mask;
    int by1 = (by0 + 1) & mask;
    float ry0 = t - static_cast<int>(t);
    float ry1 = ry0 - 1;

    const int* P = noisePermutation;
    int i = P[bx0], j = P[bx1];
    int b00 = P[i + by0], b10 = P[j + by0], b01 = P[i + by1], b11 = P[j + by1];

    float sx = sCurve(rx0), sy = sCurve(ry0);
    float low = lerp(sx, dotAt(noiseGradients2[b00], rx0, ry0), dotAt(noiseGradients2[b10], rx1, ry0));
    float high = lerp(sx, dotAt(noiseGradients2[b01], rx0, ry1), dotAt(noiseGradients2[b11], rx1, ry1));
    return lerp(sy, low, high);
}
