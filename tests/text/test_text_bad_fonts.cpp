#include "BitmapImages.h"
#include "TextTestSupport.h"
#include "gdfont/GdFontCodes.h"

#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <algorithm>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::platform;

class TextBadFontsTest : public QObject {
    Q_OBJECT

private slots:
    void familiesAreSortedAndUnique();
    void unknownFamilyFallsBack();
    void patternSyntaxIsALiteralName_data();
    void patternSyntaxIsALiteralName();
    void truncatedFontInTheFolderDoesNotCrash();
    void truncatedFontIsAnErrorNamingItsFile();
    void fontCutShortAfterListingDoesNotCrash_data();
    void fontCutShortAfterListingDoesNotCrash();
    void fontCutShortWhileOpenIsTheDamagedFaceError_data();
    void fontCutShortWhileOpenIsTheDamagedFaceError();
};

namespace {

// Draws every code, plain and then bold italic. The message of the error that stopped it, or
// empty when everything was drawn; ink is then the number of pixels drawn.
QString DrawAll(const QString& family, int& ink) {
    TBitmap bitmap;
    bitmap.SetSize(400, 60);
    try {
        bitmap.Canvas().Font = FontOf(family, 30);
        bitmap.Canvas().TextOut(0, 0, AllCodes());
        bitmap.Canvas().Font.Style = TFontStyle::fsBold | TFontStyle::fsItalic;
        bitmap.Canvas().TextOut(0, 30, AllCodes());
    } catch (const std::runtime_error& error) {
        return QString::fromUtf8(error.what());
    }
    ink = InkPixels(ImageOf(bitmap));
    return {};
}

} // namespace

void TextBadFontsTest::familiesAreSortedAndUnique() {
    const std::vector<FontFamily> families = FontFamilies();
    QVERIFY(families.size() >= 8);
    for (size_t i = 1; i < families.size(); ++i) {
        QVERIFY2(QString::compare(QString::fromStdString(families[i - 1].name),
                                  QString::fromStdString(families[i].name),
                                  Qt::CaseInsensitive) < 0,
                 families[i].name.c_str());
    }
    auto find = [&](const QString& name) {
        return std::find_if(families.begin(), families.end(),
                            [&](const FontFamily& f) { return f.name == name.toStdString(); });
    };
    QVERIFY(find("DejaVu Sans") != families.end());
    QVERIFY(find("DejaVu Sans")->scalable);
    QVERIFY(find("Liberation Serif") != families.end());
    QVERIFY(find("Gdf Truncated") != families.end());
    QVERIFY(!InstalledFontsChanged());
}

void TextBadFontsTest::unknownFamilyFallsBack() {
    const QString substitute = QString::fromStdString(ResolvedFamily("No Such Family 7"));
    QCOMPARE(substitute, QString("DejaVu Sans"));
    const QImage drawn = Drawn(FontOf("No Such Family 7", 30), "Ag");
    QVERIFY(InkPixels(drawn) > 50);
    QCOMPARE(drawn, Drawn(FontOf(substitute, 30), "Ag"));
}

void TextBadFontsTest::patternSyntaxIsALiteralName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parsedFamily");
    QTest::addColumn<int>("parsedStyle");
    QTest::newRow("weight") << "DejaVu Serif:weight=200"
                            << "DejaVu Serif" << 0;
    QTest::newRow("bold") << "DejaVu Serif:bold"
                          << "DejaVu Serif" << int(TFontStyle::fsBold);
    QTest::newRow("file") << "Liberation Mono:file=/etc/passwd"
                          << "Liberation Mono" << 0;
}

// Parsed as a pattern the name would pick its family; taken literally it is an
// unknown family and falls back like any other.
void TextBadFontsTest::patternSyntaxIsALiteralName() {
    QFETCH(QString, name);
    QFETCH(QString, parsedFamily);
    QFETCH(int, parsedStyle);
    const QImage drawn = Drawn(FontOf(name, 30), "Ag");
    QCOMPARE(drawn, Drawn(FontOf("No Such Family 7", 30), "Ag"));
    QVERIFY(drawn != Drawn(FontOf(parsedFamily, 30, TFontStyle(parsedStyle)), "Ag"));
}

// It opens, but its glyph table runs past the end of the file: drawing stops with the error.
void TextBadFontsTest::truncatedFontInTheFolderDoesNotCrash() {
    int ink = 0;
    QCOMPARE(DrawAll("Gdf Truncated", ink),
             "Cannot use the font \"Gdf Truncated\". The font file \"" +
                 QString(GDF_TEST_FONT_DIR) +
                 "/GdfTruncated.ttf\" is damaged: its table 'glyf' reaches past the end of the "
                 "file (invalid stream read).");
}

