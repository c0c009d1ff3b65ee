/*
 * Runs one level as a scene. The constructor builds the background, the arena and the World, sets
 * the globals currentLevel and currentWorld, and spawns the definition's enemies. Each update
 * steps a timer, the World, the easing wall, baiter and UFO arrivals, and then the state machine.
 * While the pause menu is open, it takes every tick. Other objects reach the level through
 * currentLevel to read the wall radius and to add squeeze requests. States run Intro, then
 * Playing, then PlayerDead or Cleared, and end in one of the final states that isFinished reports.
 */
#include "world/level.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>
#include <list>

#include "engine/controller.h"
#include "engine/random.h"
#include "engine/text.h"
#include "engine/texture.h"
#include "sound/soundmgr.h"
#include "world/arena.h"
#include "world/background.h"
#include "world/bonus.h"
#include "world/effects.h"
#include "world/enemies/chasers.h"
#include "world/enemies/invaders.h"
#include "world/enemies/registry.h"
#include "world/enemies/ufo.h"
#include "world/pausemenu.h"
#include "world/player.h"
#include "world/world.h"

Level* currentLevel = nullptr;

namespace {

void playSound(int effect)
{
    if (soundMgr)
        soundMgr->play(effect);
}

// The wall never closes in further than this, whatever pulls on it.
const float smallestArenaTarget = 150;

}  // namespace

Level::Level(const LevelDef* def, int levelNumber, bool attract)
    : state(LevelState::Intro),
      stateTimer(0),
      arenaSqueeze(0),
      arena(nullptr),
      def(def),
      levelNumber(levelNumber),
      background(nullptr),
      attract(attract),
      pauseMenu(nullptr),
      restarts(0),
      baiterCountdown(def->baiterStart),
      baiterWaves(0),
      clearDelay(0)
{
    currentLevel = this;
    try {
        if (def->retro)
            background = new RetroBackground;
        else
            background = new OriginalBackground;
        arena = new Arena(def->arenaRadius);
        currentWorld = new World;
        currentPlayer->resetPosition();
        spawnEnemies();

        // 32 bytes hold "LEVEL " followed by any int.
        char text[32];
        addBanner(Vec2(0, 100), def->retro ? "RETRO LEVEL!" : "GAME ON!", 16, 0.5f);
        std::snprintf(text, sizeof text, "LEVEL %d", levelNumber);
        addBanner(Vec2(0, 80), text, 10, 0.5f);
    } catch (...) {
        // Nothing half-built may outlive the failed level.
        release();
        throw;
    }
}

Level::~Level()
{
    release();
}

// The destructor and the failed constructor both call this. Each pointer is nulled after its
// delete, so members that were never built are null and deleting them does nothing. currentLevel
// is cleared only while it still points here, so a newer level's registration survives.
void Level::release()
{
    delete pauseMenu;
    pauseMenu = nullptr;
    if (currentWorld) {
        delete currentWorld;
        currentWorld = nullptr;
    }
    delete arena;
    arena = nullptr;
    delete background;
    background = nullptr;
    if (currentLevel == this)
        currentLevel = nullptr;
}

float Level::arenaRadius() const
{
    return arena->radius;
}

void Level::addBanner(const Vec2& pos, const char* text, float size, float duration)
{
    appendHeld(currentWorld->effects, new FadeText(pos, text, size, duration, 0));
}

void Level::spawnEnemies()
{
    // Everything is created and placed before any of it is shown. The list
    // holds no references, so on a failure its enemies are ours to delete.
    std::list<Dude*> created;
    // A throw from findDudeSpawner or from a spawner leaves none of the created enemies in the
    // World yet.
    try {
        for (const SpawnEntry& entry : def->spawns) {
            DudeSpawner spawner = findDudeSpawner(entry.name);
            // Each call appends its new enemies to created; a count of 0 adds nothing.
            for (int i = 0; i < entry.count; ++i)
                spawner(created);
        }
    } catch (...) {
        for (Dude* dude : created)
            delete dude;
        throw;
    }
    // Each enemy enters the World wrapped in a spawn effect, not directly.
    for (Dude* dude : created)
        currentWorld->add(new DudeSpawnEffect(dude));
    // The invaders' wave size is taken here once the invader enemies exist.
    Invader::snapshotWave();
}

