#pragma once
// A real SDL OpenGL window for rendering tests, on the X server named by
// $DISPLAY (the test command starts Xvfb; by hand: Xvfb :NN & export
// DISPLAY=:NN SDL_AUDIODRIVER=dummy).
//
// Typical use:
//
//   #include "support/glwindow.h"
//   class MyRender : public GLWindowTest {};        // opens/closes per test
//   TEST_F(MyRender, DrawsSomething) {
//       clearScreen();
//       ... draw in the 640 x 480 logical space ...
//       Rgba p = readLogicalPixel(0, 0);              // before any swap
//       EXPECT_GT(p.r, 200);
//   }
//
// Pixels are read from the back buffer, so read them after drawing and
// before SDL_GL_SwapBuffers.
#include <gtest/gtest.h>
#include <string>
#include <vector>

class Texture;

struct Rgba {
    unsigned char r, g, b, a;
};

// SDL_Init(SDL_INIT_VIDEO), then the global `display` = new Display(width,
// height, 32, windowed). Returns false with the reason in *error when there
// is no X server or SDL refuses; `display` is then null.
bool openGLWindow(int width = 640, int height = 480, std::string* error = nullptr);
// Deletes `display` (if any) and shuts SDL down. Safe to call twice.
void closeGLWindow();

// Black, opaque clear of the colour buffer; resets the modelview matrix and
// turns blending and texturing off, so each test starts from a known state.
void clearScreen();
// A flat, opaque rectangle between two corners of the logical space.
void fillRect(float x0, float y0, float x1, float y1, float r, float g, float b);

// One window pixel; (0, 0) is the lower left corner, as in OpenGL.
Rgba readPixel(int x, int y);
// The window pixel under a point of the logical space (x -320..320,
// y -240..240, y up), whatever the window's real size.
Rgba readLogicalPixel(float x, float y);
// The whole window as RGBA bytes, bottom row first.
std::vector<unsigned char> readWindow();

// A texture's level 0 as RGBA bytes, row 0 (t = 0) first. The texture must be
// registered with the display.
std::vector<unsigned char> readTexture(const Texture* texture, int* width = nullptr, int* height = nullptr);
// One texel (x across, y down from t = 0) of what readTexture returned.
Rgba texelAt(const std::vector<unsigned char>& texels, int width, int x, int y);

// Fixture: opens a 640 x 480 window before each test and closes it after;
// a missing X server fails the test with the reason.
class GLWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
