// The scene loop in a real window: what reaches the scene, quit, F12
// numbering and the pacing rule.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/options.h"
#include "engine/scene.h"
#include "support/glwindow.h"
#include "support/scratchdir.h"

namespace {

// A scene that counts its calls and records the keys it receives. Its pass count comes from how
// many times isFinished is called.
struct CountingScene : Scene {
    int updates = 0, draws = 0;
    int passesLeft;
    bool finishedFromStart = false;
    std::vector<SDLKey> keys;
    explicit CountingScene(int passes) : passesLeft(passes) {}
    void update() override { ++updates; }
    void draw() override { ++draws; }
    // Each call decrements passesLeft. With 3 it answers false at 3, 2 and 1, then true at 0, so
    // three passes. When finishedFromStart is set, short-circuiting leaves the counter untouched.
    bool isFinished() override { return finishedFromStart || passesLeft-- <= 0; }
    void keyPressed(SDL_keysym* key) override { keys.push_back(key->sym); }
};

// Builds a key event whose state matches its type and queues it. A failed ASSERT here only leaves
// this helper, as gtest fatal assertions do.
void pushKey(Uint8 type, SDLKey sym) {
    SDL_Event e = {};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

void pushQuit() {
    SDL_Event e = {};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

// Throws away whatever is queued, such as events from opening the window, so they never reach a
// test's scene.
void drainEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

class SceneLoop : public GLWindowTest {
protected:
    void SetUp() override {
        GLWindowTest::SetUp();
        drainEvents();
        savedOptions = options;
        // Options is global, so it is saved here and restored in TearDown.
        options.flatout = true;   // no pacing unless a case asks for it
    }
    void TearDown() override {
        options = savedOptions;
        // Timed tests swap these clock and sleep hooks for fakes, so the SDL functions are put
        // back after every case.
        sceneTicks = SDL_GetTicks;
        sceneDelay = SDL_Delay;
        GLWindowTest::TearDown();
    }
    Options savedOptions;
};

// Runs in a scratch working directory, where the screenshots land.
class Screenshots : public SceneLoop {
protected:
    void SetUp() override {
        SceneLoop::SetUp();
        // The old directory is kept so TearDown can return to it before removing the scratch
        // directory.
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        char pattern[] = "/tmp/kro_shots_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        // The screenshot counter is global and carries over between runScene calls, so it is reset
        // for each test.
        screenshotCounter = 0;
    }
    void TearDown() override {
        // rmdir only removes an empty directory, so the screenshots written by the test are
        // unlinked first.
        for (int i = 0; i < 10; ++i) unlink(("screenshot" + std::to_string(i) + ".bmp").c_str());
        EXPECT_EQ(chdir(oldDir), 0);
        rmdir(dir.c_str());
        SceneLoop::TearDown();
    }
    char oldDir[PATH_MAX];
    std::string dir;
};

}  // namespace

TEST_F(SceneLoop, SceneFinishedOnEntryGetsNothing) {
    CountingScene scene(0);
    scene.finishedFromStart = true;
    pushKey(SDL_KEYDOWN, SDLK_a);
    runScene(scene);
    EXPECT_EQ(scene.updates, 0);
    EXPECT_EQ(scene.draws, 0);
    EXPECT_TRUE(scene.keys.empty());
    // The loop did not drain the queue either.
    SDL_Event e;
    // The key is still queued, so isFinished is checked before any events are polled.
    ASSERT_EQ(SDL_PollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_KEYDOWN);
}

TEST_F(SceneLoop, OneUpdateAndOneDrawPerPass) {
    CountingScene scene(3);
    runScene(scene);
    EXPECT_EQ(scene.updates, 3);
    EXPECT_EQ(scene.draws, 3);
}

TEST_F(SceneLoop, KeyPressesReachTheSceneThenQuitThrowsLeavingTheRestQueued) {
    CountingScene scene(100);
    pushKey(SDL_KEYDOWN, SDLK_a);
    pushKey(SDL_KEYUP, SDLK_a);
    pushKey(SDL_KEYDOWN, SDLK_b);
    pushQuit();
    pushKey(SDL_KEYDOWN, SDLK_c);
    // The keyup never reaches the scene. The scene gets one update and one draw, then the quit
    // event throws. Polling stops there, so c stays in the queue.
    EXPECT_THROW(runScene(scene), Scene::QuitNotification);
    EXPECT_EQ(scene.keys, (std::vector<SDLKey>{SDLK_a, SDLK_b}));
    EXPECT_EQ(scene.updates, 1);
    EXPECT_EQ(scene.draws, 1);
    SDL_Event e;
    ASSERT_EQ(SDL_PollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_KEYDOWN);
    EXPECT_EQ(e.key.keysym.sym, SDLK_c);
}

TEST_F(Screenshots, F12NumbersRunAcrossScenesAndNeverReachThem) {
    testing::internal::CaptureStdout();
    CountingScene first(1);
    pushKey(SDL_KEYDOWN, SDLK_F12);
    pushKey(SDL_KEYDOWN, SDLK_x);
    pushKey(SDL_KEYDOWN, SDLK_F12);
    // The loop consumes F12 itself. The first scene saves 0 and 1 and sees only x, and the second
    // scene continues the numbering with 2.
    runScene(first);
    CountingScene second(1);
    pushKey(SDL_KEYDOWN, SDLK_F12);
    runScene(second);
    std::string out = testing::internal::GetCapturedStdout();

    // Each saved screenshot prints one "saved" line to stdout.
    EXPECT_EQ(out, "saved screenshot0.bmp\nsaved screenshot1.bmp\nsaved screenshot2.bmp\n");
    EXPECT_EQ(first.keys, (std::vector<SDLKey>{SDLK_x}));
    EXPECT_TRUE(second.keys.empty());
    for (int i = 0; i < 3; ++i) {
        std::string name = "screenshot" + std::to_string(i) + ".bmp";
        SDL_Surface* bmp = SDL_LoadBMP(name.c_str());
        ASSERT_NE(bmp, nullptr) << name;
        EXPECT_EQ(bmp->w, 640);
        SDL_FreeSurface(bmp);
    }
    EXPECT_FALSE(exists("screenshot3.bmp"));
}

TEST_F(Screenshots, PicturesOfEarlierRunsAreKept) {
    for (const char* name : {"screenshot0.bmp", "screenshot2.bmp"}) {
        FILE* f = fopen(name, "wb");
        ASSERT_NE(f, nullptr);
        fputs("earlier run", f);
        fclose(f);
    }
    testing::internal::CaptureStdout();
    CountingScene scene(1);
    pushKey(SDL_KEYDOWN, SDLK_F12);
    pushKey(SDL_KEYDOWN, SDLK_F12);
    // Numbers whose files already exist are skipped: the first F12 finds 0 taken and writes 1, the
    // second finds 2 taken and writes 3.
    runScene(scene);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "saved screenshot1.bmp\nsaved screenshot3.bmp\n");
    EXPECT_EQ(readFile("screenshot0.bmp"), "earlier run");
    EXPECT_EQ(readFile("screenshot2.bmp"), "earlier run");
    EXPECT_TRUE(exists("screenshot3.bmp"));
}

namespace {

Uint32 fakeNow = 0;
std::vector<Uint32> sleeps;
// Fake time only moves when a TimedScene update adds its cost. fakeDelay records the sleep it is
// asked for instead of sleeping.
Uint32 fakeTicks() { return fakeNow; }
void fakeDelay(Uint32 ms) { sleeps.push_back(ms); }

// Each pass takes the given number of milliseconds of fake time.
struct TimedScene : Scene {
    std::vector<Uint32> costs;
    size_t pass = 0;
    // Each pass advances the fake clock by its cost. isFinished turns true once every cost has
    // been spent.
    void update() override { fakeNow += costs[pass++]; }
    void draw() override {}
    bool isFinished() override { return pass == costs.size(); }
};

}  // namespace

TEST_F(SceneLoop, PassesShorterThanATickSleepTheRestAndSlowOnesAreNotMadeUp) {
    sceneTicks = fakeTicks;
    sceneDelay = fakeDelay;
    fakeNow = 1000;
    sleeps.clear();
    options.flatout = false;
    TimedScene scene;
    scene.costs = {5, 0, 19, 20, 35, 1};
    runScene(scene);
    // A pass is 20 ms. Cost 5 sleeps 15, 0 sleeps 20 and 19 sleeps 1. Cost 20 asks for no sleep at
    // all, 35 runs over without any later pass being shortened, and the final 1 still sleeps 19.
    EXPECT_EQ(sleeps, (std::vector<Uint32>{15, 20, 1, 19}));

    // Flat out never sleeps.
    sleeps.clear();
    options.flatout = true;
    TimedScene fast;
    fast.costs = {5, 0, 19};
    runScene(fast);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(SceneLoop, TickCounterWrapIsMeasuredUnsigned) {
    sceneTicks = fakeTicks;
    sceneDelay = fakeDelay;
    fakeNow = 0xFFFFFFFEu;
    sleeps.clear();
    options.flatout = false;
    TimedScene scene;
    scene.costs = {6};
    runScene(scene);
    // The clock wraps from 0xFFFFFFFE plus 6 to 4. Unsigned subtraction still gives 4 - 0xFFFFFFFE
    // = 6, so the sleep is 20 - 6 = 14.
    EXPECT_EQ(sleeps, (std::vector<Uint32>{14}));
}
