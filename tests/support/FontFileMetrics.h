#pragma once

#include <array>
#include <optional>
#include <string>

// A font file's metrics as fontTools reads them (tests/fonts/font-metrics.py, Debian
// python3-fonttools): a reader of its own, so that sizes the tests expect do not come from
// the program's text layer.
struct FontFileMetrics {
    int unitsPerEm = 0;
    int winAscent = 0;
    int winDescent = 0;
    // The character of each byte in the codec the metrics were read for; none where the
    // codec leaves the byte undefined.
    std::array<std::optional<char32_t>, 256> characters{};
    // The advance width, in font units, of the glyph each byte's character maps to.
    std::array<int, 256> advances{};

    // Font units at a whole number of pixels per em, rounded half away from zero.
    int Pixels(int units, int pixelsPerEm) const;
};

// The metrics of fontFile with its bytes read in codec: a Python codec name such as
// "cp1252" or "mac_roman", or "symbol" for U+F000 + byte. A failed check, and zeros, when the
// reader fails.
FontFileMetrics ReadFontFileMetrics(const std::string& fontFile, const std::string& codec);
