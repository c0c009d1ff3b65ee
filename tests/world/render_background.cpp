// The level backgrounds in a real window: their calculated layers and both
// drawing paths, with and without multitexturing.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/options.h"
#include "engine/text.h"
#include "support/glwindow.h"
#include "world/background.h"

namespace {

void forgetCapabilities() {
    hasMultitexture = false;
    maxTextureUnits = 0;
    hasTextureEnvAdd = false;
    pglActiveTextureARB = nullptr;
    pglMultiTexCoord2fARB = nullptr;
}

// Opens the window as the game does at start-up, with or without the
// "nomultitexture" option.
class BackgroundRender : public ::testing::Test {
protected:
    void open(bool noMultitexture) {
        saved = options;
        options.nomultitexture = noMultitexture;
        forgetCapabilities();
        std::string error;
        ASSERT_TRUE(openGLWindow(640, 480, &error)) << error;
        clearScreen();
    }
    void TearDown() override {
        closeGLWindow();
        options = saved;
    }
    // Samples a grid of window pixels.
    std::vector<Rgba> sample() {
        std::vector<Rgba> out;
        for (int y = -230; y <= 230; y += 23)
            for (int x = -310; x <= 310; x += 31) out.push_back(readLogicalPixel(x, y));
        return out;
    }
    Options saved;
};

bool varies(const std::vector<Rgba>& pixels, unsigned char Rgba::*channel) {
    int low = 255, high = 0;
    for (const Rgba& p : pixels) {
        low = std::min<int>(low, p.*channel);
        high = std::max<int>(high, p.*channel);
    }
    return high - low > 10;
}

}  // namespace

TEST_F(BackgroundRender, RetroGridLinesRunThroughTheCellMiddles) {
    open(false);
    RetroGrid grid(4, Colour{0.2f, 0.5f, 0.2f, 1});
    display->addTexture(&grid);
    std::vector<unsigned char> texels = readTexture(&grid);
    for (int line : {16, 48, 80, 112}) {
        Rgba onLine = texelAt(texels, 128, line, 0);   // one line: ex = 1, ey = 0
        EXPECT_EQ(onLine.r, 51) << line;
        EXPECT_EQ(onLine.g, 127) << line;
        EXPECT_EQ(onLine.b, 51) << line;
        EXPECT_EQ(onLine.a, 255) << line;
        Rgba crossing = texelAt(texels, 128, line, 48);   // two lines: sums of 2
        EXPECT_EQ(crossing.r, 102);
        EXPECT_EQ(crossing.g, 255);
        EXPECT_EQ(texelAt(texels, 128, 0, line).g, 127);   // rows as well as columns
    }
    for (int x : {0, 32, 64, 96})
        for (int y : {0, 32, 96}) {
            Rgba border = texelAt(texels, 128, x, y);
            EXPECT_EQ(border.r + border.g + border.b, 0) << x << "," << y;
            EXPECT_EQ(border.a, 255);
        }
    display->removeTexture(&grid);
}

TEST_F(BackgroundRender, PerlinLayerHasItsBiasAtTheOriginAndIsOpaque) {
    open(false);
    PerlinTexture purple(0.5f, 4, Colour{0.5f, 0, 1, 1});
    PerlinTexture blue(0.25f, 2, Colour{0, 0, 1, 0.3f});
    display->addTexture(&purple);
    display->addTexture(&blue);
    std::vector<unsigned char> p = readTexture(&purple);
    Rgba origin = texelAt(p, 128, 0, 0);
    EXPECT_EQ(origin.r, 63);
    EXPECT_EQ(origin.g, 0);
    EXPECT_EQ(origin.b, 127);
    Rgba b = texelAt(readTexture(&blue), 128, 0, 0);
    EXPECT_EQ(b.b, 63);
    EXPECT_EQ(b.a, 255);   // the colour's alpha is not used
    int low = 255, high = 0;
    for (size_t i = 0; i < p.size(); i += 4) {
        ASSERT_EQ(p[i + 3], 255);
        low = std::min<int>(low, p[i + 2]);
        high = std::max<int>(high, p[i + 2]);
    }
    EXPECT_GT(high - low, 40) << "no clouds";
    // Seamless: the step from the last column to the first is no larger
    // than the ordinary steps between neighbouring columns.
    auto columnStep = [&](int a, int b) {
        int sum = 0;
        for (int y = 0; y < 128; ++y) sum += std::abs(texelAt(p, 128, a, y).b - texelAt(p, 128, b, y).b);
        return sum;
    };
    int total = 0;
    for (int x = 0; x < 127; ++x) total += columnStep(x, x + 1);
    EXPECT_LE(columnStep(127, 0), 3 * total / 127 + 64);
    display->removeTexture(&purple);
    display->removeTexture(&blue);
}

