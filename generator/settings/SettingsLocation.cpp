#include "generator/settings/SettingsLocation.h"

#include "files/RegularFile.h"
#include "files/ReplacingFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace gdf::files;

namespace gdf::generator {

namespace {

// The errno of a write access check by the effective user, 0 when it is allowed.
int WriteRefusal(const QString& path, int mode) {
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0 ? 0
                                                                                           : errno;
}

bool IsAbsolute(const QString& path) {
    return path.startsWith(u'/');
}

// The user's own store, or an empty name where neither the environment nor fallbackHome names
// an absolute home.
QString UserSettingsFile(const QProcessEnvironment& environment, const QString& fallbackHome) {
    QString base = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (!IsAbsolute(base)) {
        QString home = environment.value(QStringLiteral("HOME"));
        if (!IsAbsolute(home)) {
            home = fallbackHome;
        }
        if (!IsAbsolute(home)) {
            return {};
        }
        base = home + QStringLiteral("/.config");
    }
    return QDir::cleanPath(base + QStringLiteral("/Ondrix/settings.ini"));
}

// Whether one of dpkg's file lists (one path a line) holds the line path.
bool PackageListsHold(const QString& packageLists, const QByteArray& path) {
    // The largest list of a Debian package is some megabytes; none comes near this.
    constexpr std::size_t MaxListSize = std::size_t(256) << 20;
    const std::string first = path.toStdString() + '\n';
    const std::string line = '\n' + first;
    QDirIterator lists(packageLists, {QStringLiteral("*.list")}, QDir::Files);
    while (lists.hasNext()) {
        const RegularFileContents list =
            ReadRegularFile(QFile::encodeName(lists.next()).toStdString(), MaxListSize);
        if (list.Ok() &&
            (list.Bytes.starts_with(first) || list.Bytes.find(line) != std::string::npos)) {
            return true;
        }
    }
    return false;
}

[[noreturn]] void FailCreate(const QString& fileName, int error) {
    const std::string name = fileName.toStdString();
    throw SystemFileError<EFCreateError>("create", "file", name, name, error);
}

} // namespace

QString UserDatabaseHome() {
    const passwd* user = getpwuid(geteuid());
    return user != nullptr && user->pw_dir != nullptr ? QFile::decodeName(user->pw_dir) : QString();
}

bool IsSystemFolder(const QString& folder, const QString& packageLists) {
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty()) {
        return false;
    }
    for (const QString& top : {QStringLiteral("/usr"), QStringLiteral("/opt")}) {
        if (path == top || path.startsWith(top + u'/')) {
            return true;
        }
    }
    return PackageListsHold(packageLists, QFile::encodeName(path));
}

QString ChooseSettingsFile(const QString& appDir, const QProcessEnvironment& environment,
                           bool systemFolder, const QString& databaseHome) {
    const QString beside = appDir + QStringLiteral("settings.ini");
    if (QFileInfo::exists(beside) && WriteRefusal(beside, W_OK) == 0) {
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
    const QString own = UserSettingsFile(environment, systemFolder ? databaseHome : QString());
    return !own.isEmpty() || systemFolder ? own : beside;
}

void CreateSettingsFolder(const QString& fileName) {
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    // From the top down, so that each folder is made inside the one before.
    for (qsizetype end = 1; end <= folder.size(); ++end) {
        if (end < folder.size() && folder[end] != '/') {
            continue;
        }
        const QByteArray path = folder.left(end);
        struct stat st;
        if (stat(path.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                FailCreate(fileName, ENOTDIR);
            }
        } else if (errno != ENOENT || (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)) {
            FailCreate(fileName, errno);
        }
    }
}

void RemoveSettingsFile(const QString& fileName) {
    QByteArray name = QFile::encodeName(fileName);
    // A symbolic link stays: the settings are in the file it names, which a save writes through
    // it, so that file goes. A link that names no file names no settings.
    struct stat link;
    if (lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* target = realpath(name.constData(), nullptr);
        if (!target) {
            return;
        }
        name = target;
        free(target);
    }
    if (unlink(name.constData()) == 0 || (errno != EACCES && errno != EPERM)) {
        return;
    }
    // Non-blocking, so that a pipe in the file's place cannot hang the reset.
    const int handle = open(name.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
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
