/*
 * Treats file names as plain bytes: finds an extension, appends ".gdf" where it is lacking, and
 * replaces the bytes of a face name that do not belong in a file name. The functions share no
 * state; ForceGdfExtension relies on FileExtension for its test.
 */
#include "generator/core/GdfFileName.h"

#include "codepage/Ascii.h"

using namespace gdf::codepage;

namespace gdf::generator {

std::string_view FileExtension(std::string_view fileName) {
    const size_t slash = fileName.rfind('/');
    const size_t dot = fileName.rfind('.');
    // A dot before the last slash belongs to a folder: in "a.b/c" the dot is at 1 and the slash at
    // 3, so there is no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return {};
    }
    // A view into the caller's bytes, valid only as long as they are.
    return fileName.substr(dot);
}

std::string ForceGdfExtension(const std::string& fileName) {
    // Only A to Z: ".GDF" matches, but no other script's case pairs do.
    if (EqualIgnoringAsciiCase(FileExtension(fileName), ".gdf")) {
        return fileName;
    }
    return fileName + ".gdf";
}

std::string SafeFileNamePart(std::string_view name) {
    std::string safe;
    safe.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == '/' || c == '\0') {
            safe += '_';
        } else if (c < 0x20 || c == 0x7F) {
            safe += '?';
        } else if (c == 0xC2 && i + 1 < name.size() &&
                   static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(name[i + 1]) <= 0x9F) {
            // U+0080 to U+009F, the C1 controls, in UTF-8.
            safe += '?';
            // Steps over the second byte, so that the two-byte character gives a single "?".
            ++i;
        } else {
            safe += char(c);
        }
    }
    if (safe.empty()) {
        return "_";
    }
    // Looks at the finished text, after slashes are replaced: "../x" is ".._x" by now and becomes
    // "_._x".
    if (safe[0] == '-' || safe[0] == '.') {
        safe[0] = '_';
    }
    return safe;
}

} // namespace gdf::generator
