#include "generator/settings/SettingsLocation.h"

#include "files/RegularFile.h"
#include "files/ReplacingFile.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace gdf::files;

namespace gdf::generator {

namespace {

// The errno of a write access check by the effective user, 0 when it is allowed.
int WriteRefusal(const std::string& path, int mode) {
    return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

bool IsAbsolute(const std::string& path) {
    return path.starts_with('/');
}

// The path without "." and ".." and with single separators, as far as the path's own text
// tells, links not followed.
std::string CleanPath(const std::string& path) {
    std::string clean = std::filesystem::path(path).lexically_normal().string();
    if (clean.size() > 1 && clean.ends_with('/')) {
        clean.pop_back();
    }
    return clean;
}

// The file's path with links followed; empty where it is not there.
std::string CanonicalPath(const std::string& path) {
    const std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
    return resolved ? std::string(resolved.get()) : std::string();
}

// The user's own store, or an empty name where neither the environment nor fallbackHome names
// an absolute home.
std::string UserSettingsFile(const SettingsEnvironment& environment,
                             const std::string& fallbackHome) {
    std::string base = environment.ConfigHome;
    if (!IsAbsolute(base)) {
        std::string home = environment.Home;
        if (!IsAbsolute(home)) {
            home = fallbackHome;
        }
        if (!IsAbsolute(home)) {
            return {};
        }
        base = home + "/.config";
    }
    return CleanPath(base + "/Ondrix/settings.ini");
}

// Whether one of dpkg's file lists (one path a line) holds the line path.
bool PackageListsHold(const std::string& packageLists, const std::string& path) {
    // The largest list of a Debian package is some megabytes; none comes near this.
    constexpr std::size_t MaxListSize = std::size_t(256) << 20;
    const std::string first = path + '\n';
    const std::string line = '\n' + first;
    std::error_code error;
    for (std::filesystem::directory_iterator lists(packageLists, error), end;
         !error && lists != end; lists.increment(error)) {
        const std::string name = lists->path().filename().string();
        // Hidden files aside, as dpkg names none so.
        if (name.starts_with('.') || !name.ends_with(".list")) {
            continue;
        }
        const RegularFileContents list = ReadRegularFile(lists->path().string(), MaxListSize);
        if (list.Ok() &&
            (list.Bytes.starts_with(first) || list.Bytes.find(line) != std::string::npos)) {
            return true;
        }
    }
    return false;
}

[[noreturn]] void FailCreate(const std::string& fileName, int error) {
    throw SystemFileError<EFCreateError>("create", "file", fileName, fileName, error);
}

} // namespace

SettingsEnvironment ProcessSettingsEnvironment() {
    const auto value = [](const char* name) {
        const char* text = std::getenv(name);
        return text ? std::string(text) : std::string();
    };
    return {value("XDG_CONFIG_HOME"), value("HOME")};
}

std::string UserDatabaseHome() {
    const passwd* user = getpwuid(geteuid());
    return user != nullptr && user->pw_dir != nullptr ? std::string(user->pw_dir) : std::string();
}

bool IsSystemFolder(const std::string& folder, const std::string& packageLists) {
    const std::string path = folder.empty() ? std::string() : CanonicalPath(folder);
    if (path.empty()) {
        return false;
    }
    for (const std::string top : {"/usr", "/opt"}) {
        if (path == top || path.starts_with(top + '/')) {
            return true;
        }
    }
    return PackageListsHold(packageLists, path);
}

std::string ChooseSettingsFile(const std::string& appDir, const SettingsEnvironment& environment,
                               bool systemFolder, const std::string& databaseHome) {
    const std::string beside = appDir + "settings.ini";
    struct stat st;
    if (stat(beside.c_str(), &st) == 0 && WriteRefusal(beside, W_OK) == 0) {
        return beside;
    }
    if (!systemFolder) {
        // Only a refusal moves the file: a folder that is missing or is a file stays an error
        // that names the file beside the executable.
        const int refusal = WriteRefusal(appDir, W_OK | X_OK);
        if (refusal != EACCES && refusal != EPERM && refusal != EROFS) {
            return beside;
        }
    }
    const std::string own =
        UserSettingsFile(environment, systemFolder ? databaseHome : std::string());
    return !own.empty() || systemFolder ? own : beside;
}

void CreateSettingsFolder(const std::string& fileName) {
    if (fileName.empty()) {
        return; // no file: writing it fails, naming none
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(fileName, error);
    if (error) {
        FailCreate(fileName, error.value());
    }
    const std::string folder = CleanPath(absolute.parent_path().string());
    // From the top down, so that each folder is made inside the one before.
    for (size_t end = 1; end <= folder.size(); ++end) {
        if (end < folder.size() && folder[end] != '/') {
            continue;
        }
        const std::string path = folder.substr(0, end);
        struct stat st;
        if (stat(path.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                FailCreate(fileName, ENOTDIR);
            }
        } else if (errno != ENOENT || (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)) {
            FailCreate(fileName, errno);
        }
    }
}

void RemoveSettingsFile(const std::string& fileName) {
    std::string name = fileName;
    // A symbolic link stays: the settings are in the file it names, which a save writes through
    // it, so that file goes. A link that names no file names no settings.
    struct stat link;
    if (lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        name = CanonicalPath(name);
        if (name.empty()) {
            return;
        }
    }
    if (unlink(name.c_str()) == 0 || (errno != EACCES && errno != EPERM)) {
        return;
    }
    // Non-blocking, so that a pipe in the file's place cannot hang the reset.
    const int handle = open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (handle < 0) {
        return;
    }
    struct stat st;
    if (fstat(handle, &st) == 0 && S_ISREG(st.st_mode)) {
        [[maybe_unused]] const int emptied = ftruncate(handle, 0);
    }
    close(handle);
}

} // namespace gdf::generator
