/*
 * Checks the cells that RenderCells draws for the character codes of a face against pictures
 * obtained in another way. The tests fill a CellSettings, render into a list from CreateCells and
 * find a character's cell at its code minus FirstCode. What they compare with is the character
 * drawn straight onto a canvas and placed by Expected, the missing glyph taken from another code
 * page, or strike pixels printed by a Python script. The faces must be known to fontconfig;
 * initTestCase adds the fixture face before any other test runs.
 */
#include "BitmapImages.h"
#include "FixtureFonts.h"

#include "TestFaceSet.h"
#include "converter/core/CellSide.h"
#include "converter/core/GlyphCells.h"

#include <QProcess>
#include <QTest>

#include <string>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::platform;
using namespace gdf::converter;

class GlyphCellsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cellsFollowTheControls_data();
    void cellsFollowTheControls();
    void undefinedBytesAreTheMissingGlyph_data();
    void undefinedBytesAreTheMissingGlyph();
    void strikesGiveTheirOwnPixels_data();
    void strikesGiveTheirOwnPixels();
    void tinyHeightsGiveCellsOfTheirSize_data();
    void tinyHeightsGiveCellsOfTheirSize();
};

namespace {

// How a glyph's image gets into its cell: pixel for pixel, sampled down to the cell's width, or
// not at all, which leaves the cell white.
enum class Fit { Copied, Squeezed, Blank };
// Separate bits, so that a data row can carry them as one int and the tests pick them out with &.
enum Style { Plain = 0, Italic = 1, Underline = 2 };

// Negative, so it cannot be mistaken for a real column. It must be replaced by a real one before
// Expected is called, which writes at this offset.
constexpr int Centred = -1; // the left column follows from the measured advance

// What the glyph's scratch image holds: the character drawn at (0, 0) on white, in an image
// of its text extent, twice as wide for italic.
QImage Reference(const QString& face, int height, int styles, int code) {
    TBitmap scratch(TPixelFormat::pf8bit);
    TCanvas& canvas = scratch.Canvas();
    // The font has to be complete before the measuring below, since both advance and height follow
    // from it.
    canvas.Font.Name = face.toStdString();
    canvas.Font.Height = height;
    canvas.Font.Color = clBlack;
    canvas.Font.Style.Set(TFontStyle::fsItalic, styles & Italic);
    canvas.Font.Style.Set(TFontStyle::fsUnderline, styles & Underline);
    // A code above 127 may turn negative here, but the byte handed to the canvas is the same.
    const char ch = char(code);
    const std::string_view text(&ch, 1);
    const int advance = canvas.TextWidth(text);
    // The doubled width leaves room for slanted ink past the advance: an advance of 10 gives 20
    // columns. Whoever needs the advance back has to halve the width.
    scratch.SetSize(styles & Italic ? 2 * advance : advance, canvas.TextHeight(text));
    canvas.TextOut(0, 0, text);
    // The copy has its own pixels, so it does not depend on scratch, which is gone on return. A
    // null image stays null, and callers take it as nothing to draw.
    return ImageOf(scratch).isNull() ? QImage() : ImageOf(scratch).copy();
}

// The reference placed into a W x H cell from column `left`: 1:1, or sampled into `width`
// columns and at most H rows.
QImage Expected(const QImage& reference, int W, int H, Fit fit, int left, int width) {
    QImage cell(W, H, QImage::Format_Grayscale8);
    // White is the background: whatever the glyph does not cover must stay 255.
    cell.fill(255);
    if (fit == Fit::Blank || reference.isNull()) {
        return cell;
    }
    // A glyph lower than the cell sits at the top, with white rows below it; a higher one is
    // limited to H rows.
    const int rows = std::min(reference.height(), H);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            // Squeezing picks source columns by division rounded down. From 18 columns into 12 it
            // takes 0, 1, 3, 4, 6, 7 and so on, so some columns are dropped and none are blended.
            const int sourceX = fit == Fit::Copied ? x : x * reference.width() / width;
            const int sourceY = fit == Fit::Copied ? y : y * reference.height() / rows;
            // The caller must keep left + width within W, as nothing here checks the column.
            cell.scanLine(y)[left + x] = reference.constScanLine(sourceY)[sourceX];
        }
    }
    return cell;
}

} // namespace

void GlyphCellsTest::initTestCase() {
    QVERIFY(AddFixtureFont("GdfAdvances.ttf"));
}

