// The PNG loader on small files that each case writes for itself.
#include <gtest/gtest.h>
#include <png.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/texture.h"
#include "engine/wobbly.h"

namespace {

// The defaults give a 4 x 3, 8-bit RGB image without interlacing.
struct PngSpec {
    int width = 4, height = 3;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    bool transparency = false;   // a tRNS chunk (palette images)
};

// Gives the number of samples written per pixel; a palette pixel is a single index sample.
int channelsOf(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;   // palette index
    }
}

// Sample c of pixel (x, y) in the fixtures: distinct per pixel and channel,
// so a swapped row, column or channel shows.
int sampleValue(int x, int y, int c, int maxValue) {
    // For example, x=1, y=0, c=2 and maxValue=255 give (37+26+5) % 256 = 68; the modulo keeps
    // every sample within the bit depth.
    return (x * 37 + y * 71 + c * 13 + 5) % (maxValue + 1);
}

// Writes a fixture; palette images use index (x + y) % 4 into a fixed palette.
void writeFixture(const std::string& path, const PngSpec& spec) {
    FILE* f = fopen(path.c_str(), "wb");
    // A failed ASSERT here returns from writeFixture only, so the calling test carries on.
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here when writing fails; the case is marked failed and the file is closed.
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng could not write " << path;
        fclose(f);
        return;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (spec.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{10, 20, 30}, {200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
        png_set_PLTE(png, info, palette, 4);
        // The tRNS alphas 0, 64, 128 and 255 give the four palette entries transparency, and the
        // paletteTrns case expects the loader to produce a 32-bit surface from them.
        if (spec.transparency) {
            png_byte alpha[4] = {0, 64, 128, 255};
            png_set_tRNS(png, info, alpha, 4, nullptr);
        }
    }
    png_write_info(png, info);
    int channels = channelsOf(spec.colourType);
    int bytesPerSample = spec.bitDepth == 16 ? 2 : 1;
    // This is the largest sample value at the given depth: 3 at depth 2, 255 at depth 8 and 65535
    // at depth 16.
    int maxValue = (1 << spec.bitDepth) - 1;
    // With Adam7, libpng reports the number of passes, seven. Each pass writes every full row, and
    // libpng takes out the pixels that belong to that pass.
    int passes = spec.interlaced ? png_set_interlace_handling(png) : 1;
    std::vector<png_byte> row(static_cast<size_t>(spec.width) * channels * bytesPerSample + 8);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < spec.height; ++y) {
            // Each row is zeroed first because packed samples are ORed into their bytes.
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < spec.width; ++x)
                for (int c = 0; c < channels; ++c) {
                    int value = spec.colourType == PNG_COLOR_TYPE_PALETTE ? (x + y) % 4 : sampleValue(x, y, c, maxValue);
                    int i = x * channels + c;
                    if (spec.bitDepth == 16) {
                        // 16-bit samples are stored high byte first.
                        row[i * 2] = value >> 8;
                        row[i * 2 + 1] = value & 0xff;
                    } else if (spec.bitDepth == 8) {
                        row[i] = value;
                    } else {   // packed samples, leftmost in the high bits
                        // At depth 2, sample i=3 has bitPos 6, so it goes into byte 0 with a shift
                        // of 8-2-6 = 0, the lowest two bits; sample i=0 is shifted by 6.
                        int bitPos = i * spec.bitDepth;
                        row[bitPos / 8] |= value << (8 - spec.bitDepth - bitPos % 8);
                    }
                }
            png_write_row(png, row.data());
        }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(f);
}

std::string readFile(const std::string& path) {
    std::string bytes;
    FILE* f = fopen(path.c_str(), "rb");
    // An unreadable file gives an empty string, which the size check in the truncation test
    // catches.
    if (!f) return bytes;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    fclose(f);
    return bytes;
}

void writeFile(const std::string& path, const std::string& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// Counts descriptors 0 to 1023 that fcntl accepts; comparing the count before and after the loads
// shows whether a failing load left its file open.
int openDescriptors() {
    int count = 0;
    for (int fd = 0; fd < 1024; ++fd)
        if (fcntl(fd, F_GETFD) != -1) ++count;
    return count;
}

class PngLoader : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh directory, so fixtures from different cases never collide.
        char pattern[] = "/tmp/kro_png_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // Only names registered through path() are unlinked, and rmdir fails on a directory that
        // still holds anything else.
        for (const std::string& f : files) unlink(f.c_str());
        rmdir(dir.c_str());
    }
    std::string path(const std::string& name) {
        // Registering the name here is what gets the file removed in TearDown.
        files.push_back(dir + "/" + name);
        return files.back();
    }
    // The message of the Wobbly that LoadPNG throws, or "" when it loads.
    std::string loadError(const std::string& file) {
        try {
            SDL_Surface* s = LoadPNG(file.c_str());
            // A surface that loads is freed at once; only the absence of a Wobbly matters.
            SDL_FreeSurface(s);
        } catch (const Wobbly& w) {
            return w.message;
        }
        return "";
    }
    std::string dir;
    std::vector<std::string> files;
};

