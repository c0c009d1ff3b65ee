// Menu selection, idle time and sound, driven through a latched controller
// over scripted input, as the game drives it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/controller.h"
#include "engine/menu.h"
#include "sound/soundmgr.h"

namespace {

// Drives a three-item Menu tick by tick through update. A LatchedController over ScriptedInput is
// installed as the global menuController, and CountingSound as the global soundMgr, recording each
// effect played. The fixture saves both globals first and restores them before deleting the latch,
// so nothing is left pointing at freed objects. The tests cover: selection moving on the latch's
// eleven-call cadence; left, right and select callbacks; idle seconds; highlight decay; and the
// phase cycle.
struct ScriptedInput : Controller {
    float x = 0, y = 0;
    bool firing = false;
    float xAxis() override { return x; }
    float yAxis() override { return y; }
    bool fire() override { return firing; }
};

struct CountingSound : SoundMgr {
    std::vector<int> played;
    void play(int effect) override { played.push_back(effect); }
    int loop(int) override { return -1; }
    void stop(int) override {}
};

struct Event {
    char kind;   // 's'elect, 'l'eft, 'r'ight
    int id;
    // Equality lets EXPECT_EQ compare whole vectors of events.
    bool operator==(const Event& o) const { return kind == o.kind && id == o.id; }
};

struct ThreeItems : Menu {
    ThreeItems() {
        // Items run top to bottom by y, with ids 10, 20 and 30.
        addItem(new MenuItem(10, Vec2(0, 50), "ONE", true));
        addItem(new MenuItem(20, Vec2(0, 0), "TWO", true));
        addItem(new MenuItem(30, Vec2(0, -50), "THREE", true));
    }
    void onSelect(int id) override { events.push_back({'s', id}); }
    void onLeft(int id) override { events.push_back({'l', id}); }
    void onRight(int id) override { events.push_back({'r', id}); }
    // selected refers to an entry of items, so it is dereferenced twice to reach the item.
    int selectedId() { return (*selected)->id; }
    std::vector<Event> events;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSound = soundMgr;
        savedController = menuController;
        soundMgr = &sound;
        latch = new LatchedController(&input);
        menuController = latch;
    }
    void TearDown() override {
        menuController = savedController;
        soundMgr = savedSound;
        // Deleted only after menuController stops pointing at it.
        delete latch;
    }
    ScriptedInput input;
    CountingSound sound;
    LatchedController* latch = nullptr;
    SoundMgr* savedSound = nullptr;
    LatchedController* savedController = nullptr;
};

}  // namespace

