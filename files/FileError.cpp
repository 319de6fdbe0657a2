/*
 * Words file errors, from an errno value to the full sentence.
 */
#include "files/FileError.h"

#include <system_error>

namespace gdf::files {

std::string SystemReason(int error) {
    return std::generic_category().message(error);
}

std::string FileErrorText(const std::string& action, const std::string& kind,
                          const std::string& path, const std::string& reason) {
    // The reason is appended as it stands, with no full stop added.
    return "Cannot " + action + " " + kind + " \"" + path + "\". " + reason;
}

} // namespace gdf::files
