#include "engine/display.h"
#include "engine/libpin.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/text.h"
#include "engine/texture.h"
#include "engine/wobbly.h"

Display* display = nullptr;

namespace {

Uint32 videoFlags(bool fullscreen) {
    return SDL_OPENGL | (fullscreen ? SDL_FULLSCREEN : 0);
}

bool narrowerOrLower(const VideoMode& a, const VideoMode& b) {
    if (a.width != b.width) return a.width < b.width;
    return a.height < b.height;
}

void uploadInto(Texture* texture) {
    glGenTextures(1, &texture->glName);
    glBindTexture(GL_TEXTURE_2D, texture->glName);
    texture->upload();
}

const char noModes[] = "No video modes available!";

}  // namespace

Display::Display(int width, int height, int depth, bool fullscreen) : screen(nullptr) {
    listModes();
    setVideoMode(width, height, depth, fullscreen);
}

Display::~Display() {}

std::vector<VideoMode> buildModeList(SDL_Rect** rects) {
    if (rects == nullptr) throw Wobbly("%s", noModes);
    std::vector<VideoMode> modes;
    if (rects != reinterpret_cast<SDL_Rect**>(-1)) {
        for (int i = 0; rects[i]; ++i) {
            VideoMode mode = {rects[i]->w, rects[i]->h};
            if (std::find(modes.begin(), modes.end(), mode) == modes.end()) modes.push_back(mode);
        }
    }
    if (modes.empty()) {
        modes.push_back({640, 480});
        modes.push_back({800, 600});
        modes.push_back({1024, 768});
    }
    std::sort(modes.begin(), modes.end(), narrowerOrLower);
    return modes;
}

void Display::listModes() {
    // Asked even for a window: no full-screen list means no usable video.
    // SDL keeps its last error until another replaces it, and may fail here
    // without one: cleared first, so an old error is never given as the reason.
    SDL_ClearError();
    SDL_Rect** rects = SDL_ListModes(nullptr, SDL_OPENGL | SDL_FULLSCREEN);
    if (rects == nullptr) throw Wobbly::withReason(noModes, SDL_GetError());
    modes = buildModeList(rects);
}

void Display::setVideoMode(int width, int height, int depth, bool fullscreen) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    SDL_ClearError();
    screen = SDL_SetVideoMode(width, height, depth, videoFlags(fullscreen));
    if (!screen) throw Wobbly::withReason("SDL_SetVideoMode() failed", SDL_GetError());

    SDL_ShowCursor(SDL_DISABLE);
    pinGraphicsLibraries();
    probeGLExtensions();

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-320, 320, -240, 240, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    // SDL may pick its own size (a 0 from the command line gives a real
    // window), so the viewport follows the surface it returned.
    glViewport(0, 0, screen->w, screen->h);
}

bool Display::changeMode(int width, int height, int depth, bool fullscreen) {
    int okDepth = SDL_VideoModeOK(width, height, depth, videoFlags(fullscreen));
    if (okDepth == 0) return false;

    for (Texture* t : textures) glDeleteTextures(1, &t->glName);
    setVideoMode(width, height, okDepth, fullscreen);
    // The new context has no textures: every registered one uploads again.
    for (Texture* t : textures) uploadInto(t);
    return true;
}

VideoMode Display::getSize() const {
    VideoMode size = {screen->w, screen->h};
    return size;
}

int Display::getDepth() const {
    int bpp = screen->format->BitsPerPixel;
    return (bpp == 24 || bpp == 32) ? 32 : 16;
}

bool Display::isFullscreen() const {
    return (screen->flags & SDL_FULLSCREEN) != 0;
}

int Display::findMode(const VideoMode& mode) const {
    for (size_t i = 0; i < modes.size(); ++i)
        if (modes[i] == mode) return static_cast<int>(i);
    return -1;
}

void Display::addTexture(Texture* texture) {
    textures.push_back(texture);
    uploadInto(texture);
}

void Display::removeTexture(Texture* texture) {
    if (!texture) return;
    glDeleteTextures(1, &texture->glName);
    textures.remove(texture);
}

bool Display::screenshot(const std::string& fileName) {
    int w = screen->w, h = screen->h;
    SDL_Surface* shot = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff, 0xff00, 0xff0000, 0);
    if (!shot) {
        fprintf(stderr, "couldn't save %s: %s\n", fileName.c_str(), SDL_GetError());
        return false;
    }

    // The back buffer: it still holds the frame just swapped on the drivers
    // we run on, where reading the front buffer of a window gives black.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, shot->pixels);

    // OpenGL hands over the bottom row first; the file should show the
    // window the right way up.
    std::vector<unsigned char> row(shot->pitch);
    unsigned char* pixels = static_cast<unsigned char*>(shot->pixels);
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = pixels + top * shot->pitch;
        unsigned char* b = pixels + bottom * shot->pitch;
        memcpy(row.data(), a, shot->pitch);
        memcpy(a, b, shot->pitch);
        memcpy(b, row.data(), shot->pitch);
    }

    bool written = false;
    SDL_RWops* file = SDL_RWFromFile(fileName.c_str(), "wb");
    if (file) written = SDL_SaveBMP_RW(shot, file, 1) == 0;
    SDL_FreeSurface(shot);
    if (!written) {
        fprintf(stderr, "couldn't save %s: %s\n", fileName.c_str(), SDL_GetError());
        // Leave no half-written picture behind.
        if (file) remove(fileName.c_str());
    }
    return written;
}
