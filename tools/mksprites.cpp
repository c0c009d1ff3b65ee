// Makes data/invaders.png: the Invader sprite sheet, four rows of two
// 32 x 32 animation frames (64 x 128 pixels). Rows 0 to 2 are the three
// Invader kinds, row 3 a spare saucer. The creatures face down the picture;
// black is see-through under the game's additive blend, and every cell keeps
// a black margin so filtering never picks up a neighbour.
//
// usage: mksprites [output.png]   (default data/invaders.png)
#include <cstdio>
#include <vector>

#include "tools/pngwrite.h"

namespace {

const int cell = 32;
const int dot = 2;              // screen pixels per art pixel
const int artWidth = 12, artHeight = 10;
const int originX = (cell - artWidth * dot) / 2;    // 4
const int originY = (cell - artHeight * dot) / 2;   // 6

struct Kind {
    unsigned char light[3];   // top of the body
    unsigned char dark[3];    // bottom of the body
    const char* frames[2][artHeight];
};

const Kind kinds[4] = {
    // Beetle: mandibles snap.
    {{120, 255, 110}, {20, 150, 40},
     {{"..##....##..", "...######...", "..##.##.##..", ".####..####.", ".##########.",
       "..#.####.#..", ".#..####..#.", "....#..#....", "...#....#...", "............"},
      {"##........##", "..########..", "..##.##.##..", ".####..####.", ".##########.",
       "#..######..#", "....####....", "....#..#....", ".....##.....", "............"}}},
    // Eye-orb: the pupil looks about, tentacles curl.
    {{120, 230, 255}, {30, 90, 200},
     {{"....####....", "..##....##..", ".#..####..#.", ".#.##..##.#.", ".#.##..##.#.",
       ".#..####..#.", "..##....##..", "...#.##.#...", "..#..##..#..", ".#...##...#."},
      {"....####....", "..##....##..", ".#..####..#.", ".#.#..###.#.", ".#.#..###.#.",
       ".#..####..#.", "..##....##..", "...#.##.#...", "...#.##.#...", "....#..#...."}}},
    // Bat: wings beat.
    {{255, 140, 240}, {170, 30, 120},
     {{"#..........#", "##........##", "###.####.###", ".###.##.###.", "..########..",
       "...#.##.#...", "....####....", ".....##.....", "............", "............"},
      {"............", "....####....", "...#.##.#...", ".##.####.##.", "############",
       "###..##..###", "##..####..##", "#....##....#", "............", "............"}}},
    // Saucer: the lights chase.
    {{255, 240, 120}, {200, 110, 20},
     {{"............", "....####....", "..########..", ".#.##.##.##.", "############",
       "..##....##..", "...#....#...", "............", "............", "............"},
      {"............", "....####....", "..########..", ".##.##.##.#.", "############",
       "...##..##...", "..#......#..", "............", "............", "............"}}},
};

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "data/invaders.png";
    const int width = 2 * cell, height = 4 * cell;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3, 0);
    for (int row = 0; row < 4; ++row)
        for (int frame = 0; frame < 2; ++frame) {
            const Kind& kind = kinds[row];
            for (int ay = 0; ay < artHeight; ++ay)
                for (int ax = 0; ax < artWidth; ++ax) {
                    if (kind.frames[frame][ay][ax] != '#') continue;
                    // Shade from light at the top of the art to dark at its foot.
                    int t = ay * 255 / (artHeight - 1);
                    unsigned char colour[3];
                    for (int c = 0; c < 3; ++c)
                        colour[c] = static_cast<unsigned char>((kind.light[c] * (255 - t) + kind.dark[c] * t) / 255);
                    for (int dy = 0; dy < dot; ++dy)
                        for (int dx = 0; dx < dot; ++dx) {
                            int x = frame * cell + originX + ax * dot + dx;
                            int y = row * cell + originY + ay * dot + dy;
                            unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
                            p[0] = colour[0];
                            p[1] = colour[1];
                            p[2] = colour[2];
                        }
                }
        }
    return writePNG(path, width, height, 3, pixels) ? 0 : 1;
}
