/*
 * Tests Level: construction sets currentLevel and currentWorld and the opening banners, and
 * destruction or a failed script clears them and releases every agent. The state machine runs
 * Intro, Playing, Cleared and Complete, with PlayerDead leading to a fresh Intro, OutOfLives or,
 * in the demo, DemoOver. Other tests cover how the arena radius eases towards its target, and how
 * the pause menu freezes everything. Ticks come from the LevelFixture helpers tick and
 * ticksUntilStateChanges; each is 0.02 s, so 51 ticks span the 1 s intro and the 1 s wreck.
 */
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/wobbly.h"
#include "levelfixture.h"
#include "world/arena.h"
#include "world/effects.h"
#include "world/pausemenu.h"
#include "world/weapons.h"

static_assert(!std::is_copy_constructible<Level>::value, "a level owns its world");
static_assert(!std::is_copy_assignable<Level>::value, "a level owns its world");

namespace {

// Collects the FadeText agents of the current world's effects in list order.
std::vector<FadeText*> banners()
{
    std::vector<FadeText*> out;
    for (Agent* a : currentWorld->effects)
        if (auto* t = dynamic_cast<FadeText*>(a))
            out.push_back(t);
    return out;
}

FadeText* banner(const std::string& text)
{
    for (FadeText* t : banners())
        if (t->text == text)
            return t;
    return nullptr;
}

// Only the key symbol is filled in; the rest of the keysym stays zero.
void press(Level& level, SDLKey sym)
{
    SDL_keysym key = {};
    key.sym = sym;
    level.keyPressed(&key);
}

}  // namespace

class LevelTest : public LevelFixture {
protected:
    // Ticks through the 1 s intro (Playing starts on the 51st tick).
    void playFromStart()
    {
        // The intro lasts 1 s; Playing begins on the 51st tick.
        tick(51);
        ASSERT_EQ(level->state, LevelState::Playing);
    }
    // A dude far from the craft that holds the clear and does nothing.
    StillDude* addBlocker(bool survivesReset = false)
    {
        // It blocks the clear but is not counted live, and it is too far away to touch the craft.
        StillDude* d = new StillDude(BlocksClear, 5, Vec2(200, 0), survivesReset);
        currentWorld->add(d);
        return d;
    }
};

TEST_F(LevelTest, ConstructionSetsTheGlobalsAndTheOpeningBanners)
{
    def.arenaRadius = 280;
    startLevel(7);
    EXPECT_EQ(currentLevel, level);
    ASSERT_NE(currentWorld, nullptr);
    EXPECT_EQ(level->state, LevelState::Intro);
    EXPECT_FLOAT_EQ(level->arenaRadius(), 280);
    std::vector<FadeText*> b = banners();
    // Exactly two banners: "GAME ON!" at (0, 100), size 16, 0.5 s, then "LEVEL n" at (0, 80), size
    // 10.
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0]->text, "GAME ON!");
    EXPECT_EQ(b[0]->pos, Vec2(0, 100));
    EXPECT_FLOAT_EQ(b[0]->size, 16);
    EXPECT_FLOAT_EQ(b[0]->duration, 0.5f);
    EXPECT_EQ(b[1]->text, "LEVEL 7");
    EXPECT_EQ(b[1]->pos, Vec2(0, 80));
    EXPECT_FLOAT_EQ(b[1]->size, 10);
    EXPECT_EQ(currentWorld->blockingCount, 0);
    EXPECT_EQ(currentWorld->liveCount, 0) << "banners count nowhere";

    // Deleting the level must clear both globals and release every agent.
    delete level;
    level = nullptr;
    EXPECT_EQ(currentLevel, nullptr);
    EXPECT_EQ(currentWorld, nullptr);
    EXPECT_EQ(liveAgentCount(), 0);
}

TEST_F(LevelTest, RetroLevelAnnouncesItself)
{
    def.retro = true;
    startLevel();
    ASSERT_FALSE(banners().empty());
    EXPECT_EQ(banners()[0]->text, "RETRO LEVEL!");
}

TEST_F(LevelTest, LevelStartPutsTheCraftBackAtTheCentre)
{
    player->pos = Vec2(100, 20);
    player->heading = 2;
    player->velocity = Vec2(5, 5);
    startLevel();
    EXPECT_EQ(player->pos, zeroVector);
    EXPECT_EQ(player->heading, 0);
    EXPECT_EQ(player->velocity, Vec2(0, 0));
}

