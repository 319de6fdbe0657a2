/*
 * Builds bitmap fonts in memory as PCF or BDF bytes, packs them with gzip and writes them to disk.
 * For PCF, one function makes each table and MadePcf lays them out behind a directory of offsets;
 * MadeBdf prints the same font as text. Both take their pixels from GlyphBitmap, so the two forms
 * show the same shape. The tables must agree on glyph numbering: glyph 0 is the default and
 * FirstCode is glyph 1.
 */
#include "MadeFonts.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// The table types of a PCF file, and the format of its tables: big-endian bytes, the
// leftmost pixel in a byte's top bit, rows padded to a byte.
constexpr uint32_t PcfProperties = 1 << 0;
constexpr uint32_t PcfAccelerators = 1 << 1;
constexpr uint32_t PcfMetrics = 1 << 2;
constexpr uint32_t PcfBitmaps = 1 << 3;
constexpr uint32_t PcfEncodings = 1 << 5;
constexpr uint32_t PcfFormat = 0x0C;

// Serves the file's directory and the format word that opens each table, which are little-endian
// whatever the byte order of the table's body.
void Little32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out += char(value >> shift & 0xFF);
    }
}

void Big32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += char(value >> shift & 0xFF);
    }
}

void Big16(std::string& out, int value) {
    // The conversion to unsigned gives negative values their two's complement bytes, and 0xFFFF
    // comes out as FF FF.
    out += char(uint32_t(value) >> 8 & 0xFF);
    out += char(uint32_t(value) & 0xFF);
}

// One glyph's metrics, uncompressed: bearings, advance, ascent, descent, attributes.
void Metric(std::string& out, const MadeBitmapFont& font, int advance, int width) {
    // A glyph no taller than Ascent stands on the baseline, and a taller one hangs below it:
    // height 3000 with Ascent 2400 leaves a descent of 600.
    const int ascent = std::min(font.GlyphHeight, font.Ascent);
    Big16(out, 0);
    Big16(out, width);
    Big16(out, advance);
    Big16(out, ascent);
    Big16(out, font.GlyphHeight - ascent);
    Big16(out, 0);
}

int RowBytes(const MadeBitmapFont& font) {
    // Rounds up to whole bytes: 5 pixels take 1 byte, 9 take 2 and 3000 take 375.
    return (font.GlyphWidth + 7) / 8;
}

// The glyph's rows, each padded to a byte.
std::string GlyphBitmap(const MadeBitmapFont& font) {
    const int rowBytes = RowBytes(font);
    std::string bits(size_t(rowBytes) * size_t(font.GlyphHeight), '\0');
    for (int y = 0; y < font.GlyphHeight; ++y) {
        for (int x = 0; x < font.GlyphWidth; ++x) {
            if (!font.Checkered || (x + y) % 2 == 0) {
                // The leftmost pixel is the top bit. Five full pixels make F8; checkered, even
                // rows make A8 and odd rows 50.
                bits[size_t(y) * size_t(rowBytes) + size_t(x / 8)] |= char(0x80 >> (x % 8));
            }
        }
    }
    return bits;
}

int GlyphCount(const MadeBitmapFont& font) {
    // One for the inclusive range and one for glyph 0: codes 32 to 126 give 96 glyphs.
    return font.LastCode - font.FirstCode + 2;
}

// Lays out the format, the record count, the records, their padding, and then the pool of names
// and string values that the records point into.
std::string Properties(const MadeBitmapFont& font) {
    const int pixels = font.Ascent + font.Descent;
    // The character set's registry and encoding make FreeType give the face a Unicode map.
    const std::vector<std::pair<std::string, std::string>> strings{
        {"FAMILY_NAME", font.Family}, {"CHARSET_REGISTRY", "ISO8859"}, {"CHARSET_ENCODING", "1"}};
    const std::vector<std::pair<std::string, int>> numbers{
        {"PIXEL_SIZE", pixels}, {"POINT_SIZE", pixels * 10},  {"RESOLUTION_X", 72},
        {"RESOLUTION_Y", 72},   {"FONT_ASCENT", font.Ascent}, {"FONT_DESCENT", font.Descent}};
    std::string names;
    std::string table;
    Little32(table, PcfFormat);
    Big32(table, uint32_t(strings.size() + numbers.size()));
    // Appends text with its closing zero to the pool and returns the offset where it starts, which
    // is what a record stores.
    const auto name = [&names](const std::string& text) {
        const auto at = uint32_t(names.size());
        names += text;
        names += '\0';
        return at;
    };
    for (const auto& [key, value] : strings) {
        Big32(table, name(key));
        // This byte tells the reader how to take the next word: 1 for an offset into the pool, 0
        // for the number itself.
        table += '\1';
        Big32(table, name(value));
    }
    for (const auto& [key, value] : numbers) {
        Big32(table, name(key));
        table += '\0';
        Big32(table, uint32_t(value));
    }
    const size_t count = strings.size() + numbers.size();
    // A record is 9 bytes, so the bytes past a multiple of 4 equal count % 4. The 9 records here
    // take 81 bytes and get 3 of padding, 84 in all.
    if (count % 4 != 0) {
        table.append(4 - count % 4, '\0');
    }
    Big32(table, uint32_t(names.size()));
    table += names;
    return table;
}