void GlyphCellsTest::cellsFollowTheControls_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("heightText");
    QTest::addColumn<QString>("widthText");
    QTest::addColumn<int>("styles");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("W");
    QTest::addColumn<bool>("saveEnabled");
    // The character whose cell is checked (0: none), its advance as measured, and where it goes.
    QTest::addColumn<int>("code");
    // A value of -1 leaves the advance unchecked; the rows that give one rely on that exact width
    // for their expected column.
    QTest::addColumn<int>("advance");
    QTest::addColumn<int>("fit");
    QTest::addColumn<int>("left");

    const QString dejaVu = "DejaVu Sans";
    const QString fixture = "Gdf Advances";
    const int copied = int(Fit::Copied), squeezed = int(Fit::Squeezed), blank = int(Fit::Blank);
    // clang-format off
    QTest::newRow("defaults, narrow glyph centred") << dejaVu << "24" << "12" << 0 << 24 << 12 << true << int('l') << -1 << copied << Centred;
    QTest::newRow("defaults, wide glyph squeezed") << dejaVu << "24" << "12" << 0 << 24 << 12 << true << int('W') << -1 << squeezed << 0;
    QTest::newRow("defaults, code 255") << dejaVu << "24" << "12" << 0 << 24 << 12 << true << 255 << -1 << squeezed << 0;
    // Text that is no number has no value, so the height falls back to 0 and the cells have no
    // rows.
    QTest::newRow("height abc") << dejaVu << "abc" << "12" << 0 << 0 << 12 << false << int('A') << -1 << blank << 0;
    // A side is kept modulo 256: 300 - 256 = 44.
    QTest::newRow("height 300") << dejaVu << "300" << "12" << 0 << 44 << 12 << true << int('l') << -1 << copied << Centred;
    // The dollar sign marks hexadecimal, so this is 16 and not 10.
    QTest::newRow("width $10") << dejaVu << "24" << "$10" << 0 << 24 << 16 << true << int('o') << -1 << copied << Centred;
    // The scratch image is 20 wide for an advance of 10, and it is this doubled width that is
    // centred: (40 - 20) / 2 = 10.
    QTest::newRow("italic, advance 10") << fixture << "24" << "40" << int(Italic) << 24 << 40 << true << int('A') << 10 << copied << 10;
    // Doubled to 50, the image no longer fits 40 columns and is squeezed, although the advance
    // alone would fit.
    QTest::newRow("italic, advance 25") << fixture << "24" << "40" << int(Italic) << 24 << 40 << true << int('B') << 25 << squeezed << 0;
    // The underline is what gives a space any ink. With 7 of 12 columns used, (12 - 7) / 2 rounds
    // down to 2.
    QTest::newRow("underlined space") << dejaVu << "24" << "12" << int(Underline) << 24 << 12 << true << int(' ') << 7 << copied << 2;
    QTest::newRow("underline squeezed") << dejaVu << "24" << "12" << int(Underline) << 24 << 12 << true << int('M') << -1 << squeezed << 0;
    QTest::newRow("difference of 5") << fixture << "24" << "12" << 0 << 24 << 12 << true << int('D') << 7 << copied << 2;
    QTest::newRow("zero advance") << fixture << "24" << "12" << 0 << 24 << 12 << true << int('C') << 0 << blank << 0;
    // Code 0 from here on means that only the sizes and the validity are checked, not the pixels.
    QTest::newRow("empty height") << dejaVu << "" << "12" << 0 << 0 << 12 << false << 0 << -1 << blank << 0;
    QTest::newRow("width $ alone") << dejaVu << "24" << "$" << 0 << 24 << 0 << false << 0 << -1 << blank << 0;
    QTest::newRow("width 0x alone") << dejaVu << "24" << "0x" << 0 << 24 << 0 << false << 0 << -1 << blank << 0;
    // Too large for an int counts as invalid, unlike 300, which is valid and wraps.
    QTest::newRow("height past 32 bits") << dejaVu << "99999999999" << "12" << 0 << 0 << 12 << false << 0 << -1 << blank << 0;
    QTest::newRow("trailing blank") << dejaVu << "24 " << "12" << 0 << 0 << 12 << false << 0 << -1 << blank << 0;
    // Leading blanks are skipped, while the trailing one in the row above makes the text invalid.
    QTest::newRow("leading blank") << dejaVu << " 24" << "12" << 0 << 24 << 12 << true << 0 << -1 << blank << 0;
    QTest::newRow("both invalid") << dejaVu << "x" << "y" << 0 << 0 << 0 << false << 0 << -1 << blank << 0;
    // Wraps to 0 but did parse, so saving is enabled here, where abc gives the same height with
    // saving off.
    QTest::newRow("height 256") << dejaVu << "256" << "12" << 0 << 0 << 12 << true << 0 << -1 << blank << 0;
    // Negative numbers wrap as well: -1 becomes 255, wide enough for the W to be copied instead of
    // squeezed.
    QTest::newRow("width -1") << dejaVu << "8" << "-1" << 0 << 8 << 255 << true << int('W') << -1 << copied << Centred;
    // clang-format on
}

