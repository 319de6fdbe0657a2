#include "FileFixtures.h"
#include "TestStrings.h"
#include "text/FileFaces.h"
#include "text/FontFamilies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace gdf::text;
using namespace gdf::text::engine;

// The faces of a font file read with FreeType alone (the build without fontconfig) are listed
// and chosen as fontconfig lists and chooses them: the same names, and for every name, style
// and height the same face with the same synthesis.

namespace {

std::vector<std::string> Once(const std::vector<std::string>& names) {
    std::vector<std::string> once;
    for (const std::string& name : names) {
        if (std::find(once.begin(), once.end(), name) == once.end()) {
            once.push_back(name);
        }
    }
    return once;
}

uint32_t Read32(const std::string& bytes, size_t at) {
    const auto byte = [&](size_t i) { return uint32_t(static_cast<unsigned char>(bytes.at(i))); };
    return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
}

void Put32(std::string& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        bytes.at(at + i) = char(value >> (24 - 8 * i));
    }
}

// A TrueType collection of the fonts, in that order: each font's tables copied after the
// collection's header, their offsets moved with them. Empty when a file cannot be read.
std::string Collection(const std::vector<std::string>& files) {
    std::string collection("ttcf\0\1\0\0", 8);
    collection.append(4 + 4 * files.size(), '\0');
    Put32(collection, 8, uint32_t(files.size()));
    for (size_t n = 0; n < files.size(); ++n) {
        std::string font = ReadFile(files[n]);
        if (font == "unreadable") {
            return {};
        }
        const size_t start = collection.size();
        Put32(collection, 12 + 4 * n, uint32_t(start));
        const int tables =
            static_cast<unsigned char>(font[4]) << 8 | static_cast<unsigned char>(font[5]);
        for (int t = 0; t < tables; ++t) {
            const size_t entry = 12 + 16 * size_t(t);
            Put32(font, entry + 8, Read32(font, entry + 8) + uint32_t(start));
        }
        collection += font;
    }
    return collection;
}

std::string Described(const MatchResult& match) {
    std::ostringstream text;
    text << match.File << '#' << match.Index << " embolden " << match.Embolden << " oblique "
         << match.Oblique << " matrix " << match.Matrix.Xx << ' ' << match.Matrix.Xy << ' '
         << match.Matrix.Yx << ' ' << match.Matrix.Yy;
    return text.str();
}

// One FreeType library for the cases, and no font files added when they are done.
class TextFileFacesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(FT_Init_FreeType(&FLibrary), 0); }
    static void TearDownTestSuite() {
        ForgetFontFiles();
        FT_Done_FreeType(FLibrary);
    }

    static FT_Library FLibrary;
};

FT_Library TextFileFacesTest::FLibrary = nullptr;

void CheckFaces(FT_Library library, const std::string& path) {
    ForgetFontFiles();
    const std::vector<std::string> listed = Once(AddFontFile(path));

    const std::vector<FileFace> faces = ReadFileFaces(library, path);
    std::vector<std::string> read;
    for (const FileFace& face : faces) {
        read.push_back(face.Family);
    }
    ASSERT_EQ(Once(read), listed);

    for (const std::string& name : listed) {
        std::vector<const FileFace*> named;
        for (const FileFace& face : faces) {
            if (face.Family == name) {
                named.push_back(&face);
            }
        }
        for (int height : {8, 13, 15, 16, 24, 32}) {
            for (int style = 0; style < 4; ++style) {
                SCOPED_TRACE(name + ", height " + std::to_string(height) + ", style " +
                             std::to_string(style));
                const bool bold = style & 1;
                const bool italic = style & 2;
                const std::optional<ChosenFace> fontconfig = ChooseFace(name, bold, italic, height);
                ASSERT_TRUE(fontconfig);
                ASSERT_EQ(Described(ChooseFileFace(named, bold, italic, height)),
                          Described(fontconfig->Face));
            }
        }
    }
}

} // namespace

TEST_F(TextFileFacesTest, FacesAreListedAndChosenAsFontconfigDoes) {
    std::vector<std::pair<std::string, std::string>> rows; // name, file
    const std::string fonts = GDF_TEST_FONT_DIR;
    for (const std::string& name : Entries(fonts)) {
        struct stat st;
        if (stat((fonts + '/' + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            rows.emplace_back(name, CanonicalPath(fonts + '/' + name));
        }
    }
    ASSERT_TRUE(rows.size() > 30);
    // Faces of one name in one file, chosen among by style: bold first, so that the order of
    // the file is no answer.
    TemporaryFolder folder;
    const std::string collection = folder.FilePath("LiberationMono.ttc");
    const std::string bytes =
        Collection({fonts + "/LiberationMono-Bold.ttf", fonts + "/LiberationMono-Italic.ttf",
                    fonts + "/LiberationMono-Regular.ttf"});
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(WriteFile(collection, bytes));
    rows.emplace_back("collection of three styles", collection);

    for (const auto& [name, file] : rows) {
        SCOPED_TRACE(name);
        CheckFaces(FLibrary, file);
    }
}

TEST_F(TextFileFacesTest, FileThatIsNoFontNamesFreeTypesReason) {
    const std::string path = GDF_SOURCE_DIR "/README.md";
    try {
        ReadFileFaces(FLibrary, path);
        FAIL() << "a text file was read as a font";
    } catch (const std::runtime_error& error) {
        ASSERT_EQ(std::string(error.what()),
                  "Cannot use the font file \"" + path + "\": unknown file format.");
    }
}
