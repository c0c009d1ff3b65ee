#pragma once
#include <string>
#include <vector>

struct Options {
    int width = 800;
    int height = 600;
    int depth = 32;
    bool fullscreen = true;
    bool nosound = false;
    int soundfreq = 22050;
    int soundbuffer = 1024;
    bool sounddebug = false;
    bool nomultitexture = false;
    bool flatout = false;
};

extern Options options;

// The options file, then the command line (which wins). Throws Wobbly.
void loadOptions(Options& opts, int argc, char** argv);
// words[0] is the keyword, the rest its values. Throws Wobbly.
void applyOption(Options& opts, const std::vector<std::string>& words);
// Rewrites the options file's video lines; never throws.
void saveOptions(const Options& opts);