void GlyphCellsTest::cellsFollowTheControls() {
    QFETCH(QString, face);
    QFETCH(QString, heightText);
    QFETCH(QString, widthText);
    QFETCH(int, styles);
    QFETCH(int, H);
    QFETCH(int, W);
    QFETCH(bool, saveEnabled);
    QFETCH(int, code);
    QFETCH(int, advance);
    QFETCH(int, fit);
    QFETCH(int, left);

    CellSettings settings;
    settings.Face = face.toStdString();
    const std::optional<int> heightSide = ParseCellSide(heightText.toStdString());
    const std::optional<int> widthSide = ParseCellSide(widthText.toStdString());
    // An invalid side becomes 0, which a valid 256 gives as well. Validity is therefore judged
    // below by the optionals and not by the numbers.
    settings.Height = heightSide.value_or(0);
    settings.Width = widthSide.value_or(0);
    settings.Italic = styles & Italic;
    settings.Underline = styles & Underline;
    TCellList cells = CreateCells();
    RenderCells(settings, cells);
    QCOMPARE(settings.Height, H);
    QCOMPARE(settings.Width, W);
    QCOMPARE(heightSide.has_value() && widthSide.has_value(), saveEnabled);
    QCOMPARE(cells.size(), size_t(CellCount));
    for (const auto& cell : cells) {
        QCOMPARE(cell->Width(), W);
        QCOMPARE(cell->Height(), H);
    }
    if (code == 0) {
        return;
    }

    const QImage reference = Reference(face, H, styles, code);
    // Undoes the doubling that Reference applies for italic, which leaves the advance.
    const int measured = (styles & Italic) ? reference.width() / 2 : reference.width();
    if (advance >= 0) {
        QCOMPARE(measured, advance);
    }
    const int scratchWidth = reference.width();
    int width = std::min(scratchWidth, W);
    if (Fit(fit) == Fit::Copied) {
        // Tests the row's own assumption: should a different face make the glyph too large, this
        // message says so instead of a pixel mismatch.
        QVERIFY2(scratchWidth <= W && reference.height() <= H, "the glyph should fit its cell");
        // A blank reference would match a blank cell and prove nothing.
        QVERIFY(InkPixels(reference) > 0);
        if (left == Centred) {
            // Rounded down, so an odd spare column ends up on the right.
            left = (W - scratchWidth) / 2;
        }
    } else if (Fit(fit) == Fit::Squeezed) {
        QVERIFY2(scratchWidth > W, "the glyph should be wider than its cell");
        QVERIFY(InkPixels(reference) > 0);
    } else {
        width = 0;
    }

    const QImage& cell = ImageOf(*cells[size_t(code - FirstCode)]);
    const QImage expected = Expected(reference, W, H, Fit(fit), left, width);
    // Goes pixel by pixel so that a failure names the first place that differs. At a height of 0
    // the loops do not run, and the checks above are the whole test.
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (cell.constScanLine(y)[x] != expected.constScanLine(y)[x]) {
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(cell.constScanLine(y)[x])
                                     .arg(expected.constScanLine(y)[x])));
            }
        }
    }
}

namespace {

// Face and size are fixed, so two results differ only in which character each byte stands for and
// can be compared cell by cell.
TCellList CellsIn(int codePage) {
    CellSettings settings;
    settings.Face = "DejaVu Sans";
    settings.Height = 24;
    settings.Width = 16;
    settings.CodePage = codePage;
    TCellList cells = CreateCells();
    RenderCells(settings, cells);
    return cells;
}

bool DejaVuSansHas(char32_t character) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE,
                       reinterpret_cast<const FcChar8*>(GDF_TEST_FONT_DIR "/DejaVuSans.ttf"));
    FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcCharSet* charset = nullptr;
    // False covers both a face without the character and a file that fontconfig does not list
    // exactly once.
    const bool has =
        fonts && fonts->nfont == 1 &&
        FcPatternGetCharSet(fonts->fonts[0], FC_CHARSET, 0, &charset) == FcResultMatch &&
        FcCharSetHasChar(charset, character);
    // The charset belongs to the pattern inside fonts. It is read before this point and must not
    // be destroyed separately.
    if (fonts) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return has;
}

} // namespace

