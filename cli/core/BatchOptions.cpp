/*
 * Turns the -o option and the list of items to write into output files, and refuses combinations
 * that would lose data. Each item's fields are put into the pattern, the result is checked and
 * given its extension, and the whole set must then be free of duplicates. A pattern of "-" skips
 * all that and stands for the standard output. A separate check compares outputs with inputs on
 * disk. Problems are reported by throwing EUsageError.
 */
#include "cli/core/BatchOptions.h"

#include "generator/core/GdfFileName.h"

#include "cli/core/EUsageError.h"

#include <set>

#include <sys/stat.h>

using namespace gdf::generator;

namespace gdf::cli {

// Splits at commas and keeps the order, without trimming spaces. "12,16" gives "12" and "16"; an
// empty text, "12,," and "12," are all errors, the last because the search goes on after the final
// comma and finds an empty item.
std::vector<std::string> SplitList(std::string_view option, std::string_view text) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        // Without a further comma, comma is npos and the count is larger than what is left; substr
        // then cuts it to the end of the text.
        std::string_view item = text.substr(start, comma - start);
        if (item.empty()) {
            throw EUsageError(std::string(option) + ": '" + std::string(text) +
                              "' has an empty item; give sizes as a comma list such as 12,16,24");
        }
        items.emplace_back(item);
        if (comma == std::string_view::npos) {
            return items;
        }
        start = comma + 1;
    }
}

// Copies the pattern in one pass, replacing placeholders and turning doubled braces into single
// ones. With width 12 and height 24, "f{w}x{h}" becomes "f12x24" and "{{w}}" becomes "{w}". A
// placeholder whose field is unset is an error, not an empty text.
std::string ExpandOutputPattern(std::string_view pattern, const TOutputFields& fields) {
    auto fail = [&](const std::string& problem) -> EUsageError {
        return EUsageError("-o: '" + std::string(pattern) + "': " + problem);
    };
    auto number = [&](const char* placeholder, const std::optional<int>& value) {
        if (!value) {
            throw fail(std::string(placeholder) + " has no value here");
        }
        return std::to_string(*value);
    };

    std::string name;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '}') {
            // At the end of the pattern substr gives just one character, so a final lone '}' also
            // fails here.
            if (pattern.substr(i, 2) != "}}") {
                throw fail("a '}' without its '{' (write '}}' for a brace)");
            }
            name += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            name += c;
            continue;
        }
        if (pattern.substr(i, 2) == "{{") {
            name += '{';
            ++i;
            continue;
        }
        const size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            throw fail("a '{' without its '}' (write '{{' for a brace)");
        }
        // Runs to the first '}' with both braces included, so "{w{h}" is taken as one unknown
        // placeholder.
        const std::string placeholder(pattern.substr(i, close - i + 1));
        if (placeholder == "{face}") {
            if (!fields.Face) {
                throw fail("{face} has no value here");
            }
            // Only the face goes through SafeFileNamePart; literal text of the pattern is copied
            // as it is, so a '/' there still separates folders.
            name += SafeFileNamePart(*fields.Face);
        } else if (placeholder == "{w}") {
            name += number("{w}", fields.Width);
        } else if (placeholder == "{h}") {
            name += number("{h}", fields.Height);
        } else if (placeholder == "{size}") {
            name += number("{size}", fields.Size);
        } else if (placeholder == "{cp}") {
            name += number("{cp}", fields.CodePage);
        } else {
            throw fail("unknown placeholder " + placeholder +
                       "; there are {face}, {w}, {h}, {size} and {cp}");
        }
        // Stops on the closing brace; the loop's own increment then steps past it.
        i = close;
    }
    return name;
}

// Compares the names as text, without looking at the disk.
void RequireDistinctOutputs(const std::vector<std::string>& names) {
    std::set<std::string> seen;
    for (const std::string& name : names) {
        if (!seen.insert(name).second) {
            throw EUsageError("-o: two files would be named '" + name +
                              "'; put {h}, {w} or {size} into the pattern");
        }
    }
}

// Compares device and inode instead of names, so an input reached by another spelling, a symbolic
// link or a hard link is found too. An output that does not exist yet cannot be an input and
// passes, as does the standard output; an input that stat cannot find is skipped.
void RequireNoInputReplaced(const std::vector<gdf::files::OutputFile>& outputs,
                            const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        struct stat in;
        if (stat(input.c_str(), &in) != 0) {
            continue;
        }
        for (const gdf::files::OutputFile& output : outputs) {
            struct stat out;
            if (!output.IsStandardOutput() && stat(output.Name().c_str(), &out) == 0 &&
                out.st_dev == in.st_dev && out.st_ino == in.st_ino) {
                throw EUsageError("'" + output.Name() + "' is the input file '" + input +
                                  "'; write to another file");
            }
        }
    }
}

std::vector<std::string> OutputFileNames(std::string_view pattern,
                                         const std::vector<TOutputFields>& items,
                                         std::string (*withExtension)(const std::string& name)) {
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const TOutputFields& fields : items) {
        const std::string name = ExpandOutputPattern(pattern, fields);
        // Both checks look at the name before withExtension gets it, as an added extension would
        // hide an empty name or a final '/'.
        if (name.empty()) {
            throw EUsageError("-o: the file name is empty");
        }
        if (name.back() == '/') {
            throw EUsageError("-o: '" + name + "' names a folder; give a file name");
        }
        names.push_back(withExtension(name));
    }
    // Runs on the finished names, so two that become equal only through their extension are caught
    // as well.
    RequireDistinctOutputs(names);
    return names;
}

gdf::files::OutputFile OutputOf(const std::string& name) {
    return name == "-" ? gdf::files::OutputFile::StandardOutput() : gdf::files::OutputFile(name);
}

// Gives one output for each item, in the order of items. For "-" there must be exactly one item,
// since several files would run together in one stream; no items at all is refused there too.
std::vector<gdf::files::OutputFile>
OutputFiles(std::string_view pattern, const std::vector<TOutputFields>& items,
            std::string (*withExtension)(const std::string& name)) {
    if (pattern == "-") {
        if (items.size() != 1) {
            throw EUsageError("-o -: the standard output takes one file; give one size, or a "
                              "pattern that names a file for each");
        }
        return {gdf::files::OutputFile::StandardOutput()};
    }
    const std::vector<std::string> names = OutputFileNames(pattern, items, withExtension);
    return {names.begin(), names.end()};
}

} // namespace gdf::cli
