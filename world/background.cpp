/*
 * Builds the procedural textures behind the arena and draws them as one screen-filling quad that
 * turns and slides with the camera. Each Background subclass creates its textures in its
 * constructor and registers them with the display if there is one. In draw it sends the four
 * screen corners with texture coordinates from backgroundTexCoord. When two texture units and
 * their entry points exist, both layers are combined in a single pass at different scroll rates;
 * otherwise one layer is drawn alone. The destructors unregister and delete whatever was created.
 */
#include "world/background.h"

#include <GL/gl.h>
#include <cmath>

#include "engine/display.h"
#include "engine/text.h"
#include "world/noise.h"

namespace {

// A 640 × 480 rectangle around the origin, listed in winding order so GL_QUADS forms it directly.
const Vec2 screenCorners[4] = {Vec2(-320, 240), Vec2(320, 240), Vec2(320, -240), Vec2(-320, -240)};

bool multitextureUsable() {
    return hasMultitexture && maxTextureUnits >= 2;
}

// The driver's capabilities say two units; the entry points must be there too.
bool entryPointsPresent() {
    return pglActiveTextureARB && pglMultiTexCoord2fARB;
}

// Uses whatever texture is bound on the active unit.
void drawOneLayer(const Vec2& cameraPos, float cameraHeading, float divisor) {
    glBegin(GL_QUADS);
    for (const Vec2& corner : screenCorners) {
        Vec2 t = backgroundTexCoord(corner, cameraPos, cameraHeading, divisor);
        glTexCoord2f(t.x, t.y);
        glVertex2f(corner.x, corner.y);
    }
    glEnd();
}

// The two divisors give each layer its own scroll rate, so the layers move against each other as
// the camera travels.
void drawTwoLayers(const Vec2& cameraPos, float cameraHeading, float divisor0, float divisor1) {
    glBegin(GL_QUADS);
    for (const Vec2& corner : screenCorners) {
        Vec2 t0 = backgroundTexCoord(corner, cameraPos, cameraHeading, divisor0);
        Vec2 t1 = backgroundTexCoord(corner, cameraPos, cameraHeading, divisor1);
        pglMultiTexCoord2fARB(GL_TEXTURE0_ARB, t0.x, t0.y);
        pglMultiTexCoord2fARB(GL_TEXTURE1_ARB, t1.x, t1.y);
        glVertex2f(corner.x, corner.y);
    }
    glEnd();
}

// Ends with unit 0 active, so later single-texture drawing binds to unit 0 again.
void endTwoLayers() {
    pglActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    pglActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_TEXTURE_2D);
}

// Leaves `unit` as the active texture unit.
void bindLayer(GLenum unit, const Texture* layer, GLint envMode) {
    pglActiveTextureARB(unit);
    glBindTexture(GL_TEXTURE_2D, layer->glName);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
}

void releaseLayer(Texture* layer) {
    // Null is skipped; farLayer is null in the one-layer build.
    if (!layer) return;
    if (display) display->removeTexture(layer);
    delete layer;
}

}  // namespace

// Rotates the corner by the camera's turn, adds the camera position scaled down by divisor, then
// divides by 256. For example, corner (320, 240), heading 0, camera (512, 0) and divisor 2 give
// (576, 240) / 256 = (2.25, 0.9375).
Vec2 backgroundTexCoord(const Vec2& corner, const Vec2& cameraPos, float cameraHeading, float divisor) {
    float a = -cameraHeading;
    float c = std::cos(a), s = std::sin(a);
    Vec2 r(corner.x * c - corner.y * s, corner.x * s + corner.y * c);
    return (r + cameraPos / divisor) / 256;
}

PerlinTexture::PerlinTexture(float bias_, float scale_, const Colour& colour_)
    : CalculatedTexture(128, 128), bias(bias_), scale(scale_), colour(colour_) {}

void PerlinTexture::calc(float u, float v, Colour& out) {
    float s = scale;
    float x = s * u, y = s * v;
    // Samples the noise at the point and one period s to the left, below, and both.
    float q00 = noise2(x, y);
    float q10 = noise2(x - s, y);
    float q11 = noise2(x - s, y - s);
    float q01 = noise2(x, y - s);
    // The bilinear weights make the texture tile. At u = 0 only q00 and q01 count; at u = 1 only
    // q10 and q11 count, and those sample the same lattice points, so opposite edges match.
    float blend = (q00 * (s - x) * (s - y) + q10 * x * (s - y) + q11 * x * y + q01 * (s - x) * y) / (s * s);
    float grey = blend * 0.5f + bias;
    out.r = grey * colour.r;
    out.g = grey * colour.g;
    out.b = grey * colour.b;
    out.a = 1;
}

