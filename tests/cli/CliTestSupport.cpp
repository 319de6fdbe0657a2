#include "CliTestSupport.h"

#include "gdfont/TGdFontWriter.h"

#include <QProcess>

#include <sys/resource.h>

using namespace gdf::gdfont;

namespace {

GdfontRun Run(const QStringList& arguments, const QString& outputFile, int seconds,
              uint64_t dataBytes) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM_PLUGIN_PATH", "/nonexistent");

    QProcess process;
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty()) {
        process.setStandardOutputFile(outputFile);
    }
    if (dataBytes > 0 && DataBoundsApply()) {
        process.setChildProcessModifier([dataBytes] {
            const rlimit bound{rlim_t(dataBytes), rlim_t(dataBytes)};
            setrlimit(RLIMIT_DATA, &bound);
        });
    }
    process.start(GDFONT_CLI_PATH, arguments);
    GdfontRun run;
    if (!process.waitForFinished(seconds * 1000) || process.exitStatus() != QProcess::NormalExit) {
        const bool late = process.state() != QProcess::NotRunning;
        process.kill();
        process.waitForFinished();
        run.err = (late ? "gdfont was still running after " + QByteArray::number(seconds) + " s: "
                        : "gdfont did not finish normally: ") +
                  process.readAllStandardError();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

GdfontRun RunGdfont(const QStringList& arguments, const QString& outputFile, int seconds) {
    return Run(arguments, outputFile, seconds, 0);
}

GdfontRun RunGdfontWithin(const QStringList& arguments, uint64_t dataBytes) {
    return Run(arguments, {}, 120, dataBytes);
}

bool DataBoundsApply() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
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
                cell.push_back(pixel(int64_t{offset} + i, x, y));
            }
        }
        writer.AppendCell(cell);
    }
    writer.Close();
}

uint8_t Pattern(int64_t code, int x, int y) {
    if ((code * 7 + x * 3 + y * 5 + x * y) % 4 != 0) {
        return 0;
    }
    return code % 3 == 0 ? 255 : 1;
}
