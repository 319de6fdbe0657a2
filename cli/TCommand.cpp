/*
 * Builds the help text of one command from its TCommand: usage line, summary, optional details and
 * an aligned option table.
 */
#include "TCommand.h"

#include <algorithm>

namespace {

std::string Label(const TOptionSpec& option) {
    // Four spaces stand in for a short name such as "-h, ", so the long names line up.
    std::string label = option.shortName.empty() ? "    " : option.shortName + ", ";
    label += option.name;
    if (!option.valueName.empty()) {
        label += " " + option.valueName;
    }
    return label;
}

} // namespace

std::string HelpText(const TCommand& command) {
    std::vector<TOptionSpec> options = command.options;
    options.push_back({"--help", "-h", "", "show this help and exit"});
    size_t width = 0;
    for (const TOptionSpec& option : options) {
        width = std::max(width, Label(option).size());
    }

    std::string text =
        "Usage: gdfont " + command.name + " " + command.synopsis + "\n\n" + command.summary + "\n";
    if (!command.details.empty()) {
        text += "\n" + command.details;
        if (text.back() != '\n') {
            text += "\n";
        }
    }
    text += "\nOptions:\n";
    for (const TOptionSpec& option : options) {
        // Pads to the widest label plus two: with a width of 16, the 10 characters of "-h, --help"
        // get 8 spaces.
        std::string label = Label(option);
        text += "  " + label + std::string(width - label.size() + 2, ' ') + option.help + "\n";
    }
    return text;
}
