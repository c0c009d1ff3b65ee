#pragma once
// Shared pieces of the benchmark programs: per-iteration samples with their
// median and maximum, the process's peak resident memory, a game window like
// the one main() opens, and the stress scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <list>
#include <string>
#include <typeinfo>
#include <vector>

class Dude;
class Laser;
class Level;
class Player;
struct LevelDef;

// Wall-clock times of single iterations. Google Benchmark reports means; the
// numbers to hold are medians and maxima, so each benchmark keeps its own.
class Samples {
public:
    using Clock = std::chrono::steady_clock;
    void start() { begun = Clock::now(); }
    // Ends the sample begun by start() and hands it to the manual timer.
    void stop(benchmark::State& state);
    void add(double ms) { values.push_back(ms); }
    double median() const;
    double max() const;
    // The largest sample from the given index on (0 when there is none).
    double maxFrom(std::size_t first) const;
    // median_ms, max_ms, peak_rss_mb, shared_rss_mb and private_rss_mb
    // counters.
    void report(benchmark::State& state) const;

private:
    Clock::time_point begun;
    std::vector<double> values;
};

// Peak resident set of this process so far, from the kernel, in MB.
double peakResidentMB();
// The part of the resident set now mapped from files (the libraries, the
// OpenGL driver and its compiler among them), in MB.
double sharedResidentMB();
// The part now in private memory (heap, stacks, the driver's buffers), in MB.
double privateResidentMB();

// Data files come from the source tree, wherever the benchmark runs.
void useSourceData();

// SDL video and an 800 x 600 window (the game's default size), with the font,
// sprite sheet and glow registered as main() registers them. False with the
// reason when there is no X server.
bool openGameWindow(int width, int height, std::string* error);
void closeGameWindow();

// One tick of the SDL event drain, as the scene loop does it.
void drainEvents();

// The worst moment the game has to fit into a tick: every enemy kind of the
// level script alive at once, 60 player shots in flight and, every 25 ticks,
// a big kill that adds 1000 fragments mid-pass. Once a second every kind of
// which none is left (split rocks, snake segments and loose wigglers count
// as their kind) is sent in again, a destroyed craft comes back after a
// second, and the oldest fragments beyond a thousand and the oldest blast
// rings beyond ten are taken out (the shots kill some thirty enemies a
// second here, whose big kills would pile up ten thousand fragments), so the
// scene stays equally busy for as many ticks as are asked.
class StressScene {
public:
    // originalBackground: the noise clouds (needs a window) or the retro grid.
    explicit StressScene(bool originalBackground);
    ~StressScene();
    StressScene(const StressScene&) = delete;
    StressScene& operator=(const StressScene&) = delete;

    // Tops the scene up before a tick; never timed.
    void prepareTick();
    // Level::update with the level kept in play.
    void levelTick();

    int tick = 0;
    int kinds = 0;   // enemy kinds sent in so far (respawns included)
    int deadTicks = 0;
    Player* player;
    Level* level;

private:
    void sendIn(std::size_t kind);

    LevelDef* def;
    Laser* creditShot;             // the big kills' shot, held, in no list
    std::vector<const std::type_info*> kindClass;   // by row of dudeTypes
};
