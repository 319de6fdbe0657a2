// Any bytes as a GD font file, read the ways inspect, render, sheet and export-c read one:
// the checker on the bytes and on a file holding them, the reader on both, every cell and
// code of a font that loads, and its C source. The reader must load exactly what the checker
// says PHP loads, and the file readers must agree with the ones on memory.

#include "FuzzTarget.h"

#include "cli/core/CSource.h"
#include "gdfont/GdFont.h"

#include <cstring>
#include <optional>
#include <string>

using namespace gdf::gdfont;
using namespace gdf::cli;

namespace {

void Exercise(const GdFont& font) {
    const GdFontHeader& header = font.Header();
    const size_t cellSize = size_t(header.w) * size_t(header.h);
    for (int i = 0; i < font.CellCount(); ++i) {
        if (font.Cell(i).size() != cellSize) {
            __builtin_trap();
        }
    }
    const int64_t first = header.offset;
    const int64_t last = first + header.nchars - 1;
    if (!font.HasCode(first) || !font.HasCode(last) || font.HasCode(first - 1) ||
        font.HasCode(last + 1) ||
        font.CellForCode(last).data() != font.Cell(header.nchars - 1).data()) {
        __builtin_trap();
    }
    (void)font.Pixel(header.nchars - 1, header.w - 1, header.h - 1);

    size_t length = CHeader(font.Header(), "gdFontFuzz").size();
    WriteCSource(font, "gdFontFuzz", [&](std::string_view piece) { length += piece.size(); });
    // Every cell byte is written as at least one character.
    if (length < cellSize * size_t(header.nchars)) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const GdFontReport report = InspectBytes(bytes);
    std::optional<GdFont> font;
    try {
        font.emplace(GdFont::Parse(bytes));
    } catch (const EGdFontError&) {
    }
    if (font.has_value() != report.LoadableByPhp || report.ActualLength != int64_t(size)) {
        __builtin_trap();
    }

    const std::string& path = InputFile(data, size);
    if (!(InspectFile(path) == report)) {
        __builtin_trap();
    }
    std::optional<GdFont> loaded;
    try {
        loaded.emplace(GdFont::Load(path));
    } catch (const EGdFontError&) {
    }
    if (loaded.has_value() != font.has_value()) {
        __builtin_trap();
    }
    if (font) {
        if (!(loaded->Header() == font->Header()) ||
            (font->CellCount() > 0 &&
             std::memcmp(loaded->Cell(0).data(), font->Cell(0).data(), size - 16) != 0)) {
            __builtin_trap();
        }
        Exercise(*font);
    }
    return 0;
}
