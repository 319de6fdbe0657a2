#pragma once

#include "text/TPixels.h"

#include <cstdint>

namespace gdf::text {

// The GD font file's rule for the pixels of a picture: 0 for a white pixel (255 in 8-bit
// grey, 0xFFFFFF in 32-bit colour, whatever its alpha byte) and 1, ink, for every other.
// Writes a byte a pixel to out, rows top to bottom, Width x Height bytes in all.
void PixelInk(const TPixels& pixels, uint8_t* out);

} // namespace gdf::text
