/*
 * Runs the gdfont tool's render and sheet commands on fonts written for the test and checks the
 * PNGs pixel by pixel. Rendered text is held to what PHP's GD draws from the same font file and
 * bytes; an image too wide for Qt's reader goes through libpng and is held to the font's pattern
 * function instead. The sheet test searches the whole picture for the cells and then checks where
 * they lie. initTestCase writes the font that the two PHP comparisons share, so it has to succeed
 * before them; the wide and sheet tests write their own fonts into the same temporary folder.
 */
#include "CliTestSupport.h"
#include "PhpGd.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <png.h>

#include <cstdio>
#include <map>

namespace {

// Codes 65 to 234: the space, punctuation and the last codes fall outside.
constexpr int Offset = 65;
constexpr int Cells = 170;
constexpr int W = 5;
constexpr int H = 7;

// A cell that shows the bits of a number taken from its code, never 0, so that no two cells
// of 255 codes in a row look alike, and none is blank.
uint8_t CodeBits(int64_t code, int x, int y) {
    // The number lies in 1 to 255, so its ink is in the low 8 bits, and the 35 pixels of a cell
    // step through all 8. Code 300 gives 300 % 255 + 1 = 46, binary 101110: pixel (0, 0) is blank
    // and (1, 0) is inked.
    return ((code % 255 + 1) >> ((x + y * W) % 8)) & 1;
}

// libpng reports errors with a long jump; nothing with a destructor lives in these frames.
bool ReadPngHeader(png_structp png, png_infop info, FILE* file, png_uint_32& w, png_uint_32& h) {
    // The jump target is valid only while this function runs, which is why ReadPngRows sets one of
    // its own.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    // Readers refuse more than 1,000,000 pixels a row unless told otherwise.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    // Has to follow the transformations above: it brings the row size in info up to date with
    // them, and the check below relies on that size.
    png_read_update_info(png, info);
    w = png_get_image_width(png, info);
    h = png_get_image_height(png, info);
    // The caller sizes its buffer at 3 bytes a pixel, so any other row layout counts as a failure.
    return png_get_rowbytes(png, info) == 3 * size_t(w);
}

// Fills rows, which must hold rowBytes * h bytes. The caller owns the buffer, so a jump out of
// png_read_row skips no destructor.
bool ReadPngRows(png_structp png, png_bytep rows, size_t rowBytes, png_uint_32 h) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    for (png_uint_32 y = 0; y < h; ++y) {
        png_read_row(png, rows + y * rowBytes, nullptr);
    }
    return true;
}

// A PNG of any width as RGB32, read by libpng itself (Qt's reader stops at 1,000,000 pixels
// a row); a null image when it cannot be read.
QImage ReadWidePng(const QString& path) {
    FILE* file = fopen(QFile::encodeName(path).constData(), "rb");
    if (file == nullptr) {
        return {};
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_uint_32 w = 0, h = 0;
    QImage image;
    if (ReadPngHeader(png, info, file, w, h)) {
        // Widened to size_t before multiplying, so the product is not cut to 32 bits.
        std::vector<png_byte> rows(size_t(w) * 3 * h);
        if (ReadPngRows(png, rows.data(), size_t(w) * 3, h)) {
            // Created only after all rows are read, so a file that breaks off halfway still gives
            // a null image.
            image = QImage(int(w), int(h), QImage::Format_RGB32);
            for (png_uint_32 y = 0; y < h; ++y) {
                const png_byte* row = rows.data() + size_t(y) * w * 3;
                for (png_uint_32 x = 0; x < w; ++x) {
                    image.setPixel(int(x), int(y),
                                   qRgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]));
                }
            }
        }
    }
    // Reached after success and failure alike, since both helpers report errors by returning
    // false.
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(file);
    return image;
}

} // namespace

class CliDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void renderIsImagestring_data();
    void renderIsImagestring();
    void renderScales();
    void renderWiderThanAMillionPixels();
    void sheetShowsEveryCellInItsPlace_data();
    void sheetShowsEveryCellInItsPlace();

private:
    QTemporaryDir FDir;
    QString FFont;
};

void CliDrawingTest::initTestCase() {
    QVERIFY(FDir.isValid());
    FFont = FDir.filePath("font.gdf");
    // The arguments are the number of characters, the first code, the cell's width and height, the
    // number of cells, and the function that gives each pixel.
    WriteFont(FFont, Cells, Offset, W, H, Cells, Pattern);
}

