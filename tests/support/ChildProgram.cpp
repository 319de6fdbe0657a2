/*
 * Starts a child with fork and exec, feeds its standard input and collects its output through
 * pipes, then reaps it and reports how it ended. The argument and environment arrays are built
 * before the fork, so that the child has little more than system calls left to make. A fourth pipe
 * carries the errno of a failed start back to the parent, which tells a program that could not be
 * run from one that ran and failed. The command for a program of this build is put together from
 * the emulator's words and the path.
 */
#include "ChildProgram.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The environment of this process with the options' changes, as execvpe takes it.
std::vector<std::string> ChildEnvironment(const ProgramOptions& options) {
    std::vector<std::string> environment;
    // Whole names are compared: "LANG" in Unset drops "LANG=C" but keeps "LANGUAGE=de".
    const auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const bool changed =
            std::find(options.Unset.begin(), options.Unset.end(), name(variable)) !=
                options.Unset.end() ||
            std::any_of(options.Set.begin(), options.Set.end(),
                        [&](const auto& set) { return set.first == name(variable); });
        if (!changed) {
            environment.push_back(variable);
        }
    }
    // Added after the inherited entries, so a variable in both Unset and Set ends up set.
    for (const auto& [variable, value] : options.Set) {
        environment.push_back(variable + '=' + value);
    }
    return environment;
}

// The pointers lead into the strings' own buffers, so the vector must outlive them unchanged; exec
// needs the null at the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

struct Pipe {
    int Read = -1;
    int Write = -1;
    bool Open() {
        int ends[2];
        // Close-on-exec leaves the program only the copies dup2 makes as 0, 1 and 2, and lets a
        // successful exec close the status pipe.
        if (pipe2(ends, O_CLOEXEC) != 0) {
            return false;
        }
        Read = ends[0];
        Write = ends[1];
        return true;
    }
    static void Close(int& end) {
        if (end >= 0) {
            close(end);
            end = -1;
        }
    }
    ~Pipe() {
        Close(Read);
        Close(Write);
    }
};

// In the child between fork and exec: only calls that are safe there.
[[noreturn]] void Exec(const ProgramOptions& options, char** argv, char** envp, Pipe& input,
                       Pipe& output, Pipe& errors, int outputFile, Pipe& status) {
    const int out = outputFile >= 0 ? outputFile : output.Write;
    // With MergeErrors nothing writes to the errors pipe, so the parent finds it at its end and
    // Err stays free of output. The folder changes before the exec, so a relative program path
    // with a slash starts from Folder.
    if (dup2(input.Read, 0) < 0 || dup2(out, 1) < 0 ||
        dup2(options.MergeErrors ? out : errors.Write, 2) < 0 ||
        (!options.Folder.empty() && chdir(options.Folder.c_str()) != 0)) {
        const int error = errno;
        (void)!write(status.Write, &error, sizeof error);
        // Not exit, which would run the exit handlers and flush the stdio buffers copied from the
        // parent.
        _exit(127);
    }
    // An ignored signal stays ignored across exec, and the parent ignores SIGPIPE.
    signal(SIGPIPE, SIG_DFL);
    if (options.DataBytes > 0) {
        const rlimit bound{rlim_t(options.DataBytes), rlim_t(options.DataBytes)};
        if (setrlimit(RLIMIT_DATA, &bound) != 0) {
            const int error = errno;
            (void)!write(status.Write, &error, sizeof error);
            _exit(127);
        }
    }
    execvpe(argv[0], argv, envp);
    const int error = errno;
    (void)!write(status.Write, &error, sizeof error);
    _exit(127);
}

} // namespace

