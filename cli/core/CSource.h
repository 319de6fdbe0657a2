#pragma once

#include "gdfont/GdFont.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace gdf::cli {

// C source that builds a font into a program as one of GD's own fonts: a gdFont with its
// data array, reached through the getter "gdFontPtr NAME(void)". NAME must be a valid
// C identifier (IsCIdentifier); nothing else from outside goes into the text.

// A C identifier that is no keyword of C.
bool IsCIdentifier(std::string_view name);

// The header: an include guard, gd.h and the getter's declaration.
std::string CHeader(const gdf::gdfont::GdFontHeader& header, const std::string& name);

// The source, made as the cell data comes and handed to sink in pieces of some kilobytes, so
// that a large font is held neither whole nor as its text.
class CSourceWriter {
public:
    CSourceWriter(const gdf::gdfont::GdFontHeader& header, const std::string& name,
                  std::function<void(std::string_view)> sink);
    // The next bytes of the cell data, in order, in pieces of any size.
    void AddCells(std::span<const uint8_t> bytes);
    // The rest of the source, once every cell has been added.
    void Finish();

private:
    void Flush();

    gdf::gdfont::GdFontHeader FHeader;
    std::string FName;
    std::function<void(std::string_view)> FSink;
    std::string FText;  // made but not yet handed to the sink
    int64_t FAdded = 0; // bytes of cell data so far
};

// The source of a font read whole.
void WriteCSource(const gdf::gdfont::GdFont& font, const std::string& name,
                  const std::function<void(std::string_view)>& sink);

} // namespace gdf::cli
