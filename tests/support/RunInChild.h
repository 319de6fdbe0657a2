#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Runs job in a forked child and returns the text it returned. When the tests run as root,
// the child first becomes nobody (65534), so that permission checks apply to it. The child
// also isolates what the job changes in the process: working folder, limits, signals. Given
// seconds, a child still running after that long is killed and the text says so.
std::string RunInChild(const std::function<std::string()>& job, int seconds = 0);

// The data this process maps now (VmData), in bytes: what a job bounds a child's RLIMIT_DATA
// from, as the child starts with its parent's mappings.
size_t MappedData();
