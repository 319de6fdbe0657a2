#include "BareApplication.h"
#include "FontFolder.h"
#include "FormTestSupport.h"

#include "platform/widgets/TApplication.h"
#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/TfrxComboBox.h"
#include "platform/widgets/TfrxFontComboBox.h"

#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QTemporaryDir>

using namespace gdf::platform;

namespace {

// The dark pixels of a widget drawn on its own: its text's ink.
int Ink(QWidget* widget) {
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            ink += row[x] < 128;
        }
    }
    return ink;
}

} // namespace

// The window drawn in a font other than the one its captions were laid out for, as on a
// system without MS Sans Serif and Liberation Sans: fontconfig's only faces are those of
// GDF_CAPTION_FONTS, and the form's font is GDF_CAPTION_FAMILY.
class ConverterCaptionsTest : public QObject {
    Q_OBJECT

private slots:
    void formIsDrawnInTheFallback();
    void everyCaptionIsWhole_data();
    void everyCaptionIsWhole();
    void rowsKeepTheirDistances();
};

void ConverterCaptionsTest::formIsDrawnInTheFallback() {
    TForm1 form;
    QCOMPARE(QFontInfo(form.Label4->font()).family(), qEnvironmentVariable("GDF_CAPTION_FAMILY"));
}

void ConverterCaptionsTest::everyCaptionIsWhole_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "SpeedButton1"}) {
        QTest::newRow(name) << name;
    }
}

// Its box holds its text, and it shows as much ink as the same caption with room to spare.
void ConverterCaptionsTest::everyCaptionIsWhole() {
    QFETCH(QString, name);
    TForm1 form;
    auto* caption = form.findChild<QWidget*>(name);
    QVERIFY(caption);
    QVERIFY2(
        caption->width() >= caption->sizeHint().width(),
        qPrintable(QString("%1 of %2").arg(caption->width()).arg(caption->sizeHint().width())));
    const int shown = Ink(caption);
    const QRect place = caption->geometry();
    caption->setGeometry(place.adjusted(-100, 0, 0, 0));
    const int whole = Ink(caption);
    caption->setGeometry(place);
    QVERIFY(whole > 0);
    QCOMPARE(shown, whole);
}

// Each caption keeps the distance from its control the layout gives it, the boxes after the
// first column stay one above the other, nothing overlaps, and the window keeps its margin.
void ConverterCaptionsTest::rowsKeepTheirDistances() {
    TForm1 form;
    const auto gap = [](const QWidget* left, const QWidget* right) {
        return right->x() - (left->x() + left->width());
    };
    QCOMPARE(gap(form.Label1, form.frxFontComboBox1), 7);
    QCOMPARE(gap(form.Label2, form.HeightComboBox), 7);
    QCOMPARE(gap(form.Label3, form.CharWidthComboBox), 7);
    QCOMPARE(gap(form.Label4, form.TestStrComboBox), 7);
    QCOMPARE(form.frxFontComboBox1->x(), form.TestStrComboBox->x());
    QCOMPARE(form.Label1->x(), 8);
    QCOMPARE(form.Label4->x(), 8);
    QCOMPARE(gap(form.StrikeoutButton, form.Label2), 9);
    QCOMPARE(gap(form.HeightComboBox, form.Label3), 7);
    QCOMPARE(gap(form.CharWidthComboBox, form.SpeedButton1), 23);
    QCOMPARE(gap(form.TestStrComboBox, form.SpeedButton2), 16);
    QCOMPARE(form.width() - (form.SpeedButton1->x() + form.SpeedButton1->width()), 29);
    QVERIFY(form.width() > 742); // "Char Width" and "Preview" need more room than MS Sans Serif
}

int main(int argc, char** argv) {
    QTemporaryDir folder;
    for (const QString& font : qEnvironmentVariable("GDF_CAPTION_FONTS").split(':')) {
        if (!QFile::link(font, folder.filePath(QFileInfo(font).fileName()))) {
            return 1;
        }
    }
    if (!UseOnlyFontsIn(folder.path())) {
        return 1;
    }

    BareApplication application(argc, argv);
    ConverterCaptionsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_converter_captions.moc"
