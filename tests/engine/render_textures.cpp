// Calculated and file textures as OpenGL holds them after upload.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "engine/display.h"
#include "engine/texture.h"
#include "support/glwindow.h"

namespace {

// Red = u, green = v, so the texel grid shows which (u, v) each got.
struct Coordinates : CalculatedTexture {
    Coordinates(int w, int h) : CalculatedTexture(w, h) {}
    // Red holds u and green holds v. The largest values seen and the number of calls show which
    // coordinates were sampled.
    void calc(float u, float v, Colour& out) override {
        out = {u, v, 0, 1};
        maxU = std::max(maxU, u);
        maxV = std::max(maxV, v);
        ++calls;
    }
    float maxU = 0, maxV = 0;
    int calls = 0;
};

struct OutOfRange : CalculatedTexture {
    OutOfRange() : CalculatedTexture(2, 2) {}
    // Components below 0, above 1 and just under 1, to test how they are converted to bytes.
    void calc(float, float, Colour& out) override { out = {-0.5f, 1.5f, 0.999f, 1.0f}; }
};

class TextureRender : public GLWindowTest {};

}  // namespace

TEST_F(TextureRender, BlueGlowIsWhiteInTheMiddleAndFaintlyGreyInTheCorners) {
    BlueGlow glow(64, 64);
    display->addTexture(&glow);
    int w = 0, h = 0;
    std::vector<unsigned char> texels = readTexture(&glow, &w, &h);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 64);
    Rgba centre = texelAt(texels, w, 32, 32);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 255);
    EXPECT_EQ(centre.b, 255);
    Rgba corner = texelAt(texels, w, 0, 0);
    EXPECT_EQ(corner.r, 43);
    EXPECT_EQ(corner.g, 43);
    EXPECT_EQ(corner.b, 0);
    // Half-way out along a row: d = 0.25, e = 0.5.
    Rgba half = texelAt(texels, w, 16, 32);
    EXPECT_EQ(half.r, 63);
    EXPECT_EQ(half.b, 127);
    // Every fourth byte starting at index 3 is an alpha value, and all of them must be opaque.
    for (size_t i = 3; i < texels.size(); i += 4) ASSERT_EQ(texels[i], 255) << "texel " << i / 4;
    display->removeTexture(&glow);
}

TEST_F(TextureRender, TexelsComeFromTheLowerCornerOfTheirCellsRowByRow) {
    Coordinates tex(8, 4);
    display->addTexture(&tex);
    EXPECT_EQ(tex.calls, 32);
    // An 8 x 4 texture makes 32 calls with u = x / 8 and v = y / 4. u never reaches 1 because each
    // texel samples the lower corner of its cell, so the largest is 7/8.
    EXPECT_FLOAT_EQ(tex.maxU, 7.0f / 8);
    EXPECT_FLOAT_EQ(tex.maxV, 3.0f / 4);
    std::vector<unsigned char> texels = readTexture(&tex);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            Rgba p = texelAt(texels, 8, x, y);
            // Conversion truncates: x = 4 gives 0.5 x 255 = 127.5, stored as 127.
            EXPECT_EQ(p.r, static_cast<int>(x / 8.0f * 255)) << x << "," << y;
            EXPECT_EQ(p.g, static_cast<int>(y / 4.0f * 255)) << x << "," << y;
        }
    display->removeTexture(&tex);
}

TEST_F(TextureRender, ComponentsAreClampedAndTruncated) {
    OutOfRange tex;
    display->addTexture(&tex);
    Rgba p = texelAt(readTexture(&tex), 2, 1, 1);
    // -0.5 clamps to 0 and 1.5 clamps to 255. 0.999 x 255 = 254.745 is truncated to 254 rather
    // than rounded.
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.g, 255);
    EXPECT_EQ(p.b, 254);
    EXPECT_EQ(p.a, 255);
    display->removeTexture(&tex);
}

TEST_F(TextureRender, FileTexturesUploadTheirImageAgainAfterAModeChange) {
    FileTexture font(KRO_SOURCE_DIR "/data/font.png");
    FileTexture sheet(KRO_SOURCE_DIR "/data/invaders.png");
    display->addTexture(&font);
    display->addTexture(&sheet);
    ASSERT_TRUE(display->changeMode(800, 600, 32, false));

    int w = 0, h = 0;
    std::vector<unsigned char> fontTexels = readTexture(&font, &w, &h);
    ASSERT_EQ(w, font.surface->w);
    ASSERT_EQ(h, font.surface->h);
    const unsigned char* pixels = static_cast<unsigned char*>(font.surface->pixels);
    // Every 7th row and 5th column of the RGBA upload is compared with the surface, whose rows are
    // pitch bytes apart.
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 5)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(fontTexels[(y * w + x) * 4 + c], pixels[y * font.surface->pitch + x * 4 + c]);

    std::vector<unsigned char> sheetTexels = readTexture(&sheet, &w, &h);
    const unsigned char* sheetPixels = static_cast<unsigned char*>(sheet.surface->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The sheet's surface has 3 bytes per pixel. Its upload is expanded to RGBA with alpha
            // set to 255.
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(sheetTexels[(y * w + x) * 4 + c], sheetPixels[y * sheet.surface->pitch + x * 3 + c]);
            ASSERT_EQ(sheetTexels[(y * w + x) * 4 + 3], 255);   // 24-bit: opaque
        }
    GLint wrap;
    glBindTexture(GL_TEXTURE_2D, sheet.glName);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    // After the re-upload in the new context the sheet still wraps with GL_REPEAT.
    EXPECT_EQ(wrap, GL_REPEAT);
    display->removeTexture(&font);
    display->removeTexture(&sheet);
}
