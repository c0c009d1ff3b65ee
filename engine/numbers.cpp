/*
 * strtol reads the leading number, and a value beyond int is clamped: "99999999999" gives INT_MAX.
 */
#include "engine/numbers.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

int readInt(const std::string& word) {
    errno = 0;
    long value = strtol(word.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double readDouble(const std::string& word) {
    return strtod(word.c_str(), nullptr);
}