TEST_F(LevelTest, UnknownEnemyNameFailsAndLeavesNothingBehind)
{
    // The name is looked up even for a count of 0, and the Wobbly escapes startLevel, leaving the
    // fixture's level null.
    def.spawns.push_back(SpawnEntry{"NoSuchDude", 0});   // looked up even with count 0
    try {
        startLevel();
        FAIL() << "expected a Wobbly";
    } catch (const Wobbly& w) {
        EXPECT_STREQ(w.message, "Unknown Dude type!");
    }
    EXPECT_EQ(level, nullptr);
    EXPECT_EQ(currentLevel, nullptr);
    EXPECT_EQ(currentWorld, nullptr);
    EXPECT_EQ(liveAgentCount(), 0);
}

TEST_F(LevelTest, FailureAfterSomeEnemiesWereMadeReleasesThemToo)
{
    def.spawns.push_back(SpawnEntry{"Grunt", 3});
    // Three Grunts are built before the lookup of "grunt" fails, and they must be released as
    // well.
    def.spawns.push_back(SpawnEntry{"grunt", 1});   // the lookup is exact
    EXPECT_THROW(startLevel(), Wobbly);
    EXPECT_EQ(currentLevel, nullptr);
    EXPECT_EQ(currentWorld, nullptr);
    EXPECT_EQ(liveAgentCount(), 0);
}

TEST_F(LevelTest, ScriptEnemiesWarpInTogetherOnceThePlayBegins)
{
    def.spawns.push_back(SpawnEntry{"Grunt", 2});
    // A negative count makes no enemies and raises no error.
    def.spawns.push_back(SpawnEntry{"Grunt", -3});   // nothing, and no failure
    startLevel();
    // Each enemy enters wrapped in a DudeSpawnEffect, which holds the clear but is not live.
    ASSERT_EQ(currentWorld->dudes.size(), 2u);
    for (Dude* d : currentWorld->dudes)
        EXPECT_NE(dynamic_cast<DudeSpawnEffect*>(d), nullptr);
    EXPECT_EQ(currentWorld->blockingCount, 2);
    EXPECT_EQ(currentWorld->liveCount, 0);
    playFromStart();
    // The effects start on the first Playing tick and hand over on their
    // 34th update; until then they hold the clear.
    tick(33);
    EXPECT_EQ(level->state, LevelState::Playing);
    EXPECT_EQ(currentWorld->liveCount, 0);
    tick();
    EXPECT_EQ(currentWorld->liveCount, 2);
    EXPECT_EQ(level->state, LevelState::Playing);
}

TEST_F(LevelTest, EmptyLevelPlaysOnTick51ClearsOnTheNextAndCompletesASecondLater)
{
    startLevel();
    // During the intro the world is not updated, so the banners keep age 0 and sound 4 has not
    // played.
    tick(50);
    EXPECT_EQ(level->state, LevelState::Intro);
    EXPECT_EQ(sound.count(4), 0);
    // The world stands still in the intro: the banners have not aged.
    for (FadeText* t : banners())
        EXPECT_EQ(t->age, 0);
    // The 51st tick starts play with sound 4, and the state timer keeps running on from the intro.
    tick();
    EXPECT_EQ(level->state, LevelState::Playing);
    EXPECT_EQ(sound.count(4), 1);
    EXPECT_GT(level->stateTimer, 1) << "not reset when play begins";

    // With nothing holding the clear, the next tick clears the level; the delay is 1 s because no
    // counted dude is left.
    tick();
    EXPECT_EQ(level->state, LevelState::Cleared);
    EXPECT_FLOAT_EQ(level->clearDelay, 1);
    FadeText* clear = banner("CLEAR!");
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->pos, Vec2(0, 40));
    EXPECT_FLOAT_EQ(clear->size, 20);
    EXPECT_FLOAT_EQ(clear->duration, 3);

    // The 1 s delay runs 51 ticks before the level becomes Complete.
    EXPECT_EQ(ticksUntilStateChanges(), 51);
    EXPECT_EQ(level->state, LevelState::Complete);
    EXPECT_TRUE(level->isComplete());
    EXPECT_TRUE(level->isFinished());
    EXPECT_FALSE(level->isQuit());
}

