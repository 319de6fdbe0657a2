#include "FileFixtures.h"
#include "RunInChild.h"
#include "TestRows.h"

#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace gdf::text;

// LoadFontFilesConfiguration, for a run that draws only font files it is given, against the
// configuration such a run loaded before: the system's (here the tests' fonts.conf, with
// fontconfig's synthetic styles). Each run is a child process of its own, as a program is.

namespace {

// Every character of codes 32 to 255, each drawn alone on white, as one string of pixels.
std::string DrawnCharacters(const std::string& file, int height, TFontStyles style) {
    const std::vector<std::string> faces = AddFontFile(file);
    TBitmap bitmap(TPixelFormat::pf8bit);
    bitmap.SetSize(3 * std::abs(height), 2 * std::abs(height));
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Name = faces.front();
    canvas.Font.Height = height;
    canvas.Font.Style = style;
    canvas.Font.Color = clBlack;
    std::string pixels = faces.front() + "\n";
    for (int code = 32; code < 256; ++code) {
        canvas.Brush.Color = clWhite;
        canvas.FillRect(TRect{0, 0, bitmap.Width(), bitmap.Height()});
        const char character = char(code);
        canvas.TextOut(0, 0, std::string(1, character));
        for (int y = 0; y < bitmap.Height(); ++y) {
            pixels.append(reinterpret_cast<const char*>(bitmap.ScanLine(y)),
                          size_t(bitmap.Width()));
        }
    }
    return pixels;
}

struct FileRow {
    const char* name;
    std::string file;
    int height;
};

std::ostream& operator<<(std::ostream& out, const FileRow& row) {
    return out << row.name;
}

#define FONT(name) GDF_TEST_FONT_DIR "/" name
const FileRow FileRows[] = {
    {"DejaVuSans.ttf", FONT("DejaVuSans.ttf"), 24},
    {"Cantarell-Thin.otf", FONT("Cantarell-Thin.otf"), 24},
    {"C059-Roman.pfb", FONT("C059-Roman.pfb"), 24},
    {"6x13.pcf.gz", FONT("6x13.pcf.gz"), 13},
    {"terminus-normal.otb", FONT("terminus-normal.otb"), 24},
    {"wingding.ttf", FONT("wingding.ttf"), 24},
    {"em pixels", FONT("LiberationSerif-Italic.ttf"), -17},
    // The fonts and heights the web edition's page is held to gdfont with.
    {"LiberationSerif-Regular.ttf", FONT("LiberationSerif-Regular.ttf"), 32},
    {"DejaVuSans.ttf at 20", FONT("DejaVuSans.ttf"), 20},
    {"terminus-normal.otb at 16", FONT("terminus-normal.otb"), 16},
};
#undef FONT

class FontFile : public testing::TestWithParam<FileRow> {};

// Bold and italic the faces lack are synthesised as the system's configuration has it.
TEST_P(FontFile, DrawsAsWithTheSystemConfiguration) {
    const FileRow& row = GetParam();
    const TFontStyles all = TFontStyles(TFontStyle::fsBold)
                                .Include(TFontStyle::fsItalic)
                                .Include(TFontStyle::fsUnderline);
    for (const TFontStyles style :
         {TFontStyles(), TFontStyles(TFontStyle::fsBold), TFontStyles(TFontStyle::fsItalic), all}) {
        const auto drawn = [&](bool filesOnly) {
            return RunInChild([&] {
                if (filesOnly) {
                    LoadFontFilesConfiguration();
                } else {
                    LoadFontConfiguration();
                }
                return DrawnCharacters(row.file, row.height, style);
            });
        };
        const std::string withSystem = drawn(false);
        ASSERT_GT(withSystem.size(), 224u * 100) << withSystem;
        EXPECT_TRUE(drawn(true) == withSystem) << "styles " << int(style.Bits());
    }
}

INSTANTIATE_TEST_SUITE_P(, FontFile, testing::ValuesIn(FileRows), RowName());

TEST(FontFilesConfiguration, NoInstalledFontIsListed) {
    const std::string listed = RunInChild([] {
        LoadFontFilesConfiguration();
        AddFontFile(GDF_TEST_FONT_DIR "/DejaVuSansMono.ttf");
        std::string names;
        for (const FontFamily& family : FontFamilies()) {
            names += family.Name + ";";
        }
        return names;
    });
    EXPECT_EQ(listed, "DejaVu Sans Mono;");
}

// Fontconfig, loading a configuration, writes a cache of each font folder it lists into the
// configuration's cache folder: a run of font files alone leaves that folder empty.
TEST(FontFilesConfiguration, TheSystemConfigurationIsNotLoaded) {
    const TemporaryFolder folder;
    const std::string fonts = folder.FilePath("fonts");
    const std::string cache = folder.FilePath("cache");
    const std::string configuration = folder.FilePath("fonts.conf");
    ASSERT_EQ(mkdir(fonts.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(cache.c_str(), 0777), 0);
    ASSERT_EQ(chmod(cache.c_str(), 0777), 0); // the child may run as nobody
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_TRUE(CopyFile(GDF_TEST_FONT_DIR "/DejaVuSansMono.ttf", fonts + "/Mono.ttf"));
    ASSERT_TRUE(WriteFile(configuration, "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + fonts +
                                             "</dir><cachedir>" + cache +
                                             "</cachedir></fontconfig>\n"));
    const auto run = [&](bool filesOnly) {
        return RunInChild([&] {
            setenv("FONTCONFIG_FILE", configuration.c_str(), 1);
            if (filesOnly) {
                LoadFontFilesConfiguration();
            } else {
                LoadFontConfiguration();
            }
            const std::string drawn = DrawnCharacters(GDF_TEST_FONT_DIR "/DejaVuSans.ttf", 24, {});
            std::string listed;
            for (const FontFamily& family : FontFamilies()) {
                listed += family.Name + ";";
            }
            return listed + (drawn.size() > 224u * 100 ? " drawn" : " not drawn");
        });
    };
    EXPECT_EQ(run(true), "DejaVu Sans; drawn");
    EXPECT_TRUE(Entries(cache).empty());
    // The same run with the system's configuration loads it, and its cache shows it.
    EXPECT_EQ(run(false), "DejaVu Sans;DejaVu Sans Mono; drawn");
    EXPECT_FALSE(Entries(cache).empty());
}

} // namespace
