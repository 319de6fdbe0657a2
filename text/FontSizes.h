#pragma once

namespace gdf::text {

// The largest character height, in pixels, the text layer draws, either way: a font's
// Height must lie within -MaxFontHeight to MaxFontHeight.
constexpr int MaxFontHeight = 32767;

// The range of sizes, in points, a font dialog takes (the Windows common dialog's), for
// Ondrix's dialog and gdfont generate's --size alike.
constexpr int MinDialogFontSize = 1;
constexpr int MaxDialogFontSize = 1638;

// The largest size in points whose height, at the screen's DPI, the text layer draws.
int LargestFontSize();

} // namespace gdf::text
