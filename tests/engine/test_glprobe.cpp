// The extension probe's reading of the driver's extension string. SDL runs
// its dummy video driver here, which has no GL, so the multitexture entry
// points come back null.
#include <gtest/gtest.h>
#include <SDL/SDL.h>
#include <cstdlib>

#include "engine/options.h"
#include "engine/text.h"

namespace {

// Tests probeGLExtensionString, which scans the space-separated extension string and sets global
// capability flags. Before each test the fixture forces SDL's dummy video driver, saves the global
// options and clears every global the probe writes. After each test it restores the options and
// shuts video down, so one test's findings cannot leak into the next.
class ExtensionProbe : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before video is initialised, since SDL chooses the driver at init.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        saved = options;
        hasMultitexture = false;
        maxTextureUnits = 0;
        hasTextureEnvAdd = false;
        pglActiveTextureARB = nullptr;
        pglMultiTexCoord2fARB = nullptr;
    }
    void TearDown() override {
        options = saved;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("SDL_VIDEODRIVER");
    }
    Options saved;
};

}  // namespace

TEST_F(ExtensionProbe, FindsTextureEnvAddAsAWholeWordAnywhere) {
    struct Case {
        const char* extensions;
        // Matching is whole-word and case-sensitive. A hit counts at the start, at the end with no
        // trailing blank, or after a doubled blank; longer names and prefixed names do not count.
        bool found;
    } cases[] = {
        {"GL_ARB_texture_env_add", true},
        {"GL_ARB_multitexture GL_ARB_texture_env_add", true},   // last word, no blank after it
        {"GL_ARB_texture_env_add GL_EXT_foo ", true},
        {"GL_A  GL_ARB_texture_env_add", true},                  // an empty word in between
        {"GL_ARB_texture_env_addition", false},
        {"XGL_ARB_texture_env_add", false},
        {"gl_arb_texture_env_add", false},
        {"GL_ARB_texture_env_combine", false},
        {"", false},
    };
    for (const Case& c : cases) {
        hasTextureEnvAdd = false;
        probeGLExtensionString(c.extensions);
        EXPECT_EQ(hasTextureEnvAdd, c.found) << '"' << c.extensions << '"';
    }
}

TEST_F(ExtensionProbe, MultitextureWithoutEntryPointsStaysOff) {
    // 7 is preset to show the probe leaves the unit count alone when the entry points are null.
    maxTextureUnits = 7;
    probeGLExtensionString("GL_ARB_multitexture GL_EXT_multitexture GL_ARB_texture_env_add");
    EXPECT_FALSE(hasMultitexture);
    EXPECT_EQ(maxTextureUnits, 7);
    EXPECT_TRUE(hasTextureEnvAdd);
}

TEST_F(ExtensionProbe, FindingsAreNeverCleared) {
    hasTextureEnvAdd = true;
    hasMultitexture = true;
    probeGLExtensionString("GL_EXT_unrelated");
    // A null string is accepted and changes nothing.
    probeGLExtensionString(nullptr);
    EXPECT_TRUE(hasTextureEnvAdd);
    EXPECT_TRUE(hasMultitexture);
}
