// Preloaded into gdfont by the tests: fsync fails with EIO for a regular file of the length
// GDF_FAIL_FSYNC_SIZE names, as a disk that cannot write it back does; every other call is
// the system's.
#include <cerrno>
#include <cstdlib>
#include <string>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int fsync(int handle) {
    static const auto system = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    const char* size = getenv("GDF_FAIL_FSYNC_SIZE");
    struct stat info;
    if (size && fstat(handle, &info) == 0 && S_ISREG(info.st_mode) &&
        std::to_string(info.st_size) == size) {
        errno = EIO;
        return -1;
    }
    return system(handle);
}
