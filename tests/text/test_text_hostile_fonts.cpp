#include "MadeFonts.h"
#include "RunInChild.h"
#include "TextTestSupport.h"

#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <QFile>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <string>

#include <sys/resource.h>

using namespace gdf::text;
using namespace gdf::platform;

// Bitmap fonts from outside that once took seconds and gigabytes: a packed file that unpacks
// to gigabytes, strikes and glyphs tens of thousands of pixels large. Each is made here, written
// to a temporary folder and added as a dropped file is.
class TextHostileFontsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void packedFontUnpackingToMoreThanTheLimitIsRefused_data();
    void packedFontUnpackingToMoreThanTheLimitIsRefused();
    void bitmapLargerThanTheLimitIsRefused_data();
    void bitmapLargerThanTheLimitIsRefused();
    void stretchedTextIsTheStretchedPicture_data();
    void stretchedTextIsTheStretchedPicture();
    void typeOneSegmentLongerThanItsFileIsRefusedAtOnce();
};

namespace {

// The text drawn at (0, 0) on a white width x height picture, that picture scaled into rect of
// a white canvas of canvasWidth x canvasHeight.
QImage StretchedPicture(const TFont& font, const std::string& text, int width, int height,
                        const TRect& rect, int canvasWidth, int canvasHeight) {
    TBitmap picture(TPixelFormat::pf8bit);
    picture.SetSize(width, height);
    picture.Canvas().Font = font;
    picture.Canvas().Brush.Style = TBrushStyle::bsClear;
    picture.Canvas().TextOut(0, 0, text);
    TBitmap canvas(TPixelFormat::pf8bit);
    canvas.SetSize(canvasWidth, canvasHeight);
    canvas.Canvas().StretchDraw(rect, picture.Pixels());
    return ImageOf(canvas);
}

QImage StretchedText(const TFont& font, const std::string& text, int width, int height,
                     const TRect& rect, int canvasWidth, int canvasHeight) {
    TBitmap canvas(TPixelFormat::pf8bit);
    canvas.SetSize(canvasWidth, canvasHeight);
    canvas.Canvas().Font = font;
    canvas.Canvas().Brush.Style = TBrushStyle::bsClear;
    canvas.Canvas().StretchTextOut(rect, width, height, text);
    return ImageOf(canvas);
}

} // namespace

void TextHostileFontsTest::cleanup() {
    ForgetFontFiles();
    ClearFontCaches();
}

void TextHostileFontsTest::packedFontUnpackingToMoreThanTheLimitIsRefused_data() {
    QTest::addColumn<quint64>("gap"); // zero bytes before each of the file's five tables
    QTest::addColumn<bool>("refused");
    QTest::newRow("as packed fonts are") << quint64(0) << false;
    QTest::newRow("30 MB, its tables far apart") << quint64(6) * 1024 * 1024 << false;
    QTest::newRow("35 MB") << quint64(7) * 1024 * 1024 << true;
}

// Unpacked past the limit it is refused, naming the file, before FreeType or fontconfig read
// it; below, it draws as the same font unpacked does.
void TextHostileFontsTest::packedFontUnpackingToMoreThanTheLimitIsRefused() {
    QFETCH(quint64, gap);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    MadeBitmapFont made;
    made.Family = "Gdf Packed";
    made.Gap = gap;
    const std::string packed = dir.filePath("packed.pcf.gz").toStdString();
    QVERIFY(WriteBytes(packed, Gzipped(MadePcf(made))));
    try {
        QCOMPARE(AddFontFile(packed), std::vector<std::string>{"Gdf Packed"});
        QVERIFY(!refused);
    } catch (const std::runtime_error& error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 "Cannot use the font file \"" + QString::fromStdString(packed) +
                     "\": it unpacks to more than 32 MB, more than any font file holds.");
        QVERIFY(refused);
        return;
    }
    const QImage drawn = Drawn(FontOf("Gdf Packed", 8), "AB", 30, 10);
    QVERIFY(InkPixels(drawn) > 0);
    ForgetFontFiles();
    ClearFontCaches();
    made.Gap = 0;
    const std::string plain = dir.filePath("plain.pcf").toStdString();
    QVERIFY(WriteBytes(plain, MadePcf(made)));
    QCOMPARE(AddFontFile(plain), std::vector<std::string>{"Gdf Packed"});
    QCOMPARE(drawn, Drawn(FontOf("Gdf Packed", 8), "AB", 30, 10));
}

