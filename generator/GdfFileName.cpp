#include "GdfFileName.h"

namespace {

// Only A to Z: ".GDF" matches, but no other script's case pairs do.
QString LowerAsciiLetters(QString text) {
    for (QChar& c : text)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return text;
}

} // namespace

QString ForceGdfExtension(const QString& fileName) {
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString extension = dot > slash ? fileName.mid(dot) : QString();
    if (LowerAsciiLetters(extension) == QStringLiteral(".gdf"))
        return fileName;
    return fileName + QStringLiteral(".gdf");
}
