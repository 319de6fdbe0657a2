#include "FontFileMetrics.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <cmath>

int FontFileMetrics::Pixels(int units, int pixelsPerEm) const {
    return unitsPerEm ? int(std::lround(double(units) * pixelsPerEm / unitsPerEm)) : 0;
}

FontFileMetrics ReadFontFileMetrics(const QString& fontFile, const QString& codec) {
    FontFileMetrics metrics;
    QProcess reader;
    reader.start(GDF_SOURCE_DIR "/tests/fonts/font-metrics.py", {fontFile, codec});
    if (!reader.waitForStarted() || !reader.waitForFinished(60000) ||
        reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        QTest::qFail(qPrintable("tests/fonts/font-metrics.py failed on " + fontFile +
                                " (scripts/install-deps --tests installs python3-fonttools): " +
                                reader.readAllStandardError()),
                     __FILE__, __LINE__);
        return metrics;
    }
    const QJsonObject read = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    const QJsonArray characters = read["characters"].toArray();
    const QJsonArray advances = read["advances"].toArray();
    if (characters.size() != 256 || advances.size() != 256) {
        QTest::qFail(qPrintable("tests/fonts/font-metrics.py gave no table for " + fontFile),
                     __FILE__, __LINE__);
        return metrics;
    }
    metrics.unitsPerEm = read["unitsPerEm"].toInt();
    metrics.winAscent = read["winAscent"].toInt();
    metrics.winDescent = read["winDescent"].toInt();
    for (int byte = 0; byte < 256; ++byte) {
        if (!characters[byte].isNull()) {
            metrics.characters[size_t(byte)] = char32_t(characters[byte].toInt());
        }
        metrics.advances[size_t(byte)] = advances[byte].toInt();
    }
    return metrics;
}
