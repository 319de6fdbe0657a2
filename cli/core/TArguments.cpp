/*
 * Sorts a command line into options and positional arguments by a command's option table, and
 * answers questions about them afterwards. Parse goes through the arguments once and stores each
 * option under its long name, whichever form was given. Has and Required both rest on Value, so
 * look-ups need the long name. Parse checks neither that a required option is there nor how many
 * positionals there are.
 */
#include "cli/core/TArguments.h"

#include "cli/core/EUsageError.h"

#include <algorithm>

namespace gdf::cli {

namespace {

const TOption* FindLong(const std::vector<TOption>& options, std::string_view name) {
    auto found = std::find_if(options.begin(), options.end(),
                              [&](const TOption& option) { return option.Name == name; });
    return found == options.end() ? nullptr : &*found;
}

const TOption* FindShort(const std::vector<TOption>& options, std::string_view name) {
    auto found = std::find_if(options.begin(), options.end(), [&](const TOption& option) {
        return !option.ShortName.empty() && option.ShortName == name;
    });
    return found == options.end() ? nullptr : &*found;
}

} // namespace

TArguments TArguments::Parse(const std::vector<TOption>& options,
                             const std::vector<std::string>& arguments) {
    TArguments result;
    auto add = [&](const TOption& option, std::string value) {
        // Since the long name is what is stored, the short and the long form of one option also
        // count as given twice.
        if (result.Has(option.Name)) {
            throw EUsageError(option.Name + " is given twice");
        }
        result.FOptions.emplace_back(option.Name, std::move(value));
    };

    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Everything after "--" is positional, even with a leading dash.
        if (argument == "--") {
            result.FPositionals.insert(result.FPositionals.end(), arguments.begin() + i + 1,
                                       arguments.end());
            break;
        }
        // Ends the parsing at once: mistakes after it go unnoticed, while those before it have
        // already thrown.
        if (argument == "--help" || argument == "-h") {
            result.FHelp = true;
            return result;
        }
        if (argument == "--version") {
            result.FVersion = true;
            return result;
        }
        // A lone "-" and an empty argument are positionals. The size test also makes argument[1]
        // valid below.
        if (argument.size() < 2 || argument[0] != '-') {
            result.FPositionals.push_back(argument);
            continue;
        }

        const TOption* option = nullptr;
        std::optional<std::string> attached; // a value in the same argument
        if (argument[1] == '-') {
            // Only the first '=' separates: "--text=a=b" gives "--text" and "a=b". "--text="
            // attaches an empty value, which is not the same as none.
            size_t equals = argument.find('=');
            option = FindLong(options, std::string_view(argument).substr(0, equals));
            if (equals != std::string::npos) {
                attached = argument.substr(equals + 1);
            }
        } else {
            // A short option is the dash and one character, and the rest is its value: "-oa.png"
            // gives "a.png".
            option = FindShort(options, std::string_view(argument).substr(0, 2));
            if (option != nullptr && argument.size() > 2) {
                attached = argument.substr(2);
            }
        }
        if (option == nullptr) {
            throw EUsageError("unknown option " + argument.substr(0, argument.find('=')));
        }

        if (option->ValueName.empty()) {
            if (attached) {
                throw EUsageError(option->Name + " takes no value");
            }
            // The empty string marks the option as present, which is what Has looks for.
            add(*option, std::string());
        } else if (attached) {
            add(*option, *attached);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like, so "--help" or "--" in this place
            // is a value. Advancing i keeps it from being parsed again.
            add(*option, arguments[++i]);
        } else {
            throw EUsageError(option->Name + " needs a value (" + option->ValueName + ")");
        }
    }
    return result;
}

bool TArguments::Has(std::string_view name) const {
    return Value(name).has_value();
}

std::optional<std::string> TArguments::Value(std::string_view name) const {
    // The first match is the only one, as Parse refuses an option given twice.
    for (const auto& [option, value] : FOptions) {
        if (option == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::string TArguments::Required(std::string_view name) const {
    std::optional<std::string> value = Value(name);
    if (!value) {
        throw EUsageError(std::string(name) + " is required");
    }
    return *value;
}

} // namespace gdf::cli
