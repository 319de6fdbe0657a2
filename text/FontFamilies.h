#pragma once

#include "text/FaceChoice.h"

#include <string>
#include <vector>

namespace gdf::text {

// Every face the layer can draw, listed by the family name the desktop's font menus give it
// (its legacy family: "DejaVu Sans Condensed", "Cantarell Light"), each name once, sorted
// without regard to case. Picking a name draws a face listed under it.
std::vector<FontFamily> FontFamilies();

// Adds the faces of a font file for the rest of the run: opened in place and read-only, never
// copied or installed, and drawn whatever the system's rules for installed fonts say. Gives
// the names its faces are listed under, in the file's order; throws with a message naming
// the file when it is no font. A face of such a file is drawn for its name in place of an
// installed face of the same name.
std::vector<std::string> AddFontFile(const std::string& path);

// Drops the faces AddFontFile added, as a new run starts without them; a file of the same
// path may then be added afresh with other contents. For programs that read many files in
// one run, such as the font files' fuzz target.
void ForgetFontFiles();

// True when the installed fonts changed since the last call (or since start-up):
// fontconfig is then brought up to date and the layer's caches are dropped. A
// cheap check of the font folders' modification times otherwise.
bool InstalledFontsChanged();

// Drops every face, size and glyph the layer keeps; the next drawing opens and
// renders afresh.
void ClearFontCaches();

// Drops the sizes and rendered glyphs the calling thread keeps, its open faces kept: for a
// thread that is done with a size, as each task of a batch is with its own, so that a batch's
// memory does not grow with the sizes it draws.
void ReleaseFontSizes();

// Whether two family names are one as fontconfig compares them: case and blanks aside.
bool SameFamilyName(const std::string& a, const std::string& b);

// The listed name for a name the list has in another case, or else the family fontconfig
// chooses for a generic or unknown name ("sans-serif").
std::string ResolvedFamily(const std::string& name);

// Loads fontconfig's configuration and its font list as its own first use would, less the
// descriptions of the unused configuration templates, which only fc-conflist shows and
// which cost a program that lives for one job a few milliseconds. Only for a program's
// start, before anything has asked fontconfig: it replaces any configuration loaded so
// far. When the configuration cannot be loaded this way, it does nothing and the first use
// of fontconfig loads it as usual, with fontconfig's own fallbacks and warnings.
void LoadFontConfiguration();

// For a program's start where only font files it is given are drawn (AddFontFile): their faces
// are read, listed and chosen with FreeType alone, as fontconfig would list and choose them
// with the system's configuration, bold and oblique synthesised where a face lacks them; no
// installed font is listed or drawn, and fontconfig's configuration, which costs a program
// that lives for one job a third of its time to load, is never loaded. For the rest of the
// run; only before anything has asked fontconfig.
void LoadFontFilesConfiguration();

} // namespace gdf::text
