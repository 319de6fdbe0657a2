/*
 * Draws the 224 characters of a font into equal cells of 0 and 1 bytes and puts them out as a GD
 * font file, directly or by way of memory. One private routine does the measuring, the checks and
 * the drawing for both ways and for the search for an inked size. Its callers differ only in two
 * callbacks: one receives the cell size before anything is drawn, the other each cell's bytes in
 * character order. Errors pass through as exceptions, so a writer is closed only after the last
 * cell.
 */
#include "generator/core/FontFileGeneration.h"

#include "gdfont/GdFont.h"
#include "gdfont/GdFontCodes.h"
#include "gdfont/TGdFontWriter.h"
#include "text/PixelInk.h"
#include "text/TBitmap.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

using namespace gdf::gdfont;
using namespace gdf::text;

namespace gdf::generator {

namespace {

// 2147483647 as 2,147,483,647.
std::string Grouped(int64_t number) {
    std::string digits = std::to_string(number);
    // Works from the back, so an insertion never shifts the positions still to come: 1234567 gets
    // a comma at 4, then at 1. Stopping at 0 keeps 123456 from starting with one.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(size_t(i), ",");
    }
    return digits;
}

// Measures the cell over chars and refuses one CheckCellSize refuses, then calls begin with the
// cell and store with the bytes of each character's cell in turn, drawn at (0, 0) on white.
TGeneratedFont DrawCells(const TFont& font, std::string_view chars,
                         const std::function<void(const TCellSize&)>& begin,
                         const std::function<void(std::span<const uint8_t>)>& store) {
    // The header's count is fixed; any other number of cells would make a file no reader loads.
    if (chars.size() != size_t(CellCount)) {
        throw std::invalid_argument("GenerateFontFile needs the " + std::to_string(CellCount) +
                                    " characters of codes " + std::to_string(FirstCode) + " to " +
                                    std::to_string(FirstCode + CellCount - 1));
    }
    TBitmap bitmap(TPixelFormat::pf32bit);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font = font;
    TGeneratedFont generated{MeasureCell(canvas, chars)};
    const TCellSize& cell = generated;
    // Must come before begin, which may open the output, and before the bitmap takes the cell's
    // size.
    CheckCellSize(cell);
    begin(cell);

    bitmap.SetSize(cell.Width, cell.Height);
    std::vector<uint8_t> bytes(size_t(cell.Width) * size_t(cell.Height));
    for (size_t i = 0; i < chars.size(); ++i) {
        // One bitmap serves all characters, so the previous one is wiped first.
        canvas.FillRect(canvas.ClipRect());
        canvas.TextOut(0, 0, chars.substr(i, 1));
        PixelInk(bitmap.Pixels(), bytes.data());
        generated.Inked =
            generated.Inked || std::find(bytes.begin(), bytes.end(), 1) != bytes.end();
        // The next round overwrites this buffer, so store has to write or copy the bytes before it
        // returns.
        store(bytes);
    }
    return generated;
}

} // namespace

void CheckCellSize(const TCellSize& cell) {
    const std::optional<uint64_t> length = GdFontFileLength(CellCount, cell.Width, cell.Height);
    // A length that cannot be computed counts as the largest number, so it fails the limit below.
    const uint64_t bytes = length ? *length - HeaderSize : UINT64_MAX;
    if (bytes <= uint64_t(MaxCellDataSize)) {
        return;
    }
    // Grouped takes a signed number; a count beyond its range is reported as more than
    // 9,223,372,036,854,775,807.
    const bool overflow = bytes > uint64_t(INT64_MAX);
    throw std::runtime_error(
        "The cells of this font are " + std::to_string(cell.Width) + " x " +
        std::to_string(cell.Height) + " pixels: " + std::to_string(CellCount) + " of them make " +
        (overflow ? "more than " + Grouped(INT64_MAX) : Grouped(int64_t(bytes))) +
        " bytes, more than the " + Grouped(MaxCellDataSize) +
        " bytes of cells PHP loads from a GD font file. Nothing was written; "
        "choose a smaller size.");
}

TGeneratedFont GenerateFontFile(const gdf::files::OutputFile& output, const TFont& font,
                                std::string_view chars,
                                const std::function<void()>& afterEachCell) {
    // Empty until the cell has passed the checks, so a refused font never creates a writer.
    std::optional<TGdFontWriter> writer;
    const TGeneratedFont generated = DrawCells(
        font, chars,
        [&](const TCellSize& cell) {
            writer.emplace(output);
            writer->WriteHeader(CellCount, FirstCode, cell.Width, cell.Height);
        },
        [&](std::span<const uint8_t> cell) {
            writer->AppendCell(cell);
            if (afterEachCell) {
                afterEachCell();
            }
        });
    writer->Close();
    return generated;
}

TGeneratedCells GenerateFontCells(const TFont& font, std::string_view chars) {
    TGeneratedCells cells;
    // Assigns only the cell and Inked; Bytes was already filled by the callbacks during the call.
    static_cast<TGeneratedFont&>(cells) = DrawCells(
        font, chars,
        [&](const TCellSize& cell) {
            cells.Bytes.reserve(size_t(cell.Width) * size_t(cell.Height) * size_t(CellCount));
        },
        [&](std::span<const uint8_t> cell) {
            cells.Bytes.insert(cells.Bytes.end(), cell.begin(), cell.end());
        });
    return cells;
}

std::optional<int> SmallestInkedSize(const TFont& font, std::string_view chars) {
    TFont larger = font;
    // A font of 8 points starts at 9, one of 72 or more tries nothing.
    for (int points = std::max(font.Size() + 1, 1); points <= LargestTriedSize; ++points) {
        larger.SetSize(points);
        // A wrong number of characters raises std::invalid_argument, which is not a runtime_error
        // and so reaches the caller.
        try {
            if (DrawCells(
                    larger, chars, [](const TCellSize&) {}, [](std::span<const uint8_t>) {})
                    .Inked) {
                return points;
            }
        } catch (const std::runtime_error&) {
            return std::nullopt; // a larger size is no better
        }
    }
    return std::nullopt;
}

void WriteGeneratedCells(TGdFontWriter& writer, const TGeneratedCells& cells) {
    writer.WriteHeader(CellCount, FirstCode, cells.Width, cells.Height);
    const size_t cellBytes = size_t(cells.Width) * size_t(cells.Height);
    for (size_t i = 0; i < size_t(CellCount); ++i) {
        // Bytes must hold all 224 cells: with 10 x 20 pixels, cell 3 starts at byte 600.
        writer.AppendCell(std::span(cells.Bytes).subspan(i * cellBytes, cellBytes));
    }
}

void WriteGeneratedCells(const gdf::files::OutputFile& output, const TGeneratedCells& cells) {
    TGdFontWriter writer(output);
    WriteGeneratedCells(writer, cells);
    writer.Close();
}

} // namespace gdf::generator
