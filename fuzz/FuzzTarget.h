#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

// The entry points libFuzzer calls, declared once for every target.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

// The input as a regular file, reached by a path as a user's file is; in memory, so that no disk
// is written. The same file each call, its contents replaced.
inline const std::string& InputFile(const uint8_t* data, size_t size) {
    static const int handle = memfd_create("fuzz-input", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(handle);
    if (handle < 0 || ftruncate(handle, 0) != 0 ||
        (size > 0 && pwrite(handle, data, size, 0) != ssize_t(size))) {
        __builtin_trap();
    }
    return path;
}
