#pragma once
#include <SDL/SDL.h>
#include <list>
#include <string>
#include <vector>

class Texture;

struct VideoMode {
    int width, height;
    bool operator==(const VideoMode& o) const { return width == o.width && height == o.height; }
    bool operator!=(const VideoMode& o) const { return !(*this == o); }
};

class Display {
public:
    Display(int width, int height, int depth, bool fullscreen);
    virtual ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // False when SDL refused the mode (nothing changed).
    bool changeMode(int width, int height, int depth, bool fullscreen);
    VideoMode getSize() const;
    int getDepth() const;
    bool isFullscreen() const;
    int findMode(const VideoMode& mode) const;

    void addTexture(Texture* texture);
    void removeTexture(Texture* texture);
    // True when the file was written.
    bool screenshot(const std::string& fileName);

    SDL_Surface* screen;
    std::vector<VideoMode> modes;
    std::list<Texture*> textures;

private:
    void listModes();
    void setVideoMode(int width, int height, int depth, bool fullscreen);
};

// The full-screen modes from SDL_ListModes' answer: duplicates dropped,
// narrower first, then lower; the three standard modes when SDL allows any
// size or lists none. Throws Wobbly when there is no list at all.
std::vector<VideoMode> buildModeList(SDL_Rect** rects);

extern Display* display;
