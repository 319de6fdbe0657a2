#include "cli/core/OptionValues.h"

#include "cli/core/EUsageError.h"

#include <charconv>
#include <string>

namespace gdf::cli {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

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
    for (int i = 0; valid && i < 3; ++i) {
        int high = HexDigit((*text)[1 + 2 * i]);
        int low = HexDigit((*text)[2 + 2 * i]);
        valid = high >= 0 && low >= 0;
        channels[i] = high * 16 + low;
    }
    if (!valid) {
        throw EUsageError(std::string(name) + ": '" + *text + "' is not a colour #rrggbb");
    }
    return Rgb(channels[0], channels[1], channels[2]);
}

TPictureOptions PictureOptions(const TArguments& arguments) {
    TPictureOptions options;
    options.output = arguments.Required("--output");
    options.scale = NumberOption(arguments, "--scale", 1, 1, 64);
    options.ink = ColourOption(arguments, "--fg", Rgb(0, 0, 0));
    options.paper = ColourOption(arguments, "--bg", Rgb(255, 255, 255));
    return options;
}

} // namespace gdf::cli