RetroGrid::RetroGrid(float cells_, const Colour& colour_)
    : CalculatedTexture(128, 128), cells(cells_), colour(colour_) {}

void RetroGrid::calc(float u, float v, Colour& out) {
    float fx = fmodf(cells * u, 1.0f);
    float fy = fmodf(cells * v, 1.0f);
    // ex is 0 at cell edges and 1 at cell centres, so the lines run through the middle of each
    // cell.
    float ex = fx < 0.5f ? 2 * fx : 2 * (1 - fx);
    float ey = fy < 0.5f ? 2 * fy : 2 * (1 - fy);
    // The high power keeps only a thin core: for ex = 0.99, pow(ex, 128) is about 0.28, while
    // pow(ex, 8) is about 0.92 and gives the wider green halo. Where lines cross, each sum can
    // reach 2.
    double sharp = pow(ey, 128.0) + pow(ex, 128.0);
    double glow = pow(ey, 8.0) + pow(ex, 8.0);
    out.r = static_cast<float>(sharp * colour.r);
    out.g = static_cast<float>(glow * colour.g);
    out.b = static_cast<float>(sharp * colour.b);
    out.a = colour.a;
}

OriginalBackground::OriginalBackground() : nearLayer(nullptr), farLayer(nullptr) {
    // Capabilities are checked once here to decide whether a far layer exists at all.
    if (multitextureUsable()) {
        nearLayer = new PerlinTexture(0.5f, 4, Colour{0.5f, 0, 1, 1});
        farLayer = new PerlinTexture(0.5f, 3, Colour{1, 1, 1, 1});
        if (display) display->addTexture(nearLayer);
        if (display) display->addTexture(farLayer);
    } else {
        nearLayer = new PerlinTexture(0.25f, 2, Colour{0, 0, 1, 1});
        // Without a display (headless use) there is nothing to upload to.
        if (display) display->addTexture(nearLayer);
    }
}

OriginalBackground::~OriginalBackground() {
    releaseLayer(nearLayer);
    releaseLayer(farLayer);
}

void OriginalBackground::draw(const Vec2& cameraPos, float cameraHeading) {
    // Even with a far layer, draw falls back to one layer if the extension entry points are
    // missing.
    if (farLayer && multitextureUsable() && entryPointsPresent()) {
        // The noise texture's alpha is 1, so DECAL passes the near colour through and unit 1
        // multiplies it by the far layer. Near scrolls at 1/2 of camera speed, far at 1/8.
        bindLayer(GL_TEXTURE0_ARB, nearLayer, GL_DECAL);
        bindLayer(GL_TEXTURE1_ARB, farLayer, GL_MODULATE);
        glDisable(GL_BLEND);
        drawTwoLayers(cameraPos, cameraHeading, 2, 8);
        endTwoLayers();
    } else {
        // The fallback uses the same divisor the near layer has in the two-layer path.
        glBindTexture(GL_TEXTURE_2D, nearLayer->glName);
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        drawOneLayer(cameraPos, cameraHeading, 2);
    }
}

RetroBackground::RetroBackground() {
    coarseGrid = new RetroGrid(4, Colour{0.2f, 0.5f, 0.2f, 1});
    fineGrid = new RetroGrid(12, Colour{0, 0.1f, 0, 1});
    if (display) {
        display->addTexture(coarseGrid);
        display->addTexture(fineGrid);
    }
}

RetroBackground::~RetroBackground() {
    releaseLayer(coarseGrid);
    releaseLayer(fineGrid);
}

void RetroBackground::draw(const Vec2& cameraPos, float cameraHeading) {
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    // Also needs GL_ADD support: the coarse grid is added on top of the fine one.
    if (multitextureUsable() && hasTextureEnvAdd && entryPointsPresent()) {
        bindLayer(GL_TEXTURE0_ARB, fineGrid, GL_REPLACE);
        bindLayer(GL_TEXTURE1_ARB, coarseGrid, GL_ADD);
        // The fine grid slides at 1/4 of camera speed and the coarse grid at full speed.
        drawTwoLayers(cameraPos, cameraHeading, 4, 1);
        endTwoLayers();
    } else {
        // The fallback draws only the coarse grid, and at divisor 4 rather than 1.
        glBindTexture(GL_TEXTURE_2D, coarseGrid->glName);
        drawOneLayer(cameraPos, cameraHeading, 4);
    }
}
