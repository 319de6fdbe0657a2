#include "cli/core/Gdfont.h"

#include <iostream>

// No QCoreApplication: nothing gdfont does needs one, and without it no display or
// platform plugin is ever looked for.
int main(int argc, char** argv) {
    return gdf::cli::RunGdfont(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                               std::cerr);
}
