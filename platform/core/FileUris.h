#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gdf::platform {

// The first local file a text/uri-list names, as the bytes of its path, the way a file
// manager sends a drop: one URI a line, lines ended by CR LF (or LF), a line beginning with '#'
// a comment. Only a file URI whose host is empty or "localhost" names a local file; one of
// another host names a file there, not here. Its escapes are decoded to the bytes they stand
// for, whatever they are, so that a name that is no UTF-8 stays the name it is; a query or
// fragment is no part of the path. A line with a control character in it (a NUL) is no URI.
// Nothing when no line names a local file.
std::optional<std::string> FirstLocalFile(std::string_view uriList);

} // namespace gdf::platform
