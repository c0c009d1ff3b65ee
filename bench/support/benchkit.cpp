/*
 * Implements the shared benchmark helpers. Samples records each iteration's wall-clock span and
 * hands it to Google Benchmark's manual timer, then reports the median, the maximum and this
 * process's memory as counters. The peak memory comes from getrusage, and the file-backed and
 * anonymous parts from /proc/self/status. openGameWindow brings up SDL video, the global display
 * and the game textures, and closeGameWindow takes them down in reverse order. StressScene builds
 * a level kept in play around a pilot that always fires, and prepareTick must run before each
 * timed tick to trim, refill and resend.
 */
#include "support/benchkit.h"

#include <SDL/SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeindex>
#include <unordered_set>

#include "engine/controller.h"
#include "engine/display.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/texture.h"
#include "engine/wobbly.h"
#include "sound/soundmgr.h"
#include "world/agent.h"
#include "world/dude.h"
#include "world/effects.h"
#include "world/enemies/registry.h"
#include "world/level.h"
#include "world/levelfile.h"
#include "world/player.h"
#include "world/weapons.h"
#include "world/world.h"

void Samples::stop(benchmark::State& state)
{
    // The span is recorded twice: in seconds for the manual timer and in milliseconds for the
    // median and maximum counters.
    std::chrono::duration<double> spent = Clock::now() - begun;
    state.SetIterationTime(spent.count());
    values.push_back(spent.count() * 1000.0);
}

double Samples::median() const
{
    if (values.empty()) return 0;
    std::vector<double> sorted(values);
    std::sort(sorted.begin(), sorted.end());
    std::size_t n = sorted.size();
    // An even count averages the two middle values, so samples 2, 4, 7 and 9 give (4 + 7) / 2 =
    // 5.5.
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

double Samples::max() const
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

double Samples::maxFrom(std::size_t first) const
{
    // With 50 samples and first = 50, nothing is left, so 0 comes back instead of max_element over
    // an empty range.
    if (values.size() <= first) return 0;
    return *std::max_element(values.begin() + (std::ptrdiff_t)first, values.end());
}

void Samples::report(benchmark::State& state) const
{
    state.counters["median_ms"] = median();
    state.counters["max_ms"] = max();
    state.counters["samples"] = (double)values.size();
    // The memory figures are read when report() runs, so they cover everything the benchmark did
    // before it.
    state.counters["peak_rss_mb"] = peakResidentMB();
    state.counters["shared_rss_mb"] = sharedResidentMB();
    state.counters["private_rss_mb"] = privateResidentMB();
}

double peakResidentMB()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;   // Linux reports kilobytes
}

namespace {

// One "Name: N kB" line of /proc/self/status, in MB.
double statusMB(const char* format)
{
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long kb = 0;
    // Lines are scanned until one matches the format's fixed prefix. If no line matches, kb stays
    // 0 and the result is 0 MB.
    while (fgets(line, sizeof line, status))
        if (sscanf(line, format, &kb) == 1) break;
    fclose(status);
    return kb / 1024.0;
}

}  // namespace

double sharedResidentMB() { return statusMB("RssFile: %ld"); }
double privateResidentMB() { return statusMB("RssAnon: %ld"); }

void useSourceData()
{
    dataDir = KRO_SOURCE_DIR "/data";
}

bool openGameWindow(int width, int height, std::string* error)
{
    useSourceData();
    if (!getenv("DISPLAY")) {
        *error = "no X server: DISPLAY is not set";
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        *error = std::string("SDL_Init failed: ") + SDL_GetError();
        return false;
    }
    try {
        // The display is made before the textures. A Wobbly thrown by either becomes the error
        // text, and closeGameWindow undoes the partial setup.
        display = new Display(width, height, 32, false);
        createGameTextures();
    } catch (const Wobbly& w) {
        *error = w.message;
        closeGameWindow();
        return false;
    }
    return true;
}

void closeGameWindow()
{
    // Teardown runs in the reverse of openGameWindow's order: textures, then the display, then
    // SDL.
    releaseGameTextures();
    delete display;
    display = nullptr;
    SDL_Quit();
}

void drainEvents()
{
    SDL_PumpEvents();
    SDL_Event event;
    // Each polled event is dropped; the loop only empties the queue.
    while (SDL_PollEvent(&event)) {
    }
}

