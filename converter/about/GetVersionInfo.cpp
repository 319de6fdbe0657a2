/*
 * Reads a file's version strings into a "Name=Value" list and looks lines up in it. The size
 * query, the block read and the translation lookup must succeed in that order before any key is
 * tried. The calls come in through VersionFunctions, and the two-argument overload just supplies
 * the platform's.
 */
#include "converter/about/GetVersionInfo.h"

#include "platform/version/VersionInfo.h"

#include <QFile>

#include <vector>

using namespace gdf::platform;

namespace gdf::converter {

VersionFunctions PlatformVersionFunctions() {
    return {GetFileVersionInfoSizeA, GetFileVersionInfoA, VerQueryValueA};
}

void ReadVersionStrings(const QString& FileName, QStringList& List) {
    ReadVersionStrings(FileName, List, PlatformVersionFunctions());
}

void ReadVersionStrings(const QString& FileName, QStringList& List,
                        const VersionFunctions& Functions) {
    const VersionQuery& Query = Functions.Query;
    // Cleared before the first query, so an early return cannot leave lines from an earlier call.
    List.clear();
    const QByteArray name = QFile::encodeName(FileName);
    std::uint32_t handle = 0;
    const std::uint32_t size = Functions.GetSize(name.constData(), &handle);
    if (size == 0) {
        return;
    }
    std::vector<unsigned char> buffer(size);
    if (!Functions.GetInfo(name.constData(), handle, size, buffer.data())) {
        return;
    }

    const void* value = nullptr;
    std::uint32_t length = 0;
    // Four bytes are read from the entry below, so a shorter table counts as none.
    if (!Query(buffer.data(), "\\VarFileInfo\\Translation", &value, &length) || length < 4) {
        return;
    }
    // The first entry only: language, then code page, each 16 bits little-endian.
    const auto* entry = static_cast<const unsigned char*>(value);
    const unsigned language = entry[0] | entry[1] << 8;
    const unsigned codePage = entry[2] | entry[3] << 8;
    // The string table is named by eight upper-case hex digits: bytes 09 04 E4 04 give language
    // 0409 and code page 04E4, so "040904E4".
    const QString translation = QStringLiteral("%1%2")
                                    .arg(language, 4, 16, QLatin1Char('0'))
                                    .arg(codePage, 4, 16, QLatin1Char('0'))
                                    .toUpper();

    for (const char* key : VersionKeys) {
        const QByteArray path =
            (QStringLiteral("StringFileInfo\\") + translation + '\\' + QLatin1String(key))
                .toLatin1();
        if (!Query(buffer.data(), path.constData(), &value, &length)) {
            continue;
        }
        const QString text = QString::fromUtf8(static_cast<const char*>(value));
        if (!text.isEmpty()) {
            List.append(QLatin1String(key) + '=' + text);
        }
    }
}

QString ListName(const QString& Line) {
    return Line.section('=', 0, 0);
}

QString ListValue(const QStringList& List, const QString& Name) {
    for (const QString& line : List) {
        if (ListName(line).compare(Name, Qt::CaseInsensitive) == 0) {
            // Cut at the first '=', so a value may itself contain one. A line without '=' is its
            // own name and value.
            return line.mid(line.indexOf('=') + 1);
        }
    }
    return {};
}

} // namespace gdf::converter
