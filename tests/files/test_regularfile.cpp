/*
 * Checks what ReadRegularFile() returns for plain files around its byte limit and for paths that
 * cannot be read as one. reads_data() pairs a kind of path with a limit and the expected bytes and
 * errno value. reads() builds that path in a new folder, makes the call in a child process and
 * gets the result back as one line of text, which it compares with a line built from the row.
 */
#include "RunInChild.h"
#include "TestFiles.h"
#include "files/RegularFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <system_error>

#include <sys/stat.h>

using namespace gdf::files;

namespace {

// What reads() puts at the path before the call.
enum Kind { Regular, Missing, Folder, Fifo, Unreadable, BelowFile };

} // namespace

Q_DECLARE_METATYPE(Kind)

class RegularFileTest : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
};

void RegularFileTest::reads_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");

    // The length is given because the text holds a zero byte: 10 + 8 + 1 + 12 = 31. Without it the
    // array would end after "line two", at 18 bytes.
    const QByteArray text("line one\r\nline two\0after a zero", 31);
    // Longer than one read, so that the limit is checked across reads.
    const QByteArray large(200 * 1024, 'x');
    QTest::newRow("regular file") << Regular << text << 1000 << text << 0;
    QTest::newRow("exactly the limit") << Regular << text << 31 << text << 0;
    // Going over the limit yields no bytes at all, not the first 30.
    QTest::newRow("one byte over the limit") << Regular << text << 30 << QByteArray() << EFBIG;
    QTest::newRow("large file") << Regular << large << int(large.size()) << large << 0;
    QTest::newRow("large file over the limit")
        << Regular << large << int(large.size()) - 1 << QByteArray() << EFBIG;
    QTest::newRow("empty file") << Regular << QByteArray() << 0 << QByteArray() << 0;
    QTest::newRow("missing file") << Missing << QByteArray() << 1000 << QByteArray() << ENOENT;
    QTest::newRow("below a file") << BelowFile << text << 1000 << QByteArray() << ENOTDIR;
    QTest::newRow("folder") << Folder << QByteArray() << 1000 << QByteArray() << EISDIR;
    QTest::newRow("pipe without a writer")
        << Fifo << QByteArray() << 1000 << QByteArray() << EINVAL;
    QTest::newRow("unreadable file") << Unreadable << text << 1000 << QByteArray() << EACCES;
}

void RegularFileTest::reads() {
    QFETCH(Kind, kind);
    QFETCH(QByteArray, content);
    QFETCH(int, maxBytes);
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // QTemporaryDir makes a folder that its owner alone can enter, and the child may run as
    // another user.
    QVERIFY(chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    QString path = dir.filePath(QStringLiteral("file"));
    switch (kind) {
    case Regular:
        QVERIFY(WriteFile(path, content));
        break;
    case Missing:
        break;
    case Folder:
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("file")));
        break;
    case Fifo:
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        break;
    case Unreadable:
        QVERIFY(WriteFile(path, content, 0000));
        break;
    case BelowFile:
        QVERIFY(WriteFile(path, content));
        // The path now runs through a plain file, which the system reports as ENOTDIR.
        path += QStringLiteral("/below");
        break;
    }

    // In a child, so that an open waiting for a pipe's writer fails the row instead of
    // hanging the test, and so that an unreadable file is unreadable to root too.
    const std::string name = QFile::encodeName(path).toStdString();
    const std::string outcome = RunInChild(
        [&name, maxBytes] {
            const RegularFileContents contents =
                ReadRegularFile(name, static_cast<std::size_t>(maxBytes));
            // The bytes travel as hex, so that zero bytes and line breaks survive the trip through
            // text.
            return std::to_string(contents.Error) + ' ' + std::to_string(contents.Ok()) + ' ' +
                   contents.Reason() + ' ' +
                   QByteArray::fromStdString(contents.Bytes).toHex().toStdString();
        },
        10);
    const std::string expected = std::to_string(error) + ' ' + std::to_string(error == 0) + ' ' +
                                 std::generic_category().message(error) + ' ' +
                                 bytes.toHex().toStdString();
    QCOMPARE(QString::fromStdString(outcome), QString::fromStdString(expected));
}

QTEST_GUILESS_MAIN(RegularFileTest)

#include "test_regularfile.moc"
