#include "FileFixtures.h"
#include "RunInChild.h"
#include "TestRows.h"

#include "text/FaceCatalogue.h"
#include "text/FaceNameCache.h"
#include "text/FontFamilies.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace gdf::text;
using namespace gdf::text::engine;

// The legacy names kept between runs: the list they give is the list the font files give,
// whatever state the cache file is in, and no name of it decides which face draws. Every
// list is made in a child process, which starts with nothing read, as a program does; this
// process reads no font.

namespace {

using Strings = std::vector<std::string>;

// A face of the tests' set whose legacy name ("DejaVu Sans Condensed") is in its name table
// alone: fontconfig lists it under "DejaVu Sans" too.
const std::string Condensed = GDF_TEST_FONT_DIR "/DejaVuSansCondensed.ttf";

std::string CacheFile(const std::string& cacheHome) {
    return cacheHome + "/gdfont-tools/face-names";
}

// The face list, one name a line, of a child whose cache folder is cacheHome (none: no
// cache folder at all). The child runs as nobody when the tests run as root.
std::string ListIn(const std::string& cacheHome) {
    return RunInChild([cacheHome] {
        if (cacheHome.empty()) {
            unsetenv("XDG_CACHE_HOME");
            unsetenv("HOME");
        } else {
            setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
        }
        std::string list;
        for (const FontFamily& family : FontFamilies()) {
            list += family.Name + "\n";
        }
        return list;
    });
}

// The list with no cache at all, made once.
const std::string& Reference() {
    static const std::string list = ListIn({});
    return list;
}

// A cache folder the child may write.
bool OpenToAll(const std::string& folder) {
    return chmod(folder.c_str(), 0777) == 0;
}

FileStamp StampOfFile(const std::string& path) {
    FileStamps stamps;
    return stamps.Of(path).value_or(FileStamp{});
}

// A cache file with one name, which the child may read and replace.
bool WriteCache(const std::string& cacheHome, const std::string& file, int index,
                const FileStamp& stamp, const std::string& name) {
    const std::string folder = cacheHome + "/gdfont-tools";
    if (mkdir(folder.c_str(), 0777) != 0) {
        return false;
    }
    FaceNameCache cache(CacheFile(cacheHome));
    cache.Put(file, index, stamp, name);
    cache.Save();
    return chmod(folder.c_str(), 0777) == 0 && chmod(CacheFile(cacheHome).c_str(), 0666) == 0;
}

std::optional<std::string> CachedName(const std::string& cacheHome, const std::string& file) {
    const FaceNameCache cache(CacheFile(cacheHome));
    return cache.Find(file, 0, StampOfFile(file));
}

Strings Lines(const std::string& text) {
    Strings lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        if (end > start) {
            lines.push_back(text.substr(start, end - start));
        }
    }
    return lines;
}

TEST(FaceNameCache, ReferenceListsTheNameOfTheNameTable) {
    EXPECT_NE(Reference().find("\nDejaVu Sans Condensed\n"), std::string::npos) << Reference();
}

TEST(FaceNameCache, MissingCacheIsWrittenAndGivesTheSameList) {
    TemporaryFolder cacheHome;
    ASSERT_TRUE(OpenToAll(cacheHome.Path()));
    EXPECT_EQ(ListIn(cacheHome.Path()), Reference());
    EXPECT_EQ(CachedName(cacheHome.Path(), Condensed),
              std::optional<std::string>("DejaVu Sans Condensed"));
    EXPECT_EQ(ListIn(cacheHome.Path()), Reference());
}

// A name the cache holds for the file as it is is what the list shows; drawing still goes by
// the file's own name table.
TEST(FaceNameCache, CachedNameIsListedButDrawsNothing) {
    TemporaryFolder cacheHome;
    ASSERT_TRUE(OpenToAll(cacheHome.Path()));
    ASSERT_TRUE(WriteCache(cacheHome.Path(), Condensed, 0, StampOfFile(Condensed), "Cached Only"));

    const std::string list = ListIn(cacheHome.Path());
    EXPECT_NE(list.find("\nCached Only\n"), std::string::npos) << list;
    const std::string resolved = RunInChild([&] {
        setenv("XDG_CACHE_HOME", cacheHome.Path().c_str(), 1);
        FontFamilies();
        return ResolvedFamily("Cached Only") + "|" + ResolvedFamily("DejaVu Sans Condensed");
    });
    EXPECT_EQ(resolved, "DejaVu Sans|DejaVu Sans Condensed");
}

