/*
 * Turns option texts into checked numbers and colours, and gathers those the picture commands
 * share in one structure. An absent option yields the caller's fallback, which is not checked,
 * while a given text must fit its form completely or an EUsageError quotes it with the option's
 * name.
 */
#include "cli/core/OptionValues.h"

#include "cli/core/BatchOptions.h"
#include "cli/core/EUsageError.h"
#include "codepage/Ascii.h"

#include <charconv>
#include <string>

using namespace gdf::codepage;

namespace gdf::cli {

int NumberOption(const TArguments& arguments, std::string_view name, int fallback, int min,
                 int max) {
    std::optional<std::string> text = arguments.Value(name);
    if (!text) {
        return fallback;
    }
    return NumberValue(name, *text, min, max);
}

int NumberValue(std::string_view name, const std::string& text, int min, int max) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars would accept a minus, so "-0" is refused here, and it stops at the first
    // character that is no digit, so "12px" fails stop == end. A number too large for an int sets
    // error instead.
    bool digitsOnly = !text.empty() && text[0] != '-' && stop == end;
    if (error != std::errc() || !digitsOnly || value < min || value > max) {
        throw EUsageError(std::string(name) + ": '" + text + "' is not a whole number from " +
                          std::to_string(min) + " to " + std::to_string(max));
    }
    return value;
}

TRgb ColourOption(const TArguments& arguments, std::string_view name, TRgb fallback) {
    std::optional<std::string> text = arguments.Value(name);
    if (!text) {
        return fallback;
    }
    bool valid = text->size() == 7 && (*text)[0] == '#';
    int channels[3] = {};
    // The channels' digit pairs start at 1, 3 and 5: "#ff8000" gives 255, 128 and 0. Testing valid
    // first keeps the indexes inside the text and ends the loop after a bad digit.
    for (int i = 0; valid && i < 3; ++i) {
        int high = HexDigitValue((*text)[1 + 2 * i]);
        int low = HexDigitValue((*text)[2 + 2 * i]);
        valid = high >= 0 && low >= 0;
        channels[i] = high * 16 + low;
    }
    if (!valid) {
        throw EUsageError(std::string(name) + ": '" + *text + "' is not a colour #rrggbb");
    }
    return Rgb(channels[0], channels[1], channels[2]);
}

TPictureOptions PictureOptions(const TArguments& arguments) {
    // Braces evaluate in order, so usage errors come in the order of the options' help.
    return {OutputOf(arguments.Required("--output")), NumberOption(arguments, "--scale", 1, 1, 64),
            ColourOption(arguments, "--fg", Rgb(0, 0, 0)),
            ColourOption(arguments, "--bg", Rgb(255, 255, 255))};
}

// The range and defaults in these texts repeat the values in PictureOptions, so the two have to
// change together.
std::vector<TOption> PictureOptionsHelp(const std::string& inkHelp) {
    return {
        {"--output", "-o", "OUT.png",
         "the PNG file to write, or - for the standard output (required)"},
        {"--scale", "", "N", "draw font pixels as N x N pixels, 1 to 64 (default 1)"},
        {"--fg", "", "#rrggbb", inkHelp + " (default #000000)"},
        {"--bg", "", "#rrggbb", "background colour (default #ffffff)"},
    };
}

} // namespace gdf::cli
