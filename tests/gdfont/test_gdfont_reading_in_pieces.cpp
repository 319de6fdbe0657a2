#include "FileFixtures.h"
#include "TestRows.h"
#include "TestStrings.h"
#include "gdfont/GdFont.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>

#include <unistd.h>

using namespace gdf::gdfont;

// A file read in part (some cells, the header, the cells as a stream) gets Load's verdict, and
// the cells Load would hold, from a regular file and from a pipe alike.

namespace {

std::string Header(int32_t nchars, int32_t offset, int32_t w, int32_t h) {
    std::string bytes;
    for (const int32_t value : {nchars, offset, w, h}) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes += char(uint32_t(value) >> shift & 0xFF);
        }
    }
    return bytes;
}

// Cells whose bytes tell where they are.
std::string Cells(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        bytes += char(i * 7 % 251);
    }
    return bytes;
}

// What a read gave: the verdict, then the bytes it kept.
struct Outcome {
    std::string error;
    std::string cells;
};

template <typename Read> Outcome Try(const Read& read) {
    Outcome outcome;
    try {
        outcome.cells = read();
    } catch (const EGdFontError& error) {
        outcome.error = error.what();
    }
    return outcome;
}

std::string CellsOf(const GdFont& font) {
    std::string bytes;
    for (int i = 0; i < font.CellCount(); ++i) {
        try {
            const auto cell = font.Cell(i);
            bytes.append(reinterpret_cast<const char*>(cell.data()), cell.size());
        } catch (const std::out_of_range&) {
            bytes += '-'; // a cell not kept
        }
    }
    return bytes;
}

// Runs read on the bytes as a file, or as the read end of a pipe that a thread fills; path is
// the name read was given.
template <typename Read>
Outcome OnBytes(const std::string& bytes, bool pipe, std::string& path, const Read& read) {
    if (!pipe) {
        TemporaryFolder dir;
        path = dir.FilePath("font.gdf");
        if (!WriteFile(path, bytes)) {
            return {"cannot write the file", {}};
        }
        return Try([&] { return read(path); });
    }
    int ends[2];
    if (::pipe(ends) != 0) {
        return {"cannot make a pipe", {}};
    }
    std::thread writer([&] {
        (void)!write(ends[1], bytes.data(), bytes.size());
        close(ends[1]);
    });
    path = "/proc/self/fd/" + std::to_string(ends[0]);
    const Outcome outcome = Try([&] { return read(path); });
    // What the reader left unread goes, so that the writer ends.
    char drain[4096];
    while (::read(ends[0], drain, sizeof drain) > 0) {
    }
    writer.join();
    close(ends[0]);
    return outcome;
}

struct PiecesRow {
    std::string name;
    std::string bytes;
    bool pipe;
    std::string verdict; // empty: loads; %1 is the file
    friend std::ostream& operator<<(std::ostream& out, const PiecesRow& row) {
        return out << row.name;
    }
};

std::vector<PiecesRow> PiecesRows() {
    const std::string font = Header(10, 60, 300, 30) + Cells(90000);
    std::vector<PiecesRow> rows;
    for (const bool pipe : {false, true}) {
        const std::string kind = pipe ? "pipe: " : "file: ";
        rows.push_back({kind + "ten cells larger than one read", font, pipe, ""});
        rows.push_back({kind + "a byte short", font.substr(0, font.size() - 1), pipe,
                        "GD font file \"%1\": 89999 bytes of cell data, header promises 90000"});
        rows.push_back(
            {kind + "a byte too many", font + 'x', pipe,
             pipe ? "GD font file \"%1\": more than 90000 bytes of cell data, header promises 90000"
                  : "GD font file \"%1\": 90001 bytes of cell data, header promises 90000"});
        rows.push_back({kind + "a header PHP refuses", Header(0, 32, 2, 2), pipe,
                        "GD font file \"%1\": nchars is 0, must be positive"});
        rows.push_back({kind + "no header", "abc", pipe,
                        "GD font file \"%1\": 3 bytes, shorter than the 16-byte header"});
    }
    return rows;
}

class ReadInPieces : public testing::TestWithParam<PiecesRow> {};

} // namespace

TEST_P(ReadInPieces, GetsLoadsVerdictAndCells) {
    const PiecesRow& row = GetParam();
    std::string path;
    const auto expected = [&] { return ReplaceAll(row.verdict, "%1", path); };
    const Outcome whole = OnBytes(row.bytes, row.pipe, path,
                                  [](const std::string& p) { return CellsOf(GdFont::Load(p)); });
    ASSERT_EQ(whole.error, expected());
    if (row.verdict.empty()) {
        ASSERT_EQ(whole.cells, row.bytes.substr(16));
    }

    // Codes 62 to 64 of 60 to 69: cells 2 to 4 kept, the others not read.
    const Outcome part = OnBytes(row.bytes, row.pipe, path, [](const std::string& p) {
        return CellsOf(GdFont::Load(p, 62, 64));
    });
    ASSERT_EQ(part.error, expected());
    if (row.verdict.empty()) {
        ASSERT_EQ(part.cells, "--" + row.bytes.substr(16 + 2 * 9000, 3 * 9000) + "-----");
    }

    const Outcome streamed = OnBytes(row.bytes, row.pipe, path, [](const std::string& p) {
        std::string cells;
        const GdFontHeader header = GdFont::ReadCells(p, [&](std::span<const uint8_t> piece) {
            cells.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        });
        return header.nchars == 10 ? cells : std::string("wrong header");
    });
    ASSERT_EQ(streamed.error, expected());
    if (row.verdict.empty()) {
        ASSERT_EQ(streamed.cells, row.bytes.substr(16));
    }

    // A regular file's length is checked with its header; a stream's is not known yet.
    const Outcome header = OnBytes(row.bytes, row.pipe, path, [](const std::string& p) {
        return std::to_string(GdFont::ReadHeader(p).w);
    });
    const bool lengthOnly = row.verdict.find("bytes of cell data") != std::string::npos;
    ASSERT_EQ(header.error, row.pipe && lengthOnly ? std::string() : expected());
    if (header.error.empty()) {
        ASSERT_EQ(header.cells, "300");
    }
}

INSTANTIATE_TEST_SUITE_P(, ReadInPieces, testing::ValuesIn(PiecesRows()), RowName());
