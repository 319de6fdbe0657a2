#include "BareApplication.h"
#include "FormTestSupport.h"
#include "ModalDialogs.h"

#include "gdfont/GdFont.h"
#include "platform/widgets/TApplication.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace gdf::gdfont;
using namespace gdf::platform;

using Ondrix::TForm1;

// A large font is written on a thread of its own: the window shows the cells written as they
// come, and handles its events meanwhile, while the buttons that would change the font wait.
class GeneratorProgressTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void progressIsShownWhileTheWindowAnswers();
};

void GeneratorProgressTest::initTestCase() {
    Application->SetTitle("Ondrix");
}

void GeneratorProgressTest::progressIsShownWhileTheWindowAnswers() {
    QTemporaryDir dir;
    const auto form = ShownForm();
    QVERIFY(form);
    // 160 points: cells of some 200 x 250 pixels, 12 MB written.
    form->FontDialog1.Font.Name = "DejaVu Sans";
    form->FontDialog1.Font.SetSize(160);
    auto* progress = form->findChild<QProgressBar*>("GenerationProgress");
    QVERIFY(progress);
    QVERIFY(!progress->isVisible());
    QSignalSpy counted(progress, &QProgressBar::valueChanged);
    // Each step the bar takes: shown, the buttons waiting, on the window's own thread, and the
    // window's events handled on the way.
    bool shownThroughout = true;
    bool buttonsWaited = true;
    bool onTheWindowsThread = true;
    int eventsHandled = 0;
    QTimer ticks;
    ticks.setInterval(0);
    connect(&ticks, &QTimer::timeout, [&] { ++eventsHandled; });
    connect(progress, &QProgressBar::valueChanged, [&](int cells) {
        if (cells == 0) {
            return; // the bar set back before it is shown
        }
        shownThroughout = shownThroughout && progress->isVisible();
        buttonsWaited = buttonsWaited && !form->Button1->isEnabled() && !form->Button2->isEnabled();
        onTheWindowsThread = onTheWindowsThread &&
                             QThread::currentThread() == QCoreApplication::instance()->thread();
        ticks.start();
    });
    const QString path = dir.filePath("large.gdf");
    ShownBox box;
    bool hiddenAtBox = false;
    ModalDriver driver;
    driver
        .Then<QFileDialog>([&](QFileDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            edit->setText(path);
            QTest::keyClick(edit, Qt::Key_Return);
        })
        .Then<QMessageBox>([&](QMessageBox* shown) {
            hiddenAtBox = !progress->isVisible();
            ticks.stop();
            NoteAndPressOk(box)(shown);
        });
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QTRY_VERIFY(driver.Done());
    QCOMPARE(driver.Unexpected, QStringList());
    QCOMPARE(box.text, "Fontfile generated!");
    // Cell by cell, up to all 224; the events of the window came between them.
    QVERIFY2(counted.size() >= 3, qPrintable(QString::number(counted.size())));
    QCOMPARE(counted.last().first().toInt(), 224);
    QVERIFY(shownThroughout);
    QVERIFY(buttonsWaited);
    QVERIFY(onTheWindowsThread);
    QVERIFY(eventsHandled > 0);
    QVERIFY(hiddenAtBox);
    QVERIFY(form->Button1->isEnabled());
    QCOMPARE(GdFont::Load(path.toStdString()).CellCount(), 224);
}

int main(int argc, char** argv) {
    BareApplication application(argc, argv);
    GeneratorProgressTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_generator_progress.moc"
