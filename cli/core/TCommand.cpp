/*
 * Builds the --help text of one command. HelpText first measures the widest option label, then
 * writes the usage line, summary, details and one entry per option. Label gives both passes the
 * same text, so the padding fits, and Wrapped folds each option's help beside it.
 */
#include "cli/core/TCommand.h"

#include "codepage/Ascii.h"

#include <algorithm>

using namespace gdf::codepage;

namespace gdf::cli {

namespace {

std::string Label(const TOption& option) {
    // The four spaces stand in for a two-character short name with its comma and space, so long
    // names line up.
    std::string label = option.ShortName.empty() ? "    " : option.ShortName + ", ";
    label += option.Name;
    if (!option.ValueName.empty()) {
        label += " " + option.ValueName;
    }
    return label;
}

} // namespace

std::string Wrapped(const std::string& text, size_t start) {
    std::string wrapped;
    size_t column = start;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find(' ', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(begin, end - begin);
        // The 1 is the space before the word. A word wider than the line is not split: it runs
        // past the limit.
        if (column > start && column + 1 + word.size() > HelpColumns) {
            wrapped += "\n" + std::string(start, ' ');
            column = start;
        } else if (column > start) {
            wrapped += ' ';
            ++column;
        }
        wrapped += word;
        column += word.size();
        begin = end + 1;
    }
    return wrapped;
}

std::string HelpText(const TCommand& command) {
    std::vector<TOption> options = command.Options;
    options.push_back({"--help", "-h", "", "show this help and exit"});
    options.push_back({"--version", "", "", "show the version and exit"});
    size_t width = 0;
    for (const TOption& option : options) {
        width = std::max(width, Label(option).size());
    }

    // The summary is written for the tool's list of commands; here it is a sentence.
    std::string summary = command.Summary;
    if (!summary.empty()) {
        summary[0] = UpperAscii(summary[0]);
    }
    std::string text =
        "Usage: gdfont " + command.Name + " " + command.Synopsis + "\n\n" + summary + ".\n";
    if (!command.Details.empty()) {
        text += "\n" + command.Details;
        if (text.back() != '\n') {
            text += "\n";
        }
    }
    text += "\nOptions:\n";
    for (const TOption& option : options) {
        std::string label = Label(option);
        // Indent and gap take two columns each: where "    --version" is the widest label at 13,
        // help starts at column 17.
        text += "  " + label + std::string(width - label.size() + 2, ' ') +
                Wrapped(option.Help, width + 4) + "\n";
    }
    return text;
}

} // namespace gdf::cli
