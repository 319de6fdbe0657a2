#pragma once

#include <stdexcept>

namespace gdf::cli {

// The command line asks for something the command cannot do; gdfont exits with 2.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace gdf::cli
