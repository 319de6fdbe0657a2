#include "CellFile.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// PHP's own reading and drawing of a saved file: imageloadfont(), the font's size, and the
// pixels imagestring() draws, one line of 0 and 1 per row.
static const char* const DrawScript = R"(<?php
$font = imageloadfont($argv[1]);
if ($font === false) exit(2);
$w = imagefontwidth($font);
$h = imagefontheight($font);
$text = hex2bin($argv[2]);
$width = strlen($text) * $w;
$image = imagecreate($width, $h);
imagecolorallocate($image, 255, 255, 255);
$ink = imagecolorallocate($image, 0, 0, 0);
imagestring($image, $font, 0, 0, $text, $ink);
echo "$w $h\n";
for ($y = 0; $y < $h; $y++) {
    $row = '';
    for ($x = 0; $x < $width; $x++)
        $row .= imagecolorat($image, $x, $y) == $ink ? '1' : '0';
    echo $row, "\n";
}
)";

class PhpConsumerTest : public QObject {
    Q_OBJECT

private slots:
    void phpDrawsTheCells_data();
    void phpDrawsTheCells();
};

void PhpConsumerTest::phpDrawsTheCells_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("heightText");
    QTest::addColumn<QString>("widthText");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("defaults") << "DejaVu Sans"
                              << "24"
                              << "12" << false << false << QByteArray("Hg@ ~!\xE9\xFF");
    QTest::newRow("bold, underlined") << "Liberation Serif"
                                      << "16"
                                      << "10" << true << true << QByteArray("Tavrel\x80\xA9");
}

void PhpConsumerTest::phpDrawsTheCells() {
    QFETCH(QString, face);
    QFETCH(QString, heightText);
    QFETCH(QString, widthText);
    QFETCH(bool, bold);
    QFETCH(bool, underline);
    QFETCH(QByteArray, text);

    const QString php = QStandardPaths::findExecutable("php");
    QVERIFY2(!php.isEmpty(), "php is not installed (php8.2-cli, php8.2-gd)");
    CellSettings settings;
    settings.Face = face;
    settings.HeightText = heightText;
    settings.WidthText = widthText;
    settings.Bold = bold;
    settings.Underline = underline;
    TCellList cells = CreateCells();
    const CellBuild build = RenderCells(settings, cells);

    QTemporaryDir dir;
    const QString font = dir.filePath("font.gdf");
    WriteFontFile(cells, QFile::encodeName(font).toStdString());
    QFile script(dir.filePath("draw.php"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(DrawScript);
    script.close();

    QProcess run;
    run.start(php, {"-n", "-d", "extension=gd", script.fileName(), font, text.toHex()});
    QVERIFY(run.waitForFinished(60000));
    QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
    const QList<QByteArray> lines = run.readAllStandardOutput().split('\n');
    QCOMPARE(lines.value(0),
             QByteArray::number(build.Width) + ' ' + QByteArray::number(build.Height));
    QVERIFY(lines.size() >= build.Height + 1);

    int ink = 0;
    for (int y = 0; y < build.Height; ++y) {
        const QByteArray& row = lines[y + 1];
        QCOMPARE(row.size(), text.size() * build.Width);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const TBitmap& cell = *cells[static_cast<unsigned char>(text[i]) - FirstCode];
            for (int x = 0; x < build.Width; ++x) {
                const char expected = cell.ScanLine(y)[x] == 255 ? '0' : '1';
                QCOMPARE(row[i * build.Width + x], expected);
                ink += expected == '1';
            }
        }
    }
    QVERIFY(ink > 0);
}

QTEST_GUILESS_MAIN(PhpConsumerTest)
#include "test_php_consumer.moc"