void Level::keyPressed(SDL_keysym* key)
{
    // In the attract demo, any key ends the demo.
    if (attract) {
        state = LevelState::DemoOver;
        return;
    }
    // Escape opens the menu only if none is open and the level has not reached a final state.
    if (key->sym == SDLK_ESCAPE && !pauseMenu && !isFinished())
        pauseMenu = new PauseMenu;
}

bool Level::isFinished()
{
    switch (state) {
    case LevelState::Complete:
    case LevelState::OutOfLives:
    case LevelState::Quit:
    case LevelState::DemoOver:
        return true;
    default:
        return false;
    }
}

void Level::update()
{
    // In the demo, fire ends it at once, ahead of the pause check.
    if (attract && standardController && standardController->fire()) {
        state = LevelState::DemoOver;
        return;
    }

    if (pauseMenu) {
        pauseMenu->update();
        if (pauseMenu->done) {
            // Choice 1 is QUIT; RESUME only closes the menu.
            if (pauseMenu->choice == 1)
                state = LevelState::Quit;
            delete pauseMenu;
            pauseMenu = nullptr;
        }
        return;   // a paused tick moves nothing else
    }

    // One tick counts as 0.02 s here and in the baiter countdown.
    stateTimer += 0.02f;
    // This is taken before the World steps, so a kill during this tick shows as a drop to zero
    // below.
    int liveBefore = currentWorld->liveCount;

    // The World stands still during Intro; only the timer and the wall move.
    if (state != LevelState::Intro)
        currentWorld->update();

    float target = def->arenaRadius - arenaSqueeze;
    if (target < smallestArenaTarget)
        target = smallestArenaTarget;
    // The wall eases 1% of the gap per tick. With a radius of 300 and squeezes totalling 200, the
    // target of 100 is raised to 150 and the radius moves to 298.5. Squeezes are cleared after
    // use, so a puller must ask again every tick or the wall drifts back out.
    arena->radius += (target - arena->radius) * 0.01f;
    arenaSqueeze = 0;

    if (state == LevelState::Playing) {
        updateBaiters();
        updateUFOChance();
    }

    if (currentWorld->liveCount == 0 && liveBefore > 0) {
        // The last counted enemy just died: its killer's next kill pays a
        // pick-up, and the clear waits long enough to collect it.
        forceBonusDrop = true;
        // This only lengthens the wait: in Cleared, stateTimer counts that state, so at least 1.5
        // s remain.
        if (clearDelay < stateTimer + 1.5f)
            clearDelay = stateTimer + 1.5f;
    }

    updateState();
}

void Level::updateBaiters()
{
    // This counts only while Playing, since update calls it only then.
    baiterCountdown -= 0.02f;
    if (baiterCountdown > 0)
        return;

    const Vec2 above = currentPlayer->pos + Vec2(0, 40);
    // With baiterStart 16 and baiterInterval 8, playing time gives a warning at 16 s, one baiter
    // at 24 s, two at 32 s, and one more in each later wave.
    if (baiterWaves == 0) {
        // The first expiry only warns.
        addBanner(above, "HURRY UP!", 16, 0.4f);
    } else {
        playSound(2);
        for (int i = 0; i < baiterWaves; ++i)
            currentWorld->add(new DudeSpawnEffect(new Baiter));
        addBanner(above, "LOOK OUT!!!", 16, 0.4f);
    }
    ++baiterWaves;
    baiterCountdown = def->baiterInterval;
}

void Level::updateUFOChance()
{
    // One at a time: the count includes a UFO still warping in, and one
    // listed in the script holds the chance off as well.
    if (def->ufoProbability <= 0 || UFO::count != 0)
        return;
    // The roll happens on every Playing tick while no UFO exists.
    if (randomUnit() <= def->ufoProbability) {
        playSound(2);
        currentWorld->add(new DudeSpawnEffect(new UFO));
    }
}

