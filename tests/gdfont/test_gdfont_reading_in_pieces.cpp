#include "TestFiles.h"
#include "gdfont/GdFont.h"

#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include <unistd.h>

using namespace gdf::gdfont;

// A file read in part (some cells, the header, the cells as a stream) gets Load's verdict, and
// the cells Load would hold, from a regular file and from a pipe alike.
class GdFontReadingInPiecesTest : public QObject {
    Q_OBJECT

private slots:
    void readInPieces_data();
    void readInPieces();
};

namespace {

QByteArray Header(int32_t nchars, int32_t offset, int32_t w, int32_t h) {
    QByteArray bytes;
    for (const int32_t value : {nchars, offset, w, h}) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes += char(uint32_t(value) >> shift & 0xFF);
        }
    }
    return bytes;
}

// Cells whose bytes tell where they are.
QByteArray Cells(int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        bytes += char(i * 7 % 251);
    }
    return bytes;
}

// What a read gave: the verdict, then the bytes it kept.
struct Outcome {
    QString error;
    QByteArray cells;
};

template <typename Read> Outcome Try(const Read& read) {
    Outcome outcome;
    try {
        outcome.cells = read();
    } catch (const EGdFontError& error) {
        outcome.error = QString::fromUtf8(error.what());
    }
    return outcome;
}

QByteArray CellsOf(const GdFont& font) {
    QByteArray bytes;
    for (int i = 0; i < font.CellCount(); ++i) {
        try {
            const auto cell = font.Cell(i);
            bytes.append(reinterpret_cast<const char*>(cell.data()), qsizetype(cell.size()));
        } catch (const std::out_of_range&) {
            bytes += '-'; // a cell not kept
        }
    }
    return bytes;
}

// Runs read on the bytes as a file, or as the read end of a pipe that a thread fills.
template <typename Read> Outcome OnBytes(const QByteArray& bytes, bool pipe, const Read& read) {
    if (!pipe) {
        QTemporaryDir dir;
        const QString path = dir.filePath("font.gdf");
        if (!WriteFile(path, bytes)) {
            return {"cannot write the file", {}};
        }
        return Try([&] { return read(path.toStdString()); });
    }
    int ends[2];
    if (::pipe(ends) != 0) {
        return {"cannot make a pipe", {}};
    }
    std::thread writer([&] {
        (void)!write(ends[1], bytes.constData(), size_t(bytes.size()));
        close(ends[1]);
    });
    const Outcome outcome = Try([&] { return read("/proc/self/fd/" + std::to_string(ends[0])); });
    // What the reader left unread goes, so that the writer ends.
    char drain[4096];
    while (::read(ends[0], drain, sizeof drain) > 0) {
    }
    writer.join();
    close(ends[0]);
    return outcome;
}

} // namespace

void GdFontReadingInPiecesTest::readInPieces_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<QString>("verdict"); // empty: loads; %1 is the file

    const QByteArray font = Header(10, 60, 300, 30) + Cells(90000);
    for (const bool pipe : {false, true}) {
        const char* kind = pipe ? "pipe" : "file";
        QTest::addRow("%s: ten cells larger than one read", kind) << font << pipe << QString();
        QTest::addRow("%s: a byte short", kind)
            << font.chopped(1) << pipe
            << "GD font file \"%1\": 89999 bytes of cell data, header promises 90000";
        QTest::addRow("%s: a byte too many", kind)
            << font + 'x' << pipe
            << (pipe ? "GD font file \"%1\": more than 90000 bytes of cell data, header promises "
                       "90000"
                     : "GD font file \"%1\": 90001 bytes of cell data, header promises 90000");
        QTest::addRow("%s: a header PHP refuses", kind)
            << Header(0, 32, 2, 2) << pipe << "GD font file \"%1\": nchars is 0, must be positive";
        QTest::addRow("%s: no header", kind)
            << QByteArray("abc") << pipe
            << "GD font file \"%1\": 3 bytes, shorter than the 16-byte header";
    }
}

void GdFontReadingInPiecesTest::readInPieces() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, pipe);
    QFETCH(QString, verdict);
    const auto expected = [&](const std::string& path) {
        return QString(verdict).replace("%1", QString::fromStdString(path));
    };
    std::string named;
    const Outcome whole = OnBytes(bytes, pipe, [&](const std::string& path) {
        named = path;
        return CellsOf(GdFont::Load(path));
    });
    QCOMPARE(whole.error, expected(named));
    if (verdict.isEmpty()) {
        QCOMPARE(whole.cells, bytes.mid(16));
    }

    // Codes 62 to 64 of 60 to 69: cells 2 to 4 kept, the others not read.
    const Outcome part = OnBytes(bytes, pipe, [&](const std::string& path) {
        named = path;
        return CellsOf(GdFont::Load(path, 62, 64));
    });
    QCOMPARE(part.error, expected(named));
    if (verdict.isEmpty()) {
        QCOMPARE(part.cells, "--" + bytes.mid(16 + 2 * 9000, 3 * 9000) + "-----");
    }

    const Outcome streamed = OnBytes(bytes, pipe, [&](const std::string& path) {
        named = path;
        QByteArray cells;
        const GdFontHeader header = GdFont::ReadCells(path, [&](std::span<const uint8_t> piece) {
            cells.append(reinterpret_cast<const char*>(piece.data()), qsizetype(piece.size()));
        });
        return header.nchars == 10 ? cells : QByteArray("wrong header");
    });
    QCOMPARE(streamed.error, expected(named));
    if (verdict.isEmpty()) {
        QCOMPARE(streamed.cells, bytes.mid(16));
    }

    // A regular file's length is checked with its header; a stream's is not known yet.
    const Outcome header = OnBytes(bytes, pipe, [&](const std::string& path) {
        named = path;
        return QByteArray::number(GdFont::ReadHeader(path).w);
    });
    const bool lengthOnly = verdict.contains("bytes of cell data");
    QCOMPARE(header.error, pipe && lengthOnly ? QString() : expected(named));
    if (header.error.isEmpty()) {
        QCOMPARE(header.cells, QByteArray("300"));
    }
}

QTEST_GUILESS_MAIN(GdFontReadingInPiecesTest)
#include "test_gdfont_reading_in_pieces.moc"
