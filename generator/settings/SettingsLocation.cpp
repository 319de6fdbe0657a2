#include "generator/settings/SettingsLocation.h"

#include "files/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <system_error>

#include <fcntl.h>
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

// The user's own store, or an empty name where the environment names no absolute home.
QString UserSettingsFile(const QProcessEnvironment& environment) {
    QString base = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (!IsAbsolute(base)) {
        const QString home = environment.value(QStringLiteral("HOME"));
        if (!IsAbsolute(home)) {
            return {};
        }
        base = home + QStringLiteral("/.config");
    }
    return QDir::cleanPath(base + QStringLiteral("/Ondrix/settings.ini"));
}

[[noreturn]] void FailCreate(const QString& fileName, int error) {
    throw EFCreateError("Cannot create file \"" + fileName.toStdString() + "\". " +
                        std::generic_category().message(error));
}

} // namespace

QString ChooseSettingsFile(const QString& appDir, const QProcessEnvironment& environment) {
    const QString beside = appDir + QStringLiteral("settings.ini");
    if (QFileInfo::exists(beside) && WriteRefusal(beside, W_OK) == 0) {
        return beside;
    }
    // Only a refusal moves the file: a folder that is missing or is a file stays an error
    // that names the file beside the executable.
    const int refusal = WriteRefusal(appDir, W_OK | X_OK);
    if (refusal != EACCES && refusal != EPERM && refusal != EROFS) {
        return beside;
    }
    const QString own = UserSettingsFile(environment);
    return own.isEmpty() ? beside : own;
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
    const QByteArray name = QFile::encodeName(fileName);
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
