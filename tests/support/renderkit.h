#pragma once
// Pieces the world and enemy render tests share: the GL error drain, the
// game's shared textures on the display, a dude drawn as the World draws it,
// and a window fixture with a quiet level and an idle player.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <functional>

#include "engine/display.h"
#include "engine/texture.h"
#include "support/glwindow.h"
#include "support/worldkit.h"
#include "world/agent.h"
#include "world/dude.h"
#include "world/level.h"
#include "world/levelfile.h"
#include "world/player.h"

namespace testkit {

// Empties OpenGL's error queue; answers the first error in it.
inline GLenum drainGLErrors()
{
    GLenum first = GL_NO_ERROR;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        if (first == GL_NO_ERROR)
            first = e;
    return first;
}

// Unrotated at the window centre, as the World would draw it.
inline void drawAtCentre(Dude* dude)
{
    clearScreen();
    glPushMatrix();
    dude->draw();
    glPopMatrix();
    glFlush();
}

// One enemy's colour at a probe point of its own frame, drawn as above.
struct LookCase {
    const char* name;
    std::function<Dude*()> make;
    float x, y;     // probe point in the enemy's own frame
    int r, g, b;    // expected colour there
};

inline void expectLook(const LookCase& c)
{
    Dude* dude = c.make();
    ++dude->refCount;
    drawAtCentre(dude);
    Rgba p = readLogicalPixel(c.x, c.y);
    releaseAgent(dude);
    EXPECT_NEAR(p.r, c.r, 4);
    EXPECT_NEAR(p.g, c.g, 4);
    EXPECT_NEAR(p.b, c.b, 4);
}

// The font, the sprite sheet and the arena glow that banners, invaders and
// the arena draw with, registered with the display. Unloads only what it
// loaded.
struct GameTextures {
    void load(bool font, bool sprites, bool glow)
    {
        if (font) {
            fontTexture = new FileTexture(KRO_SOURCE_DIR "/data/font.png");
            display->addTexture(fontTexture);
        }
        if (sprites) {
            spriteSheet = new FileTexture(KRO_SOURCE_DIR "/data/invaders.png");
            display->addTexture(spriteSheet);
        }
        if (glow) {
            glowTexture = new BlueGlow(64, 64);
            display->addTexture(glowTexture);
        }
        loadedFont = font;
        loadedSprites = sprites;
        loadedGlow = glow;
    }
    void unload()
    {
        if (loadedFont)
            drop((Texture**)&fontTexture);
        if (loadedSprites)
            drop((Texture**)&spriteSheet);
        if (loadedGlow)
            drop((Texture**)&glowTexture);
        loadedFont = loadedSprites = loadedGlow = false;
    }

private:
    static void drop(Texture** t)
    {
        if (display && *t)
            display->removeTexture(*t);
        delete *t;
        *t = nullptr;
    }
    bool loadedFont = false, loadedSprites = false, loadedGlow = false;
};

// A real window, the agent pool, a silent sound manager, an idle player and
// a retro level (level 1) on `def`.
class LevelWindowTest : public GLWindowTest {
protected:
    void SetUp() override
    {
        GLWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        openLevel();
    }
    void TearDown() override
    {
        closeLevel();
        GLWindowTest::TearDown();
    }

    void openLevel()
    {
        createAgentPool();
        soundMgr = &sound;
        player = new Player(new IdleController);
        def.retro = true;
        level = new Level(&def, 1, false);
    }
    void closeLevel()
    {
        delete level;
        level = nullptr;
        delete player;
        player = nullptr;
        soundMgr = nullptr;
        if (agentPool) {
            EXPECT_EQ(liveAgentCount(), 0);
            destroyAgentPool();
        }
    }

    SilentSoundMgr sound;
    Player* player = nullptr;
    LevelDef def;
    Level* level = nullptr;
};

}  // namespace testkit
