#pragma once

#include "cli/core/TArguments.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace gdf::cli {

// Where a command writes: its results to out, warnings and errors to err.
struct TConsole {
    std::ostream& Out;
    std::ostream& Err;
};

// One subcommand of gdfont: what its --help shows, what its command line may hold, and
// the function that does the work. Run throws EUsageError for a command line it cannot
// use (exit 2) and any other exception for a failure (exit 1); it returns the exit code
// otherwise.
struct TCommand {
    std::string Name;
    std::string Synopsis; // after "gdfont NAME", e.g. "FILE -o OUT.png [options]"
    std::string Summary;  // one line for the tool's own --help
    std::string Details;  // paragraphs for the command's --help; may be empty
    std::vector<TOption> Options;
    int MinPositionals = 0;
    int MaxPositionals = 0; // -1: no limit
    int (*Run)(const TArguments& arguments, TConsole& console) = nullptr;
};

// The width help texts keep within: a terminal of 80 columns.
constexpr size_t HelpColumns = 80;

// The words of text from column start on, in lines of at most HelpColumns; each further line
// begins at column start too.
std::string Wrapped(const std::string& text, size_t start);

// The command's --help text; an option's help goes on in further lines where it is long.
std::string HelpText(const TCommand& command);

} // namespace gdf::cli