// The bytes each code page leaves undefined, from the code pages' published tables.
void GlyphCellsTest::undefinedBytesAreTheMissingGlyph_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QList<int>>("undefined");
    QTest::newRow("1252") << 1252 << QList<int>{0x81, 0x8D, 0x8F, 0x90, 0x9D};
    QTest::newRow("1253") << 1253
                          << QList<int>{0x81, 0x88, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98,
                                        0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xAA, 0xD2, 0xFF};
    QTest::newRow("1255") << 1255 << QList<int>{0x81, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A,
                                                0x9C, 0x9D, 0x9E, 0x9F, 0xCA, 0xD9, 0xDA, 0xDB,
                                                0xDC, 0xDD, 0xDE, 0xDF, 0xFB, 0xFC, 0xFF};
    QTest::newRow("1257") << 1257 << QList<int>{0x81, 0x83, 0x88, 0x8A, 0x8C, 0x90,
                                                0x98, 0x9A, 0x9C, 0x9F, 0xA1, 0xA5};
    QTest::newRow("874") << 874 << QList<int>{0x81, 0x82, 0x83, 0x84, 0x86, 0x87, 0x88, 0x89,
                                              0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98,
                                              0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xDB,
                                              0xDC, 0xDD, 0xDE, 0xFC, 0xFD, 0xFE, 0xFF};
}

// Each undefined byte's cell is the face's missing glyph, which DejaVu Sans also draws for
// the Thai letters it lacks; never the Latin-1 letter of the byte's value.
void GlyphCellsTest::undefinedBytesAreTheMissingGlyph() {
    QFETCH(int, codePage);
    QFETCH(QList<int>, undefined);
    QVERIFY(!DejaVuSansHas(U'\u0E01'));
    // Byte 0xA1 of code page 874 is U+0E01, the letter just found to be absent, so this cell shows
    // the missing glyph.
    const QImage missing = ImageOf(*CellsIn(874)[0xA1 - FirstCode]);
    // With a blank missing glyph, the comparison below would also pass for cells in which nothing
    // was drawn.
    QVERIFY(InkPixels(missing) > 0);
    const TCellList cells = CellsIn(codePage);
    // Code page 28591 is Latin-1, where each byte is the character of the same value.
    const TCellList latin1 = CellsIn(28591);
    for (int byte : undefined) {
        const QImage& cell = ImageOf(*cells[size_t(byte - FirstCode)]);
        QVERIFY2(cell == missing, qPrintable(QString::number(byte, 16)));
        // Below this Latin-1 has control codes from 0x80 on, so there is no letter to tell apart
        // from the missing glyph.
        if (byte >= 0xA0) {
            QVERIFY(cell != ImageOf(*latin1[size_t(byte - FirstCode)]));
        }
    }
}

void GlyphCellsTest::strikesGiveTheirOwnPixels_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("strike"); // its height in pixels
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("factor"); // the cells are the strike's replicated this many times
    const QString fonts = GDF_TEST_FONT_DIR "/";
    QTest::newRow("6x13 PCF at 6 x 13") << "Fixed" << fonts + "6x13.pcf.gz" << 13 << 6 << 1;
    QTest::newRow("Terminus OTB at 8 x 16")
        << "Terminus" << fonts + "terminus-normal.otb" << 16 << 8 << 1;
    // No strike of 26: the 13 one doubled, in both directions.
    QTest::newRow("6x13 PCF at 12 x 26") << "Fixed" << fonts + "6x13.pcf.gz" << 13 << 12 << 2;
}

