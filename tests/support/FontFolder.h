#pragma once

#include <QFile>
#include <QString>

// Makes fontconfig see the fonts in folder and no others, for the rest of the process: a
// fonts.conf in the folder that lists it and keeps its cache there, named by FONTCONFIG_FILE.
// Called before anything opens fontconfig. False where the file cannot be written.
inline bool UseOnlyFontsIn(const QString& folder) {
    QFile config(folder + QStringLiteral("/fonts.conf"));
    if (!config.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QByteArray text = QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig><dir>%1</dir>"
                                           "<cachedir>%1/cache</cachedir></fontconfig>\n")
                                .arg(folder)
                                .toUtf8();
    if (config.write(text) != text.size() || !config.flush()) {
        return false;
    }
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config.fileName()));
    return true;
}
