// The display in a real window: mode changes and the texture registry,
// the viewport, screenshots.
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/texture.h"
#include "support/glwindow.h"

namespace {

// Uploads one texel of its own colour and logs each upload.
struct RecordingTexture : Texture {
    // The texture keeps a pointer to the caller's log without owning it, so the vector has to
    // outlive the texture and every upload made for it.
    RecordingTexture(int id_, std::vector<int>* log_) : id(id_), log(log_) {}
    void upload() override {
        // The id is logged before the upload, so the log lists uploads in the order the display
        // requested them.
        log->push_back(id);
        // The red byte encodes the id so a texel read back names its texture: id 1 gives 40, id 2
        // gives 80, id 4 gives 160. Green and blue are fixed.
        unsigned char texel[4] = {static_cast<unsigned char>(id * 40), 7, 9, 255};
        // Writes a single 1 x 1 texel into whichever texture is bound when upload is called.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    }
    int id;
    std::vector<int>* log;
};

// mkdtemp rewrites the XXXXXX part of the buffer in place and returns null on failure, in which
// case this returns an empty string.
std::string scratchDir() {
    char pattern[] = "/tmp/kro_display_XXXXXX";
    return mkdtemp(pattern) ? pattern : "";
}

class DisplayRender : public GLWindowTest {};

}  // namespace

TEST_F(DisplayRender, OpensTheRequestedWindowWithTheFixedProjection) {
    EXPECT_EQ(display->getSize(), (VideoMode{640, 480}));
    EXPECT_FALSE(display->isFullscreen());
    EXPECT_EQ(display->getDepth(), 32);
    ASSERT_FALSE(display->modes.empty());
    // Xvfb offers its screen size as the one full-screen mode.
    EXPECT_GE(display->findMode({1024, 768}), 0);
    // findMode gives an index into the offered modes, or -1 when the size is not among them.
    EXPECT_EQ(display->findMode({123, 45}), -1);

    // The logical space: a square in the upper right quadrant shows there.
    clearScreen();
    // The arguments are the two corners in logical units, then red, green and blue. Mirroring the
    // probe point in x or in y must land outside the square, which catches a flipped axis.
    fillRect(100, 100, 300, 220, 1, 0, 0);
    EXPECT_EQ(readLogicalPixel(200, 160).r, 255);
    EXPECT_EQ(readLogicalPixel(-200, 160).r, 0);
    EXPECT_EQ(readLogicalPixel(200, -160).r, 0);
}

TEST_F(DisplayRender, ModeChangeUploadsEveryRegisteredTextureAgainInOrder) {
    std::vector<int> log;
    RecordingTexture a(1, &log), b(2, &log), c(3, &log), d(4, &log);
    display->addTexture(&a);
    display->addTexture(&b);
    display->addTexture(&c);
    display->addTexture(&d);
    // Each addTexture uploads at once, so b is still in the log below even though it is removed
    // before the mode change.
    display->removeTexture(&b);
    ASSERT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
    log.clear();

    ASSERT_TRUE(display->changeMode(800, 600, 32, false));
    EXPECT_EQ(display->getSize(), (VideoMode{800, 600}));
    // Only the textures still registered are uploaded again, in the order they were added; b is
    // skipped.
    EXPECT_EQ(log, (std::vector<int>{1, 3, 4}));
    // Each has a working name holding its upload in the new context.
    for (RecordingTexture* t : {&a, &c, &d}) {
        ASSERT_TRUE(glIsTexture(t->glName));
        int w = 0;
        std::vector<unsigned char> texels = readTexture(t, &w);
        ASSERT_EQ(w, 1);
        // The red byte read back identifies the upload, for example 120 for c, whose id is 3.
        EXPECT_EQ(texels[0], t->id * 40);
    }
    // The viewport follows the new window.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);

    // The registry holds raw pointers, so these stack textures are removed before they go out of
    // scope.
    display->removeTexture(&a);
    display->removeTexture(&c);
    display->removeTexture(&d);
}

TEST_F(DisplayRender, RefusedModeChangesNothing) {
    std::vector<int> log;
    RecordingTexture a(1, &log), b(2, &log);
    display->addTexture(&a);
    display->addTexture(&b);
    log.clear();
    SDL_Surface* screen = display->screen;
    // The surface and the texture names are recorded so the refused change can be shown to have
    // touched none of them.
    GLuint nameA = a.glName, nameB = b.glName;

    // 2000 x 2000 full screen is not among the modes offered, so changeMode returns false.
    EXPECT_FALSE(display->changeMode(2000, 2000, 32, true));
    EXPECT_EQ(display->screen, screen);
    EXPECT_EQ(display->getSize(), (VideoMode{640, 480}));
    EXPECT_FALSE(display->isFullscreen());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a.glName, nameA);
    EXPECT_EQ(b.glName, nameB);
    EXPECT_TRUE(glIsTexture(nameA));
    // b's texel still reads 80, which is 2 x 40, so its texture contents survive the refusal.
    EXPECT_EQ(readTexture(&b)[0], 80);