namespace {

// Turns slowly and holds fire, so the weapon's own volleys fly as well.
struct StressPilot : Controller {
    float xAxis() override { return 0.3f; }
    float yAxis() override { return 0; }
    bool fire() override { return true; }
};

// Blows up big on its first update, wherever it was put.
struct BigKill : Dude {
    explicit BigKill(Bullet* shot) : Dude(false), shot(shot)
    {
        flags = Uncounted;
        radius = 10;
        placeRandomlyInArena(this);
    }
    void draw() override {}
    void update() override
    {
        // The blast is credited to the shot held by the scene, with 1000 fragments, the same count
        // as maxFrags.
        blowUpBig(shot, 1000);
        alive = false;
    }
    Bullet* shot;
};
KRO_FITS_AGENT_SLOT(BigKill);

constexpr std::size_t stressShots = 60;
// With waveInterval and respawnDelay taking 50 ticks as a second, this gives two big kills a
// second.
constexpr int bigKillInterval = 25;
constexpr std::size_t maxFrags = 1000;
// Blast rings live a second each and are the costliest thing to draw (the
// big ones cover a third of the screen): ten is ten kills a second.
constexpr std::size_t maxRings = 10;
// Kinds wiped out come back together once a second; the craft a second
// after it was destroyed.
constexpr int waveInterval = 50;
constexpr int respawnDelay = 50;

}  // namespace

StressScene::StressScene(bool originalBackground)
{
    // A pool or sound manager that already exists is reused. srand(1) makes the C library's random
    // sequence start the same for each scene.
    if (!agentPool) createAgentPool();
    if (!soundMgr) createNullSoundMgr();
    srand(1);
    def = new LevelDef;
    def->retro = !originalBackground;
    def->arenaRadius = 320;   // the widest arena of the script
    player = new Player(new StressPilot);
    level = new Level(def, 1, false);
    // The state is forced to Playing here and again in every prepareTick, so a lost life or a
    // finished level never stops the scene.
    level->state = LevelState::Playing;
    creditShot = new Laser(player, Vec2(0, 0), 0);
    // The extra reference keeps the laser alive while it sits in no list. releaseAgent in the
    // destructor drops that reference.
    ++creditShot->refCount;
    for (std::size_t k = 0; k < dudeTypes.size(); ++k) {
        // Each row of dudeTypes gets a null slot before sendIn can fill it. A kind whose spawner
        // makes nothing keeps null and is sent in again at every wave.
        kindClass.push_back(nullptr);
        sendIn(k);
    }
}

StressScene::~StressScene()
{
    delete level;   // the World goes with it, before the held shot
    releaseAgent(creditShot);
    delete player;
    delete def;
}

void StressScene::sendIn(std::size_t kind)
{
    std::list<Dude*> made;
    dudeTypes[kind].spawner(made);
    for (Dude* d : made)
        currentWorld->add(d);
    // The dynamic type of the first dude made marks the kind. Later waves look for that type among
    // the living dudes.
    if (!made.empty()) kindClass[kind] = &typeid(*made.front());
    ++kinds;
}

void StressScene::prepareTick()
{
    // The first pass counts living fragments and blast rings and gathers the dynamic type of every
    // living dude.
    std::unordered_set<std::type_index> present;
    std::size_t frags = 0, rings = 0;
    for (Dude* d : currentWorld->dudes)
        if (d->alive) {
            present.insert(typeid(*d));
            if (dynamic_cast<Frag*>(d)) ++frags;
            if (dynamic_cast<BlastWave*>(d)) ++rings;
        }
    // The oldest go first; they are the first in the list.
    for (Dude* d : currentWorld->dudes) {
        // With 1180 fragments and 4 rings, the first 180 living fragments are marked dead, the
        // rings are left alone, and the loop stops once both counts are within bounds.
        if (frags <= maxFrags && rings <= maxRings) break;
        if (!d->alive) continue;
        if (frags > maxFrags && dynamic_cast<Frag*>(d)) {
            d->alive = false;
            --frags;
        } else if (rings > maxRings && dynamic_cast<BlastWave*>(d)) {
            d->alive = false;
            --rings;
        }
    }
    if (tick % waveInterval == 0)
        for (std::size_t k = 0; k < kindClass.size(); ++k)
            if (!kindClass[k] || !present.count(*kindClass[k])) sendIn(k);

    std::size_t flying = 0;
    for (Bullet* s : currentWorld->shots)
        if (s->alive) ++flying;
    // Living shots are topped back up to 60 with lasers at random headings; 52 alive adds 8.
    for (; flying < stressShots; ++flying)
        appendHeld(currentWorld->shots, new Laser(player, Vec2(0, 0), kroTwoPi * randomUnit()));

    // A big kill is added on ticks 0, 25, 50 and so on.
    if (tick % bigKillInterval == 0) currentWorld->add(new BigKill(creditShot));

    // Back after a second, as the level's restart would bring it.
    if (!player->alive && ++deadTicks > respawnDelay) {
        // deadTicks counts only while the player is dead and must exceed 50, so the respawn comes
        // on the 51st dead tick.
        player->respawn();
        deadTicks = 0;
    }
    // Lives are pinned at 3 so the scene never runs out of them.
    player->lives = 3;
    level->state = LevelState::Playing;
    ++tick;
}

void StressScene::levelTick()
{
    level->update();
}
