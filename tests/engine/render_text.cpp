// Text, circles and the extension probe in a real window. Vertex positions
// and texture coordinates come back through OpenGL's feedback mode.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.h"
#include "engine/options.h"
#include "engine/text.h"
#include "engine/texture.h"
#include "support/glwindow.h"

namespace {

struct Vertex {
    // x and y are window coordinates shifted so that the origin is the window centre.
    float x, y, s, t;   // logical position, texture coordinate
};

// Runs draw in feedback mode and returns every vertex of every polygon, in
// the logical space (the window is 640 x 480, so one unit is one pixel).
std::vector<Vertex> polygonVertices(void (*draw)()) {
    std::vector<GLfloat> buffer(1 << 16);
    // GL_3D_COLOR_TEXTURE writes each vertex as 3 coordinates, 4 colour values and 4 texture
    // values. That puts x at 0, y at 1, s at 7 and t at 8.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Going back to render mode returns the number of floats written into the buffer.
    int n = glRenderMode(GL_RENDER);
    std::vector<Vertex> out;
    const int perVertex = 3 + 4 + 4;
    // Each polygon record is a token, a vertex count, and then that many 11-float vertices. Any
    // other token ends the parse with a test failure.
    for (int i = 0; i < n;) {
        if (buffer[i] != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << buffer[i];
            break;
        }
        int count = static_cast<int>(buffer[i + 1]);
        i += 2;
        // Subtracting 320 and 240 turns window pixels into logical units, which is valid because
        // the window is 640 x 480.
        for (int v = 0; v < count; ++v, i += perVertex)
            out.push_back({buffer[i] - 320, buffer[i + 1] - 240, buffer[i + 7], buffer[i + 8]});
    }
    return out;
}

// Line segments of draw, as pairs of logical points.
std::vector<std::pair<Vertex, Vertex>> lineSegments(void (*draw)()) {
    std::vector<GLfloat> buffer(1 << 16);
    // GL_2D gives only x and y, so every line record is a token plus two points, 5 floats in all.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    int n = glRenderMode(GL_RENDER);
    std::vector<std::pair<Vertex, Vertex>> out;
    for (int i = 0; i < n; i += 5) {
        // A reset token marks the first segment after the line pattern restarts. Its layout is the
        // same as an ordinary line token.
        if (buffer[i] != GL_LINE_TOKEN && buffer[i] != GL_LINE_RESET_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << buffer[i];
            break;
        }
        out.push_back({{buffer[i + 1] - 320, buffer[i + 2] - 240, 0, 0}, {buffer[i + 3] - 320, buffer[i + 4] - 240, 0, 0}});
    }
    return out;
}

// A fully opaque white 16 x 16-cell font, only its cell grid matters.
struct PlainFont : CalculatedTexture {
    // A 64 x 64 texture split into 16 x 16 cells, so each cell is 4 x 4 texels.
    PlainFont() : CalculatedTexture(64, 64) {}
    void calc(float, float, Colour& out) override { out = {1, 1, 1, 1}; }
};

// The feedback helpers take a plain function with no arguments, so drawTheText reads its
// parameters from these globals.
PlainFont* plainFont = nullptr;
std::string textToDraw;
bool centredText = false;
float textWidth = 0, textHeight = 0;

// The arguments are the font, the string, whether to centre, the width of one character and the
// height.
void drawTheText() { drawText(plainFont, textToDraw, centredText, textWidth, textHeight); }

struct Box {
    float x0, y0, x1, y1;
};

// The box starts inverted so that the first vertex sets every bound. An empty list keeps it
// inverted.
Box boxOf(const std::vector<Vertex>& vs) {
    Box b = {1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vertex& v : vs) {
        b.x0 = std::min(b.x0, v.x);
        b.y0 = std::min(b.y0, v.y);
        b.x1 = std::max(b.x1, v.x);
        b.y1 = std::max(b.y1, v.y);
    }
    return b;
}

class TextRender : public GLWindowTest {
protected:
    void SetUp() override {
        GLWindowTest::SetUp();
        plainFont = new PlainFont;
        // Registering the font uploads it, giving it a texture name before any text is drawn.
        display->addTexture(plainFont);
        clearScreen();
    }
    void TearDown() override {
        // The font is removed from the registry before it is deleted, so the display holds no
        // pointer to freed memory.
        display->removeTexture(plainFont);
        delete plainFont;
        plainFont = nullptr;
        GLWindowTest::TearDown();
    }
};

}  // namespace

