/*
 * Opens an SDL 1.2 window with a GL context through the engine's global display, draws flat
 * shapes, and reads back window pixels and texture contents. GLWindowTest opens a 640x480 window
 * before each test and closes it afterwards. The drawing and reading helpers need the context that
 * a successful openGLWindow leaves current.
 */
#include "support/glwindow.h"

#include <GL/gl.h>
#include <SDL/SDL.h>
#include <cstdlib>
#include <unistd.h>
#include <cmath>
#include <cstring>

#include "engine/display.h"
#include "engine/texture.h"
#include "engine/wobbly.h"

// Any existing window is closed first, so calling this again replaces it. Up to 100 tries, 50 ms
// apart, each initialise SDL video and construct the Display. A failed Display quits SDL before
// the next try. After the hundredth failure the latest message goes to error.
bool openGLWindow(int width, int height, std::string* error) {
    closeGLWindow();
    if (!getenv("DISPLAY")) {
        if (error) *error = "no X server: DISPLAY is not set";
        return false;
    }
    // Xvfb resets itself when its last client leaves and refuses clients
    // meanwhile (or drops one that got in just before), which happens
    // between consecutive tests: try for a while.
    for (int tries = 1;; ++tries) {
        std::string failure;
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            failure = std::string("SDL_Init failed: ") + SDL_GetError();
        } else {
            try {
                display = new Display(width, height, 32, false);
                break;
            } catch (const Wobbly& w) {
                failure = w.message;
                SDL_Quit();
            }
        }
        if (tries == 100) {
            if (error) *error = failure;
            return false;
        }
        usleep(50000);
    }
    return true;
}

// With no window open, this only quits SDL if some subsystem is still initialised.
void closeGLWindow() {
    if (display) {
        delete display;
        display = nullptr;
    }
    if (SDL_WasInit(SDL_INIT_EVERYTHING)) SDL_Quit();
}

// Sets the state the other helpers expect: untextured, unblended, white colour and an identity
// modelview matrix.
void clearScreen() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
}

void fillRect(float x0, float y0, float x1, float y1, float r, float g, float b) {
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

// GL counts rows from the bottom, so y 0 is the window's lowest row. Pack alignment 1 keeps the
// single read unpadded, and 4 restores GL's default.
Rgba readPixel(int x, int y) {
    Rgba p = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return p;
}

// Maps logical coordinates, x in -320..320 and y in -240..240, onto the window. On an 800x600
// window, for example, (0, 0) becomes pixel (400, 300). Values exactly at 320 or 240 land on the
// width or height and are clamped to the last pixel.
Rgba readLogicalPixel(float x, float y) {
    VideoMode size = display->getSize();
    int px = static_cast<int>(std::floor((x + 320) / 640 * size.width));
    int py = static_cast<int>(std::floor((y + 240) / 480 * size.height));
    if (px >= size.width) px = size.width - 1;
    if (py >= size.height) py = size.height - 1;
    return readPixel(px, py);
}

// The whole window as RGBA, four bytes per pixel, rows from the bottom up.
std::vector<unsigned char> readWindow() {
    VideoMode size = display->getSize();
    std::vector<unsigned char> pixels(static_cast<size_t>(size.width) * size.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
}

// Reads mip level 0 as RGBA and leaves that texture bound. A zero-size level gives an empty vector
// without calling glGetTexImage, and the sizes still go to width and height when asked.
std::vector<unsigned char> readTexture(const Texture* texture, int* width, int* height) {
    GLint w = 0, h = 0;
    glBindTexture(GL_TEXTURE_2D, texture->glName);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<unsigned char> texels(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!texels.empty()) glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (width) *width = w;
    if (height) *height = h;
    return texels;
}

// Row-major RGBA. With width 4, texel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
Rgba texelAt(const std::vector<unsigned char>& texels, int width, int x, int y) {
    size_t i = (static_cast<size_t>(y) * width + x) * 4;
    Rgba p = {texels[i], texels[i + 1], texels[i + 2], texels[i + 3]};
    return p;
}

void GLWindowTest::SetUp() {
    std::string error;
    if (!openGLWindow(640, 480, &error)) FAIL() << "cannot open a GL window: " << error;
}

void GLWindowTest::TearDown() {
    closeGLWindow();
}

// Leak checks in the sanitizer build: X11, SDL 1.2 and the GL driver keep
// allocations until the process ends (visual lists, atom names, driver
// caches). They are not ours to free, so the leak checker leaves them out
// for every test that opens a window.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
    // Each line tells LeakSanitizer to drop leaks whose stack passes through a library matching
    // that name. The runtime finds the function by this exact symbol name.
    return "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libSDL-1.2.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libGLX.so\n"
           "leak:libGL.so\n"
           "leak:libGLdispatch.so\n"
           "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libdrm.so\n";
}
