#include "generator/settings/Settings.h"

#include "platform/inifile/TIniFile.h"

#include <algorithm>

using namespace gdf::text;
using namespace gdf::platform;

namespace gdf::generator {

namespace {

const QString Font = QStringLiteral("Font");
const QString Window = QStringLiteral("Window");

struct StyleKey {
    const char* Key;
    TFontStyle Style;
};
constexpr StyleKey StyleKeys[] = {{"Bold", TFontStyle::fsBold},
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
    const QString name =
        ini.ReadString(Font, QStringLiteral("Name"), QString::fromStdString(font.Name));
    if (!name.isEmpty()) {
        font.Name = name.toStdString();
    }
    font.SetSize(ini.ReadInteger(Font, QStringLiteral("Size"), font.Size()));
    for (const StyleKey& style : StyleKeys) {
        font.Style.Set(style.Style,
                       ini.ReadBool(Font, style.Key, font.Style.Contains(style.Style)));
    }
    font.Color = ini.ReadInteger(Font, QStringLiteral("Color"), font.Color);
    // A character set is one byte; a number outside 0 to 255 counts as missing.
    const int32_t charset = ini.ReadInteger(Font, QStringLiteral("Charset"), font.Charset);
    if (charset >= 0 && charset <= 255) {
        font.Charset = TFontCharset(charset);
    }
}

WindowPlacement LoadWindowSettings(const TIniFile& ini, const WindowPlacement& current) {
    WindowPlacement placement = current;
    placement.Left = ini.ReadInteger(Window, QStringLiteral("Left"), current.Left);
    placement.Top = ini.ReadInteger(Window, QStringLiteral("Top"), current.Top);
    placement.Width = ini.ReadInteger(Window, QStringLiteral("Width"), current.Width);
    placement.Height = ini.ReadInteger(Window, QStringLiteral("Height"), current.Height);
    // Compared exactly, case included.
    const QString state = ini.ReadString(Window, QStringLiteral("WindowState"), "Normal");
    for (TWindowState known :
         {TWindowState::wsMaximized, TWindowState::wsMinimized, TWindowState::wsNormal}) {
        if (state == StateName(known)) {
            placement.State = known;
        }
    }
    return placement;
}

QString LoadFontFile(const TIniFile& ini) {
    return ini.ReadString(Font, QStringLiteral("FontFile"), QString());
}

void SaveSettings(TIniFile& ini, const TFont& font, const WindowPlacement& window,
                  const QString& fontFile) {
    ini.WriteString(Font, QStringLiteral("Name"), QString::fromStdString(font.Name));
    ini.WriteInteger(Font, QStringLiteral("Size"), font.Size());
    for (const StyleKey& style : StyleKeys) {
        ini.WriteBool(Font, style.Key, font.Style.Contains(style.Style));
    }
    ini.WriteInteger(Font, QStringLiteral("Color"), font.Color);
    ini.WriteInteger(Window, QStringLiteral("Left"), window.Left);
    ini.WriteInteger(Window, QStringLiteral("Top"), window.Top);
    ini.WriteInteger(Window, QStringLiteral("Width"), window.Width);
    ini.WriteInteger(Window, QStringLiteral("Height"), window.Height);
    ini.WriteString(Window, QStringLiteral("WindowState"), StateName(window.State));
    ini.WriteInteger(Font, QStringLiteral("Charset"), font.Charset);
    if (!fontFile.isEmpty() || !LoadFontFile(ini).isEmpty()) {
        ini.WriteString(Font, QStringLiteral("FontFile"), fontFile);
    }
    ini.UpdateFile();
}

} // namespace gdf::generator
