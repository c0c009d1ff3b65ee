// Keyboard and joystick reading, the autopilot and the menu latch.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/controller.h"

namespace {

// SDL's own key-state array, which StandardController reads.
class Keys : public ::testing::Test {
protected:
    // Tests the controllers that turn input into two axes and a fire flag. StandardController
    // reads SDL's shared key-state array, and joystick readings are scaled past a dead zone.
    // Autopilot produces random steering. LatchedController wraps another Controller: it passes a
    // new direction on at once, then every eleventh call while held, and fire only on a fresh
    // press. The Keys fixture zeroes SDL's array before and after each test so held keys never
    // carry over. Scripted supplies readings that each test sets directly.
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    void clear() {
        int count = 0;
        // SDL reports the array length through count, so the memset covers every key.
        Uint8* keys = SDL_GetKeyState(&count);
        std::memset(keys, 0, count);
    }
    void hold(SDLKey key) { SDL_GetKeyState(nullptr)[key] = 1; }
};

// Inner controller whose readings the test sets.
class Scripted : public Controller {
public:
    float xAxis() override { return x; }
    float yAxis() override { return y; }
    bool fire() override { return firing; }
    float x = 0, y = 0;
    bool firing = false;
};

}  // namespace

TEST_F(Keys, NothingHeldAndNoJoystickIsRest) {
    StandardController c;
    EXPECT_EQ(c.joystick, nullptr);
    EXPECT_EQ(c.xAxis(), 0);
    EXPECT_EQ(c.yAxis(), 0);
    EXPECT_FALSE(c.fire());
}

TEST_F(Keys, SteeringKeysAndPriorities) {
    struct Case { SDLKey a, b; float x, y; };
    // Opposite keys do not cancel: left beats right and up beats down in whichever order they are
    // held ({d, a} gives -1, {s, w} gives 1). Left with up sets both axes. SDLK_UNKNOWN marks "no
    // second key".
    const Case cases[] = {
        {SDLK_LEFT, SDLK_UNKNOWN, -1, 0},  {SDLK_a, SDLK_UNKNOWN, -1, 0},
        {SDLK_RIGHT, SDLK_UNKNOWN, 1, 0},  {SDLK_d, SDLK_UNKNOWN, 1, 0},
        {SDLK_UP, SDLK_UNKNOWN, 0, 1},     {SDLK_w, SDLK_UNKNOWN, 0, 1},
        {SDLK_DOWN, SDLK_UNKNOWN, 0, -1},  {SDLK_s, SDLK_UNKNOWN, 0, -1},
        {SDLK_LEFT, SDLK_RIGHT, -1, 0},    {SDLK_d, SDLK_a, -1, 0},
        {SDLK_UP, SDLK_DOWN, 0, 1},        {SDLK_s, SDLK_w, 0, 1},
        {SDLK_LEFT, SDLK_UP, -1, 1},
    };
    StandardController c;
    for (const Case& k : cases) {
        clear();
        hold(k.a);
        if (k.b != SDLK_UNKNOWN) hold(k.b);
        EXPECT_EQ(c.xAxis(), k.x) << k.a << "+" << k.b;
        EXPECT_EQ(c.yAxis(), k.y) << k.a << "+" << k.b;
        EXPECT_FALSE(c.fire());
    }
}

TEST_F(Keys, FireKeys) {
    StandardController c;
    // Each of the six fire keys alone fires without moving; z is not a fire key.
    for (SDLKey key : {SDLK_RCTRL, SDLK_LCTRL, SDLK_RSHIFT, SDLK_LSHIFT, SDLK_SPACE, SDLK_RETURN}) {
        clear();
        hold(key);
        EXPECT_TRUE(c.fire()) << key;
        EXPECT_EQ(c.xAxis(), 0);
    }
    clear();
    hold(SDLK_z);
    EXPECT_FALSE(c.fire());
}

