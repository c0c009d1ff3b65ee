// Gradient noise: lattice zeros, period, the one-time reseed and the
// redraw of a zero gradient.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "support/scripted_rand.h"
#include "world/noise.h"

namespace {

std::vector<int> drawSome(int n) {
    std::vector<int> values;
    for (int i = 0; i < n; ++i) values.push_back(rand());
    return values;
}

}  // namespace

TEST(Noise, FirstUseReseedsOnceAndBuildsTheTables) {
    // The reseed's own rand() draw comes from the queue, so its seed is the
    // time of day plus this: what the generator yields afterwards tells
    // whether it was reseeded so, and the tables whether they were built then.
    const int reseedDraw = 12345;
    noiseInitialised = 0;   // as at program start
    clearRandQueue();
    srand(7);
    queueRand({reseedDraw});
    time_t before = time(nullptr);
    noise2(0.5f, 0.5f);
    time_t after = time(nullptr);
    EXPECT_EQ(noiseInitialised, 1);
    EXPECT_EQ(clearRandQueue(), 0);
    std::vector<int> permutation(noisePermutation, noisePermutation + 514);
    std::vector<int> next = drawSome(5);

    bool explained = false;
    for (time_t t = before; t <= after && !explained; ++t) {
        srand(static_cast<unsigned>(t) + static_cast<unsigned>(reseedDraw));
        initNoise();
        explained = drawSome(5) == next &&
                    std::equal(permutation.begin(), permutation.end(), noisePermutation);
    }
    EXPECT_TRUE(explained) << "the generator and tables do not follow one reseed from the time of day";

    // Later calls neither draw, reseed nor rebuild.
    permutation.assign(noisePermutation, noisePermutation + 514);
    srand(99);
    std::vector<int> expected = drawSome(5);
    srand(99);
    queueRand({reseedDraw});
    for (int i = 0; i < 100; ++i) noise2(i * 0.37f, i * 0.11f);
    EXPECT_EQ(clearRandQueue(), 1) << "a later call drew from rand()";
    EXPECT_EQ(drawSome(5), expected);
    EXPECT_EQ(std::vector<int>(noisePermutation, noisePermutation + 514), permutation);
}

TEST(Noise, IsZeroAtEveryLatticePoint) {
    for (int x = -5; x <= 300; x += 7)
        for (int y : {-2, 0, 3, 17, 255, 256}) EXPECT_EQ(noise2(float(x), float(y)), 0.0f) << x << "," << y;
}

// Up to the rounding of the fractional parts at coordinates near 4096.
TEST(Noise, RepeatsEvery256Cells) {
    for (float x : {0.25f, 1.5f, 3.75f, -2.3f})
        for (float y : {0.1f, 2.6f, -1.4f}) {
            EXPECT_NEAR(noise2(x + 256, y), noise2(x, y), 2e-3f);
            EXPECT_NEAR(noise2(x, y + 256), noise2(x, y), 2e-3f);
        }
}

TEST(Noise, IsBoundedAndVaries) {
    float low = 1, high = -1;
    for (int i = 0; i < 2000; ++i) {
        float v = noise2(i * 0.173f, i * 0.0917f);
        ASSERT_TRUE(std::isfinite(v));
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GE(low, -1.0f);
    EXPECT_LE(high, 1.0f);
    EXPECT_LT(low, -0.1f);
    EXPECT_GT(high, 0.1f);
}

TEST(Noise, TablesHoldAPermutationAndUnitGradientsWithTheirCopies) {
    noise2(0.5f, 0.5f);   // builds them if no earlier case did
    std::vector<int> seen(256, 0);
    for (int i = 0; i < 256; ++i) seen.at(noisePermutation[i])++;
    EXPECT_EQ(seen, std::vector<int>(256, 1));
    for (int i = 0; i < 514; ++i) {
        float len = std::hypot(noiseGradients2[i][0], noiseGradients2[i][1]);
        EXPECT_NEAR(len, 1.0f, 1e-5f) << i;
    }
    for (int i = 0; i < 258; ++i) {
        EXPECT_EQ(noisePermutation[256 + i], noisePermutation[i]);
        EXPECT_EQ(noiseGradients2[256 + i][0], noiseGradients2[i][0]);
    }
}

TEST(Noise, AZeroGradientIsDrawnAgain) {
    // Seed 629 makes the 143rd gradient draw (0, 0): both draws 256 mod 512.
    const unsigned seed = 629;
    const int zeroEntry = 142;
    srand(seed);
    bool zeroFound = false;
    for (int i = 0; i <= zeroEntry; ++i) {
        int x = rand() % 512, y = rand() % 512;
        if (i == zeroEntry) zeroFound = x == 256 && y == 256;
    }
    ASSERT_TRUE(zeroFound) << "the C library's generator differs; pick another seed";

    srand(seed);
    initNoise();
    for (int i = 0; i < 514; ++i) {
        ASSERT_TRUE(std::isfinite(noiseGradients2[i][0]) && std::isfinite(noiseGradients2[i][1])) << i;
        EXPECT_NEAR(std::hypot(noiseGradients2[i][0], noiseGradients2[i][1]), 1.0f, 1e-5f) << i;
    }
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(std::isfinite(noise2(i * 0.61f, i * 0.29f)));
}