TEST_F(LevelTest, ClearBannerShowsAheadOfTheShip)
{
    startLevel();
    playFromStart();
    player->pos = Vec2(10, 20);
    player->heading = kroPi / 2;
    tick();
    FadeText* clear = banner("CLEAR!");
    ASSERT_NE(clear, nullptr);
    // The craft moved nothing this tick (at rest), so 40 units along +x.
    EXPECT_NEAR(clear->pos.x, 50, 1e-3);
    EXPECT_NEAR(clear->pos.y, 20, 1e-3);
}

TEST_F(LevelTest, CountedLeftoversHoldTheClearForThreeSeconds)
{
    startLevel();
    // A TouchesPlayer dude counts as live but does not hold the clear, so the level clears yet
    // waits 3 s (151 ticks) for it.
    currentWorld->add(new StillDude(TouchesPlayer, 5, Vec2(200, 0)));
    playFromStart();
    tick();
    ASSERT_EQ(level->state, LevelState::Cleared);
    EXPECT_FLOAT_EQ(level->clearDelay, 3);
    EXPECT_EQ(ticksUntilStateChanges(), 151);
    EXPECT_EQ(level->state, LevelState::Complete);
}

TEST_F(LevelTest, LastCountedDeathForcesADropAndStretchesTheClear)
{
    startLevel();
    StillDude* straggler = new StillDude(TouchesPlayer, 5, Vec2(200, 0));
    currentWorld->add(straggler);
    playFromStart();
    tick();
    ASSERT_EQ(level->state, LevelState::Cleared);
    // 100 ticks in all have run since the clear.
    tick(99);
    EXPECT_FALSE(forceBonusDrop);
    straggler->alive = false;   // removed, and uncounted, by the next update
    tick();
    EXPECT_EQ(currentWorld->liveCount, 0);
    EXPECT_TRUE(forceBonusDrop);
    // The last counted death forces the next drop and moves the end to 1.5 s after that moment.
    EXPECT_FLOAT_EQ(level->clearDelay, level->stateTimer + 1.5f);
    int more = ticksUntilStateChanges();
    EXPECT_EQ(level->state, LevelState::Complete);
    // The clear began 100 ticks before the death, so the level must finish later than the plain 3
    // s (151 ticks) and at least 1.5 s (75 ticks) after the death.
    EXPECT_GT(100 + more, 151) << "later than the plain 3 s";
    EXPECT_GE(more, 75);
}

