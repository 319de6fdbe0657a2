// Any bytes as the text/uri-list a drop onto a window holds, and as the path of a file a file
// manager drops. The first local file named is an absolute path without a NUL byte; a path
// sent as a file URI with every byte escaped, from this host or another, comes back as it was
// or not at all.
//
// Input: the list; the same bytes are the path.

#include "FuzzTarget.h"

#include "platform/core/FileUris.h"

#include <string>

using namespace gdf::platform;

namespace {

std::string Escaped(const uint8_t* data, size_t size) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += '%';
        text += Hex[data[i] >> 4];
        text += Hex[data[i] & 15];
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string list(reinterpret_cast<const char*>(data), size);
    if (const auto file = FirstLocalFile(list)) {
        if (file->empty() || file->front() != '/' || file->find('\0') != std::string::npos) {
            __builtin_trap();
        }
    }
    const std::string path = "/" + list;
    const bool holdsNul = list.find('\0') != std::string::npos;
    const std::string escaped = Escaped(data, size);
    const auto local = FirstLocalFile("# dropped\r\nfile:///" + escaped + "\r\n");
    if (holdsNul ? local.has_value() : local != path) {
        __builtin_trap();
    }
    if (FirstLocalFile("file://elsewhere/" + escaped + "\r\n")) {
        __builtin_trap();
    }
    return 0;
}
