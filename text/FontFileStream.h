#pragma once

#include <cstdint>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace gdf::text::engine {

// Opens a face of a font file as FT_New_Face does, but through a stream that reads the file
// with pread instead of mapping it into memory. A file cut short while its face is open
// would make a mapped page fault (SIGBUS) at the next glyph; here the read comes back short
// and FreeType reports an error. Only regular files are opened, and without waiting: a named
// pipe is refused at once. A PFB file whose segments claim more than the file holds is of an
// unknown format at once, without FreeType allocating what they claim.
//
// A compressed file (gzip, compress or bzip2, as FreeType reads them for PCF) is unpacked
// once into memory, which the faces of that file share, and read there: FreeType would unpack
// it afresh from its start for every table or glyph that lies before the last one read.
// Unpacked, it may hold at most MaxUnpackedFontBytes; a larger one is FontFileUnpacksTooLarge.
FT_Error OpenFontFile(FT_Library library, const std::string& path, FT_Long index, FT_Face* face);

// Far more than any bitmap font holds (Debian's largest PCF unpacks to 3 MB), and little
// enough to unpack in a fraction of a second.
constexpr uint64_t MaxUnpackedFontBytes = uint64_t{32} << 20;
// OpenFontFile's error, beside FreeType's own, for a compressed file that unpacks to more.
constexpr FT_Error FontFileUnpacksTooLarge = 0x1000;

// Whether the face was read from a compressed file, unpacked.
bool FontFileUnpacked(FT_Face face);

// Whether the file of a face OpenFontFile opened is now shorter than when it was opened. The
// stream keeps the pages it has read, so a file cut short would otherwise go on giving the
// glyphs of those pages; asked before each glyph is loaded, it makes the cut the damaged-face
// error at the next glyph, as an unkept read would.
bool FontFileCutShort(FT_Face face);

} // namespace gdf::text::engine
