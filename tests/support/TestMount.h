#pragma once

#include "ChildProgram.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/mount.h>
#include <sys/statfs.h>

// A file system mounted on a folder for the life of the object; the reason it cannot be
// mounted otherwise.
class TestMount {
public:
    TestMount() = default;
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;
    ~TestMount() {
        if (!FPath.empty()) {
            umount2(FPath.c_str(), MNT_DETACH);
        }
    }

    std::string Tmpfs(const std::string& path, const char* size) {
        const std::string options = std::string("mode=0755,size=") + size;
        if (mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            return std::string("no tmpfs can be mounted here: ") + strerror(errno);
        }
        FPath = path;
        return {};
    }

    // bindfs mirrors a folder through FUSE, which has no unnamed files (O_TMPFILE).
    std::string Bindfs(const std::string& source, const std::string& path) {
        const ProgramRun bindfs = RunProgram({"bindfs", source, path});
        const int status = bindfs.Started ? bindfs.ExitCode : -2;
        struct statfs fs;
        if (status != 0 || statfs(path.c_str(), &fs) != 0 || fs.f_type != 0x65735546) {
            return "bindfs cannot mount a FUSE file system here (status " + std::to_string(status) +
                   ")";
        }
        FPath = path;
        return {};
    }

private:
    std::string FPath;
};
