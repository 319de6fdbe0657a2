/*
 * Checks how many processors a batch may use and whether its threads keep to that number. Tables
 * of cgroup texts and small trees of cgroup files go to the quota functions, which answer nullopt
 * where no quota applies. The pool itself, ForEachInOrder, is then run twice over: in a child
 * process with a narrowed affinity, where the items count the threads while they run, and with a
 * start function that throws at a chosen thread.
 */
#include "cli/core/ParallelSizes.h"
#include "cli/core/Processors.h"

#include "FileFixtures.h"
#include "RunInChild.h"
#include "TestRows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sched.h>
#include <sys/stat.h>

using namespace gdf::cli;

namespace {

// The threads of this process, the calling one included.
size_t TaskCount() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) {
        // The calling thread is itself a task, so 0 can only mean that the folder could not be
        // opened.
        return 0;
    }
    size_t count = 0;
    while (const dirent* entry = readdir(tasks)) {
        // The folder has one entry per thread, named by its number; the test on the dot drops "."
        // and "..".
        count += entry->d_name[0] != '.';
    }
    closedir(tasks);
    return count;
}

// The first count processors of the process's affinity; fewer when it has fewer.
cpu_set_t FirstProcessors(int count) {
    cpu_set_t all;
    CPU_ZERO(&all);
    // If this call fails, the set stays empty, so the result is empty too and the affinity test
    // skips its case.
    sched_getaffinity(0, sizeof all, &all);
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    // Processor numbers may have gaps: with an affinity of 2, 5 and 7 and a count of 2, the result
    // is 2 and 5.
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&chosen) < count; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &chosen);
        }
    }
    return chosen;
}

// A file with its folders made first.
bool MakeFile(const std::string& root, const std::string& path, const std::string& bytes) {
    for (size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        // For "a/b/cpu.max" this makes "a", then "a/b". The result is ignored because an earlier
        // file of the row may have made the folder already; a folder that is really missing makes
        // the write below fail.
        mkdir((root + "/" + path.substr(0, slash)).c_str(), 0755);
    }
    return WriteFile(root + "/" + path, bytes);
}

struct CpuMaxRow {
    const char* name;
    std::string text;
    std::optional<size_t> processors;
};

std::ostream& operator<<(std::ostream& out, const CpuMaxRow& row) {
    return out << row.name;
}

// The text is a quota and a period in microseconds, and the answer is their quotient rounded up:
// 150000 / 100000 is 1.5, so 2, and 10000 / 100000 is 0.1, so 1. A missing or zero period means no
// limit.
const CpuMaxRow CpuMaxRows[] = {
    {"no limit", "max 100000\n", std::nullopt},
    {"two whole", "200000 100000\n", 2},
    {"a part rounds up", "150000 100000\n", 2},
    {"less than one", "10000 100000\n", 1},
    {"no period", "200000", std::nullopt},
    {"zero period", "200000 0", std::nullopt},
    {"empty", "", std::nullopt},
};

class CpuMax : public testing::TestWithParam<CpuMaxRow> {};

TEST_P(CpuMax, QuotaInProcessors) {
    EXPECT_EQ(CpuMaxProcessors(GetParam().text), GetParam().processors);
}

INSTANTIATE_TEST_SUITE_P(, CpuMax, testing::ValuesIn(CpuMaxRows), RowName());

// One made-up machine: procCgroup has the form of /proc/self/cgroup, and files is a flat list in
// which paths and texts alternate, so its length must be even.
struct CgroupRow {
    const char* name;
    std::string procCgroup;
    std::vector<std::string> files; // path under the root, then its text
    std::optional<size_t> processors;
};

std::ostream& operator<<(std::ostream& out, const CgroupRow& row) {
    return out << row.name;
}

// In the first row the cgroup has no limit of its own, so the 3 of its parent holds; in the second
// its own 1 is below that 3. In v1 a quota of -1 means none, and 250000 / 100000 is 2.5, so 3. The
// docker row makes no folder for its cgroup, so the files at the root decide: 100000 / 50000 is 2.
const CgroupRow CgroupRows[] = {
    {"v2, the lowest of the cgroup and those above",
     "0::/a/b\n",
     {"cgroup.controllers", "cpu", "a/cpu.max", "300000 100000", "a/b/cpu.max", "max 100000"},
     3},
    {"v2, the cgroup's own is lower",
     "0::/a/b\n",
     {"cgroup.controllers", "cpu", "a/cpu.max", "300000 100000", "a/b/cpu.max", "100000 100000"},
     1},
    {"v2 beside v1, no quota",
     "1:cpu:/\n0::/\n",
     {"unified/cgroup.controllers", "", "cpu/cpu.cfs_quota_us", "-1\n", "cpu/cpu.cfs_period_us",
      "100000\n"},
     std::nullopt},
    {"v1, cpu with cpuacct",
     "4:memory:/m\n3:cpu,cpuacct:/job\n",
     {"cpu,cpuacct/job/cpu.cfs_quota_us", "250000\n", "cpu,cpuacct/job/cpu.cfs_period_us",
      "100000\n"},
     3},
    {"v1, a cgroup the container does not show; its own root limits",
     "2:cpu:/docker/1234\n",
     {"cpu/cpu.cfs_quota_us", "100000\n", "cpu/cpu.cfs_period_us", "50000\n"},
     2},
    {"nothing mounted", "0::/a\n", {}, std::nullopt},
};

