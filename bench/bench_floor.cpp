// The machine's floor under the stress tick's maximum: the driver's
// rasterizer threads sleep between frames and are woken for each one. This
// wakes as many threads as there are CPUs for about a millisecond of work
// each, a tick apart, and times the round trip; no game code runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "support/benchkit.h"

namespace {

class WorkerPool {
public:
    explicit WorkerPool(unsigned count)
    {
        for (unsigned i = 0; i < count; ++i) threads.emplace_back([this] { work(); });
    }
    ~WorkerPool()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            quitting = true;
        }
        wake.notify_all();
        for (std::thread& t : threads) t.join();
    }
    // Wakes every worker and waits until all have done their share.
    void round()
    {
        std::unique_lock<std::mutex> lock(mutex);
        finished = 0;
        ++generation;
        wake.notify_all();
        allDone.wait(lock, [this] { return finished == threads.size(); });
    }

private:
    void work()
    {
        unsigned seen = 0;
        volatile double sink = 0;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return quitting || generation != seen; });
            if (quitting) return;
            seen = generation;
            lock.unlock();
            for (int i = 0; i < 250000; ++i) sink = sink + i * 0.5;   // about 1 ms
            lock.lock();
            if (++finished == threads.size()) allDone.notify_one();
        }
    }

    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable wake, allDone;
    unsigned generation = 0;
    std::size_t finished = 0;
    bool quitting = false;
};

void BM_ThreadWakeFloor(benchmark::State& state)
{
    unsigned cpus = std::thread::hardware_concurrency();
    WorkerPool pool(cpus ? cpus : 1);
    Samples samples;
    for (auto _ : state) {
        samples.start();
        pool.round();
        samples.stop(state);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));   // the rest of a tick
    }
    samples.report(state);
}
BENCHMARK(BM_ThreadWakeFloor)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMillisecond);

}  // namespace