TEST_F(TextRender, StringBoxCentredOrFromTheLowerLeftCorner) {
    textToDraw = "AB";
    textWidth = 10;
    textHeight = 20;
    centredText = true;
    // Two characters 10 wide make a box 20 by 20. Centred, it spans -10 to 10 on both axes;
    // otherwise it runs from the origin to 20.
    Box b = boxOf(polygonVertices(drawTheText));
    EXPECT_FLOAT_EQ(b.x0, -10);
    EXPECT_FLOAT_EQ(b.x1, 10);
    EXPECT_FLOAT_EQ(b.y0, -10);
    EXPECT_FLOAT_EQ(b.y1, 10);

    centredText = false;
    b = boxOf(polygonVertices(drawTheText));
    EXPECT_FLOAT_EQ(b.x0, 0);
    EXPECT_FLOAT_EQ(b.x1, 20);
    EXPECT_FLOAT_EQ(b.y0, 0);
    EXPECT_FLOAT_EQ(b.y1, 20);
}

// A byte's cell is column code % 16 and row code / 16: 'A' (65) is 1, 4; '~' (126) is 14, 7; 200
// is 8, 12. Bytes are taken as unsigned, so 200 and 255 map to valid cells.
TEST_F(TextRender, EachByteTakesItsCellTopOfTheCellAtTheTop) {
    struct Case {
        unsigned char code;
        int column, row;
    } cases[] = {{'A', 1, 4}, {' ', 0, 2}, {'~', 14, 7}, {0x01, 1, 0}, {200, 8, 12}, {255, 15, 15}};
    textWidth = textHeight = 16;
    centredText = false;
    for (const Case& c : cases) {
        textToDraw = std::string(1, static_cast<char>(c.code));
        std::vector<Vertex> vs = polygonVertices(drawTheText);
        ASSERT_FALSE(vs.empty()) << int(c.code);
        for (const Vertex& v : vs) {
            // The left edge, at x = 0, samples the cell's left column boundary, and the right edge
            // samples the next one.
            float s = (v.x == 0 ? c.column : c.column + 1) / 16.0f;
            float t = (v.y == 16 ? c.row : c.row + 1) / 16.0f;   // the top edge gets the cell's top
            EXPECT_NEAR(v.s, s, 1e-6f) << "code " << int(c.code) << " at " << v.x << "," << v.y;
            EXPECT_NEAR(v.t, t, 1e-6f) << "code " << int(c.code) << " at " << v.x << "," << v.y;
        }
    }
}

TEST_F(TextRender, AdvancesOneCharacterWidthPerByteBlanksIncluded) {
    textToDraw = "a b\tc";
    textWidth = 8;
    textHeight = 10;
    centredText = false;
    std::vector<Vertex> vs = polygonVertices(drawTheText);
    std::set<float> lefts;
    for (const Vertex& v : vs) lefts.insert(v.x);
    // Five bytes 8 wide give left edges at 0, 8, 16, 24 and 32, plus 40 for the last right edge.
    // The space and the tab both advance and both draw a quad.
    EXPECT_EQ(lefts, (std::set<float>{0, 8, 16, 24, 32, 40}));
}

TEST_F(TextRender, LeavesBlendingOnAndTexturingOffEvenForAnEmptyString) {
    for (const char* text : {"HI", ""}) {
        // Each round starts from the opposite state, so the checks below see what drawText set,
        // even when an empty string draws nothing.
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        drawText(plainFont, text, true, 10, 10);
        EXPECT_TRUE(glIsEnabled(GL_BLEND)) << text;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << text;
        GLint src, dst, env;
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        EXPECT_EQ(src, GL_SRC_ALPHA);
        EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
        // Modulate multiplies the white glyphs by the current colour, which the next test depends
        // on.
        EXPECT_EQ(env, GL_MODULATE);
    }
}

TEST_F(TextRender, GameFontGlyphsStandUprightInTheCurrentColour) {
    FileTexture font(KRO_SOURCE_DIR "/data/font.png");
    display->addTexture(&font);
    clearScreen();
    // Under modulate the glyphs come out red, so only the red channel marks their texels.
    glColor4f(1, 0, 0, 1);
    // '|' is a bar down the middle of its cell, '_' a line along the bottom.
    drawText(&font, "|", false, 64, 64);
    // The underscore is moved 100 units right, so its cell covers x 100 to 164 and x 132 is its
    // middle.
    glTranslatef(100, 0, 0);
    drawText(&font, "_", false, 64, 64);

    // The bar is in the middle of its 64-wide cell, at x 32; x 8 lies beside it.
    Rgba bar = readLogicalPixel(32, 32);
    EXPECT_GT(bar.r, 200);
    EXPECT_EQ(bar.g, 0);
    EXPECT_EQ(readLogicalPixel(8, 32).r, 0);     // beside the bar
    EXPECT_GT(readLogicalPixel(132, 8).r, 200);  // the underscore, near the bottom
    EXPECT_EQ(readLogicalPixel(132, 56).r, 0);   // nothing at the top
    display->removeTexture(&font);
}

