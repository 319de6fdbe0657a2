#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// What a program's start costs, measured in a process of its own each time.

// The seconds job takes in a child forked from this process, which has set up nothing of its
// own before: prepare runs first and is not counted.
double SecondsInChild(const std::function<void()>& prepare, const std::function<void()>& job);

// The seconds from starting program with arguments (the last of them the number of the
// descriptor it reports on, added here) to the byte it writes there, with environment
// variables set as given ("NAME=value") on top of this process's.
double SecondsToReport(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment);