TEST_F(BackgroundRender, OriginalWithMultitexturingMultipliesPurpleByWhite) {
    open(false);
    ASSERT_TRUE(hasMultitexture && maxTextureUnits >= 2) << "the driver lacks two texture units";
    OriginalBackground bg;
    ASSERT_NE(bg.farLayer, nullptr);
    glColor4f(1, 1, 1, 1);
    bg.draw(Vec2(30, -40), 0.3f);
    std::vector<Rgba> pixels = sample();
    for (const Rgba& p : pixels) {
        EXPECT_EQ(p.g, 0);
        EXPECT_NEAR(p.r * 2, p.b, 4);   // purple (0.5, 0, 1)
    }
    EXPECT_TRUE(varies(pixels, &Rgba::b));
    // Both units are off afterwards, unit 0 active.
    pglActiveTextureARB(GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    pglActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint active;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, GL_TEXTURE0_ARB);
}

TEST_F(BackgroundRender, OriginalWithoutMultitexturingIsOneBlueLayer) {
    open(true);
    ASSERT_FALSE(hasMultitexture);
    OriginalBackground bg;
    EXPECT_EQ(bg.farLayer, nullptr);
    EXPECT_EQ(display->textures.size(), 1u);
    glColor4f(1, 1, 1, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    bg.draw(zeroVector, 0);
    std::vector<Rgba> pixels = sample();
    for (const Rgba& p : pixels) {
        EXPECT_EQ(p.r, 0);
        EXPECT_EQ(p.g, 0);
    }
    EXPECT_TRUE(varies(pixels, &Rgba::b));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));   // left on by the one-layer path
}

TEST_F(BackgroundRender, OneLayerBackgroundStaysOnTheOneLayerPath) {
    open(false);
    bool real = hasMultitexture;
    int units = maxTextureUnits;
    // Built while multitexturing looked absent, drawn once it is reported.
    hasMultitexture = false;
    OriginalBackground bg;
    ASSERT_EQ(bg.farLayer, nullptr);
    hasMultitexture = real;
    maxTextureUnits = units;
    glColor4f(1, 1, 1, 1);
    bg.draw(zeroVector, 0);
    std::vector<Rgba> pixels = sample();
    for (const Rgba& p : pixels) EXPECT_EQ(p.r, 0);
    EXPECT_TRUE(varies(pixels, &Rgba::b));
}

TEST_F(BackgroundRender, MissingEntryPointsFallBackToOneLayer) {
    open(false);
    OriginalBackground original;
    RetroBackground retro;
    PFNGLACTIVETEXTUREARBPROC active = pglActiveTextureARB;
    pglActiveTextureARB = nullptr;
    glColor4f(1, 1, 1, 1);
    original.draw(zeroVector, 0);
    for (const Rgba& p : sample()) EXPECT_EQ(p.g, 0);
    pglMultiTexCoord2fARB = nullptr;
    pglActiveTextureARB = active;
    retro.draw(zeroVector, 0);
    EXPECT_GT(readLogicalPixel(32, 100).g, 60);   // the coarse grid's line
}

namespace {

// At x = 10.67 only the fine grid (12 cells per 256 units) has a line; the
// coarse grid's lines are at 32 + 64n.
const float fineOnlyX = 256.0f / 24, cellMiddleY = 64;

}  // namespace

TEST_F(BackgroundRender, RetroWithTextureEnvAddShowsBothGrids) {
    open(false);
    ASSERT_TRUE(hasMultitexture && hasTextureEnvAdd) << "the driver lacks GL_ARB_texture_env_add";
    RetroBackground bg;
    EXPECT_EQ(display->textures, (std::list<Texture*>{bg.coarseGrid, bg.fineGrid}));
    bg.draw(zeroVector, 0);
    EXPECT_GT(readLogicalPixel(fineOnlyX, cellMiddleY).g, 6);   // the fine grid's faint green
    EXPECT_EQ(readLogicalPixel(fineOnlyX, cellMiddleY).r, 0);
    Rgba crossing = readLogicalPixel(32, 32);
    EXPECT_GT(crossing.r, 30);   // the coarse grid's lines carry red
    EXPECT_GT(crossing.g, 200);
}

TEST_F(BackgroundRender, RetroWithoutMultitexturingDrawsOnlyTheCoarseGrid) {
    open(true);
    RetroBackground bg;
    ASSERT_NE(bg.fineGrid, nullptr);   // built anyway
    glColor4f(1, 1, 1, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    bg.draw(zeroVector, 0);
    EXPECT_LT(readLogicalPixel(fineOnlyX, cellMiddleY).g, 5);
    EXPECT_GT(readLogicalPixel(32, 32).g, 200);
    // It slides at a quarter of the camera's speed: 128 units move it 32.
    clearScreen();
    glEnable(GL_TEXTURE_2D);
    bg.draw(Vec2(128, 0), 0);
    EXPECT_GT(readLogicalPixel(0, 32).g, 200);
    EXPECT_LT(readLogicalPixel(32, cellMiddleY).g, 5);
}

TEST_F(BackgroundRender, DestructorsRemoveTheirLayers) {
    open(false);
    {
        OriginalBackground original;
        RetroBackground retro;
        EXPECT_EQ(display->textures.size(), 4u);
    }
    EXPECT_TRUE(display->textures.empty());
}
