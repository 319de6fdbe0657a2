#include "GeneratorTestSupport.h"
#include "PreviewImage.h"

#include "FreeTypeGlyphs.h"
#include "TestFaceSet.h"
#include "TestFiles.h"
#include "generator/core/CellMeasure.h"
#include "generator/core/FontFileGeneration.h"
#include "generator/core/GdfFileName.h"
#include "generator/core/PreviewPicture.h"
#include "text/FontFamilies.h"

#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::generator;

// Runs without a GUI application: the command-line tool uses the same code.
class GeneratorCoreTest : public QObject {
    Q_OBJECT

private slots:
    void extensionIsForced_data();
    void extensionIsForced();
    void cellFitsTheWidestCharacter_data();
    void cellFitsTheWidestCharacter();
    void cellsAreTheGlyphsAtTheTopLeft_data();
    void cellsAreTheGlyphsAtTheTopLeft();
    void cellsDrawnAheadWriteTheSameFile_data();
    void cellsDrawnAheadWriteTheSameFile();
    void cellsAreDrawnInTheFontsCharacterSet_data();
    void cellsAreDrawnInTheFontsCharacterSet();
    void failedGenerationLeavesTheOldFile_data();
    void failedGenerationLeavesTheOldFile();
    void tinySizesGiveFilesOfTheMeasuredCell_data();
    void tinySizesGiveFilesOfTheMeasuredCell();
    void smallestInkedSize_data();
    void smallestInkedSize();
    void previewBackgroundComplementsTheStoredColour_data();
    void previewBackgroundComplementsTheStoredColour();
    void previewColumns_data();
    void previewColumns();
    void previewHasExactlyTwoColours_data();
    void previewHasExactlyTwoColours();
    void previewLaysTheCharactersOutRowByRow_data();
    void previewLaysTheCharactersOutRowByRow();
};

Q_DECLARE_METATYPE(FontSource)

void GeneratorCoreTest::extensionIsForced_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("forced");
    QTest::newRow("gdf") << "/f/font.gdf"
                         << "/f/font.gdf";
    QTest::newRow("upper case") << "/f/FONT.GDF"
                                << "/f/FONT.GDF";
    QTest::newRow("mixed case") << "/f/font.GdF"
                                << "/f/font.GdF";
    QTest::newRow("other extension") << "/f/font.txt"
                                     << "/f/font.txt.gdf";
    QTest::newRow("no extension") << "/f/font"
                                  << "/f/font.gdf";
    QTest::newRow("dot only in a folder") << "/f/my.fonts/font"
                                          << "/f/my.fonts/font.gdf";
    QTest::newRow("backslash is part of the name") << "/f/my.fonts\\font"
                                                   << "/f/my.fonts\\font.gdf";
    QTest::newRow("colon is part of the name") << "/f/c:font.gdf"
                                               << "/f/c:font.gdf";
    QTest::newRow("colon after the dot") << "/f/font.gdf:x"
                                         << "/f/font.gdf:x.gdf";
    QTest::newRow("trailing dot") << "/f/font."
                                  << "/f/font..gdf";
    QTest::newRow("last of two extensions") << "/f/font.gdf.txt"
                                            << "/f/font.gdf.txt.gdf";
    QTest::newRow("only A to Z are lowered")
        << QString::fromUtf8("/f/font.gdḞ") << QString::fromUtf8("/f/font.gdḞ.gdf");
    QTest::newRow("hidden file named .gdf") << "/f/.gdf"
                                            << "/f/.gdf";
}

void GeneratorCoreTest::extensionIsForced() {
    QFETCH(QString, name);
    QFETCH(QString, forced);
    QCOMPARE(QString::fromStdString(ForceGdfExtension(name.toStdString())), forced);
}

// Mac Roman puts the per mille sign, the widest glyph of the DejaVu faces, at
// code 228, after every code a 224-character string of Western text reaches.
void GeneratorCoreTest::cellFitsTheWidestCharacter_data() {
    QTest::addColumn<TFont>("font");
    QTest::addColumn<FontSource>("source");
    QTest::addColumn<int>("widestCode");
    QTest::newRow("Western, per mille at 137") << FontOf("DejaVu Sans", -16, {}, ANSI_CHARSET)
                                               << FontSource{"DejaVuSans.ttf", "cp1252"} << 137;
    QTest::newRow("Mac Roman, per mille at 228")
        << FontOf("DejaVu Sans", -24, {}, MAC_CHARSET) << FontSource{"DejaVuSans.ttf", "mac_roman"}
        << 228;
    QTest::newRow("Mac Roman, bold serif, per mille at 228")
        << FontOf("DejaVu Serif", -16, TFontStyle::fsBold, MAC_CHARSET)
        << FontSource{"DejaVuSerif-Bold.ttf", "mac_roman"} << 228;
}

