/*
 * Builds the game's textures and uploads them into whatever OpenGL texture is bound to
 * GL_TEXTURE_2D. FileTexture keeps the surface LoadPNG decoded, and CalculatedTexture fills a
 * buffer from calc(u, v), so either can upload again. decodePNG checks the signature and sets up
 * libpng, readPNG does the decoding and returns failures as text, and decodePNG frees what was
 * made before throwing them as Wobbly. The two functions at the end build and release the three
 * shared globals and their registration with display.
 */
#include "engine/texture.h"

#include <png.h>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/display.h"
#include "engine/paths.h"
#include "engine/wobbly.h"

FileTexture* fontTexture = nullptr;
FileTexture* spriteSheet = nullptr;
BlueGlow* glowTexture = nullptr;

namespace {

// Linear filtering both ways and repeat wrapping, set on the bound texture after each upload.
void setFilterAndWrap() {
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// Truncates rather than rounds: 1.0 gives 255, 0.5 gives 127.
unsigned char toByte(float component) {
    return static_cast<unsigned char>(static_cast<int>(component * 255));
}

}  // namespace

FileTexture::FileTexture(const char* path) : surface(LoadPNG(path)) {
    if (!surface) throw Wobbly("LoadPNG() failed");
}

FileTexture::~FileTexture() {
    SDL_FreeSurface(surface);
}

void FileTexture::upload() {
    GLenum format;
    // One format serves as both GL's internal layout and the source layout; readPNG only makes 24
    // or 32-bit surfaces.
    switch (surface->format->BitsPerPixel) {
    case 24: format = GL_RGB; break;
    case 32: format = GL_RGBA; break;
    default: throw Wobbly("Image not 24 or 32 bit");
    }
    glTexImage2D(GL_TEXTURE_2D, 0, format, surface->w, surface->h, 0, format, GL_UNSIGNED_BYTE,
                 surface->pixels);
    setFilterAndWrap();
}

CalculatedTexture::CalculatedTexture(int width_, int height_) : width(width_), height(height_) {}

void CalculatedTexture::calc(float, float, Colour&) {}

void CalculatedTexture::upload() {
    // Four bytes per texel in R, G, B, A order, rows from v = 0 upward.
    std::vector<unsigned char> texels(static_cast<size_t>(width) * height * 4);
    unsigned char* out = texels.data();
    // The colour carries over between texels, so a calc that sets only some components keeps the
    // rest from the texel before.
    Colour colour = {0, 0, 0, 0};
    for (int y = 0; y < height; ++y) {
        float v = static_cast<float>(y) / height;
        for (int x = 0; x < width; ++x) {
            // u and v run from 0 up to but not including 1: with width 64, u goes 0, 1/64, up to
            // 63/64.
            float u = static_cast<float>(x) / width;
            calc(u, v, colour);
            colour.clamp();
            *out++ = toByte(colour.r);
            *out++ = toByte(colour.g);
            *out++ = toByte(colour.b);
            *out++ = toByte(colour.a);
        }
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    setFilterAndWrap();
}

BlueGlow::BlueGlow(int width_, int height_) : CalculatedTexture(width_, height_) {}

void BlueGlow::calc(float u, float v, Colour& out) {
    // At the centre e is 1 and the texel white; at an edge's midpoint d is 0.5 and e is 0; at a
    // corner d is about 0.707, so e is about -0.41 and r and g about 0.17.
    float du = u - 0.5f, dv = v - 0.5f;
    float d = std::sqrt(du * du + dv * dv);
    float e = 1 - 2 * d;
    out.r = e * e;
    out.g = e * e;
    out.b = e;
    out.a = 1;
}

SDL_Surface* LoadPNG(const char* path) {
    FILE* file = fopen(path, "rb");
    if (!file) throw Wobbly("couldn't open '%s'", path);
    SDL_Surface* surface;
    try {
        surface = decodePNG(file);
    } catch (const Wobbly& inner) {
        // The file is closed on both paths; the decoder's message is wrapped with the path, and
        // the whole is still cut to the message buffer.
        fclose(file);
        throw Wobbly("Error loading \"%s\": %s", path, inner.message);
    }
    fclose(file);
    return surface;
}

namespace {

// 16383 × 4 bytes = 65532 fits in 16 bits; 16384 × 4 = 65536 would not.
const png_uint_32 maxImageSide = 16383;

// The libpng part of the decoder. libpng reports corrupt data by longjmp, so
// nothing here has a destructor; the caller owns and frees the three outputs.
// Returns null on success, else the failure's message in msg.
const char* readPNG(FILE* file, png_structp png, png_infop info, SDL_Surface** surfaceOut,
                    png_bytep** rowsOut, char* msg, size_t msgSize) {
    // Written after setjmp and read after a jump back: must be volatile.
    SDL_Surface* volatile surface = nullptr;
    png_bytep* volatile rows = nullptr;

    // libpng jumps back here on corrupt data; whatever was allocated by then is handed out for the
    // caller to free.
    if (setjmp(png_jmpbuf(png))) {
        *surfaceOut = surface;
        *rowsOut = rows;
        return "read failed";
    }

    png_init_io(png, file);
    // decodePNG has already read and checked the 8-byte signature.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);

    png_uint_32 width, height;
    int bitDepth, colourType;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);

    // These transforms bring palette, low-depth grey and 16-bit images to 8 bits per channel;
    // interlace handling makes png_read_image fill in every pass.
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (bitDepth == 16) png_set_strip_16(png);
    png_set_interlace_handling(png);

    png_read_update_info(png, info);
    // Read again after the transforms: grey and grey-with-alpha images still report grey types and
    // are refused below.
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);

    int bpp;
    Uint32 alphaMask;
    if (colourType == PNG_COLOR_TYPE_RGB) {
        bpp = 24;
        alphaMask = 0;
    } else if (colourType == PNG_COLOR_TYPE_RGB_ALPHA) {
        bpp = 32;
        alphaMask = 0xFF000000;
    } else {
        return "unsupported colour type";
    }
    if (bitDepth != 8) {
        snprintf(msg, msgSize, "Unsupported bitdepth (%d)", bitDepth);
        return msg;
    }
    // SDL keeps a row's length in 16 bits; a wider image would get a
    // buffer too short for the rows libpng writes into it.
    if (width > maxImageSide || height > maxImageSide) {
        snprintf(msg, msgSize, "image too large (%u x %u)", static_cast<unsigned>(width),
                 static_cast<unsigned>(height));
        return msg;
    }

    SDL_ClearError();
    surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, bpp, 0x000000FF, 0x0000FF00,
                                   0x00FF0000, alphaMask);
    *surfaceOut = surface;
    if (!surface) {
        Wobbly failure = Wobbly::withReason("out of memory (SDL_CreateRGBSurface() failed)",
                                            SDL_GetError());
        snprintf(msg, msgSize, "%s", failure.message);
        return msg;
    }

