#pragma once

#include "text/TFont.h"

class QWidget;

namespace gdf::platform {

// The class library's font dialog on Qt widgets: face, style, size in points,
// underline, strikeout, colour (the sixteen standard colours or a custom one)
// and script. Execute shows it modally, filled in from Font. OK writes the
// choice into Font: face, size and style always, the colour and the character
// set only when the user changed them. Cancel leaves Font as it was.
class TFontDialog {
public:
    gdf::text::TFont Font;

    bool Execute(QWidget* parent = nullptr);
};

} // namespace gdf::platform
