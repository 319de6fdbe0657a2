/*
 * Reads the arguments from left to right and either answers the run itself, returning an exit
 * status, or returns nothing so that the program starts. Qt's options are recognised only to step
 * over them together with their values; Qt reads them later from the same command line. Output
 * goes to the streams the caller passes in.
 */
#include "platform/core/DesktopCommandLine.h"

#include <string_view>

namespace gdf::platform {

namespace {

struct TQtOption {
    std::string_view Name; // without its dashes
    // False only means that the next argument is not consumed; "-reverse=x" is still accepted.
    bool TakesValue;
};

// The options QGuiApplication and QApplication take out of the command line.
constexpr TQtOption QtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"display", true},
    {"session", true},
    {"name", true},
    {"style", true},
    {"stylesheet", true},
    {"qmljsdebugger", false},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
};

// The Qt option an argument names, "-style", "--style" and "-style=Fusion" alike.
const TQtOption* QtOptionOf(std::string_view argument, bool& withValue) {
    if (!argument.starts_with('-')) {
        return nullptr;
    }
    // At most two dashes go, so "---style" leaves "-style", which matches no name.
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    const size_t equals = argument.find('=');
    withValue = equals != std::string_view::npos;
    // Without "=", equals is npos and substr takes the whole rest.
    const std::string_view name = argument.substr(0, equals);
    for (const TQtOption& option : QtOptions) {
        if (option.Name == name) {
            return &option;
        }
    }
    return nullptr;
}

int Refuse(std::ostream& err, const TProgramTexts& texts, const std::string& message) {
    err << texts.Name << ": " << message << "\nTry '" << texts.Name << " --help'.\n";
    return 2;
}

int Print(std::ostream& out, std::ostream& err, const TProgramTexts& texts,
          const std::string& text) {
    out << text;
    // Flushing brings a write error out before the exit status is chosen; a failure of the output
    // above also shows here, since the stream keeps its error state.
    if (!out.flush()) {
        err << texts.Name << ": cannot write the output\n";
        return 1;
    }
    return 0;
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, const TProgramTexts& texts,
                                     std::ostream& out, std::ostream& err) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            return Print(out, err, texts,
                         "Usage: " + texts.Name + " [options]\n\n" + texts.About +
                             "\n"
                             "Options:\n"
                             "  -h, --help  show this help and exit\n"
                             "  --version   show the version and exit\n"
                             "\n"
                             "Qt's own options, such as -platform NAME, -style NAME and -reverse, "
                             "go to Qt.\n");
        }
        if (argument == "--version") {
            return Print(out, err, texts, texts.Version);
        }
        bool withValue = false;
        if (const TQtOption* option = QtOptionOf(argument, withValue)) {
            // In "-style Fusion" the value is the next argument and is skipped unread, so "-title
            // --help" prints no help. "-style=Fusion" carries its value, and "-style=" counts as
            // having one too.
            if (option->TakesValue && !withValue) {
                if (i + 1 == argc) {
                    return Refuse(err, texts,
                                  "option '" + std::string(argument) + "' needs a value");
                }
                ++i;
            }
            continue;
        }
        // A lone "-" also ends here, as an unknown option.
        return Refuse(err, texts,
                      (argument.starts_with('-') ? "unknown option '" : "unexpected argument '") +
                          std::string(argument) + "'");
    }
    return std::nullopt;
}

} // namespace gdf::platform
