#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gdf::cli {

// The processors the process may keep busy at once: those of its CPU affinity
// (sched_getaffinity, which taskset and container runtimes narrow), fewer where the CPU quota
// of its cgroup or of a cgroup above it allows fewer. At least 1.
size_t UsableProcessors();

// The whole processors a CPU quota of quota microseconds in every period of period
// microseconds keeps busy, rounded up; nothing for no quota (a negative or zero value, or a
// zero period).
std::optional<size_t> QuotaProcessors(long long quota, long long period);

// The quota of a cgroup v2 cpu.max text ("150000 100000"; "max 100000" is none).
std::optional<size_t> CpuMaxProcessors(std::string_view text);

// The lowest quota of the cgroup and those above it, as /proc/self/cgroup (given as text)
// names them, read from the cgroup file systems mounted under root ("/sys/fs/cgroup"):
// cpu.max of cgroup v2, cpu.cfs_quota_us and cpu.cfs_period_us of v1's cpu controller.
std::optional<size_t> CgroupProcessors(const std::string& root, std::string_view procCgroup);

} // namespace gdf::cli
