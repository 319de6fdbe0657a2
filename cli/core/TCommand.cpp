/*
 * Builds a command's help page: usage line, summary, optional details, then a table of options.
 * HelpText measures every label first and pads in a second pass, so both passes must see the same
 * list and the same Label output.
 */
#include "cli/core/TCommand.h"

#include "codepage/Ascii.h"

#include <algorithm>

using namespace gdf::codepage;

namespace gdf::cli {

namespace {

std::string Label(const TOption& option) {
    // Four spaces stand in for "-o, ", which keeps the long names in one column.
    std::string label = option.shortName.empty() ? "    " : option.shortName + ", ";
    label += option.name;
    if (!option.valueName.empty()) {
        label += " " + option.valueName;
    }
    return label;
}

} // namespace

std::string HelpText(const TCommand& command) {
    std::vector<TOption> options = command.options;
    options.push_back({"--help", "-h", "", "show this help and exit"});
    size_t width = 0;
    for (const TOption& option : options) {
        width = std::max(width, Label(option).size());
    }

    // The summary is written for the tool's list of commands; here it is a sentence.
    std::string summary = command.summary;
    if (!summary.empty()) {
        summary[0] = UpperAscii(summary[0]);
    }
    std::string text =
        "Usage: gdfont " + command.name + " " + command.synopsis + "\n\n" + summary + ".\n";
    if (!command.details.empty()) {
        text += "\n" + command.details;
        if (text.back() != '\n') {
            text += "\n";
        }
    }
    text += "\nOptions:\n";
    for (const TOption& option : options) {
        std::string label = Label(option);
        // width is the longest label, so the subtraction cannot wrap. With "-h, --help" (10) and "
        // --size N" (12), the gaps are 4 and 2 spaces.
        text += "  " + label + std::string(width - label.size() + 2, ' ') + option.help + "\n";
    }
    return text;
}

} // namespace gdf::cli
