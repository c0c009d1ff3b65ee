// The committed font and sprite sheet: their generators reproduce them, and
// they have the layout the drawing code relies on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/texture.h"

namespace {

// Checks the committed font and sprite sheet in two ways. First, each generator tool is run into a
// temporary directory and its bytes are compared with the committed PNG. Second, each image is
// loaded and its pixel layout is checked. readAll returns an empty string when a file cannot be
// opened, so empty doubles as the failure signal for both committed files and generator output.
// pixel addresses a surface through its pitch and bytes per pixel.
std::string readAll(const std::string& path) {
    std::string s;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

// Runs a generator into a scratch file and returns what it wrote.
std::string generate(const std::string& tool) {
    // mkdtemp rewrites the XXXXXX in place, so pattern must be a writable array; it then names the
    // new directory.
    char pattern[] = "/tmp/kro_gen_XXXXXX";
    if (!mkdtemp(pattern)) return "";
    std::string out = std::string(pattern) + "/out.png";
    // The tool is run from the build tree with the output path as its one argument.
    std::string command = std::string(KRO_BINARY_DIR) + "/tools/" + tool + " " + out;
    int status = system(command.c_str());
    // A non-zero exit yields "" just like an unreadable file, so the caller's empty check catches
    // both.
    std::string bytes = status == 0 ? readAll(out) : "";
    unlink(out.c_str());
    // rmdir only removes an empty directory, so the file is unlinked first.
    rmdir(pattern);
    return bytes;
}

const unsigned char* pixel(SDL_Surface* s, int x, int y) {
    // Rows may be padded, so y steps by pitch rather than width times bytes per pixel.
    return static_cast<unsigned char*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
}

}  // namespace

TEST(DataFiles, GeneratorsReproduceTheCommittedFiles) {
    struct Case {
        const char* tool;
        const char* file;
    } cases[] = {{"mkfont", "font.png"}, {"mksprites", "invaders.png"}};
    for (const Case& c : cases) {
        std::string committed = readAll(std::string(KRO_SOURCE_DIR) + "/data/" + c.file);
        ASSERT_FALSE(committed.empty()) << c.file;
        std::string made = generate(c.tool);
        ASSERT_FALSE(made.empty()) << c.tool << " wrote nothing";
        // Bytes are compared rather than pixels, so any change in encoding also fails.
        EXPECT_TRUE(made == committed) << c.tool << " no longer makes data/" << c.file;
    }
}

TEST(DataFiles, FontHasGlyphsForPrintableAsciiInsideTheirCells) {
    SDL_Surface* font = LoadPNG(KRO_SOURCE_DIR "/data/font.png");
    ASSERT_EQ(font->format->BitsPerPixel, 32);
    // Square cells in a 16 by 16 grid: code 65 sits at column 65 % 16 = 1, row 65 / 16 = 4.
    const int cell = font->w / 16;
    for (int code = 0; code < 256; ++code) {
        int cx = (code % 16) * cell, cy = (code / 16) * cell;
        int inked = 0, borderInk = 0;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                const unsigned char* p = pixel(font, cx + x, cy + y);
                // Every pixel's colour must be white; a glyph's shape lives in alpha alone.
                EXPECT_EQ(p[0] & p[1] & p[2], 255) << "glyphs are white";
                if (p[3] == 0) continue;
                ++inked;
                if (x == 0 || y == 0 || x == cell - 1 || y == cell - 1) ++borderInk;
            }
        // The cell's edge stays clear so filtering never bleeds into a neighbour.
        EXPECT_EQ(borderInk, 0) << "code " << code;
        // Codes 33 to 126 must have ink. Space, control codes and codes from 127 up must be empty.
        bool printable = code > 32 && code < 127;
        if (printable) {
            EXPECT_GT(inked, 20) << "code " << code;
        } else {
            EXPECT_EQ(inked, 0) << "code " << code;
        }
    }
    SDL_FreeSurface(font);
}

TEST(DataFiles, SpriteSheetHoldsTwoDifferentFramesPerRowWithBlackMargins) {
    SDL_Surface* sheet = LoadPNG(KRO_SOURCE_DIR "/data/invaders.png");
    ASSERT_EQ(sheet->w, 64);
    ASSERT_EQ(sheet->h, 128);
    // The 64 by 128 sheet is two 32-pixel frame columns by four rows.
    const int cell = 32;
    for (int row = 0; row < 4; ++row) {
        std::string frames[2];
        for (int frame = 0; frame < 2; ++frame) {
            int lit = 0;
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) {
                    const unsigned char* p = pixel(sheet, frame * cell + x, row * cell + y);
                    bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
                    // Each frame is recorded as a string of . and #, so the two frames can be
                    // compared whole.
                    frames[frame] += black ? '.' : '#';
                    if (!black) ++lit;
                    if (x == 0 || y == 0 || x == cell - 1 || y == cell - 1) {
                        EXPECT_TRUE(black) << "row " << row << " frame " << frame << " at " << x << "," << y;
                    }
                }
            EXPECT_GT(lit, 50) << "row " << row << " frame " << frame;
        }
        EXPECT_NE(frames[0], frames[1]) << "row " << row << " does not animate";
    }
    SDL_FreeSurface(sheet);
}
