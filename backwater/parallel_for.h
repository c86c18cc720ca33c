// Independent computations on all hardware threads, where the build has
// them (CHANNEL_THREADS); elsewhere, as in the Windows and web builds, one
// after the other. Whatever the count of threads, each computation is the
// same function of its index, so the results are the same bits.
#pragma once

#include <cstdlib>

#if CHANNEL_THREADS
#include <thread>
#include <vector>
#endif

// The workers to use for `count` computations: `wanted` (0: as many as the
// hardware has threads), at least 1, at most count.
inline int workerCount(int wanted, long count) {
#if CHANNEL_THREADS
    if (wanted <= 0) wanted = static_cast<int>(std::thread::hardware_concurrency());
#else
    wanted = 1;
#endif
    if (wanted <= 0) wanted = 1;
    if (count < wanted) wanted = count < 1 ? 1 : static_cast<int>(count);
    return wanted;
}

// The count of threads a user asks for: a whole number from 1 to
// MAX_THREADS, read from `text` into `threads`; false for anything else.
constexpr int MAX_THREADS = 256;
inline bool readThreadCount(const char* text, int& threads) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || n < 1 || n > MAX_THREADS) return false;
    threads = static_cast<int>(n);
    return true;
}

// Calls work(worker, k) for every k in [0, count), worker k % workers, on
// `workers` threads (the caller's among them), and returns when all are
// done.
template <class Work>
void parallelFor(long count, int workers, Work work) {
    auto run = [&](int worker) {
        for (long k = worker; k < count; k += workers) work(worker, k);
    };
#if CHANNEL_THREADS
    if (workers > 1) {
        std::vector<std::thread> threads;
        for (int t = 1; t < workers; ++t) threads.emplace_back(run, t);
        run(0);
        for (std::thread& t : threads) t.join();
        return;
    }
#endif
    for (int t = 0; t < workers; ++t) run(t);
}
