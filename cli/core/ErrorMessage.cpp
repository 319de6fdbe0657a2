/*
 * Words a caught exception for the user, from a file error's action, file and reason where it has
 * these parts, and from what() otherwise.
 */
#include "cli/core/ErrorMessage.h"

#include "cli/core/FontOptions.h"
#include "files/FileError.h"

using namespace gdf::files;

namespace gdf::cli {

std::string ErrorMessage(const std::exception& error) {
    const auto* file = dynamic_cast<const EFileError*>(&error);
    if (file == nullptr || !file->HasParts()) {
        return error.what();
    }
    std::string message;
    if (!file->Action().empty()) {
        message = "cannot " + file->Action();
    }
    if (!file->File().empty()) {
        // Without an action the quoted name opens the message, so no space goes before it.
        message += (message.empty() ? "'" : " '") + Printable(file->File()) + "'";
    }
    return message + ": " + file->Reason();
}

} // namespace gdf::cli
