// Reference pictures of every enemy family: each kind of a source file at a
// fixed place and heading in one frame, drawn by the World, checked against
// tests/reference/enemies-<family>.png. A changed colour, outline, sprite
// cell, flash, beam or trail shows up as differing pixels.
#include <GL/gl.h>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/options.h"
#include "support/reference.h"
#include "support/renderkit.h"
#include "world/agent.h"
#include "world/dude.h"
#include "world/effects.h"
#include "world/enemies/boss.h"
#include "world/enemies/chasers.h"
#include "world/enemies/chasers2.h"
#include "world/enemies/divider.h"
#include "world/enemies/invaders.h"
#include "world/enemies/mines.h"
#include "world/enemies/rocks.h"
#include "world/enemies/shooters.h"
#include "world/enemies/snake.h"
#include "world/enemies/snowblower.h"
#include "world/enemies/ufo.h"
#include "world/enemies/zipper.h"
#include "world/player.h"
#include "world/weapons.h"
#include "world/world.h"

namespace {

// A player shot handed to hitBy by hand; it never flies.
struct HandShot : Bullet {
    HandShot(Player* owner, int power) : Bullet(owner, power, Vec2(), 0) { radius = 1; }
    void draw() override {}
    void update() override {}
};
KRO_FITS_AGENT_SLOT(HandShot);

// What a row does to its scene: puts dudes in the World, hits them, ticks.
struct Scene {
    // Into the World at (x, y), facing `degrees` clockwise from up.
    template <class T>
    T* put(T* dude, float x, float y, float degrees = 0)
    {
        dude->pos = Vec2(x, y);
        dude->heading = degrees / kroDegrees;
        currentWorld->add(dude);
        return dude;
    }

    // A hit it survives. The fragments it throws are put away: they would
    // only cover the body whose flash the picture is about.
    void hit(Dude* dude, int power = 1)
    {
        HandShot* shot = new HandShot(currentPlayer, power);
        ++shot->refCount;
        dude->hitBy(shot);
        releaseAgent(shot);
        ASSERT_TRUE(dude->alive);
        for (Dude* d : currentWorld->dudes)
            if (dynamic_cast<Frag*>(d))
                d->alive = false;
    }

    // Game ticks of the dudes alone: no collisions, so nothing dies of the
    // player and the layout stays as the row set it, give or take the moves.
    void tick(int n)
    {
        for (int i = 0; i < n; ++i) {
            std::vector<Dude*> now(currentWorld->dudes.begin(), currentWorld->dudes.end());
            for (Dude* d : now)
                if (d->alive)
                    d->update();
        }
    }

