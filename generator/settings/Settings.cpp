/*
 * Carries the font, the window placement and the font file's path between an ini file and the
 * program's structs. Loading passes the current font and window values as defaults, so a missing
 * number or style key changes nothing; saving writes the same keys back and ends with one update
 * of the file. StyleKeys and StateName serve both directions, which keeps the names written equal
 * to the names looked for.
 */
#include "generator/settings/Settings.h"

#include "platform/inifile/TIniFile.h"

#include <algorithm>

using namespace gdf::text;
using namespace gdf::platform;

namespace gdf::generator {

namespace {

const std::string Font = "Font";
const std::string Window = "Window";

struct StyleKey {
    const char* Key;
    TFontStyle Style;
};
// These names are the file's own keys: after a rename, a style saved under the old name reads as
// missing.
constexpr StyleKey StyleKeys[] = {{"Bold", TFontStyle::fsBold},
                                  {"Italic", TFontStyle::fsItalic},
                                  {"Underline", TFontStyle::fsUnderline},
                                  {"Strikeout", TFontStyle::fsStrikeOut}};

// wsNormal shares the return after the switch with a value outside the enum, so such a value is
// saved as "Normal".
std::string StateName(TWindowState state) {
    switch (state) {
    case TWindowState::wsMaximized:
        return "Maximized";
    case TWindowState::wsMinimized:
        return "Minimized";
    case TWindowState::wsNormal:
        break;
    }
    return "Normal";
}

} // namespace

// Position and state pass through unchanged; 300 by 200 becomes 479 by 256.
WindowPlacement ClampToMinimumSize(WindowPlacement placement) {
    placement.Width = std::max(placement.Width, MinimumWindowWidth);
    placement.Height = std::max(placement.Height, MinimumWindowHeight);
    return placement;
}

void LoadFontSettings(const TIniFile& ini, TFont& font) {
    // The face name stays a plain string: the text layer hands it to fontconfig as a family
    // name, never as a pattern, so "Face:file=..." is just an unknown family.
    std::string name = ini.ReadString(Font, "Name", font.Name);
    if (!name.empty()) {
        font.Name = std::move(name);
    }
    font.SetSize(ini.ReadInteger(Font, "Size", font.Size()));
    for (const StyleKey& style : StyleKeys) {
        font.Style.Set(style.Style,
                       ini.ReadBool(Font, style.Key, font.Style.Contains(style.Style)));
    }
    font.Color = ini.ReadInteger(Font, "Color", font.Color);
    // A character set is one byte; a number outside 0 to 255 counts as missing.
    const int32_t charset = ini.ReadInteger(Font, "Charset", font.Charset);
    // Tested before the cast to one byte, which would turn 300 into 44.
    if (charset >= 0 && charset <= 255) {
        font.Charset = TFontCharset(charset);
    }
}

WindowPlacement LoadWindowSettings(const TIniFile& ini, const WindowPlacement& current) {
    WindowPlacement placement = current;
    placement.Left = ini.ReadInteger(Window, "Left", current.Left);
    placement.Top = ini.ReadInteger(Window, "Top", current.Top);
    placement.Width = ini.ReadInteger(Window, "Width", current.Width);
    placement.Height = ini.ReadInteger(Window, "Height", current.Height);
    // Compared exactly, case included.
    const std::string state = ini.ReadString(Window, "WindowState", "Normal");
    // A missing key reads as "Normal" and so sets wsNormal; an unknown word such as "maximized"
    // matches no name and leaves the state copied from current.
    for (TWindowState known :
         {TWindowState::wsMaximized, TWindowState::wsMinimized, TWindowState::wsNormal}) {
        if (state == StateName(known)) {
            placement.State = known;
        }
    }
    return placement;
}

std::string LoadFontFile(const TIniFile& ini) {
    return ini.ReadString(Font, "FontFile", {});
}

void SaveSettings(TIniFile& ini, const TFont& font, const WindowPlacement& window,
                  const std::string& fontFile) {
    ini.WriteString(Font, "Name", font.Name);
    ini.WriteInteger(Font, "Size", font.Size());
    for (const StyleKey& style : StyleKeys) {
        ini.WriteBool(Font, style.Key, font.Style.Contains(style.Style));
    }
    ini.WriteInteger(Font, "Color", font.Color);
    ini.WriteInteger(Window, "Left", window.Left);
    ini.WriteInteger(Window, "Top", window.Top);
    ini.WriteInteger(Window, "Width", window.Width);
    ini.WriteInteger(Window, "Height", window.Height);
    ini.WriteString(Window, "WindowState", StateName(window.State));
    ini.WriteInteger(Font, "Charset", font.Charset);
    // An old path left in the file would come back from LoadFontFile at the next load, so an empty
    // fontFile overwrites it; where nothing is stored, no empty key is added.
    if (!fontFile.empty() || !LoadFontFile(ini).empty()) {
        ini.WriteString(Font, "FontFile", fontFile);
    }
    ini.UpdateFile();
}

} // namespace gdf::generator