void TextHostileFontsTest::bitmapLargerThanTheLimitIsRefused_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("advance");
    QTest::addColumn<int>("glyphWidth");
    QTest::addColumn<int>("glyphHeight");
    QTest::addColumn<QString>("error"); // after the file's name; empty when it is drawn

    QTest::newRow("BDF: a strike of 60000 pixels, 12 KB")
        << "bdf" << 60000 << 60000 << 8 << 8 << "has a strike more than 4096 pixels high";
    QTest::newRow("BDF: a strike of 4097 pixels")
        << "bdf" << 4097 << 8 << 8 << 8 << "has a strike more than 4096 pixels high";
    QTest::newRow("BDF: an advance of 4097 pixels")
        << "bdf" << 8 << 4097 << 8 << 8 << "gives glyph 1 an advance width of 4097 pixels";
    QTest::newRow("PCF: a bitmap of 4097 x 8 pixels")
        << "pcf" << 8 << 8 << 4097 << 8 << "gives glyph 2 a bitmap of 4097 x 8 pixels";
    QTest::newRow("PCF: a bitmap of 16 x 4097 pixels")
        << "pcf" << 4097 << 16 << 16 << 4097 << "has a strike more than 4096 pixels high";
    QTest::newRow("PCF: a strike of 4096 pixels, glyphs of 4096 x 4096")
        << "pcf" << 4096 << 4096 << 4096 << 4096 << QString();
}

void TextHostileFontsTest::bitmapLargerThanTheLimitIsRefused() {
    QFETCH(QString, format);
    QFETCH(int, cell);
    QFETCH(int, advance);
    QFETCH(int, glyphWidth);
    QFETCH(int, glyphHeight);
    QFETCH(QString, error);
    QTemporaryDir dir;
    MadeBitmapFont made;
    made.Family = "Gdf Large";
    made.Ascent = cell - cell / 4;
    made.Descent = cell / 4;
    made.Advance = advance;
    made.GlyphWidth = glyphWidth;
    made.GlyphHeight = glyphHeight;
    made.FirstCode = 'A';
    made.LastCode = 'B';
    const std::string file = dir.filePath("large." + format).toStdString();
    QVERIFY(WriteBytes(file, format == "bdf" ? MadeBdf(made) : MadePcf(made)));
    QCOMPARE(AddFontFile(file), std::vector<std::string>{"Gdf Large"});
    TBitmap bitmap(TPixelFormat::pf8bit);
    bitmap.SetSize(40, 40);
    // Below its one strike at any height, as Tavrel asks for it.
    bitmap.Canvas().Font = FontOf("Gdf Large", 24);
    try {
        bitmap.Canvas().TextOut(0, 0, "AB");
        QCOMPARE(InkPixels(ImageOf(bitmap)), 40 * 40);
        QVERIFY(error.isEmpty());
    } catch (const std::runtime_error& refusal) {
        QCOMPARE(QString::fromUtf8(refusal.what()),
                 "Cannot use the font \"Gdf Large\". The font file \"" +
                     QString::fromStdString(file) + "\" " + error +
                     "; a bitmap font's glyphs may be at most 4096 pixels each way.");
    }
}

void TextHostileFontsTest::stretchedTextIsTheStretchedPicture_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("pictureWidth");
    QTest::addColumn<int>("pictureHeight");
    QTest::addColumn<QRect>("destination");

    const int boldItalic = (TFontStyle::fsBold | TFontStyle::fsItalic).Bits();
    const int lines = (TFontStyle::fsUnderline | TFontStyle::fsStrikeOut).Bits();
    QTest::newRow("outline, at its own size, moved")
        << "DejaVu Sans" << 40 << 0 << 30 << 40 << QRect(QPoint(3, 2), QPoint(32, 41));
    QTest::newRow("outline, squeezed both ways")
        << "DejaVu Sans" << 40 << boldItalic << 60 << 40 << QRect(QPoint(1, 0), QPoint(13, 16));
    QTest::newRow("outline, lines, squeezed across, off the canvas's edges")
        << "Liberation Serif" << 48 << lines << 90 << 48 << QRect(QPoint(-5, -3), QPoint(29, 39));
    QTest::newRow("outline, stretched out")
        << "DejaVu Serif" << 12 << 0 << 10 << 12 << QRect(QPoint(0, 0), QPoint(36, 28));
    QTest::newRow("strike scaled by 3, squeezed down")
        << "Fixed" << 39 << boldItalic << 36 << 39 << QRect(QPoint(2, 1), QPoint(12, 19));
    QTest::newRow("strike, squeezed across only")
        << "Fixed" << 15 << 0 << 27 << 15 << QRect(QPoint(0, 0), QPoint(10, 14));
    QTest::newRow("a checkered strike of 300 pixels, squeezed")
        << "Gdf Checkered" << 300 << 0 << 300 << 300 << QRect(QPoint(4, 0), QPoint(26, 32));
    QTest::newRow("a checkered strike, bold, squeezed down only")
        << "Gdf Checkered" << 300 << int(TFontStyle::fsBold) << 30 << 300
        << QRect(QPoint(0, 0), QPoint(29, 30));
}

