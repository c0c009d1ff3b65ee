/*
 * Tests the World's update pass: the live and blocking counts, the order in which the player,
 * shots, effects and dudes run, agents appended during a pass, player contact, shot hits, reset
 * after a death, a big kill and teardown. Probes and TestShots from world_fixture.h log their
 * updates by id in updateLog and count touches and hits. Each test keeps one reference of its own
 * to them with hold and returns it with drop, so the counters can still be read after the World
 * has let go.
 */
#include <gtest/gtest.h>

#include "support/scripted_rand.h"
#include "world_fixture.h"
#include "world/bonus.h"
#include "world/effects.h"

namespace {

using namespace worldtest;

class WorldCore : public WorldTest {
protected:
    // The probe ends up with two references, the test's and the World's, and counts as the add
    // call sees its flags.
    Probe* addDude(int id, int flags, Vec2 at = Vec2(100, 100), float r = 5)
    {
        Probe* p = hold(new Probe(id, flags, at, r));
        world->add(p);
        return p;
    }
    // The shot's owner is player, and the World's shots list holds it alongside the test's own
    // reference.
    TestShot* addShot(int id, int power, Vec2 at, float r = 5)
    {
        TestShot* s = hold(new TestShot(player, id, power, at, r));
        appendHeld(world->shots, s);
        return s;
    }
};

TEST_F(WorldCore, CountsFollowTheFlagsADudeHadWhenAdded)
{
    // Uncounted keeps a dude out of liveCount, and BlocksClear adds it to blockingCount.
    struct Case {
        int flags;
        int live, blocking;
    } cases[] = {
        {0, 1, 0},
        {Uncounted, 0, 0},
        {BlocksClear, 1, 1},
        {Uncounted | BlocksClear, 0, 1},
        {TouchesPlayer | Shootable | BlocksClear, 1, 1},
    };
    for (const Case& c : cases) {
        Probe* p = addDude(1, c.flags);
        EXPECT_EQ(world->liveCount, c.live) << c.flags;
        EXPECT_EQ(world->blockingCount, c.blocking) << c.flags;
        // Flipping the counted bits in between must not unbalance the counts.
        p->flags ^= Uncounted | BlocksClear;
        p->alive = false;
        world->update();
        EXPECT_EQ(world->liveCount, 0) << c.flags;
        EXPECT_EQ(world->blockingCount, 0) << c.flags;
        EXPECT_TRUE(world->dudes.empty());
        // A count of 1 means the World gave back its reference and only the test's is left.
        EXPECT_EQ(p->refCount, 1);
        drop(p);
    }
}

TEST_F(WorldCore, PassesRunPlayerShotsEffectsThenDudes)
{
    controller->y = 1;   // the craft thrusts on its update
    Probe* dude = addDude(300, 0, Vec2(200, 0));
    Vec2 playerSeen(0, 0);
    // The dude runs after the player, so it must see the position after the thrust.
    dude->onUpdate = [&](Probe*) { playerSeen = currentPlayer->pos; };
    Probe* effect = hold(new Probe(200));
    appendHeld(world->effects, effect);
    TestShot* shot = addShot(100, 1, Vec2(-200, 0));

    world->update();
    EXPECT_EQ(updateLog(), (std::vector<int>{100, 200, 300}));
    EXPECT_GT(playerSeen.y, 0) << "the player moves before the dudes";
    // The thrust's exhaust went into effects after the probe and was updated too.
    EXPECT_GT(world->effects.size(), 1u);
    drop(dude);
    drop(effect);
    drop(shot);
}

TEST_F(WorldCore, AgentsAppendedDuringAPassMoveInItUnlessTheLastOneAddedThem)
{
    Probe* a = addDude(1, 0);
    Probe* b = addDude(2, 0);
    Probe* c = hold(new Probe(3));
    Probe* d = hold(new Probe(4));
    a->onUpdate = [&](Probe* self) {
        // Each hook clears itself so that it adds its agent only once.
        self->onUpdate = nullptr;
        world->add(c);   // appended behind b: visited this pass
    };
    c->onUpdate = [&](Probe* self) {
        self->onUpdate = nullptr;
        world->add(d);   // appended while the last element runs: next tick
    };
    world->update();
    // c was appended while a, not the last element, was running, so the same pass reached it. d
    // was appended while c, the last element, was running, so it waits for the second pass.
    EXPECT_EQ(updateLog(), (std::vector<int>{1, 2, 3}));
    updateLog().clear();
    world->update();
    EXPECT_EQ(updateLog(), (std::vector<int>{1, 2, 3, 4}));

    // The same rule holds for the effects list.
    Probe* e1 = hold(new Probe(11));
    Probe* e2 = hold(new Probe(12));
    e1->onUpdate = [&](Probe* self) {
        self->onUpdate = nullptr;
        appendHeld(world->effects, e2);
    };
    appendHeld(world->effects, e1);
    updateLog().clear();
    world->update();
    // e2 is missing from the log because e1, the last effect, appended it. The effects (11) also
    // run before the dudes (1 to 4).
    EXPECT_EQ(updateLog(), (std::vector<int>{11, 1, 2, 3, 4}));
    for (Probe* p : {a, b, c, d, e1, e2})
        drop(p);
}

TEST_F(WorldCore, ContactIsTestedOnlyForTouchersAndAcceptsEquality)
{
    // The player (radius 10) stands at the centre.
    Probe* touching = addDude(1, TouchesPlayer, Vec2(15, 0), 5);
    // The player's radius is 10. At distance 15 the radii sum 10 + 5 is reached exactly, which
    // counts as contact; at 15.01 it does not. notToucher overlaps the player but lacks
    // TouchesPlayer.
    Probe* apart = addDude(2, TouchesPlayer, Vec2(15.01f, 0), 5);
    Probe* notToucher = addDude(3, Shootable | BlocksClear, Vec2(0, 0), 5);
    world->update();
    EXPECT_EQ(touching->touches, 1);
    EXPECT_EQ(apart->touches, 0);
    EXPECT_EQ(notToucher->touches, 0);
    // Contacts that spare the player can happen with several dudes a tick.
    Probe* second = addDude(4, TouchesPlayer, Vec2(-15, 0), 5);
    world->update();
    EXPECT_EQ(touching->touches, 2);
    EXPECT_EQ(second->touches, 1);
    for (Probe* p : {touching, apart, notToucher, second})
        drop(p);
}

// A dude that keeps the default contact: the craft explodes.
struct Rammer : Probe {
    using Probe::Probe;
    // Counts the contact, then falls back to the default contact, which in these tests destroys
    // the craft.
    void touchPlayer(Player* p) override
    {
        ++touches;
        Dude::touchPlayer(p);
    }
};
KRO_FITS_AGENT_SLOT(Rammer);

TEST_F(WorldCore, ADestroyedPlayerIsNotTouchedByTheLaterDudes)
{
    Rammer* first = hold(new Rammer(1, TouchesPlayer, Vec2(5, 0), 5));
    Rammer* later = hold(new Rammer(2, TouchesPlayer, Vec2(-5, 0), 5));
    world->add(first);
    world->add(later);
    world->update();
    // first destroys the craft, so later, tested after it in the same pass, is skipped. One sound
    // 3 is played.
    EXPECT_FALSE(player->alive);
    EXPECT_EQ(first->touches, 1);
    EXPECT_EQ(later->touches, 0);
    EXPECT_EQ(sound.count(3), 1);
    // The dude itself is not harmed, and the dead craft is not updated.
    EXPECT_TRUE(first->alive);
    // With the craft dead, the next pass tests no contact, so the count stays at 1.
    world->update();
    EXPECT_EQ(first->touches, 1);
    drop(first);
    drop(later);
}

TEST_F(WorldCore, ShotsHitShootableDudesUntilTheyDieOrTheShotIsSpent)
{
    Vec2 spot(100, 0);
    // One dude hit by several shots until it dies: the third is spared.
    Probe* tough = addDude(1, Shootable, spot);
    // tough dies on its second hit, so the remaining shot is no longer tested against it and the
    // dude is gone by the end of the pass.
    tough->onHit = [](Probe* self, Bullet*) {
        if (self->hits == 2)
            self->alive = false;
    };
    TestShot* s1 = addShot(10, 1, spot);
    TestShot* s2 = addShot(11, 1, spot);
    TestShot* s3 = addShot(12, 1, spot);
    s3->alive = true;
    world->update();
    EXPECT_EQ(tough->hits, 2);
    EXPECT_EQ(world->dudes.size(), 0u);

    // One shot with power 2 hits two dudes in one tick, not a third.
    TestShot* strong = addShot(13, 2, Vec2(-100, 0));
    // Each hit kills a row dude and spends 1 of strong's 2 power. Two dudes fall and the third is
    // untouched.
    std::vector<Probe*> row;
    for (int i = 0; i < 3; ++i) {
        Probe* p = addDude(20 + i, Shootable | BlocksClear, Vec2(-100, 0));
        p->onHit = [](Probe* self, Bullet* shot) {
            self->alive = false;
            spendShotPower(shot, 1);
        };
        row.push_back(p);
    }
    // Not shootable, dead shots and far shots are never tested.
    Probe* immune = addDude(30, TouchesPlayer, Vec2(-100, 0));
    // This shot has power to spare but is already dead, so it is never tested.
    TestShot* dead = addShot(14, 5, Vec2(-100, 0));
    dead->alive = false;
    world->update();
    EXPECT_EQ(row[0]->hits, 1);
    EXPECT_EQ(row[1]->hits, 1);
    EXPECT_EQ(row[2]->hits, 0);
    EXPECT_FALSE(strong->alive);
    EXPECT_EQ(immune->hits, 0);
    // Of the three BlocksClear dudes only row[2] survives, so the blocking count is 1.
    EXPECT_EQ(world->blockingCount, 1);
    // The spent shots leave on the next pass.
    world->update();
    // strong and dead leave; the three TestShots, never marked dead, stay.
    EXPECT_EQ(world->shots.size(), 3u);   // s1, s2, s3: TestShots never die
    for (Agent* a : std::vector<Agent*>{tough, s1, s2, s3, strong, row[0], row[1], row[2], immune, dead})
        drop(a);
}

TEST_F(WorldCore, AContactThatDropsShootableSkipsTheShotTest)
{
    Probe* p = addDude(1, TouchesPlayer | Shootable, Vec2(0, 0), 5);
    Probe* q = hold(new Probe(2));
    // Shy drops Shootable in its contact handler. Contact is tested before shots, so the same pass
    // no longer tests it against s.
    p->onUpdate = nullptr;
    struct Shy : Probe {
        using Probe::Probe;
        void touchPlayer(Player*) override { flags &= ~Shootable; }
    };
    Shy* shy = hold(new Shy(3, TouchesPlayer | Shootable, Vec2(0, 0), 5));
    world->add(shy);
    TestShot* s = addShot(10, 1, Vec2(0, 0));
    world->update();
    EXPECT_EQ(p->hits, 1);
    EXPECT_EQ(shy->hits, 0);
    for (Agent* a : std::vector<Agent*>{p, q, shy, s})
        drop(a);
}

TEST_F(WorldCore, ADeadDudeIsNeitherUpdatedNorTestedAndLeavesWithItsCounts)
{
    Probe* p = addDude(1, TouchesPlayer | Shootable | BlocksClear, Vec2(0, 0), 5);
    TestShot* s = addShot(10, 1, Vec2(0, 0));
    p->alive = false;
    world->update();
    // A dead dude is removed without its update, contact or shot test, and its counts are taken
    // back.
    EXPECT_EQ(p->updates + p->touches + p->hits, 0);
    EXPECT_EQ(world->liveCount, 0);
    EXPECT_EQ(world->blockingCount, 0);
    EXPECT_EQ(p->refCount, 1);
    drop(p);
    drop(s);
}

TEST_F(WorldCore, ResetAfterPlayerDeathRespawnsResetsAndEmptiesShotsAndEffects)
{
    player->explode();
    ASSERT_FALSE(player->alive);
    Probe* p = addDude(1, BlocksClear);
    TestShot* s = addShot(10, 1, Vec2(0, 0));
    int lives = player->lives;
    world->resetAfterPlayerDeath();
    EXPECT_TRUE(player->alive);
    EXPECT_EQ(player->lives, lives - 1);
    // The reset marks the dude dead but does not remove it. Its blocking count lasts until the
    // next pass removes it.
    EXPECT_FALSE(p->alive);           // the default reset vanishes
    EXPECT_EQ(world->blockingCount, 1);   // until the next update removes it
    EXPECT_TRUE(world->shots.empty());
    EXPECT_TRUE(world->effects.empty());  // the explosion's debris too
    world->update();
    EXPECT_EQ(world->blockingCount, 0);
    // The World's reference to s was released when the shots were emptied.
    EXPECT_EQ(s->refCount, 1);   // only the test's own reference is left
    drop(p);
    drop(s);
}

TEST_F(WorldCore, ABigKillMidPassAddsAThousandFragmentsThatMoveAtOnce)
{
    Probe* before = addDude(1, BlocksClear);
    Probe* killer = addDude(2, BlocksClear);
    Probe* after = addDude(3, BlocksClear);
    TestShot* shot = addShot(10, 1, Vec2(-250, 0));
    killer->onUpdate = [&](Probe* self) {
        self->onUpdate = nullptr;
        self->blowUpBig(shot, 500);
        self->alive = false;
    };
    // Every fragment's three draws at one half, then no pick-up.
    queueUnitsRepeated(16384, 3000);
    // 3000 draws at 16384 steps, three per fragment for 1000 fragments, plus one draw at 32767.
    // clearRandQueue must then find every queued value used.
    queueUnits({32767});
    world->update();
    EXPECT_EQ(clearRandQueue(), 0);
    EXPECT_EQ(player->score, 500);
    EXPECT_EQ(world->dudes.size(), 2u + 1000u + 1u);
    // Only before and after still count: the fragments do not add to liveCount or blockingCount.
    EXPECT_EQ(world->liveCount, 2);
    EXPECT_EQ(world->blockingCount, 2);
    int frags = 0;
    for (Dude* d : world->dudes) {
        if (Frag* f = dynamic_cast<Frag*>(d)) {
            ++frags;
            // The fragments are appended behind the killer, so the same pass updates each one once
            // and its alpha falls by one fadeRate.
            EXPECT_FLOAT_EQ(f->alpha, 1 - f->fadeRate);   // updated in the same pass
        }
    }
    EXPECT_EQ(frags, 1000);
    EXPECT_EQ(after->updates, 1);
    EXPECT_EQ(sound.played, (std::vector<int>{5, 1}));
    for (Agent* a : std::vector<Agent*>{before, killer, after, shot})
        drop(a);
}

TEST_F(WorldCore, DestroyingTheWorldReleasesEverything)
{
    for (int i = 0; i < 700; ++i)
        world->add(new Probe(i, BlocksClear));
    // The probe inside the spawn effect is also an agent: 700 + 1 + 1 + 50 + 1 = 753.
    Probe* held = new Probe(1000);
    DudeSpawnEffect* warp = new DudeSpawnEffect(held);
    world->add(warp);
    for (int i = 0; i < 50; ++i)
        appendHeld(world->effects, new Frag(Vec2()));
    appendHeld(world->shots, new TestShot(player, 1, 1, Vec2(), 1));
    EXPECT_EQ(liveAgentCount(), 753);
    delete world;
    // currentWorld is cleared because checkLeftovers expects it to be null; the pool must have
    // every slot free again.
    currentWorld = nullptr;
    EXPECT_EQ(liveAgentCount(), 0);
    EXPECT_EQ(agentPool->freeSlots.size(), agentPool->capacity());
}

}  // namespace
