#include "CliTestSupport.h"

#include "TGdFontWriter.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

GdfontRun RunGdfont(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM_PLUGIN_PATH", "/nonexistent");

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(GDFONT_CLI_PATH, arguments);
    GdfontRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        run.err = "gdfont did not finish normally: " + process.readAllStandardError();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

void WriteFont(const QString& path, int32_t nchars, int32_t offset, int32_t w, int32_t h, int cells,
               const PixelRule& pixel) {
    TGdFontWriter writer(path.toStdString());
    writer.WriteHeader(nchars, offset, w, h);
    std::vector<uint8_t> cell;
    for (int i = 0; i < cells; ++i) {
        cell.clear();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                cell.push_back(pixel(offset + i, x, y));
            }
        }
        writer.AppendCell(cell);
    }
    writer.Close();
}

uint8_t Pattern(int code, int x, int y) {
    if ((code * 7 + x * 3 + y * 5 + x * y) % 4 != 0) {
        return 0;
    }
    return code % 3 == 0 ? 255 : 1;
}

QImage PhpImageString(const QString& font, const QByteArray& bytes, int width, int height,
                      const QString& fg, const QString& bg) {
    QTemporaryDir dir;
    const QString output = dir.filePath("php.png");
    QProcess php;
    php.start("php", {"-r",
                      "[, $font, $text, $w, $h, $fg, $bg, $out] = $argv;"
                      "$f = imageloadfont($font);"
                      "if ($f === false) exit(3);"
                      "$im = imagecreatetruecolor((int)$w, (int)$h);"
                      "$c = fn($hex) => imagecolorallocate($im, hexdec(substr($hex, 0, 2)),"
                      "    hexdec(substr($hex, 2, 2)), hexdec(substr($hex, 4, 2)));"
                      "imagefilledrectangle($im, 0, 0, $w - 1, $h - 1, $c($bg));"
                      "imagestring($im, $f, 0, 0, hex2bin($text), $c($fg));"
                      "imagepng($im, $out);",
                      "--", font, QString::fromLatin1(bytes.toHex()), QString::number(width),
                      QString::number(height), fg, bg, output});
    if (!php.waitForStarted()) {
        QTest::qFail("php is missing: scripts/install-deps installs php8.2-cli, php8.2-gd",
                     __FILE__, __LINE__);
        return {};
    }
    if (!php.waitForFinished() || php.exitCode() != 0) {
        QTest::qFail(qPrintable("php failed: " + php.readAllStandardError()), __FILE__, __LINE__);
        return {};
    }
    return ReadPng(output);
}

QImage ReadPng(const QString& path) {
    QImage image(path, "png");
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}
