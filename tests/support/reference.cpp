/*
 * Compares the window's back buffer with a PNG kept under tests/reference/, for picture tests.
 * readFrame turns the bottom-row-first RGBA from readWindow into top-row-first RGB, the same
 * layout libpng reads and writes, so the two pictures can be compared byte for byte.
 * matchesReference either writes that frame as the new reference (update mode) or reads the
 * reference and counts the pixels whose worst channel is off by more than the tolerance. On a
 * mismatch it writes the actual frame and a difference image under the failure directory. A static
 * initializer sets the rasterizer's environment before main, ahead of any window.
 */
#include "support/reference.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "engine/display.h"
#include "engine/options.h"
#include "support/glwindow.h"
#include "tools/pngwrite.h"

namespace {

// llvmpipe reads this when the first window opens: before main, then.
const bool pinnedRasterizer = [] {
    // Zero threads makes llvmpipe rasterize on the calling thread; the final 1 overwrites any
    // value already in the environment.
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    return true;
}();

// rgb holds width * height * 3 bytes, e.g. 640 x 480 gives 921600.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;   // top row first
};

// KRO_SOURCE_DIR is a string literal joined to the path at compile time, so a name "title" gives
// <source>/tests/reference/title.png.
std::string referencePath(const std::string& name) {
    return std::string(KRO_SOURCE_DIR "/tests/reference/") + name + ".png";
}

std::string failurePath(const std::string& name) {
    const std::string dir = KRO_BINARY_DIR "/reference-failures";
    // mkdir runs on every call and its result is not checked; when the directory already exists it
    // simply fails and the path is still returned.
    mkdir(dir.c_str(), 0777);
    return dir + "/" + name;
}

// The back buffer, turned upright and without alpha.
Picture readFrame() {
    // The global display must be open, since its size gives the frame's dimensions.
    VideoMode size = display->getSize();
    std::vector<unsigned char> rgba = readWindow();
    Picture p;
    p.width = size.width;
    p.height = size.height;
    p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y) {
        // Row y of the picture comes from window row height - 1 - y: with a height of 480, picture
        // row 0 is window row 479.
        const unsigned char* from = &rgba[static_cast<size_t>(p.height - 1 - y) * p.width * 4];
        unsigned char* to = &p.rgb[static_cast<size_t>(y) * p.width * 3];
        for (int x = 0; x < p.width; ++x) {
            to[3 * x] = from[4 * x];
            to[3 * x + 1] = from[4 * x + 1];
            to[3 * x + 2] = from[4 * x + 2];
        }
    }
    return p;
}

bool readPicture(const std::string& path, Picture& p, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // On success libpng has filled in the file's width and height; on failure image.message holds
    // the reason.
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    // Asking for 8-bit RGB makes libpng convert whatever the file stores, so PNG_IMAGE_SIZE is
    // width * height * 3 and the layout matches readFrame.
    image.format = PNG_FORMAT_RGB;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, top row first.
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool writePicture(const std::string& path, const Picture& p) {
    return writePNG(path.c_str(), p.width, p.height, 3, p.rgb);
}

}  // namespace

// Unset, empty or "0" mean checking; any other value, such as "1", means writing.
bool updatingReferences() {
    const char* value = getenv("KRO_UPDATE_REFERENCES");
    return value && *value && std::strcmp(value, "0") != 0;
}

void pinPictureOptions() {
    // Resets every field to its default before the window fields are pinned.
    options = Options();
    options.width = 640;
    options.height = 480;
    options.depth = 32;
    options.fullscreen = false;
}

::testing::AssertionResult matchesReference(const std::string& name, PictureTolerance tolerance) {
    const Picture actual = readFrame();
    const std::string path = referencePath(name);
    // In update mode nothing is compared, so the test passes whenever the write succeeds.
    if (updatingReferences()) {
        if (!writePicture(path, actual))
            return ::testing::AssertionFailure() << "couldn't write " << path;
        return ::testing::AssertionSuccess() << "wrote " << path;
    }

    Picture expected;
    std::string error;
    if (!readPicture(path, expected, error))
        return ::testing::AssertionFailure()
               << "no reference picture " << path << " (" << error
               << "); tests/update_references.sh makes it";
    const std::string actualPath = failurePath(name + ".actual.png");
    // A frame of another size cannot be compared pixel by pixel, so only the actual frame is
    // saved.
    if (expected.width != actual.width || expected.height != actual.height) {
        writePicture(actualPath, actual);
        return ::testing::AssertionFailure()
               << name << ": the frame is " << actual.width << " x " << actual.height
               << ", the reference " << expected.width << " x " << expected.height
               << "; actual frame: " << actualPath;
    }

    // The difference image: the reference dimmed, with every pixel outside
    // the tolerance in magenta.
    Picture diff = expected;
    int differing = 0, worst = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * actual.width + x) * 3;
            int off = 0;
            // off is the largest channel difference: actual (200,10,10) against (190,40,10) gives
            // 30, which exceeds the default 16.
            for (int c = 0; c < 3; ++c) off = std::max(off, std::abs(actual.rgb[i + c] - expected.rgb[i + c]));
            worst = std::max(worst, off);
            if (off > tolerance.channel) {
                // The post-increment records the first position only once.
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
                diff.rgb[i] = 255;
                diff.rgb[i + 1] = 0;
                diff.rgb[i + 2] = 255;
            } else {
                // Pixels within tolerance are dimmed to a quarter, e.g. 200 becomes 50.
                for (int c = 0; c < 3; ++c) diff.rgb[i + c] = static_cast<unsigned char>(diff.rgb[i + c] / 4);
            }
        }
    // Up to tolerance.pixels differing pixels pass; with the default 8, a ninth fails.
    if (differing <= tolerance.pixels) return ::testing::AssertionSuccess();

    const std::string diffPath = failurePath(name + ".diff.png");
    writePicture(actualPath, actual);
    writePicture(diffPath, diff);
    return ::testing::AssertionFailure()
           << name << ": " << differing << " pixels differ by more than " << tolerance.channel
           << " (at most " << tolerance.pixels << " may), the first at (" << firstX << ", " << firstY
           << ") from the top left, the worst by " << worst << "; actual frame: " << actualPath
           << ", difference: " << diffPath;
}