    rows = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * height));
    *rowsOut = rows;
    if (!rows) return "out of memory (row table)";
    // Each row pointer aims into the surface's pixels at its pitch, so libpng decodes straight
    // into the surface.
    for (png_uint_32 i = 0; i < height; ++i)
        rows[i] = static_cast<png_bytep>(surface->pixels) + i * surface->pitch;

    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return nullptr;
}

}  // namespace

SDL_Surface* decodePNG(FILE* file) {
    png_byte signature[8];
    if (fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        throw Wobbly("not a png file");

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) throw Wobbly("out of memory (png_create_read_struct() failed)");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw Wobbly("out of memory (png_create_info_struct() failed)");
    }

    SDL_Surface* surface = nullptr;
    png_bytep* rows = nullptr;
    // Sized as Wobbly's message, so a formatted failure fits when thrown again.
    char msg[sizeof Wobbly::message];
    const char* failure = readPNG(file, png, info, &surface, &rows, msg, sizeof msg);

    // The row table goes on every path, the surface only on failure.
    free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (failure) {
        if (surface) SDL_FreeSurface(surface);
        throw Wobbly("%s", failure);
    }
    return surface;
}

void createGameTextures()
{
    // A FileTexture that throws stops the sequence: the textures before it stay made and
    // registered, and those after it are not built.
    fontTexture = new FileTexture(dataPath("font.png").c_str());
    display->addTexture(fontTexture);
    spriteSheet = new FileTexture(dataPath("invaders.png").c_str());
    display->addTexture(spriteSheet);
    glowTexture = new BlueGlow(64, 64);
    display->addTexture(glowTexture);
}

void releaseGameTextures()
{
    // Each is removed before it is deleted so display keeps no deleted pointer; nulling the
    // globals makes a second call do nothing.
    if (display) {
        if (fontTexture) display->removeTexture(fontTexture);
        if (spriteSheet) display->removeTexture(spriteSheet);
        if (glowTexture) display->removeTexture(glowTexture);
    }
    delete fontTexture;
    fontTexture = nullptr;
    delete spriteSheet;
    spriteSheet = nullptr;
    delete glowTexture;
    glowTexture = nullptr;
}
