#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace gdf::files {

// A file that could not be opened, created, read or written. The message is the one the
// windows show; the parts let a command line say the same in its own form.
class EFileError : public std::runtime_error {
public:
    // The message alone, with no parts.
    explicit EFileError(const std::string& message) : std::runtime_error(message) {}
    EFileError(const std::string& message, std::string action, std::string file, std::string reason)
        : std::runtime_error(message),
          FParts(std::make_shared<const Parts>(
              Parts{std::move(action), std::move(file), std::move(reason)})) {}

    // What could not be done: "create", "write", "write to the standard output"; empty where
    // the file itself is at fault, or where only the message is known.
    const std::string& Action() const { return FParts ? FParts->Action : None(); }
    // The file as the caller named it; empty for the standard output.
    const std::string& File() const { return FParts ? FParts->File : None(); }
    // The system's reason, or what is wrong with the file.
    const std::string& Reason() const { return FParts ? FParts->Reason : None(); }
    bool HasParts() const { return FParts != nullptr; }

private:
    struct Parts {
        std::string Action;
        std::string File;
        std::string Reason;
    };
    static const std::string& None() {
        static const std::string none;
        return none;
    }

    // Shared, so that copying the exception cannot throw.
    std::shared_ptr<const Parts> FParts;
};

// The system's text for an errno value, as strerror gives it: "No such file or directory".
std::string SystemReason(int error);

// The message of a file the system would not let the program use: Cannot <action> <kind>
// "<path>". <reason>, as in: Cannot create file "/home/a/x.gdf". Permission denied. kind
// is "file", or what kind of file it is.
std::string FileErrorText(const std::string& action, const std::string& kind,
                          const std::string& path, const std::string& reason);

// The error of FileErrorText for the system's reason (an errno value), with its parts: the
// file as the caller named it (given) beside the full path of the message.
template <typename Error>
Error SystemFileError(const std::string& action, const std::string& kind, const std::string& path,
                      const std::string& given, int error) {
    const std::string reason = SystemReason(error);
    return Error(FileErrorText(action, kind, path, reason), action, given, reason);
}

} // namespace gdf::files
