// Process start to the first title frame: build/kro is started in a scratch
// working directory (its own options and high-score files, the source tree's
// data) with KRO_EXIT_AFTER_FIRST_FRAME set, which makes it print "first
// frame" after the title screen's first swap and stop. Needs an X server.
// The figure includes the sound start-up on SDL's dummy driver.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/benchkit.h"

namespace {

std::string makeScratchDir()
{
    char pattern[] = "/tmp/kro-bench-XXXXXX";
    if (!mkdtemp(pattern)) return "";
    std::string dir = pattern;
    std::string link = dir + "/data";
    if (symlink(KRO_SOURCE_DIR "/data", link.c_str()) != 0) return "";
    return dir;
}

void removeScratchDir(const std::string& dir)
{
    const char* files[] = {"/data", "/highscores", "/.kro_options"};
    for (const char* f : files)
        unlink((dir + f).c_str());
    rmdir(dir.c_str());
}

// One run; false with the reason when the game did not reach its title.
bool startOnce(const std::string& dir, const char* program, const char* option, Samples& samples,
               benchmark::State& state, long* peakKB, std::string* error)
{
    int out[2];
    if (pipe(out) != 0) {
        *error = "pipe failed";
        return false;
    }
    samples.start();
    pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        dup2(out[1], STDOUT_FILENO);
        close(out[1]);
        if (chdir(dir.c_str()) != 0) _exit(127);
        setenv("KRO_EXIT_AFTER_FIRST_FRAME", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(program, program, option, (char*)nullptr);
        _exit(127);
    }
    close(out[1]);
    if (child < 0) {
        close(out[0]);
        *error = "fork failed";
        return false;
    }
    std::string seen;
    char buffer[256];
    bool reached = false;
    ssize_t n;
    while (!reached && (n = read(out[0], buffer, sizeof buffer)) > 0) {
        seen.append(buffer, (std::size_t)n);
        reached = seen.find("first frame\n") != std::string::npos;
    }
    if (reached) samples.stop(state);
    close(out[0]);

    int status = 0;
    struct rusage usage;
    wait4(child, &status, 0, &usage);
    if (usage.ru_maxrss > *peakKB) *peakKB = usage.ru_maxrss;
    if (!reached) {
        *error = std::string(program) + " stopped before its first frame (status " +
                 std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        return false;
    }
    return true;
}

// A program started once per iteration: median and maximum time to its first
// frame, and its own peak resident memory.
void startToFirstFrame(benchmark::State& state, const char* program, const char* option)
{
    if (!getenv("DISPLAY")) {
        state.SkipWithError("no X server: DISPLAY is not set");
        return;
    }
    std::string dir = makeScratchDir();
    if (dir.empty()) {
        state.SkipWithError("no scratch directory");
        return;
    }
    Samples samples;
    long peakKB = 0;
    std::string error;
    for (auto _ : state) {
        if (!startOnce(dir, program, option, samples, state, &peakKB, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    samples.report(state);
    // The started program's peak, not this launcher's.
    state.counters["peak_rss_mb"] = peakKB / 1024.0;
    state.counters.erase("shared_rss_mb");
    state.counters.erase("private_rss_mb");
    removeScratchDir(dir);
}

void BM_StartToTitleFrame(benchmark::State& state)
{
    startToFirstFrame(state, KRO_BINARY_DIR "/kro", "-window");
}
BENCHMARK(BM_StartToTitleFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The same for a bare OpenGL window: what SDL, X and Mesa cost before the
// game does anything.
void BM_BareWindowFirstFrame(benchmark::State& state)
{
    startToFirstFrame(state, KRO_BINARY_DIR "/bench/gl_first_frame", nullptr);
}
BENCHMARK(BM_BareWindowFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
