#include "TextTestSupport.h"

#include "text/FontFamilies.h"

#include <QTest>

#include <algorithm>

using namespace gdf::text;

// The face list names every face by its legacy family, and a listed name draws that face,
// with bold and italic applied to it.
class TextFamiliesTest : public QObject {
    Q_OBJECT

private slots:
    void legacyFamiliesAreListed_data();
    void legacyFamiliesAreListed();
    void listedNameDrawsItsOwnFace_data();
    void listedNameDrawsItsOwnFace();
    void stylesApplyToTheListedFace_data();
    void stylesApplyToTheListedFace();
};

namespace {

const std::string Sample = "Hamburgefonstiv";

QImage Sampled(const QString& family, TFontStyles style = {}) {
    return Drawn(FontOf(family, 40, style), Sample, 420, 50);
}

bool Listed(const QString& name) {
    const std::vector<FontFamily> families = FontFamilies();
    return std::any_of(families.begin(), families.end(),
                       [&](const FontFamily& family) { return family.name == name.toStdString(); });
}

} // namespace

void TextFamiliesTest::legacyFamiliesAreListed_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"DejaVu Sans", "DejaVu Sans Condensed", "DejaVu Sans Light",
                             "Cantarell", "Cantarell Light", "Cantarell Thin",
                             "Cantarell Extra Bold", "Fixed", "Terminus", "Wingdings"}) {
        QTest::newRow(name) << QString(name);
    }
}

void TextFamiliesTest::legacyFamiliesAreListed() {
    QFETCH(QString, name);
    QVERIFY(Listed(name));
    QCOMPARE(QString::fromStdString(ResolvedFamily(name.toUpper().toStdString())), name);
}

void TextFamiliesTest::listedNameDrawsItsOwnFace_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("regular");
    QTest::addColumn<int>("inkOrder"); // -1: less ink than the regular face, 1: more
    QTest::newRow("DejaVu Sans Condensed") << "DejaVu Sans Condensed"
                                           << "DejaVu Sans" << -1;
    QTest::newRow("DejaVu Sans Light") << "DejaVu Sans Light"
                                       << "DejaVu Sans" << -1;
    QTest::newRow("Cantarell Light") << "Cantarell Light"
                                     << "Cantarell" << -1;
    QTest::newRow("Cantarell Thin") << "Cantarell Thin"
                                    << "Cantarell" << -1;
    QTest::newRow("Cantarell Extra Bold") << "Cantarell Extra Bold"
                                          << "Cantarell" << 1;
}

void TextFamiliesTest::listedNameDrawsItsOwnFace() {
    QFETCH(QString, name);
    QFETCH(QString, regular);
    QFETCH(int, inkOrder);
    const QImage face = Sampled(name);
    const QImage family = Sampled(regular);
    QVERIFY(face != family);
    QVERIFY(face != Sampled("No Such Family 7")); // not the substitute either
    const int ink = InkPixels(face);
    const int regularInk = InkPixels(family);
    QVERIFY2(inkOrder > 0 ? ink > regularInk : ink < regularInk,
             qPrintable(QString("%1 against %2").arg(ink).arg(regularInk)));
}

void TextFamiliesTest::stylesApplyToTheListedFace_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("style");
    // A real bold face of the name, and bold and oblique synthesised from the one face.
    QTest::newRow("DejaVu Sans Condensed, bold") << "DejaVu Sans Condensed" << 1;
    QTest::newRow("Cantarell Light, bold") << "Cantarell Light" << 1;
    QTest::newRow("Cantarell Light, italic") << "Cantarell Light" << 2;
    QTest::newRow("Cantarell Thin, bold italic") << "Cantarell Thin" << 3;
}

// Styled, the face stays the one of its name: bold has more ink than it, and neither differs
// from the plain face of the name as much as the family's own styled face does.
void TextFamiliesTest::stylesApplyToTheListedFace() {
    QFETCH(QString, name);
    QFETCH(int, style);
    const TFontStyles styles =
        TFontStyles().Set(TFontStyle::fsBold, style & 1).Set(TFontStyle::fsItalic, style & 2);
    const QImage plain = Sampled(name);
    const QImage styled = Sampled(name, styles);
    QVERIFY(styled != plain);
    if (style & 1) {
        QVERIFY(InkPixels(styled) > InkPixels(plain));
    }
    const QString family = name.startsWith("DejaVu") ? "DejaVu Sans" : "Cantarell";
    QVERIFY(styled != Sampled(family, styles));
    // Italic leans: near the top, the ink of an "l" starts further right than upright.
    if (style & 2) {
        const QImage upright =
            Drawn(FontOf(name, 40, TFontStyles(styles).Exclude(TFontStyle::fsItalic)), "l", 40, 50);
        const QImage leaning = Drawn(FontOf(name, 40, styles), "l", 40, 50);
        auto firstInkColumn = [](const QImage& image, int row) {
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, row) & 0xFFFFFF) != 0xFFFFFF) {
                    return x;
                }
            }
            return -1;
        };
        QVERIFY(firstInkColumn(leaning, 12) > firstInkColumn(upright, 12));
    }
}

QTEST_GUILESS_MAIN(TextFamiliesTest)
#include "test_text_families.moc"
