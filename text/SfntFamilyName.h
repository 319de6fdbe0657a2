#pragma once

#include <string>

namespace gdf::text::engine {

// The legacy family (name ID 1) of face faceIndex of a TrueType or CFF font file, in UTF-8,
// read from the file's name table alone, without opening the face: the Windows name (the last
// in US English, else the first), else the first Macintosh Roman name. Only the low 16 bits of
// faceIndex count, as they choose the face of a collection. Empty when the face has no such
// name, when the file is not a bare sfnt (a WOFF or WOFF2 file gives nothing), and when it is
// damaged: every offset and length in it is checked against the file and the table before use.
std::string ReadSfntFamilyName(const std::string& path, int faceIndex);

} // namespace gdf::text::engine
