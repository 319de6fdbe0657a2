#include "RunInChild.h"

#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <QTest>

using namespace gdf::text;

// LoadFontFilesConfiguration, for a run that draws only font files it is given, against the
// configuration such a run loaded before: the system's (here the tests' fonts.conf, with
// fontconfig's synthetic styles). Each run is a child process of its own, as a program is.
class TextFontFilesConfigurationTest : public QObject {
    Q_OBJECT

private slots:
    void fileDrawsAsWithTheSystemConfiguration_data();
    void fileDrawsAsWithTheSystemConfiguration();
    void noInstalledFontIsListed();
};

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

} // namespace

void TextFontFilesConfigurationTest::fileDrawsAsWithTheSystemConfiguration_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("height");
    const QString fonts = GDF_TEST_FONT_DIR "/";
    for (const char* name : {"DejaVuSans.ttf", "Cantarell-Thin.otf", "C059-Roman.pfb",
                             "6x13.pcf.gz", "terminus-normal.otb", "wingding.ttf"}) {
        QTest::addRow("%s", name) << fonts + name << (QString(name).contains("x13") ? 13 : 24);
    }
    QTest::newRow("em pixels") << fonts + "LiberationSerif-Italic.ttf" << -17;
}

// Bold and italic the faces lack are synthesised as the system's configuration has it.
void TextFontFilesConfigurationTest::fileDrawsAsWithTheSystemConfiguration() {
    QFETCH(QString, file);
    QFETCH(int, height);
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
                return DrawnCharacters(file.toStdString(), height, style);
            });
        };
        const std::string withSystem = drawn(false);
        QVERIFY2(withSystem.size() > 224 * 100, withSystem.c_str());
        QVERIFY(drawn(true) == withSystem);
    }
}

void TextFontFilesConfigurationTest::noInstalledFontIsListed() {
    const std::string listed = RunInChild([] {
        LoadFontFilesConfiguration();
        AddFontFile(GDF_TEST_FONT_DIR "/DejaVuSansMono.ttf");
        std::string names;
        for (const FontFamily& family : FontFamilies()) {
            names += family.name + ";";
        }
        return names;
    });
    QCOMPARE(QString::fromStdString(listed), "DejaVu Sans Mono;");
}

QTEST_APPLESS_MAIN(TextFontFilesConfigurationTest)
#include "test_text_font_files_configuration.moc"