TEST_F(LevelTest, FourCraftsThenOutOfLives)
{
    def.baiterStart = 16;
    startLevel();
    // Sits on the centre, survives every restart and destroys the craft.
    currentWorld->add(new StillDude(TouchesPlayer | BlocksClear, 10, Vec2(0, 0), true));

    std::vector<int> livesAfterRestart;
    for (int craft = 1; craft <= 4; ++craft) {
        EXPECT_EQ(ticksUntilStateChanges(), 51) << "intro of craft " << craft;
        ASSERT_EQ(level->state, LevelState::Playing);
        tick();
        ASSERT_EQ(level->state, LevelState::PlayerDead) << craft;
        EXPECT_FALSE(player->alive);
        // These are changed during the wreck so the restart can be seen putting them back.
        level->arena->radius = 200;
        level->baiterCountdown = 3;
        level->baiterWaves = 2;
        EXPECT_EQ(ticksUntilStateChanges(), 51) << "the wreck shows for 51 ticks";
        // After the fourth loss no life remains, so the state goes to OutOfLives instead of a
        // fresh Intro.
        if (level->state == LevelState::Intro) {
            livesAfterRestart.push_back(player->getLives());
            EXPECT_TRUE(player->alive);
            // The radius jumps straight back to the scripted value instead of easing.
            EXPECT_FLOAT_EQ(level->arenaRadius(), def.arenaRadius) << "no easing back";
            EXPECT_FLOAT_EQ(level->baiterCountdown, def.baiterStart);
            EXPECT_EQ(level->baiterWaves, 0);
            EXPECT_EQ(level->restarts, craft);
            std::vector<FadeText*> b = banners();
            ASSERT_EQ(b.size(), 1u);
            EXPECT_EQ(b[0]->text, "GAME ON!");
            // A restart shows only a 0.4 s "GAME ON!", without the level banner.
            EXPECT_FLOAT_EQ(b[0]->duration, 0.4f);
        }
    }
    EXPECT_EQ(livesAfterRestart, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(level->state, LevelState::OutOfLives);
    EXPECT_TRUE(level->isFinished());
    EXPECT_FALSE(level->isComplete());
    // Sound 3 plays once for each of the four losses.
    EXPECT_EQ(sound.count(3), 4);
    EXPECT_EQ(sound.count(4), 1) << "the start sound plays on the first intro only";
}

TEST_F(LevelTest, LosingALifeAfterTheClearCompletesTheLevel)
{
    startLevel();
    playFromStart();
    tick();
    ASSERT_EQ(level->state, LevelState::Cleared);
    // A loss after the clear still goes through PlayerDead, but ends in Complete and still takes a
    // life.
    player->explode();
    tick();
    EXPECT_EQ(level->state, LevelState::PlayerDead);
    EXPECT_EQ(ticksUntilStateChanges(), 51);
    EXPECT_EQ(level->state, LevelState::Complete);
    EXPECT_EQ(player->getLives(), 2);
}

TEST_F(LevelTest, LosingTheLastCraftAfterTheClearEndsTheGame)
{
    // With no lives left, a loss after the clear ends the game even though the level was cleared.
    player->lives = 0;
    startLevel();
    playFromStart();
    tick();
    player->explode();
    tick();
    EXPECT_EQ(ticksUntilStateChanges(), 51);
    EXPECT_EQ(level->state, LevelState::OutOfLives);
}

TEST_F(LevelTest, BlockersThatVanishOnRestartStillCountUntilTheNextWorldUpdate)
{
    startLevel();
    // This blocker does not survive a reset, yet the level still sees it until the next world
    // update, so the restart returns to Intro instead of clearing.
    addBlocker();
    playFromStart();
    tick(10);
    ASSERT_EQ(level->state, LevelState::Playing);
    player->explode();
    tick();
    ASSERT_EQ(level->state, LevelState::PlayerDead);
    EXPECT_EQ(ticksUntilStateChanges(), 51);
    EXPECT_EQ(level->state, LevelState::Intro) << "the vanished blocker still counts";
    EXPECT_EQ(ticksUntilStateChanges(), 51);
    EXPECT_EQ(level->state, LevelState::Playing);
    tick();
    // The blocker is gone by the first Playing tick's update, so the level clears on the tick
    // after.
    EXPECT_EQ(level->state, LevelState::Cleared);
    ASSERT_NE(banner("CLEAR!"), nullptr);
}

TEST_F(LevelTest, AKillDuringTheIntroWaitsForPlay)
{
    startLevel();
    addBlocker();
    player->explode();   // the world is frozen: nothing notices yet
    // The world is frozen for the 50 intro ticks and the 51st starts play; only the following
    // tick's update notices the loss.
    tick(50);
    EXPECT_EQ(level->state, LevelState::Intro);
    tick();
    EXPECT_EQ(level->state, LevelState::Playing);
    tick();
    EXPECT_EQ(level->state, LevelState::PlayerDead);
}

// scripted is the starting radius, squeezePerTick the pull requested each tick, and target the
// radius the easing settles on.
struct Easing {
    float scripted;
    float squeezePerTick;
    float target;
};

class ArenaEasingTest : public LevelFixture, public ::testing::WithParamInterface<Easing> {};

// The target is the scripted radius minus the pull, kept no lower than 150, for example 300 - 100
// gives 200 and 100 - 0 gives 150; each update closes 1% of the gap, and after 700 ticks 0.99^700
// leaves under 0.1% of it, within 0.5 of the target.
TEST_P(ArenaEasingTest, RadiusClosesOnePercentOfTheGapEachTick)
{
    const Easing e = GetParam();
    def.arenaRadius = e.scripted;
    startLevel();
    EXPECT_FLOAT_EQ(level->arenaRadius(), e.scripted) << "the scripted radius at the start";
    float expected = e.scripted;
    for (int i = 0; i < 700; ++i) {   // intro and play alike
        level->squeezeArena(e.squeezePerTick / 2);
        level->squeezeArena(e.squeezePerTick / 2);   // requests add up
        level->update();
        expected += (e.target - expected) * 0.01f;
        ASSERT_NEAR(level->arenaRadius(), expected, 1e-3) << "tick " << i + 1;
    }
    EXPECT_NEAR(level->arenaRadius(), e.target, 0.5);
    // Each update consumes the requests, so the squeeze is zero again afterwards.
    EXPECT_EQ(level->arenaSqueeze, 0) << "requests last one tick";
}

INSTANTIATE_TEST_SUITE_P(Cases, ArenaEasingTest,
                         ::testing::Values(Easing{300, 0, 300},      // nothing pulls
                                           Easing{300, 50, 250},     // one edge puller
                                           Easing{300, 100, 200},    // two of them
                                           Easing{300, 1000, 150},   // never below 150
                                           Easing{100, 0, 150},      // drawn out to 150
                                           Easing{100, 50, 150}));

TEST_F(LevelTest, ArenaReturnsOnceThePullStops)
{
    startLevel();
    for (int i = 0; i < 10; ++i) {
        level->squeezeArena(50);
        tick();
    }
    float pulled = level->arenaRadius();
    EXPECT_LT(pulled, 300);
    // With no request on this tick the radius eases back 1% of the way to 300.
    tick();
    EXPECT_FLOAT_EQ(level->arenaRadius(), pulled + (300 - pulled) * 0.01f);
}

class PauseTest : public LevelTest {
protected:
    // A LatchedController over the scripted menuKeys replaces the global menuController for the
    // test and is put back in TearDown; the blocker keeps the level in Playing.
    void SetUp() override
    {
        LevelTest::SetUp();
        saved = menuController;
        menuController = new LatchedController(&menuKeys);
        startLevel();
        addBlocker();
        playFromStart();
    }
    void TearDown() override
    {
        delete menuController;
        menuController = saved;
        LevelTest::TearDown();
    }

    // Compared exactly, so any timer, position or age that moves during the pause makes the check
    // fail.
    struct Snapshot {
        LevelState state;
        float stateTimer, radius, baiterCountdown;
        Vec2 craft;
        std::vector<Vec2> shots;
        size_t effects;
        std::vector<float> ages;
        bool operator==(const Snapshot& o) const
        {
            return state == o.state && stateTimer == o.stateTimer && radius == o.radius &&
                   baiterCountdown == o.baiterCountdown &&
                   craft == o.craft && shots == o.shots && effects == o.effects && ages == o.ages;
        }
    };
    Snapshot snapshot()
    {
        Snapshot s{level->state, level->stateTimer, level->arenaRadius(), level->baiterCountdown, player->pos, {}, currentWorld->effects.size(), {}};
        for (Bullet* b : currentWorld->shots)
            s.shots.push_back(b->pos);
        for (FadeText* t : banners())
            s.ages.push_back(t->age);
        return s;
    }

    ScriptedController menuKeys;
    LatchedController* saved = nullptr;
};

TEST_F(PauseTest, PauseFreezesEveryTimerAndResumeCarriesOnExactly)
{
    // Holding fire and forward puts a laser in flight and the craft in motion before the pause.
    controller->fireHeld = true;
    controller->y = 1;
    tick(8);   // a laser in flight, the craft moving
    level->squeezeArena(50);
    tick();
    ASSERT_FALSE(currentWorld->shots.empty());

    press(*level, SDLK_ESCAPE);
    ASSERT_NE(level->pauseMenu, nullptr);
    PauseMenu* menu = level->pauseMenu;
    Snapshot before = snapshot();
    // During 100 paused ticks nothing moves, even with a squeeze requested on each tick.
    for (int i = 0; i < 100; ++i) {
        level->squeezeArena(50);
        tick();
    }
    press(*level, SDLK_ESCAPE);
    EXPECT_EQ(level->pauseMenu, menu) << "Escape does not close or reopen it";
    EXPECT_TRUE(snapshot() == before);

    // Fire in the menu picks the selected item, which starts on RESUME.
    menuKeys.fireHeld = true;   // RESUME is selected
    tick();
    EXPECT_EQ(level->pauseMenu, nullptr);
    EXPECT_EQ(level->state, LevelState::Playing);
    EXPECT_TRUE(snapshot() == before) << "the closing tick moves nothing either";

    tick();
    // The first tick after closing advances the timer by exactly one 0.02 s step.
    EXPECT_FLOAT_EQ(level->stateTimer, before.stateTimer + 0.02f);
    EXPECT_NE(player->pos, before.craft);
}

TEST_F(PauseTest, QuitEndsTheLevel)
{
    press(*level, SDLK_ESCAPE);
    ASSERT_NE(level->pauseMenu, nullptr);
    // Pushing down for one tick moves the selection to QUIT; nothing happens until fire.
    menuKeys.y = -1;
    tick();
    menuKeys.y = 0;
    EXPECT_EQ(level->state, LevelState::Playing);
    menuKeys.fireHeld = true;
    tick();
    EXPECT_EQ(level->pauseMenu, nullptr);
    EXPECT_EQ(level->state, LevelState::Quit);
    EXPECT_TRUE(level->isQuit());
    EXPECT_TRUE(level->isFinished());
    EXPECT_FALSE(level->isComplete());
}

TEST_F(PauseTest, OtherKeysDoNotPause)
{
    press(*level, SDLK_SPACE);
    press(*level, SDLK_p);
    EXPECT_EQ(level->pauseMenu, nullptr);
}

TEST(PauseMenuTest, ChoosingAnItemRecordsIt)
{
    PauseMenu menu;
    ASSERT_EQ(menu.items.size(), 2u);
    EXPECT_EQ(menu.items.front()->label, "RESUME");
    EXPECT_EQ(menu.items.back()->label, "QUIT");
    // The first item, RESUME with id 0, starts selected.
    EXPECT_EQ((*menu.selected)->id, 0);
    EXPECT_FALSE(menu.done);
    menu.onSelect(1);
    EXPECT_TRUE(menu.done);
    EXPECT_EQ(menu.choice, 1);
}

TEST_F(LevelTest, AnyKeyEndsTheDemo)
{
    // The second argument starts the demo, where any key ends it instead of opening the pause
    // menu.
    startLevel(1, true);
    press(*level, SDLK_ESCAPE);
    EXPECT_EQ(level->state, LevelState::DemoOver);
    EXPECT_EQ(level->pauseMenu, nullptr);
    EXPECT_TRUE(level->isFinished());
}

// The demo ends on the real fire button (keyboard or joystick, read through
// standardController) without any key event; the demo craft's own fire, and
// fire in a real game, do not end anything.
TEST_F(LevelTest, RealFireButtonEndsTheDemoOnly)
{
    struct Row {
        bool attract;
        bool realFire;    // a fire key held on the keyboard the level reads
        bool craftFire;   // the fire of the controller the craft flies with
        bool ends;
    } rows[] = {
        {true, true, false, true},
        {true, false, true, false},
        {true, false, false, false},
        {false, true, false, false},
    };
    StandardController real;
    // SDL_GetKeyState gives SDL's own key-state array, so setting an entry makes the key read as
    // held.
    Uint8* keys = SDL_GetKeyState(nullptr);
    // The real fire is read through the global standardController, pointed at a local one here and
    // set back to null at the end.
    standardController = &real;
    for (const Row& row : rows) {
        delete level;
        startLevel(1, row.attract);
        keys[SDLK_SPACE] = row.realFire;
        controller->fireHeld = row.craftFire;
        tick(5);
        // The key is released before the next row starts.
        keys[SDLK_SPACE] = 0;
        EXPECT_EQ(level->state == LevelState::DemoOver, row.ends)
            << "attract " << row.attract << ", real fire " << row.realFire << ", craft fire " << row.craftFire;
        EXPECT_EQ(level->isFinished(), row.ends);
    }
    standardController = nullptr;
}

TEST_F(LevelTest, DemoEndsASecondAfterTheCraftIsLostWithoutARestart)
{
    startLevel(1, true);
    addBlocker();
    playFromStart();
    // A loss in the demo shows the 1 s wreck and then ends it, without taking a life or
    // restarting.
    player->explode();
    tick();
    EXPECT_EQ(ticksUntilStateChanges(), 51);
    EXPECT_EQ(level->state, LevelState::DemoOver);
    EXPECT_EQ(player->getLives(), 3);
    EXPECT_EQ(level->restarts, 0);
}

TEST_F(LevelTest, DemoEndsOnTheTickAfterTheClear)
{
    startLevel(1, true);
    playFromStart();
    tick();
    ASSERT_EQ(level->state, LevelState::Cleared);
    // The demo ends on the very next tick after the clear, without waiting for the clear delay.
    tick();
    EXPECT_EQ(level->state, LevelState::DemoOver);
}
