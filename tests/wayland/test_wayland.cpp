// Both programs' windows on Qt's Wayland platform, in a compositor (run-under-weston.sh).
#include "converter/app/ConverterWindow.h"
#include "generator/app/GeneratorWindow.h"

#include "BareApplication.h"
#include "TestFiles.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TImage.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace gdf::text;
using namespace gdf::platform;

namespace {

// Counts the paint events a control gets.
class Paints : public QObject {
public:
    // The filter is installed on the widget alone, not on its children. Qt removes it when this
    // object is destroyed, so a Paints declared after its form goes first and leaves nothing
    // dangling.
    explicit Paints(QWidget* widget) { widget->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        Count += event->type() == QEvent::Paint;
        // Returning false lets the event go on to the widget, which would otherwise never paint.
        return false;
    }
};

QString SettingsFile(const QTemporaryDir& dir) {
    return dir.filePath("settings.ini");
}

} // namespace

// Qt Test runs initTestCase before the other slots, and takes the rows for a test from the slot of
// the same name ending in _data.
class WaylandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tavrelStartsDrawsAndCloses();
    void ondrixStartsDrawsAndCloses();
    void ondrixSettingsRoundTrip_data();
    void ondrixSettingsRoundTrip();
};

void WaylandTest::initTestCase() {
    // Qt can be started on another platform, where the tests might pass without touching Wayland.
    // A failure here keeps the other tests from running.
    QVERIFY2(QGuiApplication::platformName().startsWith("wayland"),
             qPrintable(QGuiApplication::platformName()));
}

void WaylandTest::tavrelStartsDrawsAndCloses() {
    Tavrel::TForm1 form;
    Paints paints(form.Image1);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(paints.Count > 0);
    QCOMPARE(form.Image1->Picture().size(), form.Image1->PixelSize());
    QCOMPARE(form.Cells()->size(), size_t(224));
    QVERIFY(form.close());
    QTRY_VERIFY(!form.isVisible());
    // The form object is still alive here and only closed, so this checks that closing itself lets
    // go of the cells that were counted above.
    QVERIFY(!form.Cells());
}

void WaylandTest::ondrixStartsDrawsAndCloses() {
    // The folder is declared outside the block so that it outlives the form. The form is destroyed
    // before the settings are read, so the file is checked in its final state. It starts out
    // empty, which makes the font name expected at the end the one used without saved settings.
    QTemporaryDir dir;
    {
        Ondrix::TForm1 form(dir.path() + '/');
        Paints paints(form.Image1);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The first activation paints the preview.
        QTRY_VERIFY(!form.Image1->Picture().isNull());
        QTRY_VERIFY(paints.Count > 0);
        QCOMPARE(form.Image1->Picture().size(), form.Image1->PixelSize());
        QVERIFY(form.close());
        QTRY_VERIFY(!form.isVisible());
    }
    QVERIFY(ReadFile(SettingsFile(dir)).startsWith("[Font]\nName=MS Sans Serif\n"));
}

// A window cannot place itself under Wayland: the saved place is not applied and is written
// back as it was; the size and the state come back. A maximised window keeps the size it is
// restored to.
void WaylandTest::ondrixSettingsRoundTrip_data() {
    QTest::addColumn<QByteArray>("window");
    QTest::addColumn<bool>("maximised");
    QTest::newRow("normal") << QByteArray("Left=123\nTop=45\nWidth=600\nHeight=400\n"
                                          "WindowState=Normal\n")
                            << false;
    QTest::newRow("maximised") << QByteArray("Left=-8\nTop=-8\nWidth=700\nHeight=500\n"
                                             "WindowState=Maximized\n")
                               << true;
}

void WaylandTest::ondrixSettingsRoundTrip() {
    QFETCH(QByteArray, window);
    QFETCH(bool, maximised);
    QTemporaryDir dir;
    const QByteArray font = "[Font]\nName=DejaVu Serif\nSize=12\nBold=0\nItalic=1\nUnderline=0\n"
                            "Strikeout=0\nColor=255\nCharset=204\n";
    QVERIFY(WriteFile(SettingsFile(dir), font + "[Window]\n" + window));
    QSize shownSize;
    {
        Ondrix::TForm1 form(dir.path() + '/');
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(form.FontDialog1.Font.Name, "DejaVu Serif");
        QCOMPARE(form.FontDialog1.Font.Charset, TFontCharset(204));
        if (maximised) {
            // The compositor grants the maximised state some time after the window is shown, so
            // the check is retried while events are processed.
            QTRY_VERIFY(form.windowState() & Qt::WindowMaximized);
        } else {
            QTRY_COMPARE(form.frameGeometry().size(), QSize(600, 400));
        }
        // Taken before closing, while the window still has the size the compositor gave it.
        shownSize = form.frameGeometry().size();
        QVERIFY(form.close());
    }
    const QByteArray written = ReadFile(SettingsFile(dir));
    QVERIFY2(written.startsWith(font), written.constData());
    // Compares all that follows the font section, so an added, missing or reordered line fails as
    // well as a changed value.
    QCOMPARE(written.mid(font.size()), "[Window]\n" + window);
    if (maximised) {
        // The window was shown larger than 700 by 500 while the file still says 700 and 500, which
        // proves that the restored size was written and not the maximised one.
        QVERIFY(shownSize.width() > 700 && shownSize.height() > 500);
    } else {
        QCOMPARE(shownSize, QSize(600, 400));
    }
}

int main(int argc, char** argv) {
    // Widgets need an application object to exist first, so it is built before the test runs and
    // outlives it.
    BareApplication application(argc, argv);
    WaylandTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_wayland.moc"
