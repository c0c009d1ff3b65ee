// The full-screen mode list built from SDL's answer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/display.h"
#include "engine/wobbly.h"

namespace {

// Tests buildModeList on the three answers SDL_ListModes can give: a null-terminated table of rect
// pointers, -1 for any size, or null for none. listFrom builds that table over its own copy of the
// rects, so the pointers stay valid for the call.
std::vector<VideoMode> listFrom(std::vector<SDL_Rect> rects) {
    std::vector<SDL_Rect*> table;
    for (SDL_Rect& r : rects) table.push_back(&r);
    table.push_back(nullptr);
    return buildModeList(table.data());
}

}  // namespace

TEST(ModeList, DropsDuplicatesAndSortsByWidthThenHeight) {
    std::vector<VideoMode> want = {{640, 480}, {800, 600}, {1024, 768}};
    EXPECT_EQ(listFrom({{0, 0, 1024, 768}, {0, 0, 800, 600}, {0, 0, 640, 480}, {0, 0, 800, 600}}), want);

    std::vector<VideoMode> tall = {{1024, 768}, {1280, 960}, {1280, 1024}};
    // Equal widths are ordered by height, so 1280x960 comes before 1280x1024.
    EXPECT_EQ(listFrom({{0, 0, 1280, 1024}, {0, 0, 1280, 960}, {0, 0, 1024, 768}}), tall);
}

TEST(ModeList, AnySizeOrAnEmptyListGivesTheThreeStandardModes) {
    std::vector<VideoMode> standard = {{640, 480}, {800, 600}, {1024, 768}};
    // -1 is SDL's "any size" answer.
    EXPECT_EQ(buildModeList(reinterpret_cast<SDL_Rect**>(-1)), standard);
    EXPECT_EQ(listFrom({}), standard);
}

TEST(ModeList, NoListAtAllIsAnError) {
    try {
        // A null answer must throw Wobbly rather than return an empty list.
        buildModeList(nullptr);
        FAIL() << "no error";
    } catch (const Wobbly& w) {
        EXPECT_STREQ(w.message, "No video modes available!");
    }
}