ProgramRun RunProgram(const std::vector<std::string>& command, const ProgramOptions& options) {
    ProgramRun run;
    if (command.empty()) {
        run.Err = "no program given";
        return run;
    }
    std::vector<std::string> arguments = command;
    std::vector<std::string> environment = ChildEnvironment(options);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);

    // A child that leaves before reading all its input must not end this process.
    signal(SIGPIPE, SIG_IGN);
    Pipe input, output, errors, status;
    if (!input.Open() || !output.Open() || !errors.Open() || !status.Open()) {
        run.Err = std::string("cannot make a pipe: ") + std::strerror(errno);
        return run;
    }
    int outputFile = -1;
    if (!options.OutputFile.empty()) {
        // Opened before the fork, so a relative path starts from this process's folder, not from
        // options.Folder.
        outputFile =
            open(options.OutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (outputFile < 0) {
            run.Err = "cannot open " + options.OutputFile + ": " + std::strerror(errno);
            return run;
        }
    }
    const pid_t child = fork();
    if (child == 0) {
        Exec(options, argv.data(), envp.data(), input, output, errors, outputFile, status);
    }
    if (outputFile >= 0) {
        close(outputFile);
    }
    if (child < 0) {
        run.Err = std::string("cannot fork: ") + std::strerror(errno);
        return run;
    }
    // The parent must give up its copies of the child's ends: while it held a write end, the reads
    // below would never see the end of the pipe.
    Pipe::Close(input.Read);
    Pipe::Close(output.Write);
    Pipe::Close(errors.Write);
    Pipe::Close(status.Write);
    int execError = 0;
    // Waits until exec closes the pipe, leaving 0, or the child sends its errno: ENOENT for a
    // missing program becomes "cannot run ...: No such file or directory".
    while (read(status.Read, &execError, sizeof execError) < 0 && errno == EINTR) {
    }
    if (execError != 0) {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        run.Err = "cannot run " + command[0] + ": " + std::strerror(execError);
        return run;
    }
    run.Started = true;

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(options.Seconds);
    size_t written = 0;
    if (options.Input.empty()) {
        // Without input the child must see the end of its standard input at once, not wait for
        // bytes.
        Pipe::Close(input.Write);
    } else {
        // Written as the child reads it, while its output is read: never blocked on either.
        fcntl(input.Write, F_SETFL, O_NONBLOCK);
    }
    while (output.Read >= 0 || errors.Read >= 0) {
        pollfd ends[3];
        nfds_t count = 0;
        for (const int end : {output.Read, errors.Read}) {
            if (end >= 0) {
                ends[count++] = {end, POLLIN, 0};
            }
        }
        if (input.Write >= 0) {
            ends[count++] = {input.Write, POLLOUT, 0};
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // With no time left this gives 0, as poll does when it times out; with Seconds 0 the first
        // pass already ends in the kill.
        const int ready = left > 0 ? poll(ends, count, int(left)) : 0;
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            run.Late = true;
            kill(child, SIGKILL);
            break;
        }
        for (nfds_t i = 0; i < count; ++i) {
            // Tests for any event, since a closed pipe may report POLLHUP without POLLIN; the read
            // then gives 0 and the end is closed.
            if (ends[i].revents == 0) {
                continue;
            }
            if (ends[i].fd == input.Write) {
                // A pipe may take only part: after 65536 of 100000 bytes, the other 34464 wait for
                // a later POLLOUT.
                const ssize_t done = write(input.Write, options.Input.data() + written,
                                           options.Input.size() - written);
                if (done > 0) {
                    written += size_t(done);
                }
                // A child that stopped reading gives EPIPE, which only ends the feeding; the run
                // goes on. After the last byte, closing tells the child that its input is
                // complete.
                if ((done < 0 && errno != EINTR && errno != EAGAIN) ||
                    written == options.Input.size()) {
                    Pipe::Close(input.Write);
                }
                continue;
            }
            char chunk[65536];
            const ssize_t got = read(ends[i].fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            const bool isOut = ends[i].fd == output.Read;
            if (got <= 0) {
                Pipe::Close(isOut ? output.Read : errors.Read);
            } else {
                (isOut ? run.Out : run.Err).append(chunk, size_t(got));
            }
        }
    }
    // Still open when the outputs ended before all input was taken; closed before the wait, so
    // that a child still reading sees the end.
    Pipe::Close(input.Write);
    int wait = 0;
    while (waitpid(child, &wait, 0) < 0 && errno == EINTR) {
    }
    // A late run keeps ExitCode -1 and gets no signal note, as the kill was this function's own.
    if (!run.Late && WIFEXITED(wait)) {
        run.Finished = true;
        run.ExitCode = WEXITSTATUS(wait);
    } else if (!run.Late && WIFSIGNALED(wait)) {
        run.Err += "\nkilled by signal " + std::to_string(WTERMSIG(wait));
    }
    return run;
}

bool UnderEmulator() {
    return std::string_view(GDF_TEST_EMULATOR).size() > 0;
}

std::vector<std::string> BuiltProgram(const std::string& path) {
    std::vector<std::string> command;
    // The build's CMAKE_CROSSCOMPILING_EMULATOR, its words separated by tabs.
    const std::string emulator = GDF_TEST_EMULATOR;
    // Empty words are skipped: "a\t\tb" gives "a" and "b". For the last word find gives npos,
    // which min turns into the size, and the next start lies past the end.
    for (size_t at = 0; at < emulator.size();) {
        const size_t end = std::min(emulator.find('\t', at), emulator.size());
        if (end > at) {
            command.push_back(emulator.substr(at, end - at));
        }
        at = end + 1;
    }
    command.push_back(path);
    return command;
}
