#include "PhpGd.h"

#include "TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Runs the PHP code with the arguments; its output, or a failed check and nothing.
std::optional<QByteArray> RunPhp(const QString& code, const QStringList& arguments) {
    QProcess php;
    php.start("php", QStringList{"-r", code, "--"} + arguments);
    if (!php.waitForStarted()) {
        QTest::qFail("php is missing: scripts/install-deps --tests installs php8.2-cli, php8.2-gd",
                     __FILE__, __LINE__);
        return std::nullopt;
    }
    if (!php.waitForFinished(60000) || php.exitStatus() != QProcess::NormalExit ||
        php.exitCode() != 0) {
        QTest::qFail(qPrintable("php failed: " + php.readAllStandardError()), __FILE__, __LINE__);
        return std::nullopt;
    }
    return php.readAllStandardOutput();
}

} // namespace

PhpFont PhpLoadFont(const QString& font) {
    const std::optional<QByteArray> said =
        RunPhp("$f = @imageloadfont($argv[1]);"
               "echo $f === false ? 'rejected' : imagefontwidth($f) . ' ' . imagefontheight($f);",
               {font});
    if (!said || *said == "rejected") {
        return {};
    }
    const QList<QByteArray> size = said->split(' ');
    bool wRead = false, hRead = false;
    const PhpFont loaded{true, size.value(0).toInt(&wRead), size.value(1).toInt(&hRead)};
    if (size.size() != 2 || !wRead || !hRead) {
        QTest::qFail(qPrintable("php said: " + *said), __FILE__, __LINE__);
        return {};
    }
    return loaded;
}

QImage PhpImageString(const QString& font, const QByteArray& bytes, int width, int height,
                      const QString& fg, const QString& bg) {
    QTemporaryDir dir;
    const QString output = dir.filePath("php.png");
    const std::optional<QByteArray> said =
        RunPhp("[, $font, $text, $w, $h, $fg, $bg, $out] = $argv;"
               "$f = imageloadfont($font);"
               "if ($f === false) exit(3);"
               "$im = imagecreatetruecolor((int)$w, (int)$h);"
               "$c = fn($hex) => imagecolorallocate($im, hexdec(substr($hex, 0, 2)),"
               "    hexdec(substr($hex, 2, 2)), hexdec(substr($hex, 4, 2)));"
               "imagefilledrectangle($im, 0, 0, $w - 1, $h - 1, $c($bg));"
               "imagestring($im, $f, 0, 0, hex2bin($text), $c($fg));"
               "imagepng($im, $out);",
               {font, QString::fromLatin1(bytes.toHex()), QString::number(width),
                QString::number(height), fg, bg, output});
    return said ? ReadPng(output) : QImage();
}

QList<QByteArray> InkRows(const QImage& picture) {
    QList<QByteArray> rows;
    for (int y = 0; y < picture.height(); ++y) {
        QByteArray row;
        for (int x = 0; x < picture.width(); ++x) {
            row += picture.pixel(x, y) == qRgb(0, 0, 0) ? '1' : '0';
        }
        rows << row;
    }
    return rows;
}
