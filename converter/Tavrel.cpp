/*
 * Starts the converter either as a command that answers and exits or as a window. The version text
 * is built first on every start, because the command line's texts include it. If AnswerCommandLine
 * gives an exit code, main returns it before any TApplication exists; otherwise the window runs
 * until the event loop ends.
 */
#include "converter/about/GetVersionInfo.h"
#include "converter/app/ConverterWindow.h"
#include "platform/core/DesktopCommandLine.h"
#include "platform/widgets/DesktopIdentity.h"
#include "platform/widgets/TApplication.h"

#include <iostream>
#include <memory>

using namespace gdf::platform;

namespace {

// The release, and the version strings the About box shows, read from the program's own file.
std::string VersionText() {
    std::string text = "tavrel (" GDF_RELEASE_NAME ") " GDF_RELEASE_VERSION "\n";
    QStringList strings;
    // Found through /proc, as Application does not exist yet to give its ExeName.
    gdf::converter::ReadVersionStrings(QStringLiteral("/proc/self/exe"), strings);
    const QString version = gdf::converter::ListValue(strings, QStringLiteral("FileVersion"));
    // Without a FileVersion the text is the release line alone.
    if (!version.isEmpty()) {
        text += (gdf::converter::ListValue(strings, QStringLiteral("FileDescription")) +
                 QStringLiteral(", file version ") + version)
                    .toStdString() +
                "\n";
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    const TProgramTexts texts{
        "tavrel",
        "Tavrel turns an installed font into a GD font file (.gdf), the bitmap font of PHP's\n"
        "imageloadfont() and imagestring(): in its window, pick a face, a cell height and\n"
        "width and the style, see every cell with a test text, and save them. 'gdfont\n"
        "convert' writes the same file without a window.\n",
        VersionText(),
    };
    if (const std::optional<int> answered =
            AnswerCommandLine(argc, argv, texts, std::cout, std::cerr)) {
        return *answered;
    }
    TApplication application(argc, argv);
    SetDesktopIdentity(
        QStringLiteral("org.example.Tavrel"),
        {QStringLiteral(":/icons/tavrel-64.png"), QStringLiteral(":/icons/tavrel-256.png")});
    using Tavrel::Form1;
    // Made after the application, whose title its constructor sets through FormCreate, and so
    // destroyed before it.
    const auto form = std::make_unique<Tavrel::TForm1>();
    Form1 = form.get();
    form->show();
    const int result = application.exec();
    // The form lives until main returns, so Form1 is cleared while it still exists.
    Form1 = nullptr;
    return result;
}