std::string Accelerators(const MadeBitmapFont& font) {
    std::string table;
    Little32(table, PcfFormat);
    // The length is given because the literal holds zero bytes, at which a plain conversion would
    // stop.
    table += std::string("\1\1\0\1\1\0\0\0", 8); // no overlap, constant metrics and width
    Big32(table, uint32_t(font.Ascent));
    Big32(table, uint32_t(font.Descent));
    Big32(table, 0);
    // The smallest and the largest bounds are the same, since every glyph has the same metrics.
    for (int bound = 0; bound < 2; ++bound) {
        Metric(table, font, font.Advance, font.GlyphWidth);
    }
    return table;
}

std::string Metrics(const MadeBitmapFont& font) {
    std::string table;
    Little32(table, PcfFormat);
    Big32(table, uint32_t(GlyphCount(font)));
    for (int i = 0; i < GlyphCount(font); ++i) {
        Metric(table, font, font.Advance, font.GlyphWidth);
    }
    return table;
}

std::string Bitmaps(const MadeBitmapFont& font) {
    const std::string glyph = GlyphBitmap(font);
    const int count = GlyphCount(font);
    const uint32_t total = uint32_t(glyph.size()) * uint32_t(font.SharedBitmap ? 1 : count);
    std::string table;
    Little32(table, PcfFormat);
    Big32(table, uint32_t(count));
    for (int i = 0; i < count; ++i) {
        // With a shared bitmap every glyph points at offset 0 and the data is stored once. A 3000
        // x 3000 bitmap then takes 1,125,000 bytes instead of 96 times that.
        Big32(table, font.SharedBitmap ? 0 : uint32_t(i) * uint32_t(glyph.size()));
    }
    // PCF has a total for each of four row paddings and the format word selects one, so the same
    // number fills all four.
    for (int pad = 0; pad < 4; ++pad) {
        Big32(table, total);
    }
    for (int i = 0; i < (font.SharedBitmap ? 1 : count); ++i) {
        table += glyph;
    }
    return table;
}

std::string Encodings(const MadeBitmapFont& font) {
    std::string table;
    Little32(table, PcfFormat);
    for (int value : {0, 255, 0, 0, 0}) { // columns 0 to 255 of row 0, default glyph 0
        Big16(table, value);
    }
    for (int code = 0; code < 256; ++code) {
        const bool encoded = code >= font.FirstCode && code <= font.LastCode;
        // The 1 added skips the default glyph: code 32 becomes glyph 1 and code 126 glyph 95.
        // 0xFFFF marks a code without a glyph.
        Big16(table, encoded ? code - font.FirstCode + 1 : 0xFFFF);
    }
    return table;
}

} // namespace

std::string MadePcf(const MadeBitmapFont& font) {
    const std::pair<uint32_t, std::string> tables[] = {
        {PcfProperties, Properties(font)}, {PcfAccelerators, Accelerators(font)},
        {PcfMetrics, Metrics(font)},       {PcfBitmaps, Bitmaps(font)},
        {PcfEncodings, Encodings(font)},
    };
    const uint32_t count = sizeof tables / sizeof tables[0];
    std::string file("\1fcp", 4);
    Little32(file, count);
    // The magic and the count take 8 bytes and each directory entry 16, so with five tables the
    // data can start at 88.
    uint64_t at = 8 + 16 * count;
    std::vector<uint64_t> offsets;
    for (const auto& [type, table] : tables) {
        // Leaves the gap, then rounds up to a multiple of 4: 89 becomes 92 and 88 stays. The
        // directory holds 32-bit offsets, so Gap must keep the file below 4 GB.
        at = (at + font.Gap + 3) / 4 * 4;
        offsets.push_back(at);
        Little32(file, type);
        Little32(file, PcfFormat);
        Little32(file, uint32_t(table.size()));
        Little32(file, uint32_t(at));
        at += table.size();
    }
    // The bodies follow once the directory is complete. Each offset lies at or past the current
    // end, so resize only adds zeros and never cuts a table.
    for (size_t i = 0; i < count; ++i) {
        file.resize(offsets[i], '\0');
        file += tables[i].second;
    }
    return file;
}