struct StaleRow {
    const char* name;
    int64_t sizeChange;
    int64_t timeChange; // nanoseconds
    int index;
};

std::ostream& operator<<(std::ostream& out, const StaleRow& row) {
    return out << row.name;
}

const StaleRow StaleRows[] = {
    {"another size", 1, 0, 0},
    {"another modification time", 0, -1, 0},
    {"another face of the file", 0, 0, 1},
};

class StaleName : public testing::TestWithParam<StaleRow> {};

TEST_P(StaleName, IsReadAfresh) {
    const StaleRow& row = GetParam();
    TemporaryFolder cacheHome;
    ASSERT_TRUE(OpenToAll(cacheHome.Path()));
    FileStamp stamp = StampOfFile(Condensed);
    stamp.Size += uint64_t(row.sizeChange);
    stamp.ModifiedNs += row.timeChange;
    ASSERT_TRUE(WriteCache(cacheHome.Path(), Condensed, row.index, stamp, "Cached Only"));

    EXPECT_EQ(ListIn(cacheHome.Path()), Reference());
    EXPECT_EQ(CachedName(cacheHome.Path(), Condensed),
              std::optional<std::string>("DejaVu Sans Condensed"));
}

INSTANTIATE_TEST_SUITE_P(, StaleName, testing::ValuesIn(StaleRows), RowName());

struct DamageRow {
    const char* name;
    std::string damage;
};

std::ostream& operator<<(std::ostream& out, const DamageRow& row) {
    return out << row.name;
}

const DamageRow DamageRows[] = {
    {"empty", "empty"},
    {"not a cache", "text"},
    {"cut short", "cut"},
    {"a name changed inside", "changed"},
    {"another version", "version"},
};

class DamagedCache : public testing::TestWithParam<DamageRow> {};

// Each damage would show in the list if the file were trusted: a name changed inside shows a
// name no font has.
TEST_P(DamagedCache, IsRebuilt) {
    const std::string& damage = GetParam().damage;
    TemporaryFolder cacheHome;
    ASSERT_TRUE(OpenToAll(cacheHome.Path()));
    ASSERT_EQ(ListIn(cacheHome.Path()), Reference());
    const std::string file = CacheFile(cacheHome.Path());
    std::string bytes = ReadFile(file);
    ASSERT_NE(bytes.find("DejaVu Sans Condensed"), std::string::npos);
    if (damage == "empty") {
        bytes.clear();
    } else if (damage == "text") {
        bytes = "DejaVu Sans Condensed\n";
    } else if (damage == "cut") {
        bytes.resize(bytes.size() - 9);
    } else if (damage == "changed") {
        bytes.replace(bytes.find("DejaVu Sans Condensed"), 21, "DejaVu Sans Condenxed");
    } else {
        bytes[8] = char(bytes[8] + 1);
    }
    ASSERT_TRUE(WriteFile(file, bytes, 0666));

    const std::string list = ListIn(cacheHome.Path());
    EXPECT_EQ(list.find("Condenxed"), std::string::npos) << list;
    EXPECT_EQ(list, Reference());
    EXPECT_EQ(CachedName(cacheHome.Path(), Condensed),
              std::optional<std::string>("DejaVu Sans Condensed"));
}

INSTANTIATE_TEST_SUITE_P(, DamagedCache, testing::ValuesIn(DamageRows), RowName());

struct UnwritableRow {
    const char* name;
    std::string what; // what stands where the cache folder would be
};

std::ostream& operator<<(std::ostream& out, const UnwritableRow& row) {
    return out << row.name;
}

const UnwritableRow UnwritableRows[] = {
    {"a file", "file"},
    {"a folder the user may not write", "read-only"},
    {"a folder in the cache file's place", "folder"},
};

class UnwritableCache : public testing::TestWithParam<UnwritableRow> {};

