// An SDL or SDL_mixer failure's message: the fixed text, then ": " and the
// library's reason when it gave one, the bare text when it gave none.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <string>

#include "engine/wobbly.h"

namespace {

// Each case sets or clears SDL's own error and passes SDL_GetError() to withReason, so the reason
// is read back from the library the same way the game reads it.
TEST(WobblyWithReason, AddsTheLibrarysReasonOnlyWhenItGaveOne) {
    struct Case {
        const char* text;
        const char* reason;   // null: SDL_ClearError()
        const char* expected;
    };
    const Case cases[] = {
        {"SDL_SetVideoMode() failed", "Couldn't set requested video mode",
         "SDL_SetVideoMode() failed: Couldn't set requested video mode"},
        {"SDL_SetVideoMode() failed", nullptr, "SDL_SetVideoMode() failed"},
        {"SDL_Init() failed", "No available video device", "SDL_Init() failed: No available video device"},
        {"SDL_Init() failed", nullptr, "SDL_Init() failed"},
        // Outside text is never read as a format.
        {"Audio conversion failure!", "100% %s %n %d", "Audio conversion failure!: 100% %s %n %d"},
        {"50% %s failed", nullptr, "50% %s failed"},
    };
    for (const Case& c : cases) {
        // The "%s" format stores the reason as given, so the percent signs in the fifth case reach
        // withReason unchanged.
        if (c.reason)
            SDL_SetError("%s", c.reason);
        else
            SDL_ClearError();
        // A cleared error must yield the bare text with no trailing ": ".
        EXPECT_STREQ(Wobbly::withReason(c.text, SDL_GetError()).message, c.expected)
            << c.text << " / " << (c.reason ? c.reason : "(cleared)");
    }
}

TEST(WobblyWithReason, ReadsTheMixersErrorTheSameWay) {
    Mix_SetError("%s", "No such audio device");
    EXPECT_STREQ(Wobbly::withReason("Mix_OpenAudio() failed", Mix_GetError()).message,
                 "Mix_OpenAudio() failed: No such audio device");
    // Clearing SDL's error also empties what Mix_GetError reports, because the mixer reads SDL's
    // error string.
    SDL_ClearError();
    EXPECT_STREQ(Wobbly::withReason("Mix_OpenAudio() failed", Mix_GetError()).message,
                 "Mix_OpenAudio() failed");
}

TEST(WobblyWithReason, NoReasonAtAllAndALongOneAreSafe) {
    // A null reason is handled like a cleared one and gives the bare text.
    EXPECT_STREQ(Wobbly::withReason("SDL_Init() failed", nullptr).message, "SDL_Init() failed");
    std::string reason(400, 'r');
    Wobbly w = Wobbly::withReason("SDL_Init() failed", reason.c_str());
    // message is a fixed array, and the 400-character reason overflows it, so the result is cut to
    // one byte short of the array to leave room for the terminator.
    EXPECT_EQ(std::strlen(w.message), sizeof w.message - 1);
    // The prefix "SDL_Init() failed: " is 19 characters, so 236 of the r's fit within the 255
    // characters kept.
    EXPECT_EQ(std::string(w.message), ("SDL_Init() failed: " + reason).substr(0, 255));
}

}  // namespace
