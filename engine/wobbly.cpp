/*
 * Builds a Wobbly's message with vsnprintf, which cuts long text to the buffer.
 */
#include "engine/wobbly.h"

#include <cstdarg>
#include <cstdio>

Wobbly::Wobbly(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // An encoding error leaves an empty message.
    if (n < 0) message[0] = '\0';
    message[sizeof message - 1] = '\0';
}

Wobbly Wobbly::withReason(const char* text, const char* reason) {
    if (reason && reason[0]) return Wobbly("%s: %s", text, reason);
    return Wobbly("%s", text);
}
