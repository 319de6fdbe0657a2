/*
 * Finds the first local file in a list of URIs, one a line. FirstLocalFile cuts off a line, trims
 * it and passes over blank lines and "#" comments; LocalPath then turns a file: URI into a decoded
 * absolute path or gives nothing, in which case the next line is tried. Whether the file exists is
 * not checked.
 */
#include "platform/core/FileUris.h"

#include "codepage/Ascii.h"

#include <algorithm>

using namespace gdf::codepage;

namespace gdf::platform {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The local path of one URI, or nothing.
std::optional<std::string> LocalPath(std::string_view uri) {
    // No URI holds a control character; a path that did would be cut short at a NUL.
    if (std::any_of(uri.begin(), uri.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
        return std::nullopt;
    }
    constexpr std::string_view Scheme = "file:";
    if (uri.size() < Scheme.size() ||
        !EqualIgnoringAsciiCase(uri.substr(0, Scheme.size()), Scheme)) {
        return std::nullopt;
    }
    uri.remove_prefix(Scheme.size());
    if (uri.starts_with("//")) {
        uri.remove_prefix(2);
        const size_t slash = uri.find('/');
        const std::string_view host = uri.substr(0, slash);
        if (!host.empty() && !EqualIgnoringAsciiCase(host, "localhost")) {
            return std::nullopt;
        }
        if (slash == std::string_view::npos) {
            return std::nullopt;
        }
        uri.remove_prefix(slash);
    }
    if (!uri.starts_with('/')) {
        return std::nullopt;
    }
    // Cut before decoding, so that an escaped "?" stays in the name: "/a%3Fb?x" gives "/a?b".
    uri = uri.substr(0, uri.find_first_of("?#"));
    std::string path;
    for (size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] != '%') {
            path += uri[i];
            continue;
        }
        // Both digits must lie inside the text, so "%4" at the end is refused.
        const int high = i + 2 < uri.size() ? HexDigitValue(uri[i + 1]) : -1;
        const int low = high >= 0 ? HexDigitValue(uri[i + 2]) : -1;
        // An escape that is none, or a NUL byte no path can hold, makes no file's name.
        if (low < 0 || (high == 0 && low == 0)) {
            return std::nullopt;
        }
        // "%41" gives 4 * 16 + 1 = 65, "A". The result is not decoded again: "%2541" gives "%41".
        path += char(high * 16 + low);
        i += 2;
    }
    return path;
}

} // namespace

std::optional<std::string> FirstLocalFile(std::string_view uriList) {
    while (!uriList.empty()) {
        const size_t newline = uriList.find('\n');
        const std::string_view line = Trimmed(uriList.substr(0, newline));
        // The last line may lack a newline; npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        uriList.remove_prefix(newline == std::string_view::npos ? uriList.size() : newline + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (std::optional<std::string> path = LocalPath(line)) {
            return path;
        }
    }
    return std::nullopt;
}

} // namespace gdf::platform
