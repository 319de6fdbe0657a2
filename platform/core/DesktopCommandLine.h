#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace gdf::platform {

// What a desktop program says about itself on its command line.
struct TProgramTexts {
    std::string Name;    // the executable's name, as messages begin with it
    std::string About;   // what --help says of the program, before the options
    std::string Version; // what --version prints
};

// The command line of a desktop program, read before its window or any display is opened.
// The program takes no arguments of its own but -h or --help and --version; Qt's own options
// (-platform NAME, -style NAME, -reverse and the others QApplication takes, with one dash or
// two, their value after a space or "=") are left to Qt. The first argument that decides
// wins, from the left: --help prints the help and --version the version on out, with exit
// status 0 (1 where out cannot be written); anything else is refused on err with exit
// status 2. None where the program is to start.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, const TProgramTexts& texts,
                                     std::ostream& out, std::ostream& err);

} // namespace gdf::platform