void CliDrawingTest::renderIsImagestring_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("bytes"); // what PHP is given
    QTest::addColumn<QString>("fg");
    QTest::addColumn<QString>("bg");
    QTest::addColumn<QByteArray>("warning"); // empty: nothing on stderr

    // The blank, the comma and the '!' (32, 44 and 33) lie below 65, yet each still takes a cell's
    // width: 13 bytes make an image 65 pixels wide.
    QTest::newRow("blank steps for codes outside the font")
        << "Hello, World!" << QStringList() << QByteArray("Hello, World!") << "000000"
        << "ffffff" << QByteArray();
    // The expected bytes are split into two literals because a hex escape takes in every hex digit
    // after it: the 'e' would otherwise become part of \xDF.
    QTest::newRow("the system code page, 1252 here")
        << QString::fromUtf8("Grüße é") << QStringList()
        << QByteArray("Gr\xFC\xDF"
                      "e \xE9")
        << "000000"
        << "ffffff" << QByteArray();
    // The last byte, 0xEA = 234, is also the last code the font has. The tool gets its colours
    // with '#' and in mixed case, PHP gets the plain digits.
    QTest::newRow("--codepage 1251, colours")
        << QString::fromUtf8("Ёжик")
        << QStringList{"--codepage", "1251", "--fg", "#1A2b3c", "--bg", "#f0e0d0"}
        << QByteArray("\xA8\xE6\xE8\xEA") << "1a2b3c"
        << "f0e0d0" << QByteArray();
    // The UTF-8 form of the one character is two bytes, so two cells are drawn.
    QTest::newRow("--raw draws the bytes as given")
        << QString::fromUtf8("é") << QStringList{"--raw"} << QByteArray("\xC3\xA9") << "000000"
        << "ffffff" << QByteArray();
    QTest::newRow("a text that looks like an option")
        << "-h" << QStringList() << QByteArray("-h") << "000000"
        << "ffffff" << QByteArray();
    // The run still succeeds with a warning. The '?' is code 63, outside this font, so it shows as
    // a blank step between A and B.
    QTest::newRow("a character the code page lacks is a '?'")
        << QString::fromUtf8("A日B") << QStringList{"--codepage", "1252"} << QByteArray("A?B")
        << "000000"
        << "ffffff" << QByteArray("1 character(s) of --text are not in code page 1252");
}

void CliDrawingTest::renderIsImagestring() {
    QFETCH(QString, text);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fg);
    QFETCH(QString, bg);
    QFETCH(QByteArray, warning);

    const QString output = FDir.filePath("render.png");
    const GdfontRun run =
        RunGdfont(QStringList{"render", FFont, "--text", text, "-o", output} + options);
    QCOMPARE(run.exitCode, 0);
    if (warning.isEmpty()) {
        QCOMPARE(run.err, QByteArray());
    } else {
        QVERIFY2(run.err.contains(warning), run.err.constData());
    }

    const QImage drawn = ReadPng(output);
    // Checked against the byte count first, because PHP's canvas below takes its size from the
    // drawn image and so could not reveal a wrong one.
    QCOMPARE(drawn.size(), QSize(W * int(bytes.size()), H));
    const QImage php = PhpImageString(FFont, bytes, drawn.width(), drawn.height(), fg, bg);
    QVERIFY(!php.isNull());
    QCOMPARE(drawn, php);
}

void CliDrawingTest::renderScales() {
    const QString output = FDir.filePath("scaled.png");
    const GdfontRun run =
        RunGdfont({"render", FFont, "--text", "Ab c", "--scale", "3", "-o", output});
    QCOMPARE(run.exitCode, 0);
    const QImage drawn = ReadPng(output);
    QCOMPARE(drawn.size(), QSize(3 * 4 * W, 3 * H));
    const QImage php = PhpImageString(FFont, "Ab c", 4 * W, H, "000000", "ffffff");
    QVERIFY(!php.isNull());
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // Each font pixel becomes a 3 x 3 block, so columns 0 to 2 of the drawing map to
            // column 0 of PHP's image and column 59 to column 19.
            QCOMPARE(drawn.pixel(x, y), php.pixel(x / 3, y / 3));
        }
    }
}

// libpng's writer, like its reader, refuses rows over 1,000,000 pixels unless told otherwise;
// the tool's own limit is the number of pixels.
void CliDrawingTest::renderWiderThanAMillionPixels() {
    const int w = 100, h = 2;
    const QString font = FDir.filePath("wide.gdf");
    WriteFont(font, 2, 'A', w, h, 2, Pattern);
    const QString output = FDir.filePath("wide.png");
    // 10,002 characters of 100 pixels give a row of 1,000,200 pixels, just past libpng's default
    // limit.
    const QByteArray text = QByteArray("AB").repeated(5001);
    const GdfontRun run = RunGdfont({"render", font, "--text", text, "-o", output}, {}, 20);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);

    const QImage drawn = ReadWidePng(output);
    QCOMPARE(drawn.size(), QSize(1000200, h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // The division picks the character and the remainder the column in its cell: x =
            // 1000199 is column 99 of character 10001, a 'B'.
            const bool inked = Pattern(text[x / w], x % w, y) != 0;
            if (drawn.pixel(x, y) != (inked ? qRgb(0, 0, 0) : qRgb(255, 255, 255))) {
                QFAIL(qPrintable(QString("pixel (%1, %2) is wrong").arg(x).arg(y)));
            }
        }
    }
}

