#include "RunInChild.h"
#include "TestFiles.h"

#include "platform/inifile/TIniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <string>

#include <sys/resource.h>

using namespace gdf::platform;

// A settings file of hundreds of megabytes, most of them lines the program does not know:
// they are kept, and the file is held in memory once while it is read and written back.
class TIniFileLargeTest : public QObject {
    Q_OBJECT

private slots:
    void largeFileIsHeldOnce();
};

namespace {

// The data the process maps now (VmData), in bytes.
size_t MappedData() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmData:")) {
            return size_t(std::stoull(line.substr(7))) * 1024;
        }
    }
    return 0;
}

} // namespace

// In a child whose data is bounded to what it maps already, the file's size and a quarter
// more: a second copy of the file does not fit.
void TIniFileLargeTest::largeFileIsHeldOnce() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's shadow memory counts as the program's data");
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    const std::string junk = std::string(999, 'x') + '\n';
    {
        std::ofstream file(QFile::encodeName(path).toStdString(), std::ios::binary);
        file << "[Font]\nSize=10\n[Junk]\n";
        for (int i = 0; i < 200 * 1024; ++i) {
            file << junk;
        }
        file << "[Window]\nLeft=3\n";
    }
    // The child runs as nobody when the tests run as root.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::WriteOther | QFile::ExeOther));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                            QFile::WriteOther));
    const qint64 size = QFile(path).size();
    const std::string result = RunInChild([&]() -> std::string {
        const rlim_t bound = rlim_t(MappedData() + size_t(size) + size_t(size) / 4);
        const rlimit limit{bound, bound};
        if (setrlimit(RLIMIT_DATA, &limit) != 0) {
            return "cannot bound the data";
        }
        try {
            TIniFile ini(QFile::encodeName(path).toStdString());
            const int fontSize = ini.ReadInteger("Font", "Size", 0);
            ini.WriteInteger("Font", "Size", fontSize + 2);
            ini.WriteInteger("Window", "Top", 4);
            ini.UpdateFile();
            return "written " + std::to_string(fontSize);
        } catch (const std::exception& error) {
            return error.what();
        }
    });
    QCOMPARE(QString::fromStdString(result), "written 10");
    QCOMPARE(QFile(path).size(), size + 6);
    const QByteArray head = ReadFile(path).left(40);
    QCOMPARE(head, "[Font]\nSize=12\n[Junk]\n" + QByteArray(18, 'x'));
    TIniFile ini(QFile::encodeName(path).toStdString());
    QCOMPARE(ini.ReadInteger("Window", "Left", 0), 3);
    QCOMPARE(ini.ReadInteger("Window", "Top", 0), 4);
}

QTEST_GUILESS_MAIN(TIniFileLargeTest)
#include "test_inifile_large.moc"
