/*
 * Sorts a command line into options and positionals according to a command's option specs. Parse
 * makes one pass from left to right and throws EUsageError at the first argument that breaks a
 * rule. What it stores is later read through Value, on which Has and Required are built.
 */
#include "TArguments.h"

#include "EUsageError.h"

#include <algorithm>

namespace {

const TOptionSpec* FindLong(const std::vector<TOptionSpec>& specs, std::string_view name) {
    auto found = std::find_if(specs.begin(), specs.end(),
                              [&](const TOptionSpec& spec) { return spec.name == name; });
    // The pointer refers into the caller's vector and is good only while that vector lives
    // unchanged.
    return found == specs.end() ? nullptr : &*found;
}

const TOptionSpec* FindShort(const std::vector<TOptionSpec>& specs, std::string_view name) {
    auto found = std::find_if(specs.begin(), specs.end(), [&](const TOptionSpec& spec) {
        return !spec.shortName.empty() && spec.shortName == name;
    });
    return found == specs.end() ? nullptr : &*found;
}

} // namespace

TArguments TArguments::Parse(const std::vector<TOptionSpec>& specs,
                             const std::vector<std::string>& arguments) {
    TArguments result;
    auto add = [&](const TOptionSpec& spec, std::string value) {
        if (result.Has(spec.name)) {
            throw EUsageError(spec.name + " is given twice");
        }
        result.FOptions.emplace_back(spec.name, std::move(value));
    };

    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            // Everything after "--" is positional, even if it begins with a dash; the "--" itself
            // is dropped.
            result.FPositionals.insert(result.FPositionals.end(), arguments.begin() + i + 1,
                                       arguments.end());
            break;
        }
        if (argument == "--help" || argument == "-h") {
            result.FHelp = true;
            // Help ends the parse at once: later arguments are not checked, but an error in an
            // earlier one has already been thrown.
            return result;
        }
        // An empty argument and a lone "-" are positionals, not options.
        if (argument.size() < 2 || argument[0] != '-') {
            result.FPositionals.push_back(argument);
            continue;
        }

        const TOptionSpec* spec = nullptr;
        std::optional<std::string> attached; // a value in the same argument
        if (argument[1] == '-') {
            size_t equals = argument.find('=');
            // Without '=' the count is npos and the whole argument is the name. "--size=12" splits
            // into "--size" and "12", while "--size=" attaches an empty value, which still counts
            // as given.
            spec = FindLong(specs, std::string_view(argument).substr(0, equals));
            if (equals != std::string::npos) {
                attached = argument.substr(equals + 1);
            }
        } else {
            // A short option is the dash and one character, the rest being its value: "-s12" gives
            // "12", and "-s=12" gives "=12" with the sign kept.
            spec = FindShort(specs, std::string_view(argument).substr(0, 2));
            if (spec != nullptr && argument.size() > 2) {
                attached = argument.substr(2);
            }
        }
        if (spec == nullptr) {
            throw EUsageError("unknown option " + argument.substr(0, argument.find('=')));
        }

        if (spec->valueName.empty()) {
            if (attached) {
                throw EUsageError(spec->name + " takes no value");
            }
            add(*spec, std::string());
        } else if (attached) {
            add(*spec, *attached);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like, "--" and "--help" included, and
            // the increment keeps the loop from reading it again.
            add(*spec, arguments[++i]);
        } else {
            throw EUsageError(spec->name + " needs a value (" + spec->valueName + ")");
        }
    }
    return result;
}

bool TArguments::Has(std::string_view name) const {
    return Value(name).has_value();
}

std::optional<std::string> TArguments::Value(std::string_view name) const {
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