const unsigned char* pixelAt(SDL_Surface* s, int x, int y) {
    // Rows are stepped by pitch, which can exceed w * BytesPerPixel when the surface pads its
    // rows.
    return static_cast<unsigned char*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
}

}  // namespace

struct KindCase {
    const char* name;
    int colourType, bitDepth;
    bool transparency, interlaced;
    int expectedBpp;
};

class PngKinds : public PngLoader, public ::testing::WithParamInterface<KindCase> {};

// The masks put R in the lowest byte, and the byte loop below reads R first, then G, B and A.
TEST_P(PngKinds, LoadsAsTheTableSays) {
    const KindCase& k = GetParam();
    PngSpec spec;
    spec.width = 5;   // odd width: rows need padding in the surface
    spec.colourType = k.colourType;
    spec.bitDepth = k.bitDepth;
    spec.transparency = k.transparency;
    spec.interlaced = k.interlaced;
    std::string file = path(std::string(k.name) + ".png");
    writeFixture(file, spec);

    SDL_Surface* s = LoadPNG(file.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 5);
    EXPECT_EQ(s->h, 3);
    EXPECT_EQ(s->format->BitsPerPixel, k.expectedBpp);
    EXPECT_EQ(s->format->Rmask, 0x000000FFu);
    EXPECT_EQ(s->format->Gmask, 0x0000FF00u);
    EXPECT_EQ(s->format->Bmask, 0x00FF0000u);
    EXPECT_EQ(s->format->Amask, k.expectedBpp == 32 ? 0xFF000000u : 0u);

    // Every pixel, top row first, bytes R, G, B (, A).
    static const unsigned char palette[4][4] = {{10, 20, 30, 0}, {200, 0, 0, 64}, {0, 200, 0, 128}, {0, 0, 200, 255}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const unsigned char* p = pixelAt(s, x, y);
            for (int c = 0; c < k.expectedBpp / 8; ++c) {
                int expected;
                if (k.colourType == PNG_COLOR_TYPE_PALETTE)
                    expected = palette[(x + y) % 4][c];
                else if (k.bitDepth == 16)
                    expected = sampleValue(x, y, c, 65535) >> 8;
                else
                    expected = sampleValue(x, y, c, 255);
                EXPECT_EQ(p[c], expected) << "pixel " << x << "," << y << " channel " << c;
            }
        }
    SDL_FreeSurface(s);
}

