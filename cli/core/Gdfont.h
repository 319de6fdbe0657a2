#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace gdf::cli {

// Runs one gdfont command line (without the program name) and returns the exit code:
// 0 done, 1 failed (the message names the file, or says that out could not be written),
// 2 a command line it cannot use.
int RunGdfont(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace gdf::cli