void GeneratorCoreTest::cellFitsTheWidestCharacter() {
    QFETCH(TFont, font);
    QFETCH(FontSource, source);
    QFETCH(int, widestCode);
    const FontFileMetrics metrics = ReadFontFileMetrics(source.Path(), source.codec);
    const int ppem = -font.Height;
    const int widest = metrics.Pixels(metrics.advances[size_t(widestCode)], ppem);
    for (int code = 0; code <= 255; ++code) {
        if ((code == 0 || code >= 32) && code != widestCode) {
            QVERIFY2(metrics.Pixels(metrics.advances[size_t(code)], ppem) < widest,
                     qPrintable(QString::number(code)));
        }
    }

    TBitmap bitmap;
    bitmap.Canvas().Font = font;
    const TCellSize cell = MeasureCell(bitmap.Canvas(), AllCodes());
    QCOMPARE(cell.Width, widest);
    QCOMPARE(cell.Height,
             metrics.Pixels(metrics.winAscent, ppem) + metrics.Pixels(metrics.winDescent, ppem));
}

void GeneratorCoreTest::cellsAreTheGlyphsAtTheTopLeft_data() {
    QTest::addColumn<TFont>("font");
    QTest::addColumn<FontSource>("source");
    // The design face is not installed; its substitute has a bold face of its own.
    QTest::newRow("design face, bold")
        << FontOf("MS Sans Serif", -13, TFontStyle::fsBold, DEFAULT_CHARSET, clWindowText)
        << FontSource{"DejaVuSans-Bold.ttf", "cp1252"};
    QTest::newRow("italic, red, overhang cut off")
        << FontOf("Liberation Serif", -20, TFontStyle::fsItalic, ANSI_CHARSET, clRed)
        << FontSource{"LiberationSerif-Italic.ttf", "cp1252"};
    QTest::newRow("underline and strikeout")
        << FontOf("DejaVu Sans Mono", -15, TFontStyle::fsUnderline | TFontStyle::fsStrikeOut)
        << FontSource{"DejaVuSansMono.ttf", "cp1252"};
    QTest::newRow("symbol face") << FontOf("Gdf Symbol", -20, {}, SYMBOL_CHARSET)
                                 << FontSource{"GdfSymbol.ttf", "symbol"};
}

void GeneratorCoreTest::cellsAreTheGlyphsAtTheTopLeft() {
    QFETCH(TFont, font);
    QFETCH(FontSource, source);
    QTemporaryDir dir;
    const QString name = dir.filePath("font.gdf");
    int cellsDone = 0;
    const TCellSize cell =
        GenerateFontFile(name.toStdString(), font, AllCodes(), [&cellsDone] { ++cellsDone; });
    QCOMPARE(cellsDone, 224);

    const FontFileMetrics metrics = ReadFontFileMetrics(source.Path(), source.codec);
    QCOMPARE(cell, ExpectedCellSize(metrics, -font.Height));
    const GdFont file = GdFont::Load(name.toStdString());
    QCOMPARE(file.Header(), (GdFontHeader{224, 32, cell.Width, cell.Height}));
    QCOMPARE(QFileInfo(name).size(), 16 + 224 * cell.Width * cell.Height);
    const FreeTypeFace face(source.Path(), -font.Height);
    const bool underline = font.Style.Contains(TFontStyle::fsUnderline);
    const bool strikeout = font.Style.Contains(TFontStyle::fsStrikeOut);
    bool anyInk = false;
    for (int code = 32; code <= 255; ++code) {
        const std::vector<uint8_t> expected = face.Cell(
            metrics.characters[size_t(code)], cell.Width, cell.Height, underline, strikeout);
        QVERIFY2(CellOf(file, code) == expected, qPrintable(QString::number(code)));
        anyInk = anyInk || std::find(expected.begin(), expected.end(), 1) != expected.end();
    }
    QVERIFY(anyInk);
    QCOMPARE(Entries(dir.path()), QStringList{"font.gdf"});
}

