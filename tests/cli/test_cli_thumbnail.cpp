#include "CliTestSupport.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

constexpr int W = 6;
constexpr int H = 10;
const QRgb Ink = qRgb(0, 0, 0);
const QRgb Paper = qRgb(255, 255, 255);

// A cell framed in ink, so that every cell is one patch of ink of the cell's size, with the
// bits of its code inside, so that a patch tells which cell it is.
uint8_t FramedCode(int code, int x, int y) {
    if (x == 0 || y == 0 || x == W - 1 || y == H - 1) {
        return 1;
    }
    return (code >> ((x + y * W) % 8)) & 1;
}

// One cell found in a thumbnail: where it is drawn, at which scale, and the code it shows.
struct Patch {
    QRect place;
    int scale = 0;
    int code = -1;
};

// The patches of ink, each read as a framed cell; a patch that is no framed cell drawn
// exactly at a whole scale has code -1.
std::vector<Patch> Patches(const QImage& picture) {
    std::vector<Patch> patches;
    std::vector<bool> seen(size_t(picture.width()) * size_t(picture.height()));
    const auto isInk = [&](int x, int y) { return picture.pixel(x, y) == Ink; };
    for (int y0 = 0; y0 < picture.height(); ++y0) {
        for (int x0 = 0; x0 < picture.width(); ++x0) {
            if (!isInk(x0, y0) || seen[size_t(y0) * size_t(picture.width()) + size_t(x0)]) {
                continue;
            }
            QRect place(x0, y0, 1, 1);
            std::vector<QPoint> todo{{x0, y0}};
            seen[size_t(y0) * size_t(picture.width()) + size_t(x0)] = true;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                place |= QRect(p, QSize(1, 1));
                for (const QPoint step :
                     {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + step;
                    const size_t at = size_t(q.y()) * size_t(picture.width()) + size_t(q.x());
                    if (picture.rect().contains(q) && !seen[at] && isInk(q.x(), q.y())) {
                        seen[at] = true;
                        todo.push_back(q);
                    }
                }
            }
            Patch patch{place, place.width() / W, -1};
            if (patch.scale > 0 && place.width() == W * patch.scale &&
                place.height() == H * patch.scale) {
                // Every code of 0 to 255 is tried against the whole patch.
                for (int candidate = 0; candidate < 256 && patch.code < 0; ++candidate) {
                    bool same = true;
                    for (int y = 0; y < place.height() && same; ++y) {
                        for (int x = 0; x < place.width() && same; ++x) {
                            const bool ink =
                                FramedCode(candidate, x / patch.scale, y / patch.scale) != 0;
                            same = isInk(place.x() + x, place.y() + y) == ink;
                        }
                    }
                    if (same) {
                        patch.code = candidate;
                    }
                }
            }
            patches.push_back(patch);
        }
    }
    // Ink inside a cell that does not touch its frame is part of that cell.
    std::erase_if(patches, [&](const Patch& inner) {
        return std::any_of(patches.begin(), patches.end(), [&](const Patch& outer) {
            return outer.place != inner.place && outer.place.contains(inner.place);
        });
    });
    return patches;
}

bool OnlyInkAndPaper(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != Ink && picture.pixel(x, y) != Paper) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

class CliThumbnailTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void goodFile_data();
    void goodFile();
    void largerSizeLargerCells();
    void cellTooLargeIsShrunk();
    void brokenFile_data();
    void brokenFile();
    void badCommandLine_data();
    void badCommandLine();

private:
    // The thumbnail of the font at the size, written into a folder of its own; null when
    // gdfont failed or said anything.
    QImage Thumbnail(const QString& font, int size);

    QTemporaryDir FDir;
};

void CliThumbnailTest::initTestCase() {
    QVERIFY(FDir.isValid());
}

QImage CliThumbnailTest::Thumbnail(const QString& font, int size) {
    const QString output = FDir.filePath(QString("thumbnail-%1.png").arg(size));
    QFile::remove(output);
    const GdfontRun run = RunGdfont({"thumbnail", "--size", QString::number(size), font, output});
    if (run.exitCode != 0 || !run.out.isEmpty() || !run.err.isEmpty()) {
        qWarning() << "gdfont thumbnail:" << run.exitCode << run.err;
        return {};
    }
    return ReadPng(output);
}

// A square of the size asked for, showing the cells from A on (the first code where the font
// has no A) in reading order, rows of eight but the last, each cell exactly its pixels at one
// whole scale, the sheet centred.
void CliThumbnailTest::goodFile_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("nchars");
    QTest::addColumn<int>("first"); // the code of the first cell shown

    QTest::newRow("128, codes 32 to 255") << 128 << 32 << 224 << int('A');
    QTest::newRow("256, codes 32 to 255") << 256 << 32 << 224 << int('A');
    QTest::newRow("128, no A: codes 128 to 147") << 128 << 128 << 20 << 128;
    QTest::newRow("256, three cells from A") << 256 << 65 << 3 << int('A');
}

