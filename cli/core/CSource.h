#pragma once

#include "gdfont/GdFont.h"

#include <functional>
#include <string>
#include <string_view>

namespace gdf::cli {

// C source that builds a font into a program as one of GD's own fonts: a gdFont with its
// data array, reached through the getter "gdFontPtr NAME(void)". NAME must be a valid
// C identifier (IsCIdentifier); nothing else from outside goes into the text.

// A C identifier that is no keyword of C.
bool IsCIdentifier(std::string_view name);

// The header: an include guard, gd.h and the getter's declaration.
std::string CHeader(const gdf::gdfont::GdFont& font, const std::string& name);

// The source, handed to sink in pieces as it is made, so that a large font needs no
// second copy in memory.
void WriteCSource(const gdf::gdfont::GdFont& font, const std::string& name,
                  const std::function<void(std::string_view)>& sink);

} // namespace gdf::cli
