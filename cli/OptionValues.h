#pragma once

#include "TArguments.h"

#include <QRgb>

#include <string_view>

// The option's value as a decimal whole number from min to max (no sign, spaces or hex),
// or fallback when the option is absent; anything else is a usage error.
int NumberOption(const TArguments& arguments, std::string_view name, int fallback, int min,
                 int max);
// The same rule for one text given to the option, such as an item of a comma list.
int NumberValue(std::string_view name, const std::string& text, int min, int max);

// The option's value as a colour "#rrggbb" (hex digits in either case), or fallback when the
// option is absent; anything else is a usage error.
QRgb ColourOption(const TArguments& arguments, std::string_view name, QRgb fallback);