namespace {

float circleRadius = 0;
Vec2 circleCentre;
// Reads its centre and radius from globals, like drawTheText, because lineSegments takes a
// function with no arguments.
void drawTheCircle() { drawCircle(circleCentre, circleRadius); }

// What the window's probe finds must not be left over from an earlier one.
void forgetExtensionProbe() {
    // These globals are reset so the checks below only see what opening the window sets.
    hasMultitexture = false;
    maxTextureUnits = 0;
    hasTextureEnvAdd = false;
    pglActiveTextureARB = nullptr;
    pglMultiTexCoord2fARB = nullptr;
}

}  // namespace

TEST_F(TextRender, CircleIsALoopOf65PointsFromTheTopClockwise) {
    circleCentre = Vec2(10, -20);
    circleRadius = 100;
    // 65 vertices over a full turn make 64 steps of 5.625 degrees each. The first vertex is
    // straight above the centre, at (10, 80).
    std::vector<std::pair<Vertex, Vertex>> segments = lineSegments(drawTheCircle);
    // A loop through 65 vertices draws 65 segments, the last one closing it.
    ASSERT_EQ(segments.size(), 65u);
    const Vertex& first = segments.front().first;
    EXPECT_NEAR(first.x, 10, 1e-3f);
    EXPECT_NEAR(first.y, 80, 1e-3f);
    // Clockwise: the second point lies to the right of the top.
    EXPECT_GT(segments.front().second.x, first.x);
    for (const auto& seg : segments) {
        // Every segment starts 100 units from the centre (10, -20).
        EXPECT_NEAR(std::hypot(seg.first.x - 10, seg.first.y + 20), 100, 1e-2f);
    }
    // The 65th point sits on the first, so the closing segment is empty.
    const auto& closing = segments.back();
    EXPECT_NEAR(closing.first.x, first.x, 1e-2f);
    EXPECT_NEAR(closing.first.y, first.y, 1e-2f);
    // A quarter of the way round (vertex 17) is the rightmost point.
    EXPECT_NEAR(segments[16].first.x, 110, 1e-2f);
    EXPECT_NEAR(segments[16].first.y, -20, 1e-2f);
}

TEST_F(TextRender, CircleOfRadiusZeroIsOnePointRepeated) {
    circleCentre = Vec2(5, 5);
    circleRadius = 0;
    std::vector<std::pair<Vertex, Vertex>> segments = lineSegments(drawTheCircle);
    ASSERT_EQ(segments.size(), 65u);
    for (const auto& seg : segments) {
        EXPECT_FLOAT_EQ(seg.first.x, 5);
        // With radius zero, every vertex collapses onto the centre.
        EXPECT_FLOAT_EQ(seg.second.y, 5);
    }
}

TEST(ExtensionProbeRender, FindsTheDriversMultitexturing) {
    forgetExtensionProbe();
    std::string error;
    ASSERT_TRUE(openGLWindow(640, 480, &error)) << error;
    std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Without GL_ARB_multitexture in the driver, the test stops with a message rather than
    // checking the probe.
    ASSERT_NE(extensions.find("GL_ARB_multitexture"), std::string::npos) << "driver without multitexturing";
    EXPECT_TRUE(hasMultitexture);
    EXPECT_GE(maxTextureUnits, 2);
    EXPECT_NE(pglActiveTextureARB, nullptr);
    EXPECT_NE(pglMultiTexCoord2fARB, nullptr);
    // Texture-env-add simply follows the extension string.
    EXPECT_EQ(hasTextureEnvAdd, extensions.find("GL_ARB_texture_env_add") != std::string::npos);
    closeGLWindow();
}

TEST(ExtensionProbeRender, NoMultitextureOptionHidesItButNotTextureEnvAdd) {
    Options saved = options;
    // The option forces multitexturing off, with zero units and a null pointer. Texture-env-add
    // still follows the driver's extension string.
    options.nomultitexture = true;
    forgetExtensionProbe();
    std::string error;
    ASSERT_TRUE(openGLWindow(640, 480, &error)) << error;
    std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    EXPECT_FALSE(hasMultitexture);
    EXPECT_EQ(maxTextureUnits, 0);
    EXPECT_EQ(pglActiveTextureARB, nullptr);
    EXPECT_EQ(hasTextureEnvAdd, extensions.find("GL_ARB_texture_env_add") != std::string::npos);
    closeGLWindow();
    options = saved;
}