TEST_F(MenuTest, FirstItemAddedIsTheSelection) {
    ThreeItems menu;
    std::vector<int> selected, highlighted;
    for (MenuItem* item : menu.items) {
        selected.push_back(item->selected);
        highlighted.push_back(item->highlight == 1.0f);
    }
    EXPECT_EQ(selected, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(highlighted, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(menu.selectedId(), 10);
}

TEST_F(MenuTest, HeldDownMovesOnTheLatchCadenceAndStopsAtTheLast) {
    ThreeItems menu;
    input.y = -1;
    std::vector<int> moveTicks;
    int last = menu.selectedId();
    // Down is pressed after the latch is made, so the first tick moves at once; moves follow every
    // eleven ticks.
    for (int tick = 1; tick <= 34; ++tick) {
        size_t sounds = sound.played.size();
        menu.update();
        if (sound.played.size() != sounds) moveTicks.push_back(tick);
        if (tick == 1) {
            EXPECT_EQ(menu.selectedId(), 20);
        }
        if (tick == 12) {
            EXPECT_EQ(menu.selectedId(), 30);
        }
        last = menu.selectedId();
    }
    // The third move finds no item below: it stays and plays again.
    EXPECT_EQ(moveTicks, (std::vector<int>{1, 12, 23, 34}));
    EXPECT_EQ(last, 30);
    for (int effect : sound.played) EXPECT_EQ(effect, 1);
    // The re-selection at the end restarts the enlargement.
    EXPECT_EQ(menu.items.back()->highlight, 1.0f);
    EXPECT_EQ(menu.items.back()->selected, 1);
    int selectedCount = 0;
    for (MenuItem* item : menu.items) selectedCount += item->selected;
    EXPECT_EQ(selectedCount, 1);
}

TEST_F(MenuTest, UpAtTheTopStaysWithoutWrapping) {
    ThreeItems menu;
    input.y = 1;
    menu.update();
    EXPECT_EQ(menu.selectedId(), 10);
    // Up at the top moves nothing but still plays one effect.
    EXPECT_EQ(sound.played.size(), 1u);
}

TEST_F(MenuTest, DirectionThenFireActOnTheNewSelection) {
    ThreeItems menu;
    input.y = -1;
    menu.update();   // to TWO
    input.y = 0;
    menu.update();   // release, so the next press reports at once
    input.y = 1;
    input.x = 1;
    input.firing = true;
    // One tick with up, right and fire: the move happens first, so right and then select both act
    // on ONE.
    menu.update();
    EXPECT_EQ(menu.selectedId(), 10);
    EXPECT_EQ(menu.events, (std::vector<Event>{{'r', 10}, {'s', 10}}));

    // Resetting the input and ticking once releases everything, so the left press that follows
    // reports at once.
    input = ScriptedInput();
    menu.update();
    input.x = -1;
    menu.update();
    EXPECT_EQ(menu.events.back(), (Event{'l', 10}));
}

TEST_F(MenuTest, IdleSecondsPassFiveOnTheTwoHundredAndFifthFirstQuietTick) {
    ThreeItems menu;
    // Each quiet tick adds 0.02 s. Rounding leaves 250 additions just under 5, so the 251st tick
    // crosses it.
    for (int i = 0; i < 250; ++i) menu.update();
    EXPECT_LT(menu.idleSeconds, 5.0f);
    menu.update();
    EXPECT_GT(menu.idleSeconds, 5.0f);

    // Fire held counts only on the tick of the press.
    input.firing = true;
    menu.update();
    EXPECT_EQ(menu.idleSeconds, 0.0f);
    // Fire still held is not a new press, so idle time grows again from 0.
    menu.update();
    EXPECT_FLOAT_EQ(menu.idleSeconds, 0.02f);
}

TEST_F(MenuTest, HighlightDecaysAndPhaseCyclesEveryHundredTicks) {
    ThreeItems menu;
    MenuItem* first = menu.items.front();
    for (int i = 0; i < 10; ++i) menu.update();
    // Highlight starts at 1 and is multiplied by 0.9 each tick.
    EXPECT_NEAR(first->highlight, 0.3486784f, 1e-5f);   // 0.9^10
    // One cycle of 0.01 steps: it comes back to 0 after about 100 ticks.
    int wrapTick = 0;
    float previous = first->phase;
    // Phase grows by 0.01 a tick and wraps to 0; the first wrap must fall within ticks 99 to 102
    // counted from construction.
    for (int tick = 11; tick <= 110 && !wrapTick; ++tick) {
        menu.update();
        if (first->phase < previous) wrapTick = tick;
        previous = first->phase;
    }
    EXPECT_GE(wrapTick, 99);
    EXPECT_LE(wrapTick, 102);
    EXPECT_EQ(first->phase, 0.0f);
}

TEST_F(MenuTest, RunsWithoutASoundManager) {
    // With no sound manager, update must still move the selection.
    soundMgr = nullptr;
    ThreeItems menu;
    input.y = -1;
    menu.update();
    EXPECT_EQ(menu.selectedId(), 20);
}

TEST(MenuItemTest, DeselectingDropsTheHighlightAtOnce) {
    MenuItem item(1, Vec2(0, 0), "X", false);
    // Built with false as its last argument, the item reads centred as 0.
    EXPECT_EQ(item.centred, 0.0f);
    item.setSelected(true);
    EXPECT_EQ(item.highlight, 1.0f);
    item.setSelected(false);
    EXPECT_EQ(item.selected, 0);
    EXPECT_EQ(item.highlight, 0.0f);
}
