// SnowBlowers, their snowflakes and the flakes' grown pictures.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "enemy_fixture.h"
#include "world/enemies/snowblower.h"

namespace enemytest {
namespace {

// --- the picture

bool white(SnowflakeImage& image, int x, int y)
{
    // Reads the pixel as four bytes indexed 0 to 3 and counts it white only when all four are 255,
    // so a grey or half-opaque pixel is neither white nor clear.
    const unsigned char* p = image.pixel(x, y);
    return p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
}

// The counterpart of white: all four bytes must be 0.
bool clear(SnowflakeImage& image, int x, int y)
{
    const unsigned char* p = image.pixel(x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0;
}

// The parameter is a seed handed to std::srand, so each instance grows its picture from a
// repeatable stream of rand() values.
class SnowflakePicture : public ::testing::TestWithParam<unsigned> {};

TEST_P(SnowflakePicture, IsSymmetricWhiteOnClearWithItsCentreAndARimBranch)
{
    std::srand(GetParam());
    SnowflakeImage image;
    ASSERT_EQ(image.width(), 32);
    ASSERT_EQ(image.height(), 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Each pixel must be pure white or fully clear, and must match its four mirror images:
            // across the vertical and horizontal centre lines (31 - x, 31 - y) and across both
            // diagonals. For (3, 6) that means (28, 6), (3, 25), (6, 3) and (25, 28).
            ASSERT_TRUE(white(image, x, y) || clear(image, x, y)) << x << "," << y;
            bool w = white(image, x, y);
            EXPECT_EQ(w, white(image, 31 - x, y)) << x << "," << y;
            EXPECT_EQ(w, white(image, x, 31 - y)) << x << "," << y;
            EXPECT_EQ(w, white(image, y, x)) << x << "," << y;
            EXPECT_EQ(w, white(image, 31 - y, 31 - x)) << x << "," << y;
        }
    }
    // The one-pixel outer ring stays clear on all four sides, so nothing grows beyond the 30 by 30
    // area inside it.
    for (int i = 0; i < 32; ++i) {
        EXPECT_TRUE(clear(image, i, 0) && clear(image, i, 31) && clear(image, 0, i) && clear(image, 31, i))
            << "outer ring at " << i;
    }
    // The four pixels at 15 and 16 surround the true centre of a 32-wide image, which lies between
    // them.
    EXPECT_TRUE(white(image, 15, 15) && white(image, 16, 15) && white(image, 15, 16) && white(image, 16, 16));
    // Only row 1 and column 1 are searched; the symmetry checks above carry a hit there to the
    // other three sides.
    bool rim = false;
    for (int i = 1; i <= 30; ++i)
        rim = rim || white(image, i, 1) || white(image, 1, i);
    EXPECT_TRUE(rim) << "the growth ends when a branch reaches the rim";

    // The grid is mirrored about its diagonal, and a cell is painted exactly
    // when it is occupied.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) {
            // Cell (x, y) of the 15 by 15 grid sits at pixel (x + 1, y + 1), past the clear ring,
            // so the grid covers one quarter of the inside; value 1 marks an occupied cell.
            EXPECT_EQ(image.cell(x, y), image.cell(y, x)) << x << "," << y;
            EXPECT_EQ(image.cell(x, y) == 1, white(image, x + 1, y + 1)) << x << "," << y;
        }
}

// Range is half-open, so the seeds are 1 to 12.
INSTANTIATE_TEST_SUITE_P(Seeds, SnowflakePicture, ::testing::Range(1u, 13u));

TEST(SnowflakePictures, DifferFromFlakeToFlake)
{
    // Both pictures draw from the same rand() stream after one seeding, so the second starts where
    // the first left off and should differ in at least one of the 4096 bytes (32 × 32 pixels × 4).
    std::srand(7);
    SnowflakeImage a, b;
    int differing = 0;
    for (int i = 0; i < 32 * 32 * 4; ++i)
        differing += a.pixels[i] != b.pixels[i];
    EXPECT_GT(differing, 0);
}

TEST(SnowflakePictures, PlotPaintsACellsEightMirrorImages)
{
    SnowflakeImage image;
    std::vector<unsigned char> before(image.pixels.get(), image.pixels.get() + 32 * 32 * 4);
    // Clear it, then paint a single off-diagonal cell.
    for (int i = 0; i < 32 * 32 * 4; ++i)
        image.pixels[i] = 0;
    // Cell (2, 5) lands at pixel (3, 6), and its mirrors use 31 - 3 = 28 and 31 - 6 = 25, with the
    // coordinates swapped for the diagonal images. Because 2 and 5 differ, the eight images are
    // distinct; a cell on the diagonal would give fewer.
    image.plot8(2, 5);
    int painted = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            painted += white(image, x, y);
    EXPECT_EQ(painted, 8);
    for (auto p : {std::make_pair(3, 6), std::make_pair(3, 25), std::make_pair(28, 6), std::make_pair(28, 25),
                   std::make_pair(6, 3), std::make_pair(6, 28), std::make_pair(25, 3), std::make_pair(25, 28)})
        EXPECT_TRUE(white(image, p.first, p.second)) << p.first << "," << p.second;
}

// --- the blower

TEST_F(EnemyTest, SnowBlowerBlowsElevenFlakesAlongItsHeadingEvery212Ticks)
{
    SnowBlower* blower = add(new SnowBlower);
    // With the timer at 0 the first flake is expected on tick 202.
    blower->burstTimer = 0;
    std::vector<int> flakeTicks;
    // 430 ticks take in two bursts; a third would begin at 414 + 212 = 626.
    for (int tick = 1; tick <= 430; ++tick) {
        size_t before = dudesOf<Snowflake>().size();
        blower->update();
        std::vector<Snowflake*> flakes = dudesOf<Snowflake>();
        if (flakes.size() == before)
            continue;
        // A tick that adds anything must add exactly one flake.
        ASSERT_EQ(flakes.size(), before + 1);
        flakeTicks.push_back(tick);
        Snowflake* f = flakes.back();
        EXPECT_EQ(f->pos, blower->pos);
        // Speed must lie in [8, 10), and the direction is (sin heading, cos heading), so heading 0
        // points along +y.
        float speed = f->velocity.length();
        EXPECT_GE(speed, 8 - 1e-4f);
        EXPECT_LT(speed, 10 + 1e-4f);
        EXPECT_NEAR(f->velocity.x / speed, std::sin(blower->heading), 1e-4f);
        EXPECT_NEAR(f->velocity.y / speed, std::cos(blower->heading), 1e-4f);
    }
    // Eleven flakes on consecutive ticks 202 to 212, and the next burst starting 212 ticks after
    // the first.
    std::vector<int> expected;
    for (int t = 202; t <= 212; ++t)
        expected.push_back(t);
    for (int t = 414; t <= 424; ++t)
        expected.push_back(t);
    EXPECT_EQ(flakeTicks, expected);
}

TEST_F(EnemyTest, SnowBlowerTakesTwentyOneHitsAndNeverSpendsTheShot)
{
    SnowBlower* blower = add(new SnowBlower);
    StillShot* s = shot(2);
    // Each hit sets flash to 1 and adds five Frags, so after hit n there are 5n. The power-2 shot
    // is never weakened or removed.
    for (int hit = 1; hit <= 20; ++hit) {
        blower->hitBy(s);
        ASSERT_TRUE(blower->alive) << "hit " << hit;
        EXPECT_EQ(blower->flash, 1);
        EXPECT_EQ(dudesOf<Frag>().size(), 5u * hit);
    }
    // Twenty hits leave it at zero hit points yet alive and scoreless; only the twenty-first kills
    // it, scores 100 and plays sound 5 once.
    EXPECT_EQ(blower->hitPoints, 0);
    EXPECT_EQ(player->getScore(), 0);
    blower->hitBy(s);
    EXPECT_FALSE(blower->alive);
    EXPECT_EQ(player->getScore(), 100);
    EXPECT_EQ(sound.count(5), 1);
    EXPECT_EQ(s->power, 2);
    EXPECT_TRUE(s->alive);
}

TEST_F(EnemyTest, SnowBlowerAfterALostLifeKeepsItsDamage)
{
    SnowBlower* blower = add(new SnowBlower);
    blower->hitPoints = 4;
    blower->bursting = 1;
    blower->flash = 1;
    // reset keeps the damage but clears bursting and flash and picks a new burstTimer from 0 to 3.
    blower->reset();
    EXPECT_EQ(blower->hitPoints, 4);
    EXPECT_EQ(blower->bursting, 0);
    EXPECT_EQ(blower->flash, 0);
    EXPECT_GE(blower->burstTimer, 0);
    EXPECT_LT(blower->burstTimer, 4);
}

// --- the flakes

TEST_F(EnemyTest, ScriptedSnowflakeDriftsSlowlyAtItsOwnSize)
{
    // Twenty default flakes sample the random ranges: halfSize from 8 to 19, radius equal to it,
    // speed from 0.5 to 1.2, spin of at most pi/64, and a 32-pixel-wide picture.
    for (int i = 0; i < 20; ++i) {
        Snowflake* f = add(new Snowflake);
        EXPECT_GE(f->halfSize, 8);
        EXPECT_LT(f->halfSize, 20);
        EXPECT_EQ(f->radius, f->halfSize);
        EXPECT_EQ(f->flags, TouchesPlayer | Shootable | BlocksClear);
        float speed = f->velocity.length();
        EXPECT_GE(speed, 0.5f - 1e-5f);
        EXPECT_LT(speed, 1.2f + 1e-5f);
        EXPECT_LE(std::fabs(f->spin), kroPi / 64 + 1e-6f);
        EXPECT_EQ(f->texture->image.width(), 32);
    }
}

TEST_F(EnemyTest, BlownSnowflakeSlowsToDriftingSpeedAndStaysThere)
{
    // A flake built with a velocity keeps it at first, unlike the random drift of a default one.
    Snowflake* f = add(new Snowflake(Vec2(0, 0), Vec2(9, 0)));
    EXPECT_EQ(f->pos, Vec2(0, 0));
    EXPECT_EQ(f->velocity, Vec2(9, 0));
    for (int i = 0; i < 600; ++i)
        f->update();
    float speed = f->velocity.length();
    EXPECT_LE(speed, 1.2f + 1e-4f);
    // After 600 ticks the speed must sit between 1.2 × 0.99 = 1.188 and 1.2, and the flake must
    // still be inside the wall less its radius.
    EXPECT_GT(speed, 1.2f * 0.99f - 1e-4f);
    EXPECT_LE(f->pos.length(), level->arenaRadius() - f->radius + 1e-3f);
}

TEST_F(EnemyTest, SnowflakeDiesFromOneHit)
{
    Snowflake* f = add(new Snowflake);
    StillShot* s = shot(1);
    // A single power-1 hit kills both the flake and the shot, scores 100 and leaves 20 Frags.
    f->hitBy(s);
    EXPECT_FALSE(f->alive);
    EXPECT_FALSE(s->alive);
    EXPECT_EQ(player->getScore(), 100);
    EXPECT_EQ(dudesOf<Frag>().size(), 20u);
}

TEST_F(EnemyTest, SnowflakesHoldTheClearUntilShot)
{
    def.spawns = {{"Snowflake", 2}};
    startLevel(true);
    playUntilPlaying();
    for (int i = 0; i < 35; ++i)   // just in, well away from the craft
        level->update();
    std::vector<Snowflake*> flakes = dudesOf<Snowflake>();
    ASSERT_EQ(flakes.size(), 2u);
    // Both flakes count in blockingCount, which the test expects to hold the level in Playing
    // while they live.
    EXPECT_EQ(world->blockingCount, 2);
    for (Snowflake* f : flakes)
        f->hitBy(shot(1));
    // The loop stops as soon as the state leaves Playing, so the expectation sees the first state
    // reached.
    for (int i = 0; i < 600 && level->state == LevelState::Playing; ++i)
        level->update();
    EXPECT_EQ(level->state, LevelState::Cleared);
}

}  // namespace
}  // namespace enemytest
