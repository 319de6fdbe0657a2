#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

#include <cerrno>
#include <cstring>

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
        if (!FPath.isEmpty()) {
            umount2(QFile::encodeName(FPath).constData(), MNT_DETACH);
        }
    }

    QString Tmpfs(const QString& path, const char* size) {
        const QByteArray options = QByteArray("mode=0755,size=") + size;
        if (mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options.constData()) !=
            0) {
            return QString("no tmpfs can be mounted here: %1").arg(strerror(errno));
        }
        FPath = path;
        return {};
    }

    // bindfs mirrors a folder through FUSE, which has no unnamed files (O_TMPFILE).
    QString Bindfs(const QString& source, const QString& path) {
        const int status = QProcess::execute("bindfs", {source, path});
        struct statfs fs;
        if (status != 0 || statfs(QFile::encodeName(path).constData(), &fs) != 0 ||
            fs.f_type != 0x65735546) {
            return QString("bindfs cannot mount a FUSE file system here (status %1)").arg(status);
        }
        FPath = path;
        return {};
    }

private:
    QString FPath;
};