TEST(JoystickAxis, DeadZoneAndScale) {
    struct Case { int reading; float value; };
    // Readings within ±8000 read 0. Past that, readings are divided by 32767, so 8001 gives about
    // 0.244 and -32768 slightly below -1. joystickForward is the negation of joystickAxis.
    const Case cases[] = {{0, 0}, {8000, 0}, {-8000, 0}, {8001, 8001 / 32767.0f},
                          {-8001, -8001 / 32767.0f}, {32767, 1}, {-32768, -32768 / 32767.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(joystickAxis(c.reading), c.value) << c.reading;
        EXPECT_FLOAT_EQ(joystickForward(c.reading), -c.value) << c.reading;
    }
    // Pushed forward (SDL's negative end) is up, like the Up key.
    EXPECT_GT(joystickForward(-32768), 1.0f);
    EXPECT_LT(joystickForward(32767), -0.99f);
}

TEST(Autopilot, AlwaysFiresNeverPushesForwardAndChangesRarely) {
    // Seeds the C random generator so the run repeats.
    srand(7);
    Autopilot pilot;
    EXPECT_EQ(pilot.x, 0);
    EXPECT_EQ(pilot.y, 0);
    int xChanges = 0, yChanges = 0;
    // The extremes start past the far end of their range, so the first reading replaces them; y
    // never exceeds 0, so 0 serves as its start.
    float lastX = 0, lastY = 0, lowestX = 1, highestX = -1, lowestY = 0;
    const int calls = 100000;
    for (int i = 0; i < calls; ++i) {
        float x = pilot.xAxis();
        float y = pilot.yAxis();
        ASSERT_TRUE(pilot.fire());
        ASSERT_GE(x, -1.0f);
        ASSERT_LT(x, 1.0f);
        ASSERT_GE(y, -1.0f);
        ASSERT_LE(y, 0.0f);
        if (x != lastX) ++xChanges;
        if (y != lastY) ++yChanges;
        lastX = x;
        lastY = y;
        if (x < lowestX) lowestX = x;
        if (x > highestX) highestX = x;
        if (y < lowestY) lowestY = y;
    }
    // About one call in a hundred picks a new value.
    EXPECT_NEAR(xChanges, calls / 100, calls / 400);
    EXPECT_NEAR(yChanges, calls / 100, calls / 400);
    EXPECT_LT(lowestX, -0.9f);
    EXPECT_GT(highestX, 0.9f);
    EXPECT_LT(lowestY, -0.9f);
}

TEST(Latched, DirectionPressedReportsAtOnceThenEveryEleventhCall) {
    Scripted inner;
    LatchedController latch(&inner);
    EXPECT_EQ(latch.yAxis(), 0);
    inner.y = 0.5f;
    std::string seen;
    for (int i = 0; i < 23; ++i) seen += latch.yAxis() == 0.5f ? 'U' : '.';
    // A fresh press reports on calls 0, 11 and 22, with ten zeros between reports.
    EXPECT_EQ(seen, "U..........U..........U");
    // Letting go resets: the next press reports at once.
    inner.y = 0;
    EXPECT_EQ(latch.yAxis(), 0);
    inner.y = 0.5f;
    EXPECT_EQ(latch.yAxis(), 0.5f);
}

TEST(Latched, DirectionHeldAtCreationWaitsTenCalls) {
    for (int axis = 0; axis < 2; ++axis) {
        Scripted inner;
        (axis ? inner.y : inner.x) = -1;
        LatchedController latch(&inner);
        std::string seen;
        for (int i = 0; i < 22; ++i) {
            float v = axis ? latch.yAxis() : latch.xAxis();
            seen += v == -1 ? 'D' : v == 0 ? '.' : '?';
        }
        // A direction already held when the latch is made counts as held, not pressed: the first
        // report waits until call 10, then comes again at 21.
        EXPECT_EQ(seen, "..........D..........D") << "axis " << axis;
    }
}

TEST(Latched, ReversingDirectionReportsTheNewOneAtOnce) {
    Scripted inner;
    LatchedController latch(&inner);
    inner.x = -1;
    EXPECT_EQ(latch.xAxis(), -1);
    EXPECT_EQ(latch.xAxis(), 0);
    inner.x = 0.75f;
    // A change of sign is a new press and reports at once: 0.75 after -1 does not wait for the
    // cadence.
    EXPECT_EQ(latch.xAxis(), 0.75f);
    EXPECT_EQ(latch.xAxis(), 0);
    inner.x = -1;
    EXPECT_EQ(latch.xAxis(), -1);
}

TEST(Latched, FireReportsOnlyThePress) {
    Scripted inner;
    inner.firing = true;
    LatchedController held(&inner);
    // Fire held at creation reports nothing until it is released and pressed again; each press
    // then reports true exactly once.
    EXPECT_FALSE(held.fire());   // held while the latch was made
    EXPECT_FALSE(held.fire());
    inner.firing = false;
    EXPECT_FALSE(held.fire());
    inner.firing = true;
    EXPECT_TRUE(held.fire());
    EXPECT_FALSE(held.fire());
    EXPECT_FALSE(held.fire());
    inner.firing = false;
    EXPECT_FALSE(held.fire());
    inner.firing = true;
    EXPECT_TRUE(held.fire());
}

TEST_F(Keys, LatchOverTheKeyboard) {
    StandardController keyboard;
    hold(SDLK_DOWN);
    LatchedController latch(&keyboard);
    int reports = 0;
    for (int i = 0; i < 33; ++i) {
        float v = latch.yAxis();
        if (v != 0) {
            EXPECT_EQ(v, -1);
            // Down held before the latch is made reports -1 only at calls 10, 21 and 32.
            EXPECT_EQ(i % 11, 10);
            ++reports;
        }
    }
    EXPECT_EQ(reports, 3);
}
