#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gdf::text::engine {

// One record of a name table, as the choice of the legacy family needs it.
struct SfntNameEntry {
    std::uint16_t Platform;
    std::uint16_t Encoding;
    std::uint16_t Language;
    std::uint16_t NameId;
    std::uint16_t Length; // of the string, in bytes
};

// Which entry holds the legacy family: among name ID 1, the Windows one (the last in US
// English, else the first; one of a single byte holds no character and leaves the choice open),
// else the first Macintosh Roman one; -1 for none.
int ChosenFamilyName(const std::vector<SfntNameEntry>& entries);
// The chosen entry's string in UTF-8: a Windows one is UTF-16 big-endian (an odd last byte
// dropped, a surrogate without its partner U+FFFD), a Macintosh one is read as Latin-1; it ends
// at a NUL, as fontconfig reads names.
std::string FamilyNameText(const SfntNameEntry& entry, const unsigned char* bytes);

// What the face list and the renderer read from a TrueType or CFF file's own tables, without
// FreeType.

// The tag of a table of the sfnt face that reaches past the end of its file, as a file cut
// short leaves it ("directory" where the table directory itself is cut); empty when every
// table lies inside. FreeType leaves such a table out and draws the glyphs it held as empty
// ones, so a truncated font would draw white.
std::string TableCutShort(const std::string& path, int faceIndex);

// The legacy family (name ID 1) of face faceIndex of a TrueType or CFF font file, in UTF-8,
// read from the file's name table alone, without opening the face: the Windows name (the last
// in US English, else the first), else the first Macintosh Roman name. Only the low 16 bits of
// faceIndex count, as they choose the face of a collection. Empty when the face has no such
// name, when the file is not a bare sfnt (a WOFF or WOFF2 file gives nothing), and when it is
// damaged: every offset and length in it is checked against the file and the table before use.
std::string ReadSfntFamilyName(const std::string& path, int faceIndex);

} // namespace gdf::text::engine
