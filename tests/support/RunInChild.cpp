/*
 * Forks a child for a job and brings the job's text back through a pipe. The parent reads until
 * the pipe closes or the deadline passes, then reaps the child and picks the answer from how it
 * ended. Failures of the set-up itself come back as text too, beginning with "parent:" or
 * "child:".
 */
#include "RunInChild.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <exception>
#include <fstream>
#include <string>

#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

// write may take only part of the text, so the loop goes on from done; an error other than an
// interruption drops the rest.
void WriteAll(int handle, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t written = write(handle, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        done += static_cast<size_t>(written);
    }
}

std::string RunJob(const std::function<std::string()>& job) {
    // Groups go first and the user last, since after setuid the process may no longer change its
    // groups.
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)) {
        return "child: cannot become nobody";
    }
    // An exception must not leave the child's branch, or it would unwind into the child's copy of
    // the test program.
    try {
        return job();
    } catch (const std::exception& error) {
        return std::string("child: unexpected exception: ") + error.what();
    } catch (...) {
        return "child: unexpected exception";
    }
}

} // namespace

std::string RunInChild(const std::function<std::string()>& job, int seconds) {
    int FPipe[2];
    if (pipe(FPipe) != 0) {
        return "parent: cannot create a pipe";
    }
    pid_t child = fork();
    if (child < 0) {
        close(FPipe[0]);
        close(FPipe[1]);
        return "parent: cannot fork";
    }
    if (child == 0) {
        close(FPipe[0]);
        WriteAll(FPipe[1], RunJob(job));
        // _exit skips the exit handlers and the flushing of output buffers copied from the parent,
        // which would otherwise happen twice.
        _exit(0);
    }
    // While the parent holds a write end open, read would never report the end of the output.
    close(FPipe[1]);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    bool late = false;
    std::string output;
    char chunk[4096];
    for (;;) {
        if (seconds > 0) {
            // The time left is worked out anew each round, so neither output nor signals extend
            // the deadline.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd ready{FPipe[0], POLLIN, 0};
            const int polled = left.count() > 0 ? poll(&ready, 1, int(left.count())) : 0;
            if (polled < 0 && errno == EINTR) {
                continue;
            }
            if (polled == 0) {
                late = true;
                kill(child, SIGKILL);
                break;
            }
        }
        ssize_t got = read(FPipe[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        output.append(chunk, static_cast<size_t>(got));
    }
    close(FPipe[0]);
    int status = 0;
    // A killed child is waited for as well, so none stays behind as a zombie.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested before the signal, as the parent's own SIGKILL would otherwise be reported as a
    // crash.
    if (late) {
        return "child killed, still running after " + std::to_string(seconds) + " s: " + output;
    }
    if (!WIFEXITED(status)) {
        return "child killed by signal " + std::to_string(WTERMSIG(status)) + " after: " + output;
    }
    return output;
}

size_t MappedData() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // A line "VmData: 2048 kB" gives 2048 * 1024 = 2097152; stoull skips the blanks and stops
        // at the unit. Without such a line the result is 0.
        if (line.starts_with("VmData:")) {
            return size_t(std::stoull(line.substr(7))) * 1024;
        }
    }
    return 0;
}