void GeneratorCoreTest::cellsDrawnAheadWriteTheSameFile_data() {
    cellsAreTheGlyphsAtTheTopLeft_data();
}

// Cells drawn into memory, as gdfont generate draws a list, make the file drawn cell by cell.
void GeneratorCoreTest::cellsDrawnAheadWriteTheSameFile() {
    QFETCH(TFont, font);
    QTemporaryDir dir;
    const std::string streamed = dir.filePath("streamed.gdf").toStdString();
    const std::string ahead = dir.filePath("ahead.gdf").toStdString();
    const TGeneratedFont generated = GenerateFontFile(streamed, font, AllCodes());
    const TGeneratedCells cells = GenerateFontCells(font, AllCodes());
    QCOMPARE(static_cast<const TCellSize&>(cells), static_cast<const TCellSize&>(generated));
    QCOMPARE(cells.Inked, generated.Inked);
    QCOMPARE(cells.Bytes.size(), size_t(224 * cells.Width * cells.Height));
    WriteGeneratedCells(ahead, cells);
    QCOMPARE(ReadFile(QString::fromStdString(ahead)), ReadFile(QString::fromStdString(streamed)));
}

void GeneratorCoreTest::cellsAreDrawnInTheFontsCharacterSet_data() {
    QTest::addColumn<TFontCharset>("charset");
    QTest::addColumn<int>("code");
    QTest::addColumn<uint>("character");
    QTest::newRow("Western euro") << ANSI_CHARSET << 0x80 << 0x20ACu;
    QTest::newRow("Cyrillic A") << RUSSIAN_CHARSET << 0xC0 << 0x0410u;
    QTest::newRow("Central European L with stroke") << EASTEUROPE_CHARSET << 0xA3 << 0x0141u;
    QTest::newRow("Greek Alpha") << GREEK_CHARSET << 0xC1 << 0x0391u;
}

void GeneratorCoreTest::cellsAreDrawnInTheFontsCharacterSet() {
    QFETCH(TFontCharset, charset);
    QFETCH(int, code);
    QFETCH(uint, character);
    const TFont font = FontOf("DejaVu Sans", -20, {}, charset);
    QTemporaryDir dir;
    const QString name = dir.filePath("font.gdf");
    const TCellSize cell = GenerateFontFile(name.toStdString(), font, AllCodes());

    const FreeTypeFace face(FontSource{"DejaVuSans.ttf", {}}.Path(), 20);
    const std::vector<uint8_t> expected = face.Cell(char32_t(character), cell.Width, cell.Height);
    QVERIFY(std::find(expected.begin(), expected.end(), 1) != expected.end());
    QVERIFY(CellOf(GdFont::Load(name.toStdString()), code) == expected);
}

void GeneratorCoreTest::failedGenerationLeavesTheOldFile_data() {
    QTest::addColumn<QString>("chars");
    QTest::addColumn<int>("failingCell"); // the cell after which the callback fails; 0 for none
    QTest::newRow("failure after cell 100") << QString::fromLatin1(AllCodes()) << 100;
    QTest::newRow("failure after the last cell") << QString::fromLatin1(AllCodes()) << 224;
    QTest::newRow("not 224 characters") << "ABC" << 0;
}

void GeneratorCoreTest::failedGenerationLeavesTheOldFile() {
    QFETCH(QString, chars);
    QFETCH(int, failingCell);
    QTemporaryDir dir;
    const QString name = dir.filePath("font.gdf");
    const QByteArray old(70000, '\x5A');
    QVERIFY(WriteFile(name, old));
    int cellsDone = 0;
    const auto afterEachCell = [&] {
        if (++cellsDone == failingCell) {
            throw std::runtime_error("stopped");
        }
    };
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             GenerateFontFile(name.toStdString(), FontOf("DejaVu Sans", -16),
                                              chars.toLatin1().toStdString(), afterEachCell));
    QCOMPARE(ReadFile(name), old);
    QCOMPARE(Entries(dir.path()), QStringList{"font.gdf"});
}

