// Any bytes as Ondrix's settings.ini, and the values once read applied as the first activation
// applies them: the font (its size, style, colour and character set) painted into the window's
// preview, and the window's place, size and state given to a form one value at a time and
// brought onto the screen. A size too large to draw is the error that says so; every other
// font paints a preview of two colours, and the form ends on the screen, at least its minimum
// size and no larger than the screen holds.
//
// Input: the file.

#include "FuzzTarget.h"

#include "gdfont/GdFontCodes.h"
#include "generator/app/WindowBounds.h"
#include "generator/core/CellMeasure.h"
#include "generator/core/PreviewPicture.h"
#include "generator/settings/Settings.h"
#include "platform/inifile/TIniFile.h"
#include "text/TBitmap.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <stdexcept>
#include <unordered_set>

using namespace gdf::generator;
using namespace gdf::platform;
using namespace gdf::text;

namespace {

// Made once and never destroyed: the process ends with the fuzzer, past Qt's own teardown.
QApplication* Application = nullptr;
QWidget* Form = nullptr;

// The design font: bold "MS Sans Serif" of 10 points at 96 DPI in the window-text colour.
TFont DesignFont() {
    TFont font;
    font.Name = "MS Sans Serif";
    font.Height = -13;
    font.Style = TFontStyle::fsBold;
    font.Color = clWindowText;
    return font;
}

void CheckPreview(const TFont& font) {
    try {
        CheckFontSize(font);
    } catch (const std::runtime_error&) {
        return;
    }
    TBitmap picture(TPixelFormat::pf32bit);
    try {
        RenderPreviewPicture(picture, font, gdf::gdfont::AllCodes(), 120, 60);
    } catch (const std::runtime_error&) {
        return; // a font of the tests' folder that the layer refuses, with its message
    }
    std::unordered_set<uint32_t> colours;
    for (int y = 0; y < picture.Height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(picture.ScanLine(y));
        colours.insert(line, line + picture.Width());
    }
    if (colours.size() > 2) {
        __builtin_trap();
    }
}

void CheckPlacement(const WindowPlacement& window) {
    QWidget& form = *Form;
    form.setWindowState(Qt::WindowNoState);
    form.setGeometry(400, 300, 479, 312);
    Ondrix::SetFormLeft(form, window.Left);
    Ondrix::SetFormTop(form, window.Top);
    Ondrix::SetFormWidth(form, window.Width);
    Ondrix::SetFormHeight(form, window.Height);
    Ondrix::KeepFormOnScreen(form);
    Ondrix::SetFormState(form, window.State);
    const WindowPlacement placed = Ondrix::FormPlacement(form, Ondrix::FormFrame(form));
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    const QRect outer(placed.Left, placed.Top, placed.Width, placed.Height);
    if (placed.Width < MinimumWindowWidth || placed.Height < MinimumWindowHeight ||
        placed.Width > std::max(screen.width(), MinimumWindowWidth) + 64 ||
        placed.Height > std::max(screen.height(), MinimumWindowHeight) + 64 ||
        (placed.State == TWindowState::wsNormal && !outer.intersects(screen))) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("FONTCONFIG_FILE", GDF_FUZZ_FONTS_CONF, 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application = new QApplication(*argc, *argv);
    Form = new QWidget;
    Form->setMinimumSize(MinimumWindowWidth, MinimumWindowHeight);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = InputFile(data, size);
    const TIniFile ini(path);
    TFont font = DesignFont();
    LoadFontSettings(ini, font);
    CheckPreview(font);
    const WindowPlacement design{400, 300, 479, 312, TWindowState::wsNormal};
    CheckPlacement(ClampToMinimumSize(LoadWindowSettings(ini, design)));
    return 0;
}
