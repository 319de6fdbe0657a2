/*
 * Checks ReadSfntFamilyName, which takes a family name from a font file's name table, against an
 * independent reading through FreeType and against names written out by hand. Helpers build the
 * inputs from real fonts: a replaced name table, a collection of several fonts, or a WOFF
 * wrapping. Each of the first two tests writes its fixture files first, collecting rows of path,
 * face index and expected name, and reads them all in a loop at the end. One test holds intact
 * files, another holds damaged ones that must give an empty name, and the last follows a wrapped
 * font to the name AddFontFile returns.
 */
#include "FileFixtures.h"
#include "TestStrings.h"

#include "text/FontFamilies.h"
#include "text/SfntTables.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_FONT_FORMATS_H

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

using gdf::text::engine::ReadSfntFamilyName;

// The family name read from a font file's name table alone, against FreeType's reading of the
// same table; and damaged files, which give no name.

namespace {

const std::string FontFolder = GDF_TEST_FONT_DIR;

// The name a face is listed under today: FreeType's name records, the Windows family (the
// first, replaced by each US English one) before the first Macintosh Roman one, in UTF-8 with
// each unpaired surrogate as U+FFFD.
std::string FreeTypeFamilyName(const std::string& path, int index) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return "no FreeType";
    }
    std::u16string windows;
    std::u32string mac;
    // FreeType takes the face from the low 16 bits of the index and a named instance from the bits
    // above. Masking turns 0x10001 into 1, so the face is opened without its instance.
    if (FT_New_Face(library, path.c_str(), index & 0xFFFF, &face) == 0) {
        for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face); ++i) {
            FT_SfntName entry;
            if (FT_Get_Sfnt_Name(face, i, &entry) != 0 || entry.name_id != TT_NAME_ID_FONT_FAMILY) {
                continue;
            }
            // With Français, English and Deutsch in that order, the first fills the empty string,
            // the second replaces it as US English, and the third is passed over. A record that
            // decodes to nothing leaves the string empty, so the next Windows record still counts
            // as the first.
            if (entry.platform_id == TT_PLATFORM_MICROSOFT &&
                (windows.empty() || entry.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES)) {
                windows.clear();
                // Units are big-endian byte pairs. The bound drops an odd last byte, and adding to
                // j instead of subtracting from the unsigned length keeps a length of zero from
                // wrapping.
                for (FT_UInt j = 0; j + 1 < entry.string_len; j += 2) {
                    windows += char16_t(entry.string[j] << 8 | entry.string[j + 1]);
                }
            } else if (entry.platform_id == TT_PLATFORM_MACINTOSH && mac.empty() &&
                       entry.encoding_id == TT_MAC_ID_ROMAN) {
                // Latin-1: each byte its own character.
                mac.assign(entry.string, entry.string + entry.string_len);
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    if (windows.empty()) {
        return Utf8Of(mac);
    }
    std::u32string name;
    for (size_t i = 0; i < windows.size(); ++i) {
        const char16_t unit = windows[i];
        const bool high = unit >= 0xD800 && unit < 0xDC00;
        if (high && i + 1 < windows.size() && windows[i + 1] >= 0xDC00 && windows[i + 1] < 0xE000) {
            // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            name += char32_t(0x10000 + ((unit - 0xD800) << 10) + (windows[i + 1] - 0xDC00));
            // Steps over the low half, which would otherwise be read again as an unpaired
            // surrogate.
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            name += U'\uFFFD';
        } else {
            name += char32_t(unit);
        }
    }
    return Utf8Of(name);
}

// The TrueType and CFF files of the tests' font set, as FreeType reads them.
std::vector<std::string> SfntFonts() {
    std::vector<std::string> fonts;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        // An empty list does not pass unnoticed: the test that uses it first requires two named
        // fonts to be present.
        return fonts;
    }
    for (const std::string& name : Entries(FontFolder)) {
        const std::string path = FontFolder + '/' + name;
        struct stat st;
        FT_Face face = nullptr;
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            FT_New_Face(library, path.c_str(), 0, &face) != 0) {
            continue;
        }
        const std::string format = FT_Get_Font_Format(face);
        // Both conditions are needed, since FreeType also reports "CFF" for a bare CFF font that
        // has no sfnt tables around it.
        if (FT_IS_SFNT(face) && (format == "TrueType" || format == "CFF")) {
            fonts.push_back(name);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return fonts;
}

std::string FontBytes(const std::string& name) {
    return ReadFile(FontFolder + '/' + name);
}

uint32_t Byte(const std::string& bytes, size_t at) {
    // The cast keeps a byte such as 0xFF from being sign-extended to 0xFFFFFFFF where char is
    // signed. A position past the end throws from at() instead of reading outside the string.
    return static_cast<unsigned char>(bytes.at(at));
}

uint32_t Get32(const std::string& bytes, size_t at) {
    return Byte(bytes, at) << 24 | Byte(bytes, at + 1) << 16 | Byte(bytes, at + 2) << 8 |
           Byte(bytes, at + 3);
}

void Put16(std::string& bytes, size_t at, uint32_t value) {
    // Font files are big-endian, so the high byte goes first. Bits above the low 16 are dropped,
    // which lets Put32 pass its whole value for the second half.
    bytes.at(at) = char(value >> 8);
    bytes.at(at + 1) = char(value);
}

void Put32(std::string& bytes, size_t at, uint32_t value) {
    Put16(bytes, at, value >> 16);
    Put16(bytes, at + 2, value);
}

// Where the table record of tag sits in the directory of a single font.
size_t TableRecord(const std::string& font, const char* tag) {
    // A single font starts with a 12-byte header holding the table count at byte 4. Records of 16
    // bytes follow, with the tag at 0, the checksum at 4, the table's offset at 8 and its length
    // at 12. The other helpers use the same layout.
    const uint32_t count = Byte(font, 4) << 8 | Byte(font, 5);
    for (uint32_t i = 0; i < count; ++i) {
        if (font.compare(12 + 16 * i, 4, tag) == 0) {
            return 12 + 16 * i;
        }
    }
    throw std::runtime_error(std::string("the font has no ") + tag + " table");
}

std::string Utf16(std::u16string_view text) {
    std::string bytes;
    for (const char16_t c : text) {
        bytes += char(c >> 8);
        bytes += char(c);
    }
    return bytes;
}

// The name ID comes last here, though it sits before the length in the file, so that a record
// written with four values defaults to ID 1, the font family.
struct NameRecord {
    uint16_t platform;
    uint16_t encoding;
    uint16_t language;
    std::string text;
    uint16_t nameId = 1;
};

// A name table of these records, each string in turn after the records; format 1 adds one
// language tag.
std::string NameTable(const std::vector<NameRecord>& records, uint16_t format = 0) {
    const std::string tag = Utf16(u"en");
    std::string head(6 + 12 * records.size(), '\0');
    std::string strings;
    Put16(head, 0, format);
    Put16(head, 2, uint32_t(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        const NameRecord& record = records[i];
        const size_t at = 6 + 12 * i;
        Put16(head, at, record.platform);
        Put16(head, at + 2, record.encoding);
        Put16(head, at + 4, record.language);
        Put16(head, at + 6, record.nameId);
        Put16(head, at + 8, uint32_t(record.text.size()));
        // Offsets count from the start of the string storage, not of the table. Without a tag,
        // "Un" and "English" lie at 0 and 4; in format 1 the four bytes of the tag come first and
        // move both up by four.
        Put16(head, at + 10, uint32_t((format == 1 ? tag.size() : 0) + strings.size()));
        strings += record.text;
    }
    if (format == 1) {
        // Holds the tag count, then one tag's length and its offset, which stays 0 because the tag
        // is put at the front of the strings.
        std::string tags(6, '\0');
        Put16(tags, 0, 1);
        Put16(tags, 2, uint32_t(tag.size()));
        head += tags;
        strings.insert(0, tag);
    }
    // Written last because the language tag record lengthens the head. One record in format 0 puts
    // the strings at 6 + 12 = 18, and two records in format 1 put them at 6 + 24 + 6 = 36.
    Put16(head, 4, uint32_t(head.size()));
    return head + strings;
}

// The font with its name table replaced by the given one, put at the end of the file.
std::string WithNameTable(std::string font, const std::string& name) {
    // Pads the file to a multiple of four, the alignment sfnt tables keep: a size ending 2 past a
    // multiple gets two bytes, an exact multiple none. The old name table stays in the file, but
    // the directory no longer points to it.
    font.append((4 - font.size() % 4) % 4, '\0');
    const size_t record = TableRecord(font, "name");
    Put32(font, record + 8, uint32_t(font.size()));
    Put32(font, record + 12, uint32_t(name.size()));
    return font + name;
}

// A collection of the fonts, in order, their table offsets moved to where each now starts.
std::string Collection(const std::vector<std::string>& fonts) {
    // The length is given because the literal holds NULs and would otherwise end after "ttcf".
    std::string file("ttcf\0\1\0\0", 8);
    file.append(4 + 4 * fonts.size(), '\0');
    Put32(file, 8, uint32_t(fonts.size()));
    for (size_t i = 0; i < fonts.size(); ++i) {
        std::string font = fonts[i];
        const uint32_t base = uint32_t(file.size());
        const uint32_t count = Byte(font, 4) << 8 | Byte(font, 5);
        for (uint32_t t = 0; t < count; ++t) {
            // Table offsets in a collection count from the start of the whole file. With two fonts
            // the header takes 12 + 4 * 2 = 20 bytes, so a table at 300 in the first font is now
            // at 320.
            Put32(font, 12 + 16 * t + 8, Get32(font, 12 + 16 * t + 8) + base);
        }
        Put32(file, 12 + 4 * i, base);
        file += font;
        file.append((4 - file.size() % 4) % 4, '\0');
    }
    return file;
}

// The font as a WOFF file: the same tables, stored uncompressed behind WOFF's own header and
// table directory.
std::string Woff(const std::string& font) {
    const uint32_t count = Byte(font, 4) << 8 | Byte(font, 5);
    // WOFF has a 44-byte header and 20 bytes for each directory entry. Fields not set below stay
    // zero.
    std::string file(44 + 20 * size_t(count), '\0');
    file.replace(0, 4, "wOFF");
    Put32(file, 4, Get32(font, 0));
    Put16(file, 12, count);
    Put32(file, 16, uint32_t(font.size()));
    Put16(file, 20, 1);
    for (uint32_t t = 0; t < count; ++t) {
        const size_t record = 12 + 16 * size_t(t);
        const std::string table = font.substr(Get32(font, record + 8), Get32(font, record + 12));
        const size_t entry = 44 + 20 * size_t(t);
        file.replace(entry, 4, font.substr(record, 4));
        Put32(file, entry + 4, uint32_t(file.size()));
        // The stored and the original length are equal, which is how WOFF marks a table as
        // uncompressed.
        Put32(file, entry + 8, uint32_t(table.size()));
        Put32(file, entry + 12, uint32_t(table.size()));
        Put32(file, entry + 16, Get32(font, record + 4));
        file += table;
        file.append((4 - file.size() % 4) % 4, '\0');
    }
    // The header's total length can be filled in only once the last table and its padding are in
    // place.
    Put32(file, 8, uint32_t(file.size()));
    return file;
}

// The fixture files of one test, in a folder of their own.
class Fixtures {
public:
    // Throws when the file cannot be written, because a file that is not there also gives an empty
    // name and a damaged-file row would then pass for the wrong reason.
    std::string Add(const std::string& name, const std::string& bytes) {
        const std::string path = FFolder.FilePath(name);
        if (!WriteFile(path, bytes)) {
            throw std::runtime_error("cannot write " + path);
        }
        return path;
    }
    std::string Path(const std::string& name) const { return FFolder.FilePath(name); }
    const std::string& Folder() const { return FFolder.Path(); }

private:
    TemporaryFolder FFolder;
};

// An expected name may be left out only in the test that compares with FreeType. The damaged-file
// test dereferences it for each row, so its rows must all set one.
struct NameRow {
    std::string name;
    std::string path;
    int index;
    std::optional<std::string> expected; // UTF-8; none: FreeType's name alone
};

} // namespace

TEST(SfntFamilyName, NameIsFreeTypesChoice) {
    Fixtures fixtures;
    std::vector<NameRow> rows;
    const std::vector<std::string> fonts = SfntFonts();
    ASSERT_TRUE(std::find(fonts.begin(), fonts.end(), "Cantarell-Thin.otf") != fonts.end() &&
                std::find(fonts.begin(), fonts.end(), "terminus-bold.otb") != fonts.end());
    for (const std::string& font : fonts) {
        rows.push_back({font, FontFolder + '/' + font, 0, std::nullopt});
    }
    const std::string pair = fixtures.Add(
        "pair.ttc",
        Collection({FontBytes("DejaVuSans.ttf"), FontBytes("DejaVuSansCondensed.ttf")}));
    rows.push_back({"collection, face 0", pair, 0, "DejaVu Sans"});
    rows.push_back({"collection, face 1", pair, 1, "DejaVu Sans Condensed"});
    rows.push_back({"collection, face 1 of instance 1", pair, 0x10001, "DejaVu Sans Condensed"});

    const std::string base = FontBytes("DejaVuSans.ttf");
    int n = 0;
    // The counter gives each table a file of its own. The files are read only after all rows are
    // built, so a reused name would leave earlier rows pointing at a later row's font.
    const auto named = [&](const char* row, const std::string& table, const std::string& expected) {
        rows.push_back(
            {row, fixtures.Add("named-" + std::to_string(++n) + ".ttf", WithNameTable(base, table)),
             0, expected});
    };
    const auto windows = [](uint16_t encoding, uint16_t language, std::u16string_view text) {
        return NameRecord{3, encoding, language, Utf16(text)};
    };
    named("US English replaces the first",
          NameTable({windows(1, 0x040C, u"Français"), windows(1, 0x0409, u"English"),
                     windows(1, 0x0407, u"Deutsch")}),
          "English");
    named("the last of several US English",
          NameTable({windows(1, 0x0409, u"One"), windows(1, 0x0409, u"Two")}), "Two");
    named("the first Windows name, of any encoding, without US English",
          NameTable({windows(0, 0x040C, u"Un"), windows(10, 0x0407, u"Eins")}), "Un");
    named("one byte decodes to nothing and leaves the choice open",
          NameTable({{3, 1, 0x0409, std::string(1, 'A')}, windows(1, 0x040C, u"Next")}), "Next");
    named("an odd last byte dropped", NameTable({{3, 1, 0x0409, Utf16(u"AB") + 'C'}}), "AB");
    // Found by fuzz_font_scripts: fontconfig reads the name up to the NUL.
    named("a NUL ends the name",
          NameTable({windows(1, 0x0409, std::u16string_view(u"Gdf\0Tail", 8))}), "Gdf");
    named("surrogate pairs joined, unpaired ones replaced",
          NameTable({{3, 10, 0x0409, FromHex("d83dde000041dc00d800")}}), "\U0001F600A\uFFFD\uFFFD");
    named("the first Macintosh Roman name, as Latin-1, without a Windows one",
          NameTable({{1, 1, 0, "Other"}, {1, 0, 0, "Caf\xE9"}, {1, 0, 0, "Later"}}), "Caf\u00E9");
    named("Windows before Macintosh", NameTable({{1, 0, 0, "Mac"}, windows(1, 0x0409, u"Windows")}),
          "Windows");
    named("other platforms and names are not the family",
          NameTable({{0, 3, 0, Utf16(u"Unicode")}, {3, 1, 0x0409, Utf16(u"Book"), 2}}), "");
    std::string outside = NameTable(
        {windows(1, 0x040C, u"Un"), windows(1, 0x0409, u"English"), windows(1, 0x0407, u"Eins")});
    // Byte 26 is the length field of the second record, "English". A length of 0x7000 runs far
    // past this small table, so that record drops out and the first Windows name, "Un", stands.
    Put16(outside, 6 + 12 + 8, 0x7000);
    named("a string outside the table passed over", outside, "Un");
    // Language IDs from 0x8000 up index the table's own tags. The table has one, so 0x8000 finds
    // it and 0x8001 does not.
    named("a name of a language tag the table lacks passed over",
          NameTable({windows(1, 0x8001, u"Untagged"), windows(1, 0x8000, u"Tagged")}, 1), "Tagged");

    for (const NameRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string name = ReadSfntFamilyName(row.path, row.index);
        // FreeType's name, up to a NUL, as fontconfig reads it.
        const std::string freeType = FreeTypeFamilyName(row.path, row.index);
        // When the name holds no NUL, find gives npos and substr keeps the whole name.
        EXPECT_EQ(name, freeType.substr(0, freeType.find('\0')));
        if (!row.expected) {
            EXPECT_FALSE(name.empty());
        } else {
            EXPECT_EQ(name, *row.expected);
        }
    }
}

TEST(SfntFamilyName, DamagedFileHasNoName) {
    Fixtures fixtures;
    std::vector<NameRow> rows;
    const std::string font = FontBytes("DejaVuSansCondensed.ttf");
    const size_t record = TableRecord(font, "name");
    const uint32_t name = Get32(font, record + 8);
    const uint32_t nameLength = Get32(font, record + 12);
    const uint32_t size = uint32_t(font.size());
    int n = 0;
    const auto row = [&](const char* tag, const std::string& bytes, int index = 0,
                         const std::string& expected = "") {
        rows.push_back(
            {tag, fixtures.Add("damaged-" + std::to_string(++n), bytes), index, expected});
    };
    // Shows that the font reads properly before it is damaged, so the empty names below come from
    // the damage.
    row("undamaged", font, 0, "DejaVu Sans Condensed");
    row("empty", {});
    // One byte short of the 12-byte header.
    row("cut in the header", font.substr(0, 11));
    row("cut in the table directory", font.substr(0, 12 + 16 * 3));
    row("cut in the name records", font.substr(0, name + 6 + 12 * 2));
    row("cut in the last name string", font.substr(0, name + nameLength - 1));
    std::string atEnd = font;
    Put32(atEnd, record + 8, size);
    row("name table starting at the end", atEnd);
    std::string wrapping = font;
    // Offset plus length comes to 0x100000010, which is 16 in 32-bit arithmetic. A bounds check
    // that adds the two in 32 bits would take the table to end near the start of the file.
    Put32(wrapping, record + 12, uint32_t(0x100000000 - name + 16));
    row("name table length wrapping to the start", wrapping);
    std::string records = font;
    // A count of 0xFFFF records would need 6 + 12 * 65535 = 786426 bytes.
    Put16(records, name + 2, 0xFFFF);
    row("name records running past the table", records);
    std::string string = NameTable({{3, 1, 0x0409, Utf16(u"Past")}});
    // "Past" takes eight bytes and the length now says nine. The four zero bytes added to the file
    // below make the ninth byte readable, so only the table's own length can rule the string out.
    Put16(string, 6 + 8, 9);
    row("the family string running past the table by a byte",
        WithNameTable(font, string) + std::string(4, '\0'));
    std::string inRecords = NameTable({{3, 1, 0x0409, Utf16(u"Here")}});
    // Moves the string storage from byte 18 to byte 6, where the first record starts, so the
    // string's bytes would be taken from that record.
    Put16(inRecords, 4, 6);
    row("the family string among the name records", WithNameTable(font, inRecords));
    row("a plain font's second face", font, 1);
    const std::string pair = Collection({font, font});
    row("a face past the collection's", pair, 2);
    std::string noFaces = pair;
    Put32(noFaces, 8, 0);
    row("a collection of no faces", noFaces);
    std::string countless = pair;
    Put32(countless, 8, 0xFFFFFFFF);
    row("a collection counting more faces than fit", countless, 1);
    std::string faceAtEnd = pair;
    // Byte 16 is the second entry of the offset list, 12 + 4 * 1, so face 0 is left intact and
    // face 1 is the one asked for.
    Put32(faceAtEnd, 16, uint32_t(pair.size()));
    row("a collection's face starting at the end", faceAtEnd, 1);
    row("not a font", "ttc or OTTO, a name table and records are not here\n");
    rows.push_back({"a font of another format", FontFolder + "/6x13.pcf.gz", 0, ""});
    rows.push_back({"a missing file", fixtures.Path("missing.ttf"), 0, ""});
    rows.push_back({"a folder", fixtures.Folder(), 0, ""});
    const std::string pipe = fixtures.Path("pipe.ttf");
    // Opening a pipe for reading normally blocks until something opens it for writing. Nothing
    // does here, so a reader that simply opened the path would hang the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    rows.push_back({"a named pipe, not waited on", pipe, 0, ""});

    for (const NameRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ReadSfntFamilyName(row.path, row.index), *row.expected);
    }
}

// A WOFF file is no bare sfnt, so the reader gives nothing; the face list then reads the legacy
// name through FreeType, which unwraps it: "DejaVu Sans Condensed", not the typographic
// "DejaVu Sans" fontconfig gives first.
TEST(SfntFamilyName, WrappedFontIsNamedThroughFreeType) {
    Fixtures fixtures;
    const std::string path =
        fixtures.Add("DejaVuSansCondensed.woff", Woff(FontBytes("DejaVuSansCondensed.ttf")));
    ASSERT_EQ(ReadSfntFamilyName(path, 0), std::string());
    ASSERT_EQ(gdf::text::AddFontFile(path), std::vector<std::string>{"DejaVu Sans Condensed"});
    gdf::text::ForgetFontFiles();
}
