/*
 * Works out how many processors the process may use, as the smaller of its CPU affinity and the
 * lowest CPU quota among its cgroups. UsableProcessors passes the text of /proc/self/cgroup to
 * CgroupProcessors, which reads the quota files of each level and has CpuMaxProcessors (v2) or
 * QuotaProcessors (v1) turn them into counts. A file that cannot be read or a number that cannot
 * be parsed becomes an empty optional, which means no limit and not a limit of 0. Nothing is
 * cached, so each call reads the files again.
 */
#include "cli/core/Processors.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include <sched.h>

namespace gdf::cli {

namespace {

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        return std::nullopt;
    }
    // Read to the end instead of by size, since files under /proc report a size of 0. An empty
    // file gives an empty string, not nullopt.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Takes the number off the front of text, so that repeated calls read one number after another:
// "150000 100000" gives 150000, then 100000. On failure text stays at the word that is no number.
std::optional<long long> NumberAt(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) {
        text.remove_prefix(1);
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) {
        return std::nullopt;
    }
    text.remove_prefix(size_t(end - text.data()));
    return value;
}

// An empty side means no limit, so the other side wins; two empty sides stay empty.
std::optional<size_t> Lower(std::optional<size_t> a, std::optional<size_t> b) {
    if (!a || !b) {
        return a ? a : b;
    }
    return std::min(*a, *b);
}

// The cgroup and each one above it, deepest first: "/a/b", "/a", "".
std::vector<std::string> CgroupAndAncestors(std::string_view path) {
    std::vector<std::string> levels;
    std::string level(path);
    // Makes "/" into "", so the root is listed once and appending a level to a mount gives no
    // double slash.
    while (!level.empty() && level.back() == '/') {
        level.pop_back();
    }
    for (;;) {
        levels.push_back(level);
        const size_t slash = level.rfind('/');
        if (level.empty() || slash == std::string::npos) {
            return levels;
        }
        level.resize(slash);
    }
}

// Compares whole names between commas, so "cpu" is found in "cpu,cpuacct" but not in "cpuset".
bool ListsController(std::string_view controllers, std::string_view wanted) {
    for (size_t start = 0; start <= controllers.size();) {
        // For the last name find gives npos, which min turns into the end of the list; start then
        // passes the size and the loop ends.
        const size_t comma = std::min(controllers.find(',', start), controllers.size());
        if (controllers.substr(start, comma - start) == wanted) {
            return true;
        }
        start = comma + 1;
    }
    return false;
}

// Starts with a mask of 1024 processors and doubles it, up to 2^20, while the kernel answers that
// it is too small. Other failures end in the hardware count, which may itself be 0 when unknown
// and is then raised to 1.
size_t AffinityProcessors() {
    for (size_t cpus = 1024; cpus <= (size_t(1) << 20); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (!set) {
            break;
        }
        const size_t bytes = CPU_ALLOC_SIZE(cpus);
        const int result = sched_getaffinity(0, bytes, set);
        const int count = result == 0 ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (result == 0) {
            return size_t(std::max(count, 1));
        }
        if (errno != EINVAL) {
            break; // EINVAL: the kernel's mask is larger than this one
        }
    }
    return std::max(std::thread::hardware_concurrency(), 1U);
}

} // namespace

std::optional<size_t> QuotaProcessors(long long quota, long long period) {
    if (quota <= 0 || period <= 0) {
        return std::nullopt;
    }
    // 150000 in 100000 gives 1 and a remainder, so 2; 200000 gives exactly 2. Testing the
    // remainder avoids the overflow that adding period - 1 to quota could cause.
    return size_t(quota / period + (quota % period != 0 ? 1 : 0));
}

std::optional<size_t> CpuMaxProcessors(std::string_view text) {
    // The order of these two calls matters, as each moves text forward. At "max 100000" both stop
    // at the word and give nothing.
    const std::optional<long long> quota = NumberAt(text);
    const std::optional<long long> period = NumberAt(text);
    return quota && period ? QuotaProcessors(*quota, *period) : std::nullopt;
}

std::optional<size_t> CgroupProcessors(const std::string& root, std::string_view procCgroup) {
    std::optional<size_t> lowest;
    while (!procCgroup.empty()) {
        const size_t end = std::min(procCgroup.find('\n'), procCgroup.size());
        const std::string_view line = procCgroup.substr(0, end);
        // The min covers a last line without a newline, where end + 1 would lie beyond the text.
        procCgroup.remove_prefix(std::min(end + 1, procCgroup.size()));
        // hierarchy-ID:controllers:path; v2's hierarchy names no controllers.
        const size_t first = line.find(':');
        const size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) {
            continue;
        }
        // "4:cpu,cpuacct:/a" gives the controllers "cpu,cpuacct" and the path "/a"; "0::/a" gives
        // no controllers. Colons after the second stay in the path.
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string_view path = line.substr(second + 1);
        if (controllers.empty()) {
            // Beside v1's hierarchies, v2's is mounted at unified/.
            const std::string mount =
                ReadText(root + "/cgroup.controllers") ? root : root + "/unified";
            // A limit on a higher cgroup also binds those below it, so every level is read and the
            // lowest quota kept.
            for (const std::string& level : CgroupAndAncestors(path)) {
                if (const auto text = ReadText(mount + level + "/cpu.max")) {
                    lowest = Lower(lowest, CpuMaxProcessors(*text));
                }
            }
        } else if (ListsController(controllers, "cpu")) {
            // The controller's mount may be named after the full list, as in "cpu,cpuacct", or
            // just "cpu". The second name is tried only if the first has both quota files at no
            // level.
            for (const std::string& mount :
                 {root + "/" + std::string(controllers), root + "/cpu"}) {
                bool found = false;
                for (const std::string& level : CgroupAndAncestors(path)) {
                    const auto quota = ReadText(mount + level + "/cpu.cfs_quota_us");
                    const auto period = ReadText(mount + level + "/cpu.cfs_period_us");
                    if (!quota || !period) {
                        continue;
                    }
                    // Set even when the quota turns out to be -1: the files show that this is the
                    // right mount, though it sets no limit.
                    found = true;
                    std::string_view quotaText = *quota;
                    std::string_view periodText = *period;
                    const auto q = NumberAt(quotaText);
                    const auto p = NumberAt(periodText);
                    if (q && p) {
                        lowest = Lower(lowest, QuotaProcessors(*q, *p));
                    }
                }
                if (found) {
                    break;
                }
            }
        }
    }
    return lowest;
}

size_t UsableProcessors() {
    const size_t affinity = AffinityProcessors();
    const std::optional<std::string> cgroup = ReadText("/proc/self/cgroup");
    const std::optional<size_t> quota =
        cgroup ? CgroupProcessors("/sys/fs/cgroup", *cgroup) : std::nullopt;
    return std::max<size_t>(1, quota ? std::min(affinity, *quota) : affinity);
}

} // namespace gdf::cli
