/*
 * Checks how FirstLocalFile reads a list of URIs: it gives the path of the first entry that names
 * a file on this machine, passing over the entries that do not. One parameterised test runs over
 * the table of cases, each pairing a list with the path expected from it.
 */
#include "platform/core/FileUris.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace gdf::platform;

namespace {

struct UriListCase {
    const char* name;
    std::string list;
    // Holds nullopt when no entry of the list qualifies.
    std::optional<std::string> file;
};

class FirstLocalFileTest : public testing::TestWithParam<UriListCase> {};

TEST_P(FirstLocalFileTest, NamesTheFirstLocalFileByItsBytes) {
    EXPECT_EQ(FirstLocalFile(GetParam().list), GetParam().file);
}

// Escapes are decoded once and to plain bytes: "%2523" gives "%23", since "%25" becomes "%" and
// the "23" after it stays. A bad entry does not end the search: in BrokenEscape, "%G1" is not
// hexadecimal and "%4" lacks a digit, so the third entry, "/c", is the answer.
const UriListCase Cases[] = {
    {"EmptyHost", "file:///home/me/font.ttf\r\n", "/home/me/font.ttf"},
    {"Localhost", "file://LocalHost/home/me/font.ttf\r\n", "/home/me/font.ttf"},
    {"NoAuthority", "file:/home/me/font.ttf", "/home/me/font.ttf"},
    {"SchemeInCapitals", "FILE:///f.ttf\n", "/f.ttf"},
    // Once read as /otherhost/p, a file of this machine.
    {"OtherHost", "file://otherhost/p\r\n", std::nullopt},
    {"OtherHostThenLocal", "file://otherhost/p\r\nfile:///q\r\n", "/q"},
    {"UserAndPort", "file://me@localhost:21/p\r\n", std::nullopt},
    {"NoPath", "file://localhost\r\n", std::nullopt},
    {"RelativePath", "file:font.ttf\r\n", std::nullopt},
    {"OtherScheme", "https:///p\r\nsmb://host/p\r\n", std::nullopt},
    {"CommentsAndBlankLines", "# from a file manager\r\n\r\n  file:///p  \r\n", "/p"},
    // Once refused: the byte 0xE9 is no UTF-8, and became U+FFFD on the way.
    {"ByteThatIsNoUtf8", "file:///tmp/caf%E9.ttf\r\n", "/tmp/caf\xe9.ttf"},
    {"Utf8AndSpaces", "file:///tmp/caf%C3%A9%20%2523.ttf", "/tmp/caf\xc3\xa9 %23.ttf"},
    {"QueryAndFragment", "file:///tmp/a.ttf?x=1#y\r\n", "/tmp/a.ttf"},
    {"EscapedQueryMark", "file:///tmp/a%3F.ttf\r\n", "/tmp/a?.ttf"},
    {"BrokenEscape", "file:///tmp/a%G1.ttf\r\nfile:///tmp/b%4\r\nfile:///c\r\n", "/c"},
    {"NulByte", "file:///tmp/a%00b\r\n", std::nullopt},
    // Found by fuzz_uri_list: a NUL of its own would have cut the path short at open().
    {"ControlCharacters",
     std::string("file:///tmp/a") + '\0' + "b\r\nfile:///tmp/\x1b[2J\r\nfile:///c", "/c"},
    {"Nothing", "", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(UriLists, FirstLocalFileTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<UriListCase>& info) {
                             // GoogleTest allows only letters, digits and underscores here, and no
                             // name twice, which binds the names in the table.
                             return std::string(info.param.name);
                         });

} // namespace
