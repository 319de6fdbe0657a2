#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gdf::platform {

class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Leading spaces, an optional sign, then decimal digits or hexadecimal digits after "$",
// "x", "X", "0x" or "0X"; nothing may follow. Decimal values must fit 32 signed bits;
// hexadecimal ones are taken as a 32-bit pattern, so "$FFFFFFFF" is -1.
int32_t StrToInt(std::string_view text);

// The message of StrToInt's EConvertError for a text that is not an integer.
std::string NotAnIntegerMessage(std::string_view text);

// As StrToInt, but reports a text that is not an integer by returning false, leaving value as
// it was.
bool TryStrToInt(std::string_view text, int32_t& value);

} // namespace gdf::platform