void CliDrawingTest::sheetShowsEveryCellInItsPlace_data() {
    QTest::addColumn<int>("offset");
    QTest::newRow("codes 40 to 69") << 40;
    // Still an int itself; only the first 8 of the 30 codes fit that type, so the test counts
    // codes in 64 bits.
    QTest::newRow("codes 2147483640 to 2147483669, past the int range") << 2147483640;
}

// Looks for each cell, scaled, as a block of exactly its ink and background pixels, and
// holds the places found to a grid of 16 columns in code order.
void CliDrawingTest::sheetShowsEveryCellInItsPlace() {
    QFETCH(int, offset);
    const int cells = 30, scale = 2;
    const QString font = FDir.filePath("sheet.gdf");
    WriteFont(font, cells, offset, W, H, cells, CodeBits);
    const QString output = FDir.filePath("sheet.png");
    // The scale given here has to agree with the constant above, from which the block size is
    // worked out.
    const GdfontRun run = RunGdfont({"sheet", font, "--scale", "2", "-o", output});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QImage sheet = ReadPng(output);
    QVERIFY(!sheet.isNull());

    const QRgb ink = qRgb(0, 0, 0), paper = qRgb(255, 255, 255);
    const int bw = W * scale, bh = H * scale;
    std::map<qint64, QPoint> places;
    for (qint64 code = offset; code < qint64{offset} + cells; ++code) {
        int found = 0;
        // Tries every position in the sheet. The inner loops stop at the first wrong pixel, which
        // keeps the search affordable.
        for (int top = 0; top + bh <= sheet.height(); ++top) {
            for (int left = 0; left + bw <= sheet.width(); ++left) {
                bool match = true;
                for (int y = 0; match && y < bh; ++y) {
                    for (int x = 0; match && x < bw; ++x) {
                        const bool inked = CodeBits(code, x / scale, y / scale) != 0;
                        match = sheet.pixel(left + x, top + y) == (inked ? ink : paper);
                    }
                }
                if (match) {
                    ++found;
                    places[code] = QPoint(left, top);
                }
            }
        }
        // Exactly one match is needed before the grid is checked: with several, places would hold
        // just the last one found.
        QVERIFY2(found == 1, qPrintable(QString("code %1 found %2 times").arg(code).arg(found)));
    }

    // Columns by the code's last hex digit, rows by the rest; both in code order.
    std::map<qint64, int> columnX, rowY;
    for (const auto& [code, place] : places) {
        // The first cell of a column or row sets its position, and try_emplace leaves that value
        // alone, so the later cells are compared with it.
        columnX.try_emplace(code % 16, place.x());
        rowY.try_emplace(code / 16, place.y());
        QCOMPARE(place.x(), columnX[code % 16]);
        QCOMPARE(place.y(), rowY[code / 16]);
    }
    QCOMPARE(columnX.size(), size_t(16));
    // Codes 40 to 69 are 0x28 to 0x45: 8 cells in row 2, 16 in row 3 and 6 in row 4. The large
    // offset, 0x7FFFFFF8, splits the same way.
    QCOMPARE(rowY.size(), size_t(3));
    // The map is sorted by digit, so a gap of at least one cell width proves both the order and
    // that columns do not overlap.
    for (auto it = std::next(columnX.begin()); it != columnX.end(); ++it) {
        QVERIFY(it->second >= std::prev(it)->second + bw);
    }
    for (auto it = std::next(rowY.begin()); it != rowY.end(); ++it) {
        QVERIFY(it->second >= std::prev(it)->second + bh);
    }

    // Labels: ink above the first row of cells and left of the first column.
    auto hasInk = [&](const QRect& area) {
        // QRect's bottom and right are the last pixels inside, hence <=. An empty area runs no
        // loop and has no ink.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (sheet.pixel(x, y) == ink) {
                    return true;
                }
            }
        }
        return false;
    };
    const int firstX = columnX.begin()->second, firstY = rowY.begin()->second;
    // The corner left of the first column and above the first row belongs to neither area, so ink
    // there cannot stand in for labels.
    QVERIFY(hasInk(QRect(firstX, 0, sheet.width() - firstX, firstY)));
    QVERIFY(hasInk(QRect(0, firstY, firstX, sheet.height() - firstY)));
}

QTEST_GUILESS_MAIN(CliDrawingTest)
#include "test_cli_drawing.moc"
