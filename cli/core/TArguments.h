#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gdf::cli {

// An option a command accepts. A value name makes it take a value ("--scale N").
struct TOption {
    std::string Name;      // "--scale"
    std::string ShortName; // "-o", or empty
    std::string ValueName; // "N", or empty for a flag
    std::string Help;
};

// A command line taken apart against the options a command accepts, kept as the bytes
// they were given in. "--name value", "--name=value", "-o value" and "-ovalue" give a value;
// a value is taken as it stands even when it starts with "-"; "--" ends the options.
// An unknown option, an option given twice, a flag given a value and a value option
// without one are usage errors (EUsageError). --help (-h) and --version end the parse where
// they stand, as every command takes them.
class TArguments {
public:
    static TArguments Parse(const std::vector<TOption>& options,
                            const std::vector<std::string>& arguments);

    bool HelpRequested() const { return FHelp; }
    bool VersionRequested() const { return FVersion; }
    const std::vector<std::string>& Positionals() const { return FPositionals; }
    bool Has(std::string_view name) const;
    std::optional<std::string> Value(std::string_view name) const;
    // The value of an option the command cannot do without; a usage error when it is missing.
    std::string Required(std::string_view name) const;

private:
    bool FHelp = false;
    bool FVersion = false;
    std::vector<std::string> FPositionals;
    std::vector<std::pair<std::string, std::string>> FOptions; // long name, value
};

} // namespace gdf::cli
