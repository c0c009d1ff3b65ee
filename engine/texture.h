#pragma once
#include <GL/gl.h>
#include <SDL/SDL.h>
#include <cstdio>
#include "engine/colour.h"

// A registered texture may be asked to upload() again at any time (after a
// video-mode change), so each keeps what it needs to rebuild its pixels.
class Texture {
public:
    virtual ~Texture() {}
    virtual void upload() = 0;
    GLuint glName = 0;
};

class FileTexture : public Texture {
public:
    explicit FileTexture(const char* path);
    ~FileTexture() override;
    FileTexture(const FileTexture&) = delete;
    FileTexture& operator=(const FileTexture&) = delete;
    void upload() override;

    SDL_Surface* surface;
};

class CalculatedTexture : public Texture {
public:
    CalculatedTexture(int width, int height);
    void upload() override;
    virtual void calc(float u, float v, Colour& out);

    int width, height;
};

class BlueGlow : public CalculatedTexture {
public:
    BlueGlow(int width, int height);
    void calc(float u, float v, Colour& out) override;
};

// Never returns null; every failure throws Wobbly.
SDL_Surface* LoadPNG(const char* path);
SDL_Surface* decodePNG(FILE* file);

extern FileTexture* fontTexture;
extern FileTexture* spriteSheet;
extern BlueGlow* glowTexture;

// The game's three shared textures, made and registered with `display` in
// this order; one that fails to build leaves its global empty.
void createGameTextures();
// Removes from `display` (when it exists) and deletes whichever of the three
// exist, in the same order.
void releaseGameTextures();
