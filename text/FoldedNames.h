#pragma once

#include <string>

namespace gdf::text::engine {

// A name with its case folded as fontconfig folds it, for comparing without regard to case;
// without fontconfig, letters other than ASCII keep their case.
std::string FoldedCase(const std::string& name);
// Fontconfig's comparison of family names: without regard to case or blanks.
std::string FoldedFamily(const std::string& family);

} // namespace gdf::text::engine