// At one to six pixels most advances round to 0, the first character's (code 0) too.
void GeneratorCoreTest::tinySizesGiveFilesOfTheMeasuredCell_data() {
    QTest::addColumn<TFont>("font");
    const QStringList faces = ProportionalFamilies();
    QVERIFY(faces.contains("DejaVu Sans Condensed"));
    // Pixels per em (negative heights, as the font dialog's sizes give them) and cell heights.
    for (const QString& face : faces) {
        for (int height : {-1, -2, -3, -4, -5, -6, 1, 2, 3, 4, 5, 6}) {
            QTest::addRow("%s, %d", qPrintable(face), height)
                << FontOf(face, height, height == -2 ? TFontStyle::fsItalic : TFontStyles());
        }
    }
}

void GeneratorCoreTest::tinySizesGiveFilesOfTheMeasuredCell() {
    QFETCH(TFont, font);
    QTemporaryDir dir;
    const QString name = dir.filePath("font.gdf");
    const TCellSize cell = GenerateFontFile(name.toStdString(), font, AllCodes());
    QVERIFY(cell.Height >= 1);
    const QByteArray file = ReadFile(name);
    QCOMPARE(file.size(), 16 + 224 * cell.Width * cell.Height);
    QCOMPARE(file.mid(8, 8).toHex(),
             QByteArray::number(cell.Width, 16).rightJustified(2, '0') + "000000" +
                 QByteArray::number(cell.Height, 16).rightJustified(2, '0') + "000000");
    QCOMPARE(PreviewImage(font, AllCodes(), 100, 40).size(), QSize(100, 40));
}

void GeneratorCoreTest::smallestInkedSize_data() {
    QTest::addColumn<QString>("file"); // a font file added for the row, or none
    QTest::addColumn<TFont>("font");
    QTest::addColumn<int>("size"); // 0: none
    const QString emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    // Its one strike of 109 pixels scaled to 1 pixel per em leaves nothing.
    TFont font = FontOf("Noto Color Emoji", -1);
    font.SetSize(1);
    QTest::newRow("Noto Color Emoji from 1 point") << emoji << font << 2;
    QTest::newRow("an inked face: the next size") << QString() << FontOf("DejaVu Sans", -13) << 11;
    QTest::newRow("no glyph for the codes, an empty missing-glyph shape")
        << GDF_SOURCE_DIR "/tests/fonts/spare/GdfBlank.ttf" << FontOf("Gdf Blank", -1) << 0;
    TFont largest = FontOf("DejaVu Sans", -1);
    largest.SetSize(LargestTriedSize);
    QTest::newRow("nothing tried above the largest size") << QString() << largest << 0;
}

void GeneratorCoreTest::smallestInkedSize() {
    QFETCH(QString, file);
    QFETCH(TFont, font);
    QFETCH(int, size);
    if (!file.isEmpty()) {
        AddFontFile(file.toStdString());
    }
    const std::optional<int> found = SmallestInkedSize(font, AllCodes());
    QCOMPARE(found.value_or(0), size);
    if (found) {
        // The size found draws; the one asked for did not, unless it had ink of its own.
        TFont at = font;
        at.SetSize(*found);
        QVERIFY(GenerateFontCells(at, AllCodes()).Inked);
    }
}

void GeneratorCoreTest::previewBackgroundComplementsTheStoredColour_data() {
    QTest::addColumn<TColor>("color");
    QTest::addColumn<TColor>("background");
    QTest::newRow("clWindowText") << clWindowText << RGBColor(247, 255, 255);
    QTest::newRow("clBtnFace") << clBtnFace << RGBColor(240, 255, 255);
    QTest::newRow("black") << clBlack << clWhite;
    QTest::newRow("white") << clWhite << clBlack;
    QTest::newRow("mid grey") << RGBColor(128, 128, 128) << RGBColor(127, 127, 127);
    QTest::newRow("each byte alone") << RGBColor(1, 2, 3) << RGBColor(254, 253, 252);
}

void GeneratorCoreTest::previewBackgroundComplementsTheStoredColour() {
    QFETCH(TColor, color);
    QFETCH(TColor, background);
    QCOMPARE(PreviewBackground(color), background);
}

