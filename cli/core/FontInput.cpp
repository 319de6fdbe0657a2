#include "cli/core/FontInput.h"

using namespace gdf::gdfont;

namespace gdf::cli {

GdFont LoadFontFile(const std::string& path) {
    try {
        return GdFont::Load(path);
    } catch (const EGdFontError& error) {
        bool bigEndian = false;
        try {
            bigEndian = InspectFile(path).looksByteSwapped;
        } catch (const EGdFontError&) {
            // The file is gone or unreadable now; the first error says enough.
        }
        if (!bigEndian) {
            throw;
        }
        const std::string note = " (the header is written big-endian; PHP reads it little-endian)";
        throw EGdFontError(error.what() + note, error.Action(), error.File(),
                           error.Reason() + note);
    }
}

} // namespace gdf::cli
