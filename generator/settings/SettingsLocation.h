#pragma once

#include <string>

namespace gdf::generator {

// The variables of an environment the choice of the settings file reads; one that is unset
// reads as empty.
struct SettingsEnvironment {
    std::string ConfigHome; // XDG_CONFIG_HOME
    std::string Home;       // HOME
};

// The process's own.
SettingsEnvironment ProcessSettingsEnvironment();

// Paths are their bytes, as the system takes them.

// Whether a folder belongs to the system rather than to a user: /usr or /opt or a folder
// below them, or a folder a package of the package manager holds (named in one of the file
// lists in packageLists, as dpkg keeps them). Symlinks are followed first.
bool IsSystemFolder(const std::string& folder,
                    const std::string& packageLists = "/var/lib/dpkg/info");

// The home of the effective user as the user database gives it; empty where it gives none.
std::string UserDatabaseHome();

// Which settings.ini Ondrix reads, writes and resets; chosen once, when the form is created.
//
// A settings.ini beside the executable (appDir, ending with the path delimiter, followed by
// "settings.ini") that the program may write: a portable copy's, or one an administrator put
// beside a system-wide install for its users to share. Else, for an executable in a folder of
// its own (systemFolder false: an unpacked copy, a build folder), the file beside it is created
// as long as the folder lets the program create files there.
//
// Where the folder refuses it, as /usr/bin does to a user, and always in a system folder,
// root's included, the file is the user's own instead: $XDG_CONFIG_HOME/Ondrix/settings.ini,
// or $HOME/.config/Ondrix/settings.ini where XDG_CONFIG_HOME is unset, empty or not an
// absolute path. In a system folder, an environment with no absolute home takes databaseHome,
// the one the user database gives, and where that is none either there is no file (an empty
// name: nothing to read, and writing fails). Otherwise a folder that is missing or no folder
// at all, or an environment with no absolute home, keeps the file beside the executable, so
// that writing it fails naming that file.
std::string ChooseSettingsFile(const std::string& appDir, const SettingsEnvironment& environment,
                               bool systemFolder,
                               const std::string& databaseHome = UserDatabaseHome());

// Creates the missing folders above the settings file, each one for its owner only; raises
// EFCreateError naming the settings file and the system's reason when one cannot be made.
void CreateSettingsFolder(const std::string& fileName);

// Deletes the settings file; through a symbolic link, the file the link names, and the link
// stays for the next save to write through. Where its folder refuses the deletion but the file
// itself may be written (a writable settings.ini in a read-only folder), the file is emptied
// instead, which reads as no file. Any other failure, no file included, is ignored.
void RemoveSettingsFile(const std::string& fileName);

} // namespace gdf::generator
