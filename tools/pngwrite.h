#pragma once
// Writes 8-bit RGB or RGBA images for the data generators. The output depends
// only on the pixels (fixed compression settings, no time stamp), so running
// a generator again reproduces the committed file byte for byte.
#include <png.h>
#include <cstdio>
#include <vector>

inline bool writePNG(const char* path, int width, int height, int channels,
                     const std::vector<unsigned char>& pixels) {
    FILE* file = fopen(path, "wb");
    if (!file) {
        fprintf(stderr, "couldn't open '%s' for writing\n", path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        fprintf(stderr, "couldn't write '%s'\n", path);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, width, height, 8, channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(&pixels[static_cast<size_t>(y) * width * channels]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    bool closed = fclose(file) == 0;
    if (!closed) fprintf(stderr, "couldn't write '%s'\n", path);
    return closed;
}
