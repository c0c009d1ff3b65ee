#pragma once

// The game's one exception type: a printf-style message, always terminated
// and cut to 255 characters. Thrown by value, caught by reference.
class Wobbly {
public:
    explicit Wobbly(const char* format, ...) __attribute__((format(printf, 2, 3)));
    char message[256];
};
