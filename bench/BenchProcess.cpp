/*
 * Times work in separate processes, each reporting to this one over a pipe. One way forks and runs
 * a function in the child, which measures itself and sends the seconds back; the other spawns a
 * program and measures from here until its first byte arrives. Both close the parent's write end
 * before reading, so a child that dies without reporting ends the read instead of blocking it.
 * Both collect the child with waitpid before they return or throw for a missing report.
 */
#include "BenchProcess.h"

#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A pipe may deliver fewer bytes than asked for, so this loops until count bytes are in. End of
// file or an error before that gives false, with the buffer possibly partly filled.
bool ReadAll(int handle, void* buffer, size_t count) {
    auto* bytes = static_cast<char*>(buffer);
    while (count > 0) {
        const ssize_t got = read(handle, bytes, count);
        if (got <= 0) {
            return false;
        }
        bytes += got;
        count -= size_t(got);
    }
    return true;
}

} // namespace

double SecondsInChild(const std::function<void()>& prepare, const std::function<void()>& job) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw std::runtime_error("pipe");
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // Runs before the clock is read, so its cost stays out of the result, while the state it
        // sets up is there for job.
        prepare();
        const Clock::time_point start = Clock::now();
        job();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        (void)write(pipeEnds[1], &seconds, sizeof seconds);
        // Leaves without the exit handlers and stdio flushes that the child inherited as copies
        // from the parent, which would otherwise run a second time here.
        _exit(0);
    }
    close(pipeEnds[1]);
    double seconds = -1;
    const bool read = ReadAll(pipeEnds[0], &seconds, sizeof seconds);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read) {
        throw std::runtime_error("the child reported nothing");
    }
    return seconds;
}

double SecondsToReport(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    // The program is told this number as its last argument. The pipe's own descriptors close on
    // exec, and the dup2 in the spawn actions makes the one copy that stays open.
    constexpr int ReportHandle = 3;
    // A dup2 onto itself would leave it closed on exec.
    if (pipeEnds[1] == ReportHandle) {
        // Takes the lowest free descriptor from 4 up, so the later dup2 onto 3 has a different
        // source.
        const int other = fcntl(pipeEnds[1], F_DUPFD_CLOEXEC, ReportHandle + 1);
        close(pipeEnds[1]);
        pipeEnds[1] = other;
    }
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    words.push_back(std::to_string(ReportHandle));
    // argv and envp point into the strings of words and variables, so neither vector may change
    // between here and the spawn.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    for (char** variable = environ; *variable; ++variable) {
        const char* equals = std::strchr(*variable, '=');
        const std::string name(*variable, equals ? size_t(equals - *variable) : 0);
        bool replaced = false;
        for (const std::string& set : environment) {
            // Comparing one character past the name takes in the '=', so an inherited HOME is
            // replaced by "HOME=/x" but not by "HOMEPAGE=x".
            replaced = replaced || set.compare(0, name.size() + 1, name + "=") == 0;
        }
        if (!replaced) {
            variables.emplace_back(*variable);
        }
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], ReportHandle);
    pid_t child = 0;
    const Clock::time_point start = Clock::now();
    const int error =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    char byte = 0;
    const bool reported = error == 0 && ReadAll(pipeEnds[0], &byte, 1);
    // Taken before waitpid, so the time the program needs to end is not counted.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    close(pipeEnds[0]);
    if (error == 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    if (!reported) {
        throw std::runtime_error(program + " reported no first paint");
    }
    return seconds;
}
