#include "generator/settings/Settings.h"

#include "platform/core/TIniFile.h"

#include <algorithm>

using namespace gdf::text;
using namespace gdf::platform;

namespace {

const QString kFont = QStringLiteral("Font");
const QString kWindow = QStringLiteral("Window");

struct StyleKey {
    const char* key;
    TFontStyle style;
};
constexpr StyleKey kStyleKeys[] = {{"Bold", TFontStyle::fsBold},
                                   {"Italic", TFontStyle::fsItalic},
                                   {"Underline", TFontStyle::fsUnderline},
                                   {"Strikeout", TFontStyle::fsStrikeOut}};

QString StateName(TWindowState state) {
    switch (state) {
    case TWindowState::wsMaximized:
        return QStringLiteral("Maximized");
    case TWindowState::wsMinimized:
        return QStringLiteral("Minimized");
    case TWindowState::wsNormal:
        break;
    }
    return QStringLiteral("Normal");
}

} // namespace

WindowPlacement ClampToMinimumSize(WindowPlacement placement) {
    placement.Width = std::max(placement.Width, MinimumWindowWidth);
    placement.Height = std::max(placement.Height, MinimumWindowHeight);
    return placement;
}

void LoadFontSettings(const TIniFile& ini, TFont& font) {
    // The face name stays a plain string: the text layer hands it to fontconfig as a family
    // name, never as a pattern, so "Face:file=..." is just an unknown family.
    const QString name = ini.ReadString(kFont, QStringLiteral("Name"), font.Name);
    if (!name.isEmpty()) {
        font.Name = name;
    }
    font.SetSize(ini.ReadInteger(kFont, QStringLiteral("Size"), font.Size()));
    for (const StyleKey& style : kStyleKeys) {
        font.Style.Set(style.style,
                       ini.ReadBool(kFont, style.key, font.Style.Contains(style.style)));
    }
    font.Color = ini.ReadInteger(kFont, QStringLiteral("Color"), font.Color);
    // A character set is one byte; a number outside 0 to 255 counts as missing.
    const int32_t charset = ini.ReadInteger(kFont, QStringLiteral("Charset"), font.Charset);
    if (charset >= 0 && charset <= 255) {
        font.Charset = TFontCharset(charset);
    }
}

WindowPlacement LoadWindowSettings(const TIniFile& ini, const WindowPlacement& current) {
    WindowPlacement placement = current;
    placement.Left = ini.ReadInteger(kWindow, QStringLiteral("Left"), current.Left);
    placement.Top = ini.ReadInteger(kWindow, QStringLiteral("Top"), current.Top);
    placement.Width = ini.ReadInteger(kWindow, QStringLiteral("Width"), current.Width);
    placement.Height = ini.ReadInteger(kWindow, QStringLiteral("Height"), current.Height);
    // Compared exactly, case included.
    const QString state = ini.ReadString(kWindow, QStringLiteral("WindowState"), "Normal");
    for (TWindowState known :
         {TWindowState::wsMaximized, TWindowState::wsMinimized, TWindowState::wsNormal}) {
        if (state == StateName(known)) {
            placement.State = known;
        }
    }
    return placement;
}

void SaveSettings(TIniFile& ini, const TFont& font, const WindowPlacement& window) {
    ini.WriteString(kFont, QStringLiteral("Name"), font.Name);
    ini.WriteInteger(kFont, QStringLiteral("Size"), font.Size());
    for (const StyleKey& style : kStyleKeys) {
        ini.WriteBool(kFont, style.key, font.Style.Contains(style.style));
    }
    ini.WriteInteger(kFont, QStringLiteral("Color"), font.Color);
    ini.WriteInteger(kWindow, QStringLiteral("Left"), window.Left);
    ini.WriteInteger(kWindow, QStringLiteral("Top"), window.Top);
    ini.WriteInteger(kWindow, QStringLiteral("Width"), window.Width);
    ini.WriteInteger(kWindow, QStringLiteral("Height"), window.Height);
    ini.WriteString(kWindow, QStringLiteral("WindowState"), StateName(window.State));
    ini.WriteInteger(kFont, QStringLiteral("Charset"), font.Charset);
    ini.UpdateFile();
}