// Each destination pixel shows the pixel of the text's picture that StretchDraw samples,
// whichever way the text layer reaches it: kept runs, a part rendered afresh, or the bitmap's
// pixels looked at one by one.
void TextHostileFontsTest::stretchedTextIsTheStretchedPicture() {
    QFETCH(QString, face);
    QFETCH(int, height);
    QFETCH(int, style);
    QFETCH(int, pictureWidth);
    QFETCH(int, pictureHeight);
    QFETCH(QRect, destination);
    const TRect rect = MakeRect(destination.left(), destination.top(), destination.right() + 1,
                                destination.bottom() + 1);
    QTemporaryDir dir;
    MadeBitmapFont checkered;
    checkered.Family = "Gdf Checkered";
    checkered.Ascent = 240;
    checkered.Descent = 60;
    checkered.Advance = 300;
    checkered.GlyphWidth = 290;
    checkered.GlyphHeight = 280;
    checkered.Checkered = true;
    const std::string file = dir.filePath("checkered.pcf").toStdString();
    QVERIFY(WriteBytes(file, MadePcf(checkered)));
    QVERIFY(!AddFontFile(file).empty());
    TFont font = FontOf(face, height, TFontStyle(style));
    font.Color = clBlack;
    for (const std::string text : {"A", "g", "Wg"}) {
        const QImage expected =
            StretchedPicture(font, text, pictureWidth, pictureHeight, rect, 40, 45);
        QVERIFY(InkPixels(expected) > 0);
        // Drawn twice: the second time from what the first kept.
        for (int pass = 0; pass < 2; ++pass) {
            QCOMPARE(StretchedText(font, text, pictureWidth, pictureHeight, rect, 40, 45),
                     expected);
        }
        ClearFontCaches();
    }
}

// Found by fuzz_font_scripts: a PFB of 600 bytes whose first segment claims 4 GB had FreeType
// allocate them before it found no font. In a child whose data may grow by 256 MB at most.
void TextHostileFontsTest::typeOneSegmentLongerThanItsFileIsRefusedAtOnce() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's shadow memory counts as the program's data");
#endif
    QTemporaryDir dir;
    const std::string file = dir.filePath("claims.pfb").toStdString();
    std::string bytes("\x80\x01\x8b\xfd\xff\xfb", 6);
    bytes += "%!PS-AdobeFont-1.0: GdfClaims 001.000\n";
    bytes.resize(600, ' ');
    QVERIFY(WriteBytes(file, bytes));
    // The child runs as nobody when the tests run as root.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther));
    const std::string result = RunInChild([&]() -> std::string {
        rlimit limit;
        getrlimit(RLIMIT_DATA, &limit);
        std::ifstream status("/proc/self/status");
        size_t data = 0;
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmData:")) {
                data = size_t(std::stoull(line.substr(7))) * 1024;
            }
        }
        limit.rlim_cur = rlim_t(data + (size_t(256) << 20));
        if (setrlimit(RLIMIT_DATA, &limit) != 0) {
            return "cannot bound the data";
        }
        try {
            AddFontFile(file);
            return "added";
        } catch (const std::runtime_error& error) {
            return error.what();
        }
    });
    QCOMPARE(QString::fromStdString(result), "Cannot use the font file \"" +
                                                 QString::fromStdString(file) +
                                                 "\": unknown file format.");
}

QTEST_GUILESS_MAIN(TextHostileFontsTest)
#include "test_text_hostile_fonts.moc"
