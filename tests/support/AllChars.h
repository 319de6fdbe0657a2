#pragma once

#include <string>

// The 224 characters of codes 32 to 255, the ones a GD font file of either program holds.
inline std::string AllChars() {
    std::string chars;
    for (int code = 32; code <= 255; ++code)
        chars += char(code);
    return chars;
}
