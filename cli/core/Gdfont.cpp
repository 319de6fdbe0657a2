/*
 * Turns a command line into the run of one command, and the outcome into an exit code. RunGdfont
 * hands the arguments to Dispatch, which answers general help and version requests itself, or
 * finds the command by name and passes the remaining arguments to Run. Run parses them, checks how
 * many file names there are and calls the command's own function, turning exceptions into a
 * message and code 1 or 2. Results go to out and error messages to err, so a piped result is not
 * mixed with them.
 */
#include "cli/core/Gdfont.h"

#include "cli/core/Commands.h"
#include "cli/core/EUsageError.h"
#include "cli/core/ErrorMessage.h"

#include <algorithm>
#include <exception>
#include <new>
#include <ostream>

namespace gdf::cli {

namespace {

std::string ToolHelp() {
    std::string text = "Usage: gdfont COMMAND [options] [FILE...]\n"
                       "\n"
                       "Tools for GD font files (.gdf), the bitmap fonts of PHP's imageloadfont()\n"
                       "and imagestring().\n"
                       "\n"
                       "Commands:\n";
    // The longest name sets the column: next to "generate" (8 letters), "inspect" (7) gets 8 - 7 +
    // 2 = 3 spaces, and "generate" itself gets 2.
    size_t width = 0;
    for (const TCommand* command : Commands()) {
        width = std::max(width, command->Name.size());
    }
    for (const TCommand* command : Commands()) {
        text += "  " + command->Name + std::string(width - command->Name.size() + 2, ' ') +
                command->Summary + "\n";
    }
    text += "\n"
            "'gdfont COMMAND --help' shows the options of a command.\n"
            "Exit status: 0 done, 1 failed, 2 a command line gdfont cannot use.\n";
    return text;
}

std::string VersionText() {
    // The pieces are joined at compile time, so both macros have to be string literals.
    return "gdfont (" GDF_RELEASE_NAME ") " GDF_RELEASE_VERSION "\n";
}

// The match is exact, case included. Null means no such command, which both callers turn into a
// usage error.
const TCommand* Find(const std::string& name) {
    for (const TCommand* command : Commands()) {
        if (command->Name == name) {
            return command;
        }
    }
    return nullptr;
}

int UsageError(std::ostream& err, const std::string& where, const std::string& message,
               const std::string& help) {
    err << where << ": " << message << "\nTry '" << help << "'.\n";
    return 2;
}

int Run(const TCommand& command, const std::vector<std::string>& arguments, TConsole& console) {
    const std::string where = "gdfont " + command.Name;
    try {
        TArguments parsed = TArguments::Parse(command.Options, arguments);
        // Answered before the file names are counted, so that "gdfont inspect --help" works
        // without a file.
        if (parsed.HelpRequested()) {
            console.Out << HelpText(command);
            return 0;
        }
        if (parsed.VersionRequested()) {
            console.Out << VersionText();
            return 0;
        }
        const int count = static_cast<int>(parsed.Positionals().size());
        if (count < command.MinPositionals) {
            throw EUsageError(count == 0 ? "a file name is missing" : "too few file names");
        }
        // A negative maximum sets no limit. Otherwise the first surplus name is at index
        // MaxPositionals: with a maximum of 0, that is Positionals()[0].
        if (command.MaxPositionals >= 0 && count > command.MaxPositionals) {
            throw EUsageError("unexpected argument '" +
                              parsed.Positionals()[static_cast<size_t>(command.MaxPositionals)] +
                              "'");
        }
        return command.Run(parsed, console);
    } catch (const EUsageError& error) {
        return UsageError(console.Err, where, error.what(), where + " --help");
    } catch (const std::bad_alloc&) {
        // bad_alloc is a std::exception too, so its handler has to stand before the general one to
        // be reached.
        console.Err << where << ": not enough memory\n";
        return 1;
    } catch (const std::exception& error) {
        console.Err << where << ": " << ErrorMessage(error) << "\n";
        return 1;
    }
}

int Dispatch(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    TConsole console{out, err};
    if (arguments.empty()) {
        return UsageError(err, "gdfont", "a command is missing", "gdfont --help");
    }
    const std::string& first = arguments.front();
    if (first == "--help" || first == "-h" || (first == "help" && arguments.size() == 1)) {
        out << ToolHelp();
        return 0;
    }
    if (first == "--version") {
        out << VersionText();
        return 0;
    }
    if (first == "help") {
        // arguments[1] exists here, as a lone "help" was answered above.
        if (const TCommand* command = Find(arguments[1])) {
            out << HelpText(*command);
            return 0;
        }
        return UsageError(err, "gdfont", "unknown command '" + arguments[1] + "'", "gdfont --help");
    }
    const TCommand* command = Find(first);
    if (command == nullptr) {
        // first may be an empty string; first[0] is then the null character, and the message
        // speaks of an unknown command.
        return UsageError(err, "gdfont",
                          (first[0] == '-' ? "unknown option '" : "unknown command '") + first +
                              "'",
                          "gdfont --help");
    }
    return Run(*command, std::vector<std::string>(arguments.begin() + 1, arguments.end()), console);
}

} // namespace

int RunGdfont(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const int code = Dispatch(arguments, out, err);
    // What goes to out is the result itself (a list, a report, a help text), so a failed
    // write of it fails the run, as a file that cannot be written does.
    if (!out.flush()) {
        err << "gdfont: cannot write the output\n";
        // A failure code from the command is kept, so a usage error stays 2; only success becomes
        // 1.
        return code == 0 ? 1 : code;
    }
    return code;
}

} // namespace gdf::cli
