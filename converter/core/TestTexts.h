#pragma once

#include <string>
#include <string_view>

namespace gdf::converter {

// The first item of the test-text box.
std::string FoxText();

// A test text (UTF-8) as the codes of the cells: the system's ANSI code page, in which the
// cells are rendered; a character that code page cannot hold becomes "?".
std::string TestTextCodes(std::string_view text);

} // namespace gdf::converter