// At a strike's own height every cell is the character as the strike has it, read by
// Pillow; at a whole multiple of it, the strike's pixels replicated.
void GlyphCellsTest::strikesGiveTheirOwnPixels() {
    QFETCH(QString, face);
    QFETCH(QString, file);
    QFETCH(int, strike);
    QFETCH(int, W);
    QFETCH(int, factor);
    QProcess pillow;
    // The script is asked for the strike at its own size, so the width is divided back: 12 / 2 = 6
    // for the doubled row. The enlarging is done below.
    pillow.start("/usr/bin/python3",
                 {GDF_SOURCE_DIR "/tests/converter/strike-cells.py", file, QString::number(strike),
                  QString::number(W / factor), QString::number(strike)});
    QVERIFY(pillow.waitForFinished(60000));
    QVERIFY2(pillow.exitCode() == 0, pillow.readAllStandardError().constData());
    const QList<QByteArray> expected = pillow.readAllStandardOutput().split('\n');
    // Not an exact count, because a newline at the end of the output splits off one more, empty
    // item.
    QVERIFY(expected.size() >= CellCount);

    CellSettings settings;
    settings.Face = face.toStdString();
    settings.Height = strike * factor;
    settings.Width = W;
    settings.CodePage = 1252;
    TCellList cells = CreateCells();
    RenderCells(settings, cells);
    int inkCells = 0;
    for (int i = 0; i < CellCount; ++i) {
        const QImage& cell = ImageOf(*cells[size_t(i)]);
        QByteArray got;
        for (int y = 0; y < cell.height(); ++y) {
            for (int x = 0; x < cell.width(); ++x) {
                // Anything that is not white counts as ink, which gives a string of 0 and 1 row by
                // row, the form the script's lines have.
                got += cell.constScanLine(y)[x] != 255 ? '1' : '0';
            }
        }
        QByteArray want;
        for (int y = 0; y < strike * factor; ++y) {
            for (int x = 0; x < W; ++x) {
                // Each strike pixel covers factor by factor cell pixels. With factor 2 and W 12,
                // the pixel at x = 7, y = 3 comes from column 3 of row 1, which is index 1 * 6 + 3
                // = 9.
                want += expected[i][y / factor * (W / factor) + x / factor];
            }
        }
        // Pillow's layout leaves out the soft hyphen, a character drawn only at a line break;
        // the strikes have a glyph for it, which the platform's text output draws.
        if (FirstCode + i == 0xAD) {
            continue;
        }
        QVERIFY2(got == want, qPrintable(QString("code %1").arg(FirstCode + i)));
        inkCells += want.contains('1');
    }
    // Blank cells on both sides match too, so a good number of characters must really have shown
    // ink.
    QVERIFY(inkCells > 180);
}

// Typing a height passes through its first digits: at heights this small many advances,
// the first character's (the space) among them, round to 0 pixels.
void GlyphCellsTest::tinyHeightsGiveCellsOfTheirSize_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("H");
    QTest::addColumn<bool>("italic");
    const QStringList faces = ProportionalFamilies();
    // Makes sure the list of faces was really found; an empty one would leave hardly any rows and
    // still pass.
    QVERIFY(faces.contains("Cantarell Light"));
    for (const QString& face : faces) {
        for (int H = 1; H <= 6; ++H) {
            // Each face gets one italic row, at height 3, where the scratch image is twice as
            // wide.
            QTest::addRow("%s, %d", qPrintable(face), H) << face << H << (H == 3);
        }
    }
    QTest::newRow("zero advances, height 1") << "Gdf Advances" << 1 << false;
}

void GlyphCellsTest::tinyHeightsGiveCellsOfTheirSize() {
    QFETCH(QString, face);
    QFETCH(int, H);
    QFETCH(bool, italic);
    CellSettings settings;
    settings.Face = face.toStdString();
    // Goes through the text form, as a typed height does, instead of setting the number directly.
    const std::optional<int> height = ParseCellSide(std::to_string(H));
    const std::optional<int> width = ParseCellSide("5");
    QVERIFY(height && width);
    settings.Height = *height;
    settings.Width = *width;
    settings.Italic = italic;
    TCellList cells = CreateCells();
    RenderCells(settings, cells);
    for (int code = FirstCode; code < FirstCode + CellCount; ++code) {
        const TBitmap& cell = *cells[size_t(code - FirstCode)];
        QCOMPARE(cell.Width(), 5);
        QCOMPARE(cell.Height(), H);
        const QImage reference = Reference(face, H, italic ? Italic : Plain, code);
        // Pixels are checked just for codes without an image, such as those whose advance rounds
        // to 0. For the rest it is enough that rendering ends with cells of the right size.
        if (reference.isNull()) {
            QCOMPARE(InkPixels(ImageOf(cell)), 0); // nothing to draw: a white cell
        }
    }
}

// Starts a QCoreApplication, so these tests run without a window system.
QTEST_GUILESS_MAIN(GlyphCellsTest)
#include "test_glyph_cells.moc"
