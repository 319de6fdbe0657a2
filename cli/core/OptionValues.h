#pragma once

#include "cli/core/Picture.h"
#include "cli/core/TArguments.h"

#include <string>
#include <string_view>
#include <vector>

namespace gdf::cli {

// The option's value as a decimal whole number from min to max (no sign, spaces or hex),
// or fallback when the option is absent; anything else is a usage error.
int NumberOption(const TArguments& arguments, std::string_view name, int fallback, int min,
                 int max);
// The same rule for one text given to the option, such as an item of a comma list.
int NumberValue(std::string_view name, const std::string& text, int min, int max);

// The option's value as a colour "#rrggbb" (hex digits in either case), or fallback when the
// option is absent; anything else is a usage error.
TRgb ColourOption(const TArguments& arguments, std::string_view name, TRgb fallback);

// The options of the commands that draw a PNG picture: --output (required), --scale (1 to 64,
// default 1), --fg for the ink (default black) and --bg for the paper (default white).
struct TPictureOptions {
    gdf::files::OutputFile Output;
    int Scale = 1;
    TRgb Ink = 0;
    TRgb Paper = 0;
};
TPictureOptions PictureOptions(const TArguments& arguments);
// What render's and sheet's --help say of those options, in that order; inkHelp names what
// --fg colours.
std::vector<TOption> PictureOptionsHelp(const std::string& inkHelp);

} // namespace gdf::cli
