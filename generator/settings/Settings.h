#pragma once

#include "text/TFont.h"

#include <string>

namespace gdf::platform {
class TIniFile;
} // namespace gdf::platform

namespace gdf::generator {

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// The main form's outer bounds in screen pixels, and its state.
struct WindowPlacement {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    TWindowState State = TWindowState::wsNormal;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The form cannot be made smaller than this, by the user or by the settings file.
constexpr int MinimumWindowWidth = 479;
constexpr int MinimumWindowHeight = 256;

WindowPlacement ClampToMinimumSize(WindowPlacement placement);

// Applies "Font" "Name", "Size", "Bold", "Italic", "Underline", "Strikeout", "Color" and
// "Charset", in that order, each right after reading it and with the font's current value as
// the default. An empty name leaves the face; the size is in points at the screen's DPI; a
// character set outside 0 to 255 leaves the font's.
void LoadFontSettings(const gdf::platform::TIniFile& ini, gdf::text::TFont& font);

// The placement to apply, in the order Left, Top, Width, Height, then State: "Window"
// "Left", "Top", "Width" and "Height" with the current values as defaults, and
// "WindowState" when it is exactly "Maximized", "Minimized" or "Normal" (anything else
// keeps the current state). The minimum size is left to the form.
WindowPlacement LoadWindowSettings(const gdf::platform::TIniFile& ini,
                                   const WindowPlacement& current);

// "Font" "FontFile": the font file the face was dropped from, which the next run adds again;
// empty when there is none.
std::string LoadFontFile(const gdf::platform::TIniFile& ini);

// Writes the font's seven keys, then the window's five, then the font's "Charset" and
// "FontFile", and updates the file; raises the file's error, naming it, when it cannot be
// written. In a new file "Charset" is the last line of "Font", "FontFile" after it when there
// is one. An empty fontFile writes no key but empties one the file holds.
void SaveSettings(gdf::platform::TIniFile& ini, const gdf::text::TFont& font,
                  const WindowPlacement& window, const std::string& fontFile = {});

} // namespace gdf::generator