TEST_P(UnwritableCache, IsDoneWithout) {
    const std::string& what = GetParam().what;
    TemporaryFolder top;
    ASSERT_TRUE(OpenToAll(top.Path()));
    const std::string cacheHome = top.FilePath("cache");
    if (what == "file") {
        ASSERT_TRUE(WriteFile(cacheHome, "not a folder"));
    } else if (what == "read-only") {
        ASSERT_EQ(mkdir(cacheHome.c_str(), 0555), 0);
        ASSERT_EQ(chmod(cacheHome.c_str(), 0555), 0);
    } else {
        ASSERT_EQ(mkdir(cacheHome.c_str(), 0777), 0);
        ASSERT_EQ(mkdir((cacheHome + "/gdfont-tools").c_str(), 0777), 0);
        ASSERT_EQ(mkdir(CacheFile(cacheHome).c_str(), 0777), 0);
    }
    EXPECT_EQ(ListIn(cacheHome), Reference());
    EXPECT_EQ(ListIn(cacheHome), Reference());
    if (what == "read-only" && geteuid() == 0) {
        EXPECT_TRUE(Entries(cacheHome).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(, UnwritableCache, testing::ValuesIn(UnwritableRows), RowName());

// What the catalogue draws for a name and style, and the name it lists it under, in a child
// that has read no name table before: with readAllFirst, after asking for a name no face is
// listed under, which reads every name table, as all of them were read before names were
// asked for.
std::string DrawnFor(const Strings& names, const std::vector<int>& styles, bool readAllFirst) {
    return RunInChild([&] {
        unsetenv("XDG_CACHE_HOME");
        // A variable font's named instances are faces of their own, one named by its style.
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(
                                            GDF_SOURCE_DIR "/tests/fonts/spare/GdfVariable.ttf"));
        FaceCatalogue& catalogue = FaceCatalogue::Instance();
        if (readAllFirst) {
            catalogue.ListedName("No Such Family 7");
        }
        std::string drawn;
        for (const std::string& name : names) {
            for (const int style : styles) {
                const auto match = catalogue.Match(name, style & 1, style & 2, 24);
                drawn +=
                    name + " " + std::to_string(style) + ": " +
                    (match ? match->Face.File + ":" + std::to_string(match->Face.Index) : "none") +
                    "\n";
            }
            drawn += "listed as " + catalogue.ListedName(name) + "\n";
        }
        return drawn;
    });
}

struct ResolveRow {
    std::string name;
    int style; // 1 bold, 2 italic
};

std::ostream& operator<<(std::ostream& out, const ResolveRow& row) {
    return out << row.name << ", style " << row.style;
}

std::vector<ResolveRow> ResolveRows() {
    std::vector<ResolveRow> rows;
    for (const char* name :
         {"DejaVu Sans", "DejaVu Sans Condensed", "DejaVu Sans Light", "Cantarell",
          "Cantarell Light", "Cantarell Thin", "Cantarell Extra Bold", "dejavusanscondensed",
          "Gdf Variable", "Gdf Variable Light"}) {
        for (int style = 0; style < 4; ++style) {
            rows.push_back({name, style});
        }
    }
    return rows;
}

class NameResolves : public testing::TestWithParam<ResolveRow> {};

// Asked for a name first, the catalogue reads only the name tables of the faces fontconfig
// gives that name as a family. Each name of the faces whose legacy name is in their name
// table alone, asked for first in a run, draws the face it draws once every name table is
// read.
TEST_P(NameResolves, AsWithEveryNameTableRead) {
    const std::string first = DrawnFor({GetParam().name}, {GetParam().style}, false);
    EXPECT_EQ(first.find("none"), std::string::npos) << first;
    EXPECT_EQ(first, DrawnFor({GetParam().name}, {GetParam().style}, true));
}

INSTANTIATE_TEST_SUITE_P(, NameResolves, testing::ValuesIn(ResolveRows()),
                         [](const testing::TestParamInfo<ResolveRow>& info) {
                             return TestNameOf(info.param.name + " style " +
                                               std::to_string(info.param.style));
                         });

// The same for every listed name and style, asked for one after another in one run.
TEST(FaceNameCache, EveryListedNameResolvesAsWithEveryNameTableRead) {
    Strings names = Lines(Reference());
    names.push_back("Gdf Variable");
    names.push_back("Gdf Variable Light");
    const std::vector<int> styles{0, 1, 2, 3};
    const std::string prefiltered = DrawnFor(names, styles, false);
    EXPECT_NE(prefiltered.find("DejaVuSansCondensed-Bold.ttf"), std::string::npos);
    EXPECT_NE(prefiltered.find("GdfVariable.ttf:131072"), std::string::npos);
    EXPECT_EQ(prefiltered, DrawnFor(names, styles, true));
}

} // namespace