    display->removeTexture(&a);
    display->removeTexture(&b);
}

TEST_F(DisplayRender, RemoveTextureIgnoresNullAndDropsEveryEntry) {
    std::vector<int> log;
    RecordingTexture a(1, &log), b(2, &log);
    display->addTexture(&a);
    display->addTexture(&b);
    // Adding the same texture twice gives two entries in the list.
    display->addTexture(&a);
    display->removeTexture(nullptr);
    // A null pointer is ignored: all three entries remain.
    EXPECT_EQ(display->textures.size(), 3u);
    display->removeTexture(&a);
    EXPECT_EQ(display->textures, (std::list<Texture*>{&b}));
    display->removeTexture(&b);
    EXPECT_TRUE(display->textures.empty());
}

TEST(DisplayWindow, SizeChosenBySdlGetsTheWholeViewport) {
    std::string error;
    // Passing 0 x 0 leaves the choice of window size to SDL. This test opens and closes its own
    // window instead of using the fixture.
    ASSERT_TRUE(openGLWindow(0, 0, &error)) << error;
    VideoMode size = display->getSize();
    EXPECT_GT(size.width, 0);
    EXPECT_GT(size.height, 0);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], size.width);
    EXPECT_EQ(viewport[3], size.height);
    // The logical corners reach the window's corners.
    clearScreen();
    // The whole logical space, -320 to 320 by -240 to 240, is filled whatever the window size, so
    // both window corners must turn green.
    fillRect(-320, -240, 320, 240, 0, 1, 0);
    EXPECT_EQ(readPixel(size.width - 1, size.height - 1).g, 255);
    EXPECT_EQ(readPixel(0, 0).g, 255);
    closeGLWindow();
}

TEST_F(DisplayRender, ScreenshotShowsTheWindowUpright) {
    // Top half red, bottom half blue, a green block in the top left corner.
    clearScreen();
    fillRect(-320, 0, 320, 240, 1, 0, 0);
    fillRect(-320, -240, 320, 0, 0, 0, 1);
    fillRect(-320, 200, -280, 240, 0, 1, 0);
    glFlush();
    // The frame is flushed and swapped before the screenshot is taken.
    SDL_GL_SwapBuffers();

    std::string dir = scratchDir();
    std::string file = dir + "/shot.bmp";
    ASSERT_TRUE(display->screenshot(file));
    SDL_Surface* bmp = SDL_LoadBMP(file.c_str());
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->w, 640);
    EXPECT_EQ(bmp->h, 480);
    // Saved at 24 bits per pixel, so colourAt steps 3 bytes per pixel along a row.
    EXPECT_EQ(bmp->format->BitsPerPixel, 24);
    auto colourAt = [&](int x, int y) {
        Uint8 r, g, b;
        Uint8* p = static_cast<Uint8*>(bmp->pixels) + y * bmp->pitch + x * 3;
        // The three bytes are combined in little-endian order into a pixel value, which SDL_GetRGB
        // splits using the surface's masks.
        SDL_GetRGB(p[0] | p[1] << 8 | p[2] << 16, bmp->format, &r, &g, &b);
        return std::vector<int>{r, g, b};
    };
    EXPECT_EQ(colourAt(320, 10), (std::vector<int>{255, 0, 0}));    // top row: red
    EXPECT_EQ(colourAt(320, 470), (std::vector<int>{0, 0, 255}));   // bottom: blue
    // The green block spans logical x -320 to -280 and y 200 to 240, which is window pixels 0 to
    // 40 counted from the top left. Finding it at (5, 5) shows the rows are not upside down.
    EXPECT_EQ(colourAt(5, 5), (std::vector<int>{0, 255, 0}));       // top left
    // The top right corner stays red, so the picture is not mirrored left to right either.
    EXPECT_EQ(colourAt(634, 5), (std::vector<int>{255, 0, 0}));     // top right
    SDL_FreeSurface(bmp);
    unlink(file.c_str());
    rmdir(dir.c_str());
}

TEST_F(DisplayRender, ScreenshotThatCannotBeWrittenSaysSoOnStderr) {
    clearScreen();
    // The parent directory does not exist, so the write must fail.
    std::string file = "/nonexistent-kro-dir/shot.bmp";
    testing::internal::CaptureStderr();
    bool written = display->screenshot(file);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(written);
    EXPECT_NE(err.find(file), std::string::npos) << err;
    // Exactly one line goes to stderr, and it names the file.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(access(file.c_str(), F_OK), -1);
}
