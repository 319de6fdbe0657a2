/*
 * Prints the names that --face can take, one a line, either from the file given with --font-file
 * or from the families fontconfig knows. The configuration is loaded first, then the names are
 * gathered, and each is cleaned of control characters only as it is printed.
 */
#include "cli/core/Commands.h"

#include "cli/core/FontOptions.h"
#include "text/FontFamilies.h"

#include <ostream>

using namespace gdf::text;

namespace gdf::cli {

namespace {

std::vector<std::string> Listed(const TArguments& arguments) {
    if (arguments.Has("--font-file")) {
        return FontFileFaces(arguments);
    }
    std::vector<std::string> names;
    for (const FontFamily& family : FontFamilies()) {
        names.push_back(family.Name);
    }
    return names;
}

int Faces(const TArguments& arguments, TConsole& console) {
    // Goes by the same --font-file test as Listed, so the configuration loaded fits the source of
    // the names.
    LoadFontConfigurationFor(arguments);
    for (const std::string& name : Listed(arguments)) {
        // A name comes from a font file; a line break in it must not make a second line.
        console.Out << Printable(name) << "\n";
    }
    return 0;
}

} // namespace

const TCommand& FacesCommand() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const TCommand command{
        "faces",
        "",
        "list the font families gdfont can draw with, one per line",
        "The families fontconfig knows, sorted without regard to case, each once, by the\n"
        "family name the desktop's font menus give each face (\"DejaVu Sans Condensed\",\n"
        "\"Cantarell Light\"). With --font-file, the faces of that file, in its order: the\n"
        "names --face takes with it. A control character in a name is shown as '?'.\n",
        {FontFileOptionHelp()},
        0,
        0,
        Faces,
    };
    return command;
}

} // namespace gdf::cli
