/*
 * Runs the generator from start to exit. A command line that can be answered as text ends the
 * program before any application object exists, so it needs no display. Otherwise the application,
 * its identity and the main form are set up in that order, and the event loop's result becomes the
 * exit code.
 */
#include "generator/app/GeneratorWindow.h"
#include "platform/core/DesktopCommandLine.h"
#include "platform/widgets/DesktopIdentity.h"
#include "platform/widgets/TApplication.h"

#include <iostream>

using namespace gdf::platform;

int main(int argc, char** argv) {
    const TProgramTexts texts{
        "ondrix",
        "Ondrix writes the font chosen in its font dialog as a GD font file (.gdf), the\n"
        "bitmap font of PHP's imageloadfont() and imagestring(), in cells that fit the\n"
        "font's widest and tallest glyph; its window shows every character first. The font\n"
        "and the window are kept in settings.ini (see ondrix(1)). 'gdfont generate' writes\n"
        "the same file without a window.\n",
        std::string("ondrix (" GDF_RELEASE_NAME ") " GDF_RELEASE_VERSION "\nOndrix ") +
            Ondrix::ProgramVersion + "\n",
    };
    if (const std::optional<int> answered =
            AnswerCommandLine(argc, argv, texts, std::cout, std::cerr)) {
        return *answered;
    }
    TApplication application(argc, argv);
    SetDesktopIdentity(
        QStringLiteral("org.example.Ondrix"),
        {QStringLiteral(":/icons/ondrix-64.png"), QStringLiteral(":/icons/ondrix-256.png")});
    Application->SetTitle(TApplication::tr("Ondrix"));
    using Ondrix::Form1;
    // Declared after the application, so it is destroyed first: a widget must not outlive the
    // application object.
    Ondrix::TForm1 form;
    Form1 = &form;
    form.show();
    // Windows activates a program's main window when it first appears.
    form.activateWindow();
    const int result = application.exec();
    // Cleared while the form still exists, so the global does not point to a destroyed object.
    Form1 = nullptr;
    // Leaving main destroys the form, and FormDestroy writes settings.ini.
    return result;
}