void Level::updateState()
{
    Player* player = currentPlayer;
    switch (state) {
    case LevelState::Intro:
        // Intro lasts just over 1 s; the start sound plays only on the first entry, not after a
        // restart.
        if (stateTimer > 1) {
            state = LevelState::Playing;
            if (restarts == 0)
                playSound(4);
        }
        break;

    case LevelState::Playing:
        // Death is checked before the clear, so dying on the clearing tick leads to PlayerDead.
        if (!player->alive) {
            state = LevelState::PlayerDead;
            stateTimer = 0;
        } else if (currentWorld->blockingCount == 0) {
            state = LevelState::Cleared;
            stateTimer = 0;
            // Three seconds if counted enemies are still alive, else one; a later drop to zero can
            // lengthen it.
            clearDelay = currentWorld->liveCount > 0 ? 3.0f : 1.0f;
            Vec2 ahead(std::sin(player->heading), std::cos(player->heading));
            addBanner(player->pos + 40 * ahead, "CLEAR!", 20, 3);
        }
        break;

    case LevelState::PlayerDead:
        // One second passes after the death before the level decides what follows.
        if (stateTimer >= 1) {
            if (attract) {
                state = LevelState::DemoOver;
            } else if (player->getLives() < 1) {
                state = LevelState::OutOfLives;
            } else {
                restart();
                // The World's count: dudes the restart made vanish still
                // count until the next World::update removes them.
                if (currentWorld->blockingCount >= 1) {
                    state = LevelState::Intro;
                    stateTimer = 0;
                } else {
                    // No blocking enemies remain after the reset, so the level counts as complete.
                    state = LevelState::Complete;
                }
            }
        }
        break;

    case LevelState::Cleared:
        if (attract) {
            state = LevelState::DemoOver;
        } else if (!player->alive) {
            state = LevelState::PlayerDead;
            stateTimer = 0;
        } else if (stateTimer > clearDelay) {
            state = LevelState::Complete;
        }
        break;

    default:
        break;
    }
}

void Level::restart()
{
    ++restarts;
    // The wall and the baiter schedule start over as on entry; with baiterWaves at 0 the next
    // expiry warns again.
    arena->radius = def->arenaRadius;
    baiterCountdown = def->baiterStart;
    baiterWaves = 0;
    currentWorld->resetAfterPlayerDeath();
    // After the reset, which empties the effects list.
    addBanner(Vec2(0, 100), "GAME ON!", 16, 0.4f);
}

void Level::draw()
{
    Player* player = currentPlayer;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The background is drawn with the identity matrix, from the craft's position and heading.
    background->draw(player->pos, player->heading);

    // The camera keeps the craft at the centre, pointing up the screen.
    glPushMatrix();
    // Vertices are translated first and then rotated: a world point at the craft's position lands
    // at the origin, and the view turns by the heading.
    glRotatef(player->heading * kroDegrees, 0, 0, 1);
    glTranslatef(-player->pos.x, -player->pos.y, 0);
    arena->draw();
    currentWorld->draw();
    glPopMatrix();

    // The HUD and the demo label need the font; without it, only the pause menu is drawn over the
    // scene.
    if (fontTexture) {
        char hud[96];
        std::snprintf(hud, sizeof hud, "LEVEL: %d  SCORE: %d  LIVES: %d", levelNumber,
                      player->getScore(), player->getLives());
        glPushMatrix();
        // After the pop these are screen coordinates, independent of the camera.
        glTranslatef(-300, 220, 0);
        glColor4f(1, 1, 1, 0.8f);
        drawText(fontTexture, hud, false, 10, 10);
        glPopMatrix();

        if (attract) {
            glPushMatrix();
            glTranslatef(0, -40, 0);
            glColor4f(1, 1, 1, 0.4f);
            drawText(fontTexture, "-- DEMO --", true, 32, 32);
            glPopMatrix();
        }
    }

    // Drawn last so it sits on top; it resets the modelview matrix itself.
    if (pauseMenu)
        pauseMenu->draw();
}
