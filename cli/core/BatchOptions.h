#pragma once

#include "files/ReplacingFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gdf::cli {

// Helpers for the commands that write one file per size: a comma list of sizes and an -o
// pattern that names each file.

// The items of a comma list ("12,16,24"), in order and as given; each item is read by the
// command's own rule. An empty item is a usage error that names the option.
std::vector<std::string> SplitList(std::string_view option, std::string_view text);

// The values a pattern can put into a file name; an empty field has no value in the command.
struct TOutputFields {
    std::optional<std::string> Face; // {face}
    std::optional<int> Width;        // {w}
    std::optional<int> Height;       // {h}
    std::optional<int> Size;         // {size}
    std::optional<int> CodePage;     // {cp}
};

// The pattern of -o with {face}, {w}, {h}, {size} and {cp} replaced by their values and
// "{{" and "}}" by single braces. An unknown placeholder, a lone brace and a placeholder
// with no value are usage errors. The face goes through SafeFileNamePart (GdfFileName.h).
std::string ExpandOutputPattern(std::string_view pattern, const TOutputFields& fields);

// A usage error when two of the names are the same, since the later file would replace
// the earlier one.
void RequireDistinctOutputs(const std::vector<std::string>& names);

// A usage error when an output is one of the inputs, by any name (a link, "./f.gdf"): the
// file is compared by its device and inode, and a file that does not exist yet is no input.
// The standard output is no file.
void RequireNoInputReplaced(const std::vector<gdf::files::OutputFile>& outputs,
                            const std::vector<std::string>& inputs);

// The files of one call that writes a file per item: the pattern expanded with each item's
// fields, then given its extension by the command's rule. A name that comes out empty or
// ends in "/", and two names that are the same, are usage errors, so that nothing is written.
std::vector<std::string> OutputFileNames(std::string_view pattern,
                                         const std::vector<TOutputFields>& items,
                                         std::string (*withExtension)(const std::string& name));

// What a name of an output file stands for: "-" for the standard output, any other name for
// the file of that name, as given.
gdf::files::OutputFile OutputOf(const std::string& name);

// OutputFileNames as the files to write, or the standard output for the pattern "-", which
// takes one item only.
std::vector<gdf::files::OutputFile>
OutputFiles(std::string_view pattern, const std::vector<TOutputFields>& items,
            std::string (*withExtension)(const std::string& name));

} // namespace gdf::cli
