#include "GeneratorTestSupport.h"

#include "FontFileGeneration.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The file's real reader: PHP's GD extension loads it and draws with it.
class GeneratorPhpTest : public QObject {
    Q_OBJECT

private slots:
    void phpLoadsTheFileAndDrawsItsCells_data();
    void phpLoadsTheFileAndDrawsItsCells();
};

namespace {

// Prints the font's width and height, then the string drawn in black on white
// at (0, 0), one line of 0 and 1 per pixel row.
constexpr char DrawScript[] = R"php(
$font = imageloadfont($argv[1]);
if ($font === false) { exit(2); }
$w = imagefontwidth($font);
$h = imagefontheight($font);
$text = hex2bin($argv[2]);
$image = imagecreatetruecolor(strlen($text) * $w, $h);
imagefill($image, 0, 0, 0xFFFFFF);
imagestring($image, $font, 0, 0, $text, 0x000000);
echo "$w $h\n";
for ($y = 0; $y < $h; $y++) {
    $row = '';
    for ($x = 0; $x < imagesx($image); $x++) {
        $row .= imagecolorat($image, $x, $y) == 0 ? '1' : '0';
    }
    echo $row, "\n";
}
)php";

} // namespace

void GeneratorPhpTest::phpLoadsTheFileAndDrawsItsCells_data() {
    QTest::addColumn<TFont>("font");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("Western") << FontOf("DejaVu Sans", -16, {}, ANSI_CHARSET)
                             << QByteArray("Ag \x80\xE9\xFF");
    QTest::newRow("Cyrillic, bold italic")
        << FontOf("Liberation Serif", -20, TFontStyle::fsBold | TFontStyle::fsItalic,
                  RUSSIAN_CHARSET)
        << QByteArray("\xC0\xE6!~\x20\xFF");
}

void GeneratorPhpTest::phpLoadsTheFileAndDrawsItsCells() {
    QFETCH(TFont, font);
    QFETCH(QByteArray, text);
    QTemporaryDir dir;
    const QString file = dir.filePath("font.gdf");
    const TCellSize cell = GenerateFontFile(file.toStdString(), font, AllChars());

    QProcess php;
    php.start("php", {"-r", QString::fromLatin1(DrawScript), "--", file,
                      QString::fromLatin1(text.toHex())});
    QVERIFY2(php.waitForFinished(30000), "php did not run");
    QCOMPARE(php.exitCode(), 0);
    const QList<QByteArray> lines = php.readAllStandardOutput().split('\n');
    QCOMPARE(lines.value(0), QStringLiteral("%1 %2").arg(cell.Width).arg(cell.Height).toLatin1());

    const GdFont gdf = GdFont::Load(file.toStdString());
    for (int y = 0; y < cell.Height; ++y) {
        QByteArray expected;
        for (char c : text)
            for (int x = 0; x < cell.Width; ++x)
                expected += gdf.pixel(uint8_t(c) - 32, x, y) ? '1' : '0';
        QCOMPARE(lines.value(1 + y), expected);
    }
    int ink = 0;
    for (qsizetype i = 1; i < lines.size(); ++i)
        ink += int(lines[i].count('1'));
    QVERIFY(ink > 0);
}

QTEST_GUILESS_MAIN(GeneratorPhpTest)
#include "test_generator_php.moc"