    void playerAt(float x, float y, float degrees = 0)
    {
        currentPlayer->pos = Vec2(x, y);
        currentPlayer->heading = degrees / kroDegrees;
    }
};

// --- the families

void chasers(Scene& s)
{
    s.playerAt(0, -60);
    s.put(new Baiter, -240, 150);
    s.put(new Obstacle, -120, 150, 30);
    s.put(new Grunt, 0, 150, 180);    // far from the player: grey
    s.put(new Grunt, 40, -30, 200);   // close by: in its colours
    s.put(new Wiggler, 120, 150, 45);
    s.put(new Flanker, 240, 150);
    Flanker* dashing = s.put(new Flanker, -200, -120, 90);
    dashing->dashing = 1;
    dashing->dashLeft = 500;
    s.tick(3);
}

void chasers2(Scene& s)
{
    s.playerAt(0, -180);
    s.put(new Pacman, -200, 100);
    s.put(new Agitator, -60, 100);
    Agitator* angry = s.put(new Agitator, 80, 100);
    s.hit(angry);   // one hit: bigger and trembling
    s.put(new Boid, 180, -40, 20);
    s.put(new Boid, 210, -20, 40);
    s.put(new Boid, 220, -70, 0);
    s.tick(12);     // the Pacman's mouth near wide open
}

void shooters(Scene& s)
{
    s.playerAt(0, 0);
    WallHugger* hugger = s.put(new WallHugger, 0, 0);
    hugger->rimAngle = -kroPi / 2;   // the left of the rim, facing the centre
    hugger->rimSpeed = 0;
    s.put(new Missile(Vec2(), 0), -100, 140, 45);
    s.put(new Missile(Vec2(), 0), 120, 140, -90);
    s.put(new Tank, -90, -120, 30);
    Tank* hitTank = s.put(new Tank, 120, -100, -60);
    s.hit(hitTank);
    s.tick(2);
}

void ufo(Scene& s)
{
    s.playerAt(0, -200);
    s.put(new UFO, -160, 100);
    s.put(new UFOBullet(Vec2(), Vec2(1, -1)), -60, 60);
    s.put(new Spiker, 140, 110);
    Spiker* hitSpiker = s.put(new Spiker, 140, -90, 20);
    s.hit(hitSpiker);
    s.tick(2);
}

void mines(Scene& s)
{
    s.playerAt(0, -220);
    s.put(new MineLayer, -200, 110);
    MineLayer* hitLayer = s.put(new MineLayer, -200, -100, 45);
    s.hit(hitLayer);
    s.put(new Mine(Vec2()), 0, 130);
    Mine* whitening = s.put(new Mine(Vec2()), 80, 130);
    whitening->timer = 1.5f;     // nearly armed: turning white
    Mine* blast = s.put(new Mine(Vec2()), 120, -60);
    blast->timer = 1.98f;        // goes off on the first tick
    s.tick(8);
}

void snake(Scene& s)
{
    s.playerAt(220, 160);
    Snake* head = s.put(new Snake(nullptr), -260, -170, 60);
    Snake* last = head;
    for (int i = 1; i < Snake::segments; ++i)
        last = s.put(new Snake(last), -260, -170, 60);
    // Long enough for the whole chain to string out, eight ticks a segment.
    s.tick(136);
    s.hit(head);
    s.tick(2);
}

void invaders(Scene& s)
{
    s.playerAt(0, -220);
    waveInvaderCount = 6;   // no step within the ticks below
    for (int kind = 0; kind < 3; ++kind)
        for (int frame = 0; frame < 2; ++frame) {
            Invader* invader = s.put(new Invader, -150 + 150 * kind, 150 - 70 * frame, 180);
            invader->kind = kind;
            invader->frame = frame;
        }
    s.put(new EdgePuller, -180, -100, 90);
    EdgePuller* hitPuller = s.put(new EdgePuller, 0, -100, 0);
    s.hit(hitPuller);
    s.put(new HeavyThing, 180, -100);
    s.tick(2);
}

void rocks(Scene& s)
{
    s.playerAt(0, -220);
    s.put(new Rock(Vec2(), 2), -200, 100);
    s.put(new Rock(Vec2(), 1), -60, 100);
    s.put(new Rock(Vec2(), 0), 50, 100);
    s.put(new Rock(Vec2(), 0), 120, 100);
    s.put(new Amoeba, -120, -100);
    s.put(new Amoeba(Vec2(), Vec2(), 12), 120, -100);
    s.tick(5);
}

void zipper(Scene& s)
{
    s.playerAt(0, -220);
    s.put(new Zipper, -180, 100, 20);
    Zipper* fast = s.put(new Zipper(Vec2()), 0, 100);
    fast->heading = 90 / kroDegrees;
    fast->velocity = Vec2(5, 0);
    s.put(new ZipperMat, 180, 100);
    ZipperMat* hitMat = s.put(new ZipperMat, 0, -100, 10);
    s.hit(hitMat);
    s.tick(3);
}

void snowblower(Scene& s)
{
    s.playerAt(0, -220);
    SnowBlower* blower = s.put(new SnowBlower, -200, 0, 70);
    blower->burstTimer = 3.96f;   // bursts on the third tick
    SnowBlower* hitBlower = s.put(new SnowBlower, 180, 120, -30);
    hitBlower->burstTimer = 0;
    Snowflake* flake = s.put(new Snowflake, 180, -120);
    flake->velocity = Vec2();
    s.tick(18);   // the fan has left the blower
    s.hit(hitBlower);
    s.tick(2);
}

void boss(Scene& s)
{
    s.playerAt(0, -220);
    Boss* boss = s.put(new Boss, 0, 10, 20);
    s.tick(1);   // the pods join the World; the chase begins
    // The volley the chase leads to after five seconds, called at once.
    boss->setState(BossState::BeamVolley);
    s.tick(102);   // the beams warm up for two seconds, then fire
    s.hit(boss->pods[1]);
    s.tick(2);
    int firing = 0;
    for (Dude* d : currentWorld->dudes)
        if (Beam* beam = dynamic_cast<Beam*>(d))
            firing += beam->alive && beam->firing;
    ASSERT_EQ(firing, 4);
}

void divider(Scene& s)
{
    s.playerAt(0, -220);
    Divider* divider = s.put(new Divider, 0, 20, 30);
    divider->beamTimer = 5.98f;   // the pair of beams comes on the first tick
    FatZapper* charging = s.put(new FatZapper, -200, 130);
    charging->chargeTimer = 3.3f;   // mouth open by the draw
    charging->velocity = Vec2();
    FatZapper* hitZapper = s.put(new FatZapper, 200, -120);
    hitZapper->chargeTimer = 0;
    hitZapper->velocity = Vec2();
    s.tick(100);
    s.put(new FatRay(Vec2(-300, -200), 60 / kroDegrees), -300, -200, 60);
    s.tick(6);
    s.hit(hitZapper);
    s.tick(2);
}

struct PictureRow {
    const char* name;
    void (*build)(Scene&);
    PictureTolerance tolerance;
};

// Bodies are flat or smoothly shaded, never antialiased: a rasterizer of
// another version moves a few edge pixels, not the colours inside. So a
// tight channel limit, which a hit flash decaying a little faster than it
// should (0.7 a tick, not 0.8) already exceeds, and a small pixel budget, which
// a corner moved by two units on a 40-unit body exceeds.
const PictureTolerance tight{16, 20};

const PictureRow rows[] = {
    {"chasers", chasers, tight},     {"chasers2", chasers2, tight}, {"shooters", shooters, tight},
    {"ufo", ufo, tight},             {"mines", mines, tight},       {"snake", snake, tight},
    {"invaders", invaders, tight},   {"rocks", rocks, tight},       {"zipper", zipper, tight},
    {"snowblower", snowblower, tight}, {"boss", boss, tight},       {"divider", divider, tight},
};

// Failures name the row, not its bytes.
void PrintTo(const PictureRow& row, std::ostream* out)
{
    *out << row.name;
}

class EnemyPictures : public testkit::LevelWindowTest, public ::testing::WithParamInterface<PictureRow> {
protected:
    void SetUp() override
    {
        savedOptions = options;
        pinPictureOptions();
        savedWave = waveInvaderCount;
        savedBossMissiles = bossMissileCounter;
        bossMissileCounter = 0;
        GLWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        textures.load(false, true, false);   // the invaders' sprite sheet
        openLevel();
        // The level's banners are no part of the pictures.
        delete currentWorld;
        currentWorld = new World;
    }
    void TearDown() override
    {
        closeLevel();
        textures.unload();
        GLWindowTest::TearDown();
        waveInvaderCount = savedWave;
        bossMissileCounter = savedBossMissiles;
        options = savedOptions;
    }

    // As the level draws its World, less the player's craft.
    void drawWorld()
    {
        clearScreen();
        bool playerAlive = currentPlayer->alive;
        currentPlayer->alive = false;
        currentWorld->draw();
        currentPlayer->alive = playerAlive;
        ASSERT_EQ(testkit::drainGLErrors(), (GLenum)GL_NO_ERROR);
    }

    testkit::GameTextures textures;
    Options savedOptions;
    int savedWave = 0, savedBossMissiles = 0;
};

TEST_P(EnemyPictures, Look)
{
    const PictureRow& row = GetParam();
    Scene scene;
    srand(20261215);   // placements, flake pictures, rock outlines, beam flicker
    row.build(scene);
    if (HasFatalFailure())
        return;
    drawWorld();
    EXPECT_TRUE(matchesReference(std::string("enemies-") + row.name, row.tolerance));
}

INSTANTIATE_TEST_SUITE_P(Families, EnemyPictures, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
