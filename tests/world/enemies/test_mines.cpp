// The mine layer and the mines it drops.
#include <cmath>

#include "enemy_fixture.h"
#include "world/enemies/mines.h"

namespace enemytest {
namespace {

// 0.01 is 327.68 steps of 1/32768.
const int belowOnePercent = 327;
// The draw 327/32768 is just below 0.01 and 328/32768 is just above it, so the layer should drop a
// mine on the first step and not on the second.
const int atOnePercent = 328;

// Mine lifecycle: 100 quiet, harmless updates of arming, detonation on the 101st, then 50 growing
// blast updates before it dies on the 51st.
TEST_F(EnemyTest, MineArmsForTwoSecondsThenBlastsAndIsGone)
{
    Mine* mine = add(new Mine(Vec2(100, 0)));
    EXPECT_EQ(mine->flags, 0);
    EXPECT_EQ(mine->radius, 6);
    for (int t = 1; t <= 100; ++t) {
        mine->update();
        ASSERT_FALSE(mine->detonated) << "update " << t;
    }
    // Sound 5 plays only at detonation: not at all while arming, and exactly once afterwards.
    EXPECT_EQ(sound.count(5), 0);
    mine->update();   // the 101st
    EXPECT_TRUE(mine->detonated);
    EXPECT_EQ(mine->flags, TouchesPlayer);
    EXPECT_EQ(mine->radius, 6);
    EXPECT_EQ(mine->timer, 0);
    EXPECT_EQ(sound.count(5), 1);

    float last = mine->radius;
    for (int t = 1; t <= 50; ++t) {
        mine->update();
        ASSERT_TRUE(mine->alive) << t;
        EXPECT_GT(mine->radius, last);
        EXPECT_LE(mine->radius, 100);
        last = mine->radius;
        // Deadly for the first 24 updates of the blast, harmless from the 25th.
        EXPECT_EQ(mine->flags, t < 25 ? TouchesPlayer : 0) << t;
        if (t == 25) {
            EXPECT_NEAR(mine->radius, 88.125f, 0.05f);
        }
    }
    mine->update();   // the 51st after the blast
    EXPECT_FALSE(mine->alive);
    EXPECT_EQ(sound.count(5), 1);
}

TEST_F(EnemyTest, MineSpinsWhileArmingOnly)
{
    Mine* mine = add(new Mine(Vec2(100, 0)));
    mine->update();
    // Each arming update turns the heading by pi/64; once detonated, the heading stays frozen.
    EXPECT_NEAR(mine->heading, kroPi / 64, 1e-6f);
    for (int t = 0; t < 100; ++t)
        mine->update();
    float atBlast = mine->heading;
    mine->update();
    EXPECT_EQ(mine->heading, atBlast);
}

TEST_F(EnemyTest, BlastDestroysAPlayerInsideItOnlyInItsFirstHalf)
{
    Mine* mine = add(new Mine(Vec2(40, 0)));
    int ticks = 0;
    // The 200-tick cap ends the loop even if the blast never reaches the player.
    while (player->alive && ticks < 200) {
        world->update();
        ++ticks;
    }
    // The blast reaches the craft 40 units away within a few ticks of going off.
    EXPECT_FALSE(player->alive);
    // Death must come after the 101st tick, when the mine detonates, and before the 25th blast
    // update, when its flags clear.
    EXPECT_GT(ticks, 101);
    EXPECT_LT(ticks, 101 + 25);

    // Late in the blast the same overlap is harmless.
    mine->alive = false;
    world->update();
    player->alive = true;
    mine = add(new Mine(Vec2(40, 0)));
    mine->detonated = true;
    mine->timer = 0.5f;
    mine->flags = TouchesPlayer;
    mine->radius = 90;
    world->update();
    // One world update at this stage clears the deadly flag before any touch is checked, so the
    // player survives.
    EXPECT_EQ(mine->flags, 0);
    EXPECT_TRUE(player->alive);
}

TEST_F(EnemyTest, ShotsPassThroughMinesAtEveryStage)
{
    add(new Mine(Vec2(0, 100)));
    StillShot* s = shot(1);
    s->pos = Vec2(0, 100);
    appendHeld(world->shots, s);
    // 160 ticks cover the 101 arming updates and the 50 blast updates. The player is revived each
    // tick because the blast kills it.
    for (int t = 0; t < 160; ++t) {
        world->update();
        player->alive = true;
    }
    EXPECT_TRUE(s->alive);
    EXPECT_EQ(s->power, 1);
}

TEST_F(EnemyTest, MineCountsAsLiveButNeverHoldsTheClear)
{
    add(new Mine(Vec2(0, 100)));
    // The mine counts toward liveCount but not toward blockingCount.
    EXPECT_EQ(world->liveCount, 1);
    EXPECT_EQ(world->blockingCount, 0);
}

TEST_F(EnemyTest, LayerDropsAMineBelowOnePercent)
{
    for (int step : {belowOnePercent, atOnePercent}) {
        MineLayer* layer = add(new MineLayer);
        size_t before = dudesOf<Mine>().size();
        queueUnits({step});
        layer->update();
        // Zero left in the queue shows each layer update takes exactly one draw.
        EXPECT_EQ(clearRandQueue(), 0);
        std::vector<Mine*> mines = dudesOf<Mine>();
        ASSERT_EQ(mines.size() - before, step == belowOnePercent ? 1u : 0u);
        if (step == belowOnePercent) {
            EXPECT_EQ(mines.back()->pos, layer->pos);
        }
    }
}

TEST_F(EnemyTest, LayerLoopsWhileItDrifts)
{
    MineLayer* layer = add(new MineLayer);
    layer->pos = Vec2(0, 0);
    layer->velocity = Vec2(2, 0);
    layer->heading = 0;
    // Traced: the heading advances by pi/32, then the layer moves one unit along the new heading
    // plus its drift of (2, 0).
    queueUnits({32767});
    layer->update();
    float h = kroPi / 32;
    EXPECT_NEAR(layer->pos.x, 2 + std::sin(h), 1e-5f);
    EXPECT_NEAR(layer->pos.y, std::cos(h), 1e-5f);
    EXPECT_NEAR(layer->heading, h, 1e-6f);
    // It stays inside the wall, turning its drift at it.
    for (int t = 0; t < 3000; ++t) {
        queueUnits({32767});
        layer->update();
        // One unit of slack above the radius the layer is kept inside.
        ASSERT_LE(layer->pos.length(), level->arenaRadius() - 16 + 1.01f);
    }
}

TEST_F(EnemyTest, LayerTakesDamageUpToItsHitPoints)
{
    MineLayer* layer = add(new MineLayer);
    StillShot* fat = shot(4);
    layer->hitBy(fat);
    // Reaching 6 after a 4-power shot means the layer starts at 10. The shot's power is fully
    // spent, and each non-killing hit makes 5 Frags.
    EXPECT_EQ(layer->hitPoints, 6);
    EXPECT_EQ(fat->power, 0);
    EXPECT_FALSE(fat->alive);
    EXPECT_EQ(layer->flash, 1);
    EXPECT_EQ(dudesOf<Frag>().size(), 5u);
    EXPECT_TRUE(layer->alive);

    layer->hitBy(shot(4));
    layer->hitBy(shot(1));
    EXPECT_EQ(layer->hitPoints, 1);
    EXPECT_EQ(player->getScore(), 0);
    // A killing hit spends only what the layer had left.
    StillShot* last = shot(4);
    layer->hitBy(last);
    EXPECT_FALSE(layer->alive);
    // The killing shot spends only 1 of its 4 power, keeping 3. Score rises by 50, and the kill
    // adds 20 Frags to the 15 from the three earlier hits.
    EXPECT_EQ(last->power, 3);
    EXPECT_TRUE(last->alive);
    EXPECT_EQ(player->getScore(), 50);
    EXPECT_EQ(dudesOf<Frag>().size(), 15u + 20u);

    layer = add(new MineLayer);
    layer->flash = 1;
    queueUnits({32767});
    layer->update();
    // Flash decays by 5% per update, so 1 becomes 0.95.
    EXPECT_FLOAT_EQ(layer->flash, 0.95f);
}

TEST_F(EnemyTest, ALostLifeClearsEveryMineAndMovesTheLayer)
{
    MineLayer* layer = add(new MineLayer);
    layer->hitBy(shot(3));
    Mine* arming = add(new Mine(Vec2(0, 100)));
    Mine* blasting = add(new Mine(Vec2(0, -100)));
    blasting->detonated = true;
    layer->pos = Vec2(500, 500);
    world->resetAfterPlayerDeath();
    EXPECT_FALSE(arming->alive);
    EXPECT_FALSE(blasting->alive);
    EXPECT_TRUE(layer->alive);
    // The reset keeps the damage from the earlier 3-power hit, so hitPoints stays 7. Flash is
    // cleared, and speed is set to 2.
    EXPECT_EQ(layer->hitPoints, 7);
    EXPECT_EQ(layer->flash, 0);
    EXPECT_NEAR(layer->velocity.length(), 2, 1e-5f);
    EXPECT_LE(layer->pos.length(), level->arenaRadius() - 16 + 1e-3f);
    // The mines never go off.
    world->update();
    // The mines removed by the reset are gone after the next update, so none ever explode.
    EXPECT_EQ(dudesOf<Mine>().size(), 0u);
}

}  // namespace
}  // namespace enemytest