class CgroupQuota : public testing::TestWithParam<CgroupRow> {};

TEST_P(CgroupQuota, LowestOfTheCgroupAndThoseAbove) {
    const CgroupRow& row = GetParam();
    TemporaryFolder root;
    ASSERT_TRUE(root.Valid());
    for (size_t i = 0; i + 1 < row.files.size(); i += 2) {
        ASSERT_TRUE(MakeFile(root.Path(), row.files[i], row.files[i + 1]));
    }
    EXPECT_EQ(CgroupProcessors(root.Path(), row.procCgroup), row.processors);
}

INSTANTIATE_TEST_SUITE_P(, CgroupQuota, testing::ValuesIn(CgroupRows), RowName());

struct AffinityRow {
    const char* name;
    int processors;
    int threads; // the batch's workers and the thread that uses results
};

std::ostream& operator<<(std::ostream& out, const AffinityRow& row) {
    return out << row.name;
}

const AffinityRow AffinityRows[] = {
    {"one processor: no thread started", 1, 1},
    {"two processors: two workers", 2, 3},
};

class BatchThreads : public testing::TestWithParam<AffinityRow> {};

// A batch of many items, in a child whose affinity allows fewer processors than the machine
// has, as taskset and container runtimes allow them.
TEST_P(BatchThreads, FollowTheAffinity) {
    const int processors = GetParam().processors;
    const cpu_set_t available = FirstProcessors(processors);
    if (CPU_COUNT(&available) < processors) {
        GTEST_SKIP() << "the tests may run on fewer processors than this case needs";
    }
    // The affinity is narrowed in a child so that the tests after this one keep the full set. The
    // result comes back as text, and an error message there can never equal the expected number.
    const std::string seen = RunInChild([processors] {
        const cpu_set_t chosen = FirstProcessors(processors);
        // This has to come before the batch: it acts on the calling thread, and threads started
        // later inherit the set from it.
        if (sched_setaffinity(0, sizeof chosen, &chosen) != 0) {
            return std::string("cannot narrow the affinity");
        }
        // An emulator may run threads of its own in the process; count the batch's alone.
        const size_t before = TaskCount();
        // Starting from the count before the batch makes the result 1 when no thread is added.
        std::atomic<size_t> most = before;
        ForEachInOrder<int>(
            64,
            [&](size_t i) {
                size_t now = TaskCount();
                // Raises the maximum without a lock. A failed exchange loads the current value
                // into was, and the loop ends once the maximum is at least now.
                for (size_t was = most; now > was && !most.compare_exchange_weak(was, now);) {
                }
                return int(i);
            },
            [](size_t, int) {});
        // The added 1 is the calling thread, which is already part of before: 1 before and 3 at
        // the peak give 3, and so do 2 before and 4 at the peak.
        return std::to_string(most.load() - before + 1);
    });
    EXPECT_EQ(seen, std::to_string(GetParam().threads));
}

INSTANTIATE_TEST_SUITE_P(, BatchThreads, testing::ValuesIn(AffinityRows), RowName());

// A thread that cannot be started, at each place in the pool: the run fails with that error,
// uses nothing, and returns once the threads started before it have finished, where an abandoned
// joinable thread would have ended the process.
class UnstartableThread : public testing::TestWithParam<int> {};

TEST_P(UnstartableThread, FailsTheRunAfterTheOthersStop) {
    constexpr size_t Threads = 3;
    if (UsableProcessors() < Threads) {
        GTEST_SKIP() << "the tests may run on fewer processors than this case needs";
    }
    const int failing = GetParam();
    int starts = 0;
    std::atomic<int> finished = 0;
    int used = 0;
    // Stands in for the pool's way of starting a thread. It throws at the chosen call and
    // otherwise starts a real thread, which counts itself once its work has returned.
    const auto start = [&](const auto& work) {
        if (++starts == failing) {
            throw std::system_error(EAGAIN, std::generic_category(), "no thread");
        }
        // The work is copied into the thread, but finished is held by reference, so the run must
        // not return before these threads have ended.
        return std::thread([&finished, work] {
            work();
            ++finished;
        });
    };
    try {
        ForEachInOrder<int>(
            64, [](size_t i) { return int(i); }, [&](size_t, int) { ++used; }, Threads, start);
        ADD_FAILURE() << "the run did not fail";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), EAGAIN);
    }
    // No further start is tried after the one that failed.
    EXPECT_EQ(starts, failing);
    EXPECT_EQ(used, 0);
    // With the third start failing, the two threads before it must have run to their end by now.
    EXPECT_EQ(finished.load(), failing - 1);
}

// Test names may hold only letters, digits and underscores, hence "thread_1" and so on.
INSTANTIATE_TEST_SUITE_P(, UnstartableThread, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return "thread_" + std::to_string(info.param);
                         });

} // namespace
