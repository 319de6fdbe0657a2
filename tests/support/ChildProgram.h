#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Another program run as a child process, as a script runs it: no shell, the arguments as
// given.

struct ProgramOptions {
    std::string Folder;       // the working folder; empty: this process's
    std::string Input;        // standard input, closed after it
    std::string OutputFile;   // the standard output into this file, not captured; empty: captured
    bool MergeErrors = false; // the standard error into the standard output
    std::vector<std::string> Unset;                       // variables left out
    std::vector<std::pair<std::string, std::string>> Set; // variables set
    int Seconds = 60; // a child still running after that long is killed
    // The data the child may map (RLIMIT_DATA: its heap and what it maps for itself, not its
    // code); 0: no bound.
    uint64_t DataBytes = 0;
};

struct ProgramRun {
    bool Started = false;  // false: the program could not be run at all; Err says why
    bool Finished = false; // it exited, not killed by a signal nor by the time limit
    bool Late = false;     // killed by the time limit
    int ExitCode = -1;     // when Finished
    std::string Out;
    std::string Err;

    bool Succeeded() const { return Finished && ExitCode == 0; }
};

ProgramRun RunProgram(const std::vector<std::string>& command, const ProgramOptions& options = {});

// The command that runs one of the programs this build made: the program itself, or, in a
// build for another processor, the program under the emulator the build runs its tests in.
std::vector<std::string> BuiltProgram(const std::string& path);

// True in a build for another processor, whose programs run under an emulator.
bool UnderEmulator();