void CliThumbnailTest::goodFile() {
    QFETCH(int, size);
    QFETCH(int, offset);
    QFETCH(int, nchars);
    QFETCH(int, first);

    const QString font = FDir.filePath("framed.gdf");
    WriteFont(font, nchars, offset, W, H, nchars, FramedCode);
    const QImage picture = Thumbnail(font, size);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), QSize(size, size));
    QVERIFY(OnlyInkAndPaper(picture));

    std::vector<Patch> patches = Patches(picture);
    QVERIFY(!patches.empty());
    std::sort(patches.begin(), patches.end(), [](const Patch& a, const Patch& b) {
        return std::pair(a.place.y(), a.place.x()) < std::pair(b.place.y(), b.place.x());
    });
    QRect sheet;
    int row = 0;
    int inRow = 0;
    for (size_t i = 0; i < patches.size(); ++i) {
        const Patch& patch = patches[i];
        QCOMPARE(patch.code, first + int(i));
        QCOMPARE(patch.scale, patches[0].scale);
        if (patch.place.y() != patches[0].place.y() + row * (H + 1) * patch.scale) {
            QCOMPARE(inRow, 8); // a row that is not the last is full
            ++row;
            inRow = 0;
        }
        QCOMPARE(patch.place.y(), patches[0].place.y() + row * (H + 1) * patch.scale);
        QCOMPARE(patch.place.x(), patches[0].place.x() + inRow * (W + 1) * patch.scale);
        ++inRow;
        sheet |= patch.place;
    }
    QVERIFY(patches[0].scale >= 1);
    QVERIFY(first + int(patches.size()) <= offset + nchars);
    // Centred: the margins left and right, and above and below, differ by a pixel at most.
    QVERIFY(std::abs(sheet.left() - (size - 1 - sheet.right())) <= 1);
    QVERIFY(std::abs(sheet.top() - (size - 1 - sheet.bottom())) <= 1);
}

// The larger thumbnail draws the same cells at a larger scale, not the small one padded.
void CliThumbnailTest::largerSizeLargerCells() {
    const QString font = FDir.filePath("framed.gdf");
    WriteFont(font, 224, 32, W, H, 224, FramedCode);
    const std::vector<Patch> small = Patches(Thumbnail(font, 128));
    const std::vector<Patch> large = Patches(Thumbnail(font, 256));
    QVERIFY(!small.empty() && !large.empty());
    QVERIFY(small[0].scale >= 1);
    QVERIFY(large[0].scale > small[0].scale);
}

// A cell larger than the square is shrunk into it rather than cut or refused.
void CliThumbnailTest::cellTooLargeIsShrunk() {
    const QString font = FDir.filePath("large.gdf");
    WriteFont(font, 3, 65, 200, 300, 3,
              [](int, int x, int y) { return uint8_t(x < 100 && y < 150); });
    const QImage picture = Thumbnail(font, 128);
    QCOMPARE(picture.size(), QSize(128, 128));
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ink += qGray(picture.pixel(x, y)) < 128;
        }
    }
    // The quarter of the cell that is ink, shrunk: well more than nothing, well less than all.
    QVERIFY2(ink > 128 * 128 / 50 && ink < 128 * 128 / 2, qPrintable(QString::number(ink)));
}

// What PHP refuses gives exit 1 and a message naming the file, and writes no picture.
void CliThumbnailTest::brokenFile_data() {
    QTest::addColumn<QByteArray>("bytes"); // the file's content; null: no file at all
    QTest::addColumn<bool>("folder");      // a folder in the file's place

    const QByteArray header = QByteArray::fromHex("e000000020000000060000000a000000");
    QTest::newRow("empty file") << QByteArray("") << false;
    QTest::newRow("a text file") << QByteArray("<?php echo 'not a font';\n") << false;
    QTest::newRow("body shorter than the header promises")
        << header + QByteArray(224 * 60 - 1, '\1') << false;
    QTest::newRow("body longer than the header promises")
        << header + QByteArray(224 * 60 + 1, '\1') << false;
    QTest::newRow("zero width") << QByteArray::fromHex("e000000020000000000000000a000000") << false;
    QTest::newRow("no such file") << QByteArray() << false;
    QTest::newRow("a folder") << QByteArray() << true;
}

void CliThumbnailTest::brokenFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, folder);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString input = dir.filePath("broken.gdf");
    if (folder) {
        QVERIFY(QDir().mkdir(input));
    } else if (!bytes.isNull()) {
        QVERIFY(WriteFile(input, bytes));
    }
    const QStringList before = Entries(dir.path());
    const QString output = dir.filePath("thumbnail.png");
    const GdfontRun run = RunGdfont({"thumbnail", "--size", "128", input, output});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith("gdfont thumbnail: ") && run.err.contains(input.toUtf8()),
             run.err.constData());
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(Entries(dir.path()), before);
}

// A command line it cannot use gives exit 2 and writes nothing.
void CliThumbnailTest::badCommandLine_data() {
    QTest::addColumn<QStringList>("arguments"); // FONT and OUT stand for the two files

    QTest::newRow("size 0") << QStringList{"--size", "0", "FONT", "OUT"};
    QTest::newRow("size 1025") << QStringList{"--size", "1025", "FONT", "OUT"};
    QTest::newRow("size with a unit") << QStringList{"--size", "128px", "FONT", "OUT"};
    QTest::newRow("no output file") << QStringList{"--size", "128", "FONT"};
    QTest::newRow("a third file") << QStringList{"FONT", "OUT", "OUT"};
}

void CliThumbnailTest::badCommandLine() {
    QFETCH(QStringList, arguments);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString font = dir.filePath("font.gdf");
    WriteFont(font, 224, 32, W, H, 224, FramedCode);
    arguments.replaceInStrings("FONT", font).replaceInStrings("OUT", dir.filePath("out.png"));
    const GdfontRun run = RunGdfont(QStringList{"thumbnail"} + arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("Try 'gdfont thumbnail --help'"), run.err.constData());
    QCOMPARE(Entries(dir.path()), QStringList{"font.gdf"});
}

QTEST_GUILESS_MAIN(CliThumbnailTest)
#include "test_cli_thumbnail.moc"
