#pragma once

// The game's one exception type: a printf-style message, always terminated
// and cut to 255 characters. Thrown by value, caught by reference.
class Wobbly {
public:
    explicit Wobbly(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // An SDL or SDL_mixer failure: the fixed text, then ": " and the
    // library's reason (SDL_GetError(), Mix_GetError()) when it gave one.
    static Wobbly withReason(const char* text, const char* reason);
    char message[256];
};
