/*
 * Resizes the window on a scaled screen and checks that the preview picture is made again to fit,
 * in blocks of whole screen pixels. The scale has to be set before the run, so at a scale of 1 the
 * test fails instead of passing with nothing tested.
 */
#include "BareApplication.h"
#include "FormTestSupport.h"
#include "ScaledPicture.h"

#include "platform/widgets/TApplication.h"

#include <QTest>

using namespace gdf::platform;

// Run at QT_SCALE_FACTOR 1.25, 1.5 and 2: the preview is laid out in picture pixels of a
// whole number of screen pixels each, and fills the control.
class GeneratorScalingTest : public QObject {
    Q_OBJECT

private slots:
    void previewPixelsAreWholeScreenPixels();
};

void GeneratorScalingTest::previewPixelsAreWholeScreenPixels() {
    const qreal scale = ScreenScale();
    QVERIFY2(scale > 1, "run with QT_SCALE_FACTOR above 1");
    const auto form = ShownForm();
    QVERIFY(form);
    QCOMPARE(form->devicePixelRatioF(), scale);
    const int s = WholePixels();
    QCOMPARE(form->Image1->PixelScale(), s);
    // Cut to whole numbers twice: a width of 401 at scale 1.5 is 601 screen pixels, which with s =
    // 2 gives 300 picture pixels.
    const QSize expected(int(form->Image1->width() * scale) / s,
                         int(form->Image1->height() * scale) / s);
    form->resize(form->width() + 31, form->height() + 17);
    QTRY_COMPARE(form->Image1->Picture().size(), QSize(int(form->Image1->width() * scale) / s,
                                                       int(form->Image1->height() * scale) / s));
    // Shows that the resize changed the expected size, so a picture of the old size could not have
    // met the comparison above.
    QVERIFY(form->Image1->Picture().size() != expected);
    const QString mismatch = WholePixelMismatch(*form->Image1);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

int main(int argc, char** argv) {
    BareApplication application(argc, argv);
    GeneratorScalingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_generator_scaling.moc"
