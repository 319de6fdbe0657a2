#pragma once

namespace gdf::text {

// The largest character height, in pixels, the text layer draws, either way: a font's
// Height must lie within -MaxFontHeight to MaxFontHeight.
constexpr int MaxFontHeight = 32767;

// The largest size in points whose height, at the screen's DPI, the text layer draws.
int LargestFontSize();

} // namespace gdf::text