void GeneratorCoreTest::previewColumns_data() {
    QTest::addColumn<int>("pictureWidth");
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("columns");
    QTest::newRow("design picture") << 471 << 17 << 27;
    QTest::newRow("exactly ten cells") << 100 << 10 << 10;
    QTest::newRow("a strip left over") << 109 << 10 << 10;
    QTest::newRow("one cell") << 10 << 10 << 1;
    QTest::newRow("narrower than a cell") << 9 << 10 << 1;
    QTest::newRow("cells without width") << 471 << 0 << 1;
}

void GeneratorCoreTest::previewColumns() {
    QFETCH(int, pictureWidth);
    QFETCH(int, cellWidth);
    QFETCH(int, columns);
    QCOMPARE(PreviewColumns(pictureWidth, cellWidth), columns);
}

void GeneratorCoreTest::previewHasExactlyTwoColours_data() {
    QTest::addColumn<TColor>("color");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<QRgb>("ink");
    QTest::newRow("clWindowText") << clWindowText << qRgb(247, 255, 255) << qRgb(0, 0, 0);
    QTest::newRow("black") << clBlack << qRgb(255, 255, 255) << qRgb(0, 0, 0);
    QTest::newRow("white") << clWhite << qRgb(0, 0, 0) << qRgb(255, 255, 255);
    QTest::newRow("mid grey") << RGBColor(128, 128, 128) << qRgb(127, 127, 127)
                              << qRgb(128, 128, 128);
}

void GeneratorCoreTest::previewHasExactlyTwoColours() {
    QFETCH(TColor, color);
    QFETCH(QRgb, background);
    QFETCH(QRgb, ink);
    const TFont font = FontOf("MS Sans Serif", -13, TFontStyle::fsBold, DEFAULT_CHARSET, color);
    const QImage picture = PreviewImage(font, AllCodes(), 471, 180);
    QCOMPARE(picture.size(), QSize(471, 180));
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            colours.insert(picture.pixel(x, y));
        }
    }
    QCOMPARE(colours, (QSet<QRgb>{background, ink}));
}

// DejaVu Sans Mono at 16 pixels per em: cells of 10 x 19 and no glyph that
// reaches outside its cell, so each cell of the sheet is its glyph alone.
void GeneratorCoreTest::previewLaysTheCharactersOutRowByRow_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("columns");
    QTest::newRow("ten cells wide, every row") << 100 << 23 * 19 << 10;
    QTest::newRow("ten cells wide, five high") << 100 << 5 * 19 << 10;
    QTest::newRow("a strip right of the last column") << 107 << 23 * 19 + 4 << 10;
    QTest::newRow("narrower than a cell") << 6 << 300 << 1;
}

void GeneratorCoreTest::previewLaysTheCharactersOutRowByRow() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, columns);
    const TFont font = FontOf("DejaVu Sans Mono", -16);
    const FontSource source{"DejaVuSansMono.ttf", "cp1252"};
    const int cw = 10, ch = 19;
    const FontFileMetrics metrics = ReadFontFileMetrics(source.Path(), source.codec);
    QCOMPARE(ExpectedCellSize(metrics, 16), (TCellSize{cw, ch}));
    const FreeTypeFace face(source.Path(), 16);
    for (int code = 32; code <= 255; ++code) {
        QVERIFY2(face.InkInsideTextCell(metrics.characters[size_t(code)]),
                 qPrintable("premise: no overhang at " + QString::number(code)));
    }

    const QImage picture = PreviewImage(font, AllCodes(), width, height);
    QCOMPARE(picture.size(), QSize(width, height));
    QImage expected(width, height, QImage::Format_RGB32);
    expected.fill(qRgb(255, 255, 255));
    for (int k = 0; k < 224; ++k) {
        const std::vector<uint8_t> ink = face.Cell(metrics.characters[size_t(32 + k)], cw, ch);
        const int left = k % columns * cw, top = k / columns * ch;
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                if (ink[size_t(y * cw + x)] && left + x < width && top + y < height) {
                    expected.setPixel(left + x, top + y, qRgb(0, 0, 0));
                }
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (picture.pixel(x, y) != expected.pixel(x, y)) {
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 (cell of code %3)")
                                     .arg(x)
                                     .arg(y)
                                     .arg(32 + y / ch * columns + x / cw)));
            }
        }
    }
}

QTEST_GUILESS_MAIN(GeneratorCoreTest)
#include "test_generator_core.moc"
