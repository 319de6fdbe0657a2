#include "cli/core/FontInput.h"

using namespace gdf::gdfont;

namespace gdf::cli {

namespace {

// What read gives, its refusal saying so when the header is big-endian.
template <typename Read> auto Loaded(const std::string& path, const Read& read) {
    try {
        return read();
    } catch (const EGdFontError& error) {
        bool bigEndian = false;
        try {
            bigEndian = InspectFile(path).LooksByteSwapped;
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

} // namespace

GdFont LoadFontFile(const std::string& path) {
    return Loaded(path, [&] { return GdFont::Load(path); });
}

GdFont LoadFontFile(const std::string& path, int64_t firstCode, int64_t lastCode) {
    return Loaded(path, [&] { return GdFont::Load(path, firstCode, lastCode); });
}

GdFontHeader LoadFontHeader(const std::string& path) {
    return Loaded(path, [&] { return GdFont::ReadHeader(path); });
}

GdFontHeader ReadFontCells(const std::string& path,
                           const std::function<void(std::span<const uint8_t>)>& sink) {
    return Loaded(path, [&] { return GdFont::ReadCells(path, sink); });
}

} // namespace gdf::cli
