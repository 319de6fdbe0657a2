#pragma once

#include <exception>
#include <string>

namespace gdf::cli {

// What gdfont says of a failure after "gdfont COMMAND: ", in the form of GNU's tools: a file
// that cannot be opened, created, read or written as "cannot create 'x/y.gdf': No such file or
// directory", a file at fault as "'x.gdf': the reason"; any other failure by its own message.
std::string ErrorMessage(const std::exception& error);

} // namespace gdf::cli
