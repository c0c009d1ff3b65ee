#pragma once
#include <GL/gl.h>
#include <GL/glext.h>
#include <string>
#include "world/vec2.h"

class Texture;

// The only text drawer: one quad per byte from the font's 16 x 16 cells.
void drawText(Texture* font, const std::string& text, bool centred, float charWidth, float charHeight);
// 64-segment outline, starting at the top and running clockwise.
void drawCircle(const Vec2& centre, float radius);
// Runs at every video-mode set; fills the capability globals below.
void probeGLExtensions();
// The probe's word scan over a given extension string (the probe passes the
// driver's own).
void probeGLExtensionString(const char* extensions);

extern bool hasMultitexture;
extern int maxTextureUnits;
extern bool hasTextureEnvAdd;
extern PFNGLACTIVETEXTUREARBPROC pglActiveTextureARB;
extern PFNGLMULTITEXCOORD2FARBPROC pglMultiTexCoord2fARB;