// Its glyph data is cut off; FreeType would draw every glyph empty, a white font.
void TextBadFontsTest::truncatedFontIsAnErrorNamingItsFile() {
    TBitmap bitmap;
    bitmap.SetSize(100, 40);
    bitmap.Canvas().Font = FontOf("Gdf Truncated", 30);
    try {
        bitmap.Canvas().TextOut(0, 0, "ABC");
        QFAIL("the truncated font drew");
    } catch (const std::runtime_error& error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.startsWith("Cannot use the font \"Gdf Truncated\". The font file \"" +
                                    QString(GDF_TEST_FONT_DIR) + "/GdfTruncated.ttf\" is damaged"),
                 error.what());
        QVERIFY2(message.contains("'glyf'"), error.what());
    }
}

void TextBadFontsTest::fontCutShortAfterListingDoesNotCrash_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("error"); // %1 the font file; empty: everything is drawn
    const QString unreadable = "Cannot use the font \"Gdf Spare\". The font file \"%1\" cannot be "
                               "read: ";
    QTest::newRow("empty") << 0 << unreadable + "unknown file format";
    QTest::newRow("header only") << 12 << unreadable + "unknown file format";
    QTest::newRow("into the tables")
        << 300 << unreadable + "horizontal metrics (hmtx) table missing";
    QTest::newRow("last bytes missing, of the post table")
        << -40
        << "Cannot use the font \"Gdf Spare\". The font file \"%1\" is damaged: its table "
           "'post' reaches past the end of the file (invalid stream read).";
}

// fontconfig saw the whole file; the file on disk is cut short afterwards, as a
// half-written download or a package upgrade would leave it.
void TextBadFontsTest::fontCutShortAfterListingDoesNotCrash() {
    QFETCH(int, length);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath("GdfSpare.ttf");
    QVERIFY(QFile::copy(GDF_SOURCE_DIR "/tests/fonts/spare/GdfSpare.ttf", path));
    QVERIFY(FcConfigAppFontAddFile(nullptr,
                                   reinterpret_cast<const FcChar8*>(path.toUtf8().constData())));
    // Also when a check fails, so that the next case does not find this file.
    const auto forget = qScopeGuard([] {
        FcConfigAppFontClear(nullptr);
        ClearFontCaches();
    });
    QCOMPARE(ResolvedFamily("Gdf Spare"), std::string("Gdf Spare"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.resize(length >= 0 ? length : file.size() + length));
    file.close();
    ClearFontCaches();
    int ink = 0;
    QCOMPARE(DrawAll("Gdf Spare", ink), error.isEmpty() ? error : error.arg(path));
    QVERIFY(!error.isEmpty() || ink > 0);
}

void TextBadFontsTest::fontCutShortWhileOpenIsTheDamagedFaceError_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("to nothing") << 0;
    QTest::newRow("into its glyph data") << 400;
}

// The face is open and has drawn "A"; then its file is cut short in place, as a package
// upgrade that rewrites it does. Read from a memory mapping, the next glyph would be a bus
// error (SIGBUS) that ends the program; read as the text layer reads, it is the damaged-face
// error.
void TextBadFontsTest::fontCutShortWhileOpenIsTheDamagedFaceError() {
    QFETCH(int, length);
    QTemporaryDir dir;
    const QString path = dir.filePath("GdfSpare.ttf");
    QVERIFY(QFile::copy(GDF_SOURCE_DIR "/tests/fonts/spare/GdfSpare.ttf", path));
    QVERIFY(FcConfigAppFontAddFile(nullptr,
                                   reinterpret_cast<const FcChar8*>(path.toUtf8().constData())));
    const auto forget = qScopeGuard([] {
        FcConfigAppFontClear(nullptr);
        ClearFontCaches();
    });
    TBitmap bitmap;
    bitmap.SetSize(200, 40);
    bitmap.Canvas().Font = FontOf("Gdf Spare", 30);
    bitmap.Canvas().TextOut(0, 0, "A");
    QVERIFY(InkPixels(ImageOf(bitmap)) > 0);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.resize(length));
    file.close();
    try {
        bitmap.Canvas().TextOut(0, 0, "BCDEFGH");
        QFAIL("the glyphs were drawn from a file cut short");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 "Cannot use the font \"Gdf Spare\". The font file \"" + path +
                     "\" is damaged: invalid stream operation (glyph 2).");
    }
}

QTEST_GUILESS_MAIN(TextBadFontsTest)
#include "test_text_bad_fonts.moc"
