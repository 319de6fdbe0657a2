#pragma once

#include "cli/core/Processors.h"
#include "files/ReplacingFile.h"
#include "gdfont/TGdFontWriter.h"
#include "text/FontFamilies.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace gdf::cli {

// How ForEachInOrder starts each of its threads: start(work) gives a thread running work().
struct StartThread {
    template <typename Work> std::thread operator()(const Work& work) const {
        return std::thread(work);
    }
};

// Runs make(i) for every i below count on as many threads as the process may keep busy
// (UsableProcessors, at most maxThreads), and use(i, result) on the calling thread in the order
// of i, each as soon as its result is there. At most twice as many results as threads wait to
// be used, so a long list does not pile up in memory. The first failure in the order of i, of
// make or of use, stops the run: no later use happens, and the error travels on once every
// thread has finished. Where one thread is all there is to use (a single item, one
// processor), everything runs on the calling thread, with no thread started. A thread that
// cannot be started (start throws) fails the run the same way, after the threads started
// before it have stopped.
template <typename Result, typename Make, typename Use, typename Start = StartThread>
void ForEachInOrder(size_t count, const Make& make, const Use& use, size_t maxThreads = SIZE_MAX,
                    const Start& start = {}) {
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
    // However the calling thread leaves, every thread started is stopped and joined first: a
    // thread destroyed while still joinable would end the process.
    std::vector<std::thread> pool;
    const auto joinAll = [&] {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
        for (std::thread& thread : pool) {
            thread.join();
        }
    };
    struct JoinOnExit {
        const decltype(joinAll)& Join;
        ~JoinOnExit() { Join(); }
    } joinOnExit{joinAll};
    pool.reserve(threads);
    for (size_t t = 0; t < threads; ++t) {
        pool.push_back(start(work));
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
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Writes one GD font file an output, in the list's order, as ForEachInOrder does: draw(i)
// gives the cells of file i, on a worker; write(writer, cells) writes cells into a writer. A
// file is written and synced on the worker that drew it, as an unnamed file until its turn,
// when it only takes its name; an output that takes every byte at once (a file written in
// place, the standard output) is written in its turn. The folders are synced once each at
// the end, also after a failure, for the files put in place until then; a failure leaves the
// later files as they were.
template <typename Cells, typename Draw, typename Write>
void WriteFilesInOrder(const std::vector<gdf::files::OutputFile>& files, const Draw& draw,
                       const Write& write, size_t maxThreads = SIZE_MAX) {
    struct Prepared {
        std::unique_ptr<gdf::gdfont::TGdFontWriter> Writer;
        std::optional<Cells> Kept; // the cells, for an output written in its turn
    };
    gdf::files::FolderSyncs folders;
    ForEachInOrder<Prepared>(
        files.size(),
        [&](size_t i) {
            Cells cells = draw(i);
            // Each size is drawn once: what the thread keeps of it is no use to the next.
            gdf::text::ReleaseFontSizes();
            Prepared prepared{std::make_unique<gdf::gdfont::TGdFontWriter>(files[i]), {}};
            if (prepared.Writer->WritesThrough()) {
                prepared.Kept.emplace(std::move(cells));
            } else {
                write(*prepared.Writer, cells);
                prepared.Writer->Sync();
            }
            return prepared;
        },
        [&](size_t, const Prepared& prepared) {
            if (prepared.Kept) {
                write(*prepared.Writer, *prepared.Kept);
            }
            prepared.Writer->Close(&folders);
        },
        maxThreads);
    folders.SyncAll();
}

} // namespace gdf::cli