// A palette image without tRNS becomes 24-bit, and each case's name becomes the suffix of its test
// name.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PngKinds,
    ::testing::Values(KindCase{"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false, 24},
                      KindCase{"rgb16", PNG_COLOR_TYPE_RGB, 16, false, false, 24},
                      KindCase{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 32},
                      KindCase{"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false, 32},
                      KindCase{"palette2", PNG_COLOR_TYPE_PALETTE, 2, false, false, 24},
                      KindCase{"palette8", PNG_COLOR_TYPE_PALETTE, 8, false, false, 24},
                      KindCase{"paletteTrns", PNG_COLOR_TYPE_PALETTE, 8, true, false, 32},
                      KindCase{"rgbInterlaced", PNG_COLOR_TYPE_RGB, 8, false, true, 24},
                      KindCase{"rgbaInterlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true, 32}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(PngLoader, GreyImagesAreRefusedWithTheWrappedMessage) {
    for (int type : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA}) {
        for (int depth : {1, 8, 16}) {
            // Grey with alpha is skipped below depth 8, because PNG allows that type only at
            // depths 8 and 16.
            if (type == PNG_COLOR_TYPE_GRAY_ALPHA && depth < 8) continue;
            PngSpec spec;
            spec.colourType = type;
            spec.bitDepth = depth;
            std::string file = path("grey" + std::to_string(type) + "_" + std::to_string(depth) + ".png");
            writeFixture(file, spec);
            EXPECT_EQ(loadError(file), "Error loading \"" + file + "\": unsupported colour type");
        }
    }
}

TEST_F(PngLoader, MissingFileIsNotWrapped) {
    std::string file = dir + "/absent.png";
    // A file that cannot be opened reports the bare open message, without the "Error loading"
    // wrapper.
    EXPECT_EQ(loadError(file), "couldn't open '" + file + "'");
}

TEST_F(PngLoader, FilesThatAreNotPngSayNotAPngFile) {
    std::string text = path("text.png");
    writeFile(text, "this is not an image, just some words\n");
    EXPECT_EQ(loadError(text), "Error loading \"" + text + "\": not a png file");

    // Shorter than the eight-byte signature.
    std::string shortFile = path("short.png");
    // Four bytes are fewer than the eight the signature needs, so the file must fail as not a png.
    writeFile(shortFile, "\x89PNG");
    EXPECT_EQ(loadError(shortFile), "Error loading \"" + shortFile + "\": not a png file");

    std::string empty = path("empty.png");
    writeFile(empty, "");
    EXPECT_EQ(loadError(empty), "Error loading \"" + empty + "\": not a png file");
}

TEST_F(PngLoader, TruncatedOrCorruptDataSaysReadFailedAndClosesTheFile) {
    PngSpec spec;
    spec.width = 64;
    spec.height = 64;
    std::string whole = path("whole.png");
    writeFixture(whole, spec);
    std::string bytes = readFile(whole);
    ASSERT_GT(bytes.size(), 100u);

    std::string cut = path("cut.png");
    writeFile(cut, bytes.substr(0, bytes.size() / 2));
    std::string headerOnly = path("header.png");
    // Twenty bytes keep the signature and stop inside the chunk that follows it.
    writeFile(headerOnly, bytes.substr(0, 20));
    std::string flipped = path("flipped.png");
    std::string corrupt = bytes;
    corrupt[bytes.size() / 2] ^= 0x5a;   // inside the image data: the CRC fails
    writeFile(flipped, corrupt);

    int before = openDescriptors();
    for (const std::string& file : {cut, headerOnly, flipped}) {
        // libpng reports the fault on stderr too; the message is ours.
        EXPECT_EQ(loadError(file), "Error loading \"" + file + "\": read failed");
    }
    // An unchanged count shows that every failed load closed its file.
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(PngLoader, ImagesTooWideForASurfaceAreRefused) {
    PngSpec spec;
    spec.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    spec.width = 20000;
    spec.height = 2;
    std::string file = path("wide.png");
    writeFixture(file, spec);
    EXPECT_EQ(loadError(file), "Error loading \"" + file + "\": image too large (20000 x 2)");

    // 16383 RGBA pixels make a row of 65532 bytes; the 20000-pixel image above is refused.
    spec.width = 16383;   // the widest that fits
    spec.height = 1;
    std::string widest = path("widest.png");
    writeFixture(widest, spec);
    EXPECT_EQ(loadError(widest), "");
}

TEST_F(PngLoader, FileTextureKeepsTheSurfaceAndChecksItsDepth) {
    PngSpec spec;
    spec.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    std::string file = path("tex.png");
    writeFixture(file, spec);
    // The constructor loads the PNG into surface.
    FileTexture texture(file.c_str());
    ASSERT_NE(texture.surface, nullptr);
    EXPECT_EQ(texture.surface->format->BitsPerPixel, 32);

    // An 8-bit surface cannot be uploaded.
    SDL_Surface* eightBit = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 8, 0, 0, 0, 0);
    // The real surface is swapped back in afterwards, so the texture frees its own surface and the
    // test frees eightBit.
    SDL_Surface* kept = texture.surface;
    texture.surface = eightBit;
    try {
        texture.upload();
        ADD_FAILURE() << "an 8-bit surface was uploaded";
    } catch (const Wobbly& w) {
        EXPECT_STREQ(w.message, "Image not 24 or 32 bit");
    }
    texture.surface = kept;
    SDL_FreeSurface(eightBit);
}

TEST_F(PngLoader, DataFilesLoadWithTheirIntendedLayout) {
    // KRO_SOURCE_DIR points these checks at the shipped data files.
    SDL_Surface* font = LoadPNG(KRO_SOURCE_DIR "/data/font.png");
    EXPECT_EQ(font->w, 512);
    EXPECT_EQ(font->h, 512);
    EXPECT_EQ(font->format->BitsPerPixel, 32);
    SDL_FreeSurface(font);
    SDL_Surface* sheet = LoadPNG(KRO_SOURCE_DIR "/data/invaders.png");
    EXPECT_EQ(sheet->w, 64);
    EXPECT_EQ(sheet->h, 128);
    SDL_FreeSurface(sheet);
}
