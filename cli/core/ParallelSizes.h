#pragma once

#include "cli/core/Processors.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace gdf::cli {

// Runs make(i) for every i below count on as many threads as the process may keep busy
// (UsableProcessors, at most maxThreads), and use(i, result) on the calling thread in the order
// of i, each as soon as its result is there. At most twice as many results as threads wait to
// be used, so a long list does not pile up in memory. The first failure in the order of i, of
// make or of use, stops the run: no later use happens, and the error travels on once every
// thread has finished. Where one thread is all there is to use (a single item, one
// processor), everything runs on the calling thread, with no thread started.
template <typename Result, typename Make, typename Use>
void ForEachInOrder(size_t count, const Make& make, const Use& use, size_t maxThreads = SIZE_MAX) {
    const size_t threads = std::min<size_t>({UsableProcessors(), maxThreads, count});
    if (threads <= 1) {
        for (size_t i = 0; i < count; ++i) {
            use(i, make(i));
        }
        return;
    }
    const size_t window = 2 * threads;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<Result>> results(count);
    std::vector<std::exception_ptr> errors(count);
    std::vector<bool> done(count, false);
    size_t next = 0;
    size_t used = 0;
    bool stop = false;

    auto work = [&] {
        for (;;) {
            size_t i = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stop || next >= count || next < used + window; });
                if (stop || next >= count) {
                    return;
                }
                i = next++;
            }
            std::optional<Result> result;
            std::exception_ptr error;
            try {
                result.emplace(make(i));
            } catch (...) {
                error = std::current_exception();
            }
            {
                std::lock_guard lock(mutex);
                results[i] = std::move(result);
                errors[i] = error;
                done[i] = true;
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (size_t t = 0; t < threads; ++t) {
        pool.emplace_back(work);
    }
    std::exception_ptr failure;
    for (size_t i = 0; i < count && !failure; ++i) {
        std::optional<Result> result;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return bool(done[i]); });
            failure = errors[i];
            result = std::move(results[i]);
            results[i].reset();
        }
        if (!failure) {
            try {
                use(i, *result);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        {
            std::lock_guard lock(mutex);
            ++used;
            stop = stop || bool(failure);
        }
        changed.notify_all();
    }
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace gdf::cli
