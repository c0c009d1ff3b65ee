// Fragments and laser sparks are drawn in world coordinates, since a big
// kill draws a thousand of them and a matrix change around each made every
// frame of a busy level far too slow. They must still look exactly as if
// drawn in their own frame: these tests draw each one both ways, at headings
// all round the clock, and compare the pictures.
#include <GL/gl.h>

#include <vector>

#include "engine/colour.h"
#include "support/glwindow.h"
#include "world_fixture.h"
#include "world/effects.h"

namespace {

using namespace worldtest;

// What World::draw does for an agent that draws in its own frame.
void drawInOwnFrame(const Agent* agent, void (*body)(const Agent*))
{
    glPushMatrix();
    glTranslatef(agent->pos.x, agent->pos.y, 0);
    glRotatef(-agent->heading * kroDegrees, 0, 0, 1);
    body(agent);
    glPopMatrix();
}

void fragBody(const Agent* agent)
{
    const Frag* frag = static_cast<const Frag*>(agent);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_FLAT);
    glColor4f(1, 1, 0, frag->alpha);
    glBegin(GL_LINES);
    glVertex2f(0, 15);
    glVertex2f(0, -15);
    glEnd();
}

void sparkBody(const Agent* agent)
{
    const LaserCrud* spark = static_cast<const LaserCrud*>(agent);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glShadeModel(GL_FLAT);
    Colour c = sampleRamp(firePalette, 1 - spark->life, true);
    glColor4f(c.r, c.g, c.b, c.a);
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 10);
    glVertex2f(2, -20);
    glVertex2f(-2, -20);
    glEnd();
}

class EffectFrames : public WorldTest {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(openGLWindow(640, 480, &why)) << why;
        WorldTest::SetUp();
        player->alive = false;   // only the effects on the picture
    }
    void TearDown() override
    {
        WorldTest::TearDown();
        closeGLWindow();
    }

    std::vector<unsigned char> picture(void (*draw)())
    {
        clearScreen();
        draw();
        glFinish();
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        return readWindow();
    }

    // Pixels that differ between the two pictures, and pixels lit in the first.
    static void compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int* differing,
                        int* lit)
    {
        *differing = *lit = 0;
        for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
            bool on = a[i] || a[i + 1] || a[i + 2];
            if (on) ++*lit;
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++*differing;
        }
    }
};

World* shownWorld = nullptr;
const Agent* shownAgent = nullptr;
void (*shownBody)(const Agent*) = nullptr;
void drawByWorld() { shownWorld->draw(); }
void drawByHand() { drawInOwnFrame(shownAgent, shownBody); }

const float headings[] = {0, 0.3f, kroPi / 4, kroPi / 2, 2.0f, kroPi, 4.1f, 3 * kroPi / 2, 5.9f};

TEST_F(EffectFrames, FragmentStreakLiesAlongItsHeading)
{
    for (float h : headings) {
        Frag* frag = new Frag(Vec2(-120.25f, 64.5f));
        frag->heading = h;
        frag->alpha = 0.8f;
        world->add(frag);
        shownWorld = world;
        shownAgent = frag;
        shownBody = fragBody;
        std::vector<unsigned char> drawn = picture(drawByWorld);
        std::vector<unsigned char> own = picture(drawByHand);
        int differing, lit;
        compare(drawn, own, &differing, &lit);
        EXPECT_GE(lit, 20) << "heading " << h;
        // Rounding may move a line end by one pixel.
        EXPECT_LE(differing, 2) << "heading " << h;
        frag->alive = false;
        world->update();
    }
}

TEST_F(EffectFrames, LaserSparkPointsAlongItsHeading)
{
    for (float h : headings) {
        LaserCrud* spark = new LaserCrud(Vec2(90, -40), 0);
        spark->heading = h;
        spark->life = 0.6f;
        appendHeld(world->effects, spark);
        shownWorld = world;
        shownAgent = spark;
        shownBody = sparkBody;
        std::vector<unsigned char> drawn = picture(drawByWorld);
        std::vector<unsigned char> own = picture(drawByHand);
        int differing, lit;
        compare(drawn, own, &differing, &lit);
        EXPECT_GE(lit, 40) << "heading " << h;
        EXPECT_LE(differing, 3) << "heading " << h;
        spark->alive = false;
        world->update();
    }
}

// A thousand streaks of one big kill, all in their places: the first and
// the last agree with their own-frame pictures when drawn among the others.
TEST_F(EffectFrames, ABigKillDrawsEveryStreakInItsPlace)
{
    std::vector<Frag*> frags;
    for (int i = 0; i < 1000; ++i) {
        Frag* frag = new Frag(Vec2(0, 0));
        frag->pos = Vec2((i % 40) * 15.0f - 300, (i / 40) * 18.0f - 220);
        frag->heading = i * 0.37f;
        world->add(frag);
        frags.push_back(frag);
    }
    shownWorld = world;
    std::vector<unsigned char> all = picture(drawByWorld);
    clearScreen();
    for (Frag* f : frags)
        drawInOwnFrame(f, fragBody);
    glFinish();
    std::vector<unsigned char> own = readWindow();
    int differing, lit;
    compare(all, own, &differing, &lit);
    EXPECT_GE(lit, 15000);
    EXPECT_LE(differing, lit / 100);
}

}  // namespace
