// Any command line (arguments separated by NUL bytes) taken apart by TArguments against an
// option table shaped as gdfont convert's, then turned into output file names as convert
// does: sizes from --height, the face from --face, the pattern from -o. The parser fails only
// with usage errors and reads back what it parsed when given it again in its plainest form;
// a face adds no folder, no control character and no option to a file name.

#include "FuzzTarget.h"

#include "cli/core/BatchOptions.h"
#include "cli/core/EUsageError.h"
#include "cli/core/TArguments.h"
#include "generator/core/GdfFileName.h"

#include <set>
#include <string>
#include <vector>

using namespace gdf::generator;
using namespace gdf::cli;

namespace {

const std::vector<TOption> Options = {
    {"--face", "", "NAME", ""},  {"--height", "", "LIST", ""}, {"--width", "", "N", ""},
    {"--bold", "", "", ""},      {"--italic", "-i", "", ""},   {"--output", "-o", "FILE", ""},
    {"--codepage", "", "N", ""},
};

std::string WithGdfExtension(const std::string& name) {
    return name.ends_with(".gdf") ? name : name + ".gdf";
}

// A part a face put into a file name: nothing that names a folder, reads as an option or
// breaks a line.
void CheckFacePart(const std::string& face) {
    const std::string part = SafeFileNamePart(face);
    if (part.empty() || part[0] == '-' || part[0] == '.') {
        __builtin_trap();
    }
    for (size_t i = 0; i < part.size(); ++i) {
        const auto c = static_cast<unsigned char>(part[i]);
        const bool c1 = c == 0xC2 && i + 1 < part.size() &&
                        static_cast<unsigned char>(part[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(part[i + 1]) <= 0x9F;
        if (c == '/' || c < 0x20 || c == 0x7F || c1) {
            __builtin_trap();
        }
    }
    TOutputFields fields;
    fields.Face = face;
    if (ExpandOutputPattern("{face}", fields) != part) {
        __builtin_trap();
    }
}

void CheckRoundTrip(const TArguments& parsed) {
    if (parsed.HelpRequested()) {
        return;
    }
    std::vector<std::string> plain;
    for (const TOption& option : Options) {
        if (const auto value = parsed.Value(option.Name)) {
            plain.push_back(option.ValueName.empty() ? option.Name : option.Name + "=" + *value);
        }
    }
    plain.push_back("--");
    plain.insert(plain.end(), parsed.Positionals().begin(), parsed.Positionals().end());
    const TArguments again = TArguments::Parse(Options, plain);
    for (const TOption& option : Options) {
        if (again.Value(option.Name) != parsed.Value(option.Name)) {
            __builtin_trap();
        }
    }
    if (again.Positionals() != parsed.Positionals() || again.HelpRequested()) {
        __builtin_trap();
    }
}

void MakeNames(const TArguments& parsed) {
    const std::string pattern = parsed.Required("--output");
    std::vector<TOutputFields> items;
    for (const std::string& height :
         SplitList("--height", parsed.Value("--height").value_or("24"))) {
        TOutputFields fields;
        fields.Face = parsed.Value("--face").value_or("DejaVu Sans");
        fields.Width = 12;
        fields.Height = int(height.size());
        fields.CodePage = 1252;
        items.push_back(fields);
    }
    const std::vector<std::string> names = OutputFileNames(pattern, items, WithGdfExtension);
    const std::set<std::string> distinct(names.begin(), names.end());
    if (names.size() != items.size() || distinct.size() != names.size()) {
        __builtin_trap();
    }
    for (const std::string& name : names) {
        if (!name.ends_with(".gdf") || name.find('\0') != std::string::npos) {
            __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += char(data[i]);
        }
    }
    for (const std::string& argument : arguments) {
        CheckFacePart(argument);
    }
    try {
        const TArguments parsed = TArguments::Parse(Options, arguments);
        CheckRoundTrip(parsed);
        MakeNames(parsed);
    } catch (const EUsageError&) {
    }
    return 0;
}