std::string MadeBdf(const MadeBitmapFont& font) {
    const int pixels = font.Ascent + font.Descent;
    const int ascent = std::min(font.GlyphHeight, font.Ascent);
    // Width, height, and the offset of the lower left corner from the origin. A height of 3000
    // with an ascent of 2400 puts the bottom at -600.
    const std::string box = std::to_string(font.GlyphWidth) + " " +
                            std::to_string(font.GlyphHeight) + " 0 " +
                            std::to_string(ascent - font.GlyphHeight);
    std::string bdf =
        "STARTFONT 2.1\nFONT -gdf-made-medium-r-normal--" + std::to_string(pixels) + "-" +
        std::to_string(pixels * 10) + "-72-72-c-" + std::to_string(font.Advance * 10) +
        "-iso8859-1\nSIZE " + std::to_string(pixels) + " 72 72\nFONTBOUNDINGBOX " + box +
        "\nSTARTPROPERTIES 3\nFAMILY_NAME \"" + font.Family + "\"\nFONT_ASCENT " +
        std::to_string(font.Ascent) + "\nFONT_DESCENT " + std::to_string(font.Descent) +
        "\nENDPROPERTIES\nCHARS " + std::to_string(font.LastCode - font.FirstCode + 1) + "\n";
    // The glyphs are all alike, so the hex rows are made once and repeated for each character.
    const std::string bits = GlyphBitmap(font);
    const int rowBytes = RowBytes(font);
    std::string rows;
    static constexpr char Hex[] = "0123456789ABCDEF";
    for (int y = 0; y < font.GlyphHeight; ++y) {
        for (int i = 0; i < rowBytes; ++i) {
            // Unsigned, so that a byte with its top bit set, such as F8, does not give a negative
            // index into Hex.
            const auto byte = static_cast<unsigned char>(bits[size_t(y * rowBytes + i)]);
            rows += Hex[byte >> 4];
            rows += Hex[byte & 15];
        }
        rows += '\n';
    }
    for (int code = font.FirstCode; code <= font.LastCode; ++code) {
        bdf += "STARTCHAR c" + std::to_string(code) + "\nENCODING " + std::to_string(code) +
               "\nSWIDTH 500 0\nDWIDTH " + std::to_string(font.Advance) + " 0\nBBX " + box +
               "\nBITMAP\n" + rows + "ENDCHAR\n";
    }
    return bdf + "ENDFONT\n";
}

std::string Gzipped(const std::string& bytes) {
    z_stream stream{};
    // 16 above the window bits asks for the gzip wrapper; level 1 packs zeros nearly as well.
    if (deflateInit2(&stream, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // deflateBound leaves room for the whole result, so a single call with Z_FINISH must reach the
    // end of the stream; any other result is an error.
    std::string packed(deflateBound(&stream, uLong(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    // zlib counts input in a uInt, so bytes must fit in one.
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    // Comes before the check, so the stream's memory is released when the function throws as well.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("deflate failed");
    }
    return packed;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first in the test, so the file is closed even after a short write. Buffered
    // bytes may fail only at that point, hence its result counts too.
    return std::fclose(file) == 0 && written;
}

bool WriteHostileFonts(const std::string& folder) {
    MadeBitmapFont bomb;
    bomb.Family = "Gdf Packed Bomb";
    bomb.Gap = uint64_t{8} << 20;
    MadeBitmapFont strike;
    strike.Family = "Gdf Strike 60000";
    strike.Ascent = 45000;
    strike.Descent = 15000;
    strike.Advance = 60000;
    // Only the declared measures are huge; the stored bitmap stays at 8 x 8, which keeps the file
    // small.
    strike.GlyphWidth = 8;
    strike.GlyphHeight = 8;
    MadeBitmapFont checkered;
    checkered.Family = "Gdf Checkered 3000";
    checkered.Ascent = 2400;
    checkered.Descent = 600;
    checkered.Advance = 3000;
    checkered.GlyphWidth = 3000;
    checkered.GlyphHeight = 3000;
    checkered.Checkered = true;
    // Stops at the first failure and leaves the files already written in the folder.
    return WriteBytes(folder + "/packed-bomb.pcf.gz", Gzipped(MadePcf(bomb))) &&
           WriteBytes(folder + "/strike-60000.bdf", MadeBdf(strike)) &&
           WriteBytes(folder + "/checkered-3000.pcf", MadePcf(checkered));
}
