#pragma once
#include <string>
#include "engine/colour.h"
#include "world/dude.h"

class Player;

// A spark of an explosion: flies straight and fades.
class Frag : public Dude {
public:
    explicit Frag(const Vec2& pos);
    ~Frag() override;
    void draw() override;
    void update() override;

    float speed;
    float alpha;
    float fadeRate;
};

// The expanding ring of an explosion; plays effect 1 when built.
class BlastWave : public Dude {
public:
    explicit BlastWave(const Vec2& pos);
    ~BlastWave() override;
    void draw() override;
    void update() override;

    float ringRadius;
    float growth;
    ColourFader* innerFader;
    ColourFader* outerFader;
};

// Holds a new enemy (one reference) while it warps in, then hands it to the
// World on its 34th update. Blocks the clear while it waits.
class DudeSpawnEffect : public Dude {
public:
    explicit DudeSpawnEffect(Dude* pending);
    ~DudeSpawnEffect() override;
    void draw() override;
    void update() override;

    Dude* pending;
    float progress;
};

// Floating text that grows and fades: kill scores and banners.
class FadeText : public Dude {
public:
    FadeText(const Vec2& pos, const std::string& text, float size, float duration, float delay);
    ~FadeText() override;
    void draw() override;
    void update() override;

    std::string text;
    float delay;
    float duration;
    float size;
    float age;
};

// A flame particle behind the thrusting craft.
class Exhaust : public Dude {
public:
    Exhaust(Player* source, const Vec2& velocity);
    ~Exhaust() override;
    void draw() override;
    void update() override;

    float life;
    Vec2 velocity;
};

KRO_FITS_AGENT_SLOT(Frag);
KRO_FITS_AGENT_SLOT(BlastWave);
KRO_FITS_AGENT_SLOT(DudeSpawnEffect);
KRO_FITS_AGENT_SLOT(FadeText);
KRO_FITS_AGENT_SLOT(Exhaust);
