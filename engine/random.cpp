#include "engine/random.h"

#include <cstdlib>

float randomUnit() {
    // Keep the top 15 bits of rand() so the steps match a 15-bit generator
    // and the value stays below 1 whatever RAND_MAX is.
    return (rand() / (RAND_MAX / 32768 + 1)) / 32768.0f;
}
