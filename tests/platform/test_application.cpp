/*
 * Tests the application object and its message boxes: title, path, the pumping of queued events,
 * and what the user sees when a handler throws. The two box tests are data driven: a row's source
 * picks how the exception or message call comes about, and a helper installed beforehand notes the
 * resulting box. Timer and queued sources fire only once a QTRY macro spins the event loop. The
 * slots share the one application object made in main, so a title set by one stays for the next.
 */
#include "ModalDialogs.h"
#include "platform/widgets/ShowMessage.h"
#include "platform/widgets/TApplication.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

using namespace gdf::platform;

namespace {

enum Source { ButtonClick, TimerSlot, QueuedCall };

} // namespace

class TApplicationTest : public QObject {
    Q_OBJECT

private slots:
    // Must stay ahead of errorBox, which sets a title of its own: QtTest runs the slots in
    // declaration order.
    void titleIsTheExecutablesNameUntilSet();
    void exeName();
    void processMessages();
    void errorBox_data();
    void errorBox();
    void boxesAreCentredOverTheirWindow_data();
    void boxesAreCentredOverTheirWindow();
};

void TApplicationTest::titleIsTheExecutablesNameUntilSet() {
    QCOMPARE(Application, qobject_cast<TApplication*>(QCoreApplication::instance()));
    QCOMPARE(Application->Title(), "test_application");
    Application->SetTitle("GD font test");
    QCOMPARE(Application->Title(), "GD font test");
}

void TApplicationTest::exeName() {
    const QFileInfo exe(Application->ExeName());
    QVERIFY(exe.isAbsolute());
    QCOMPARE(exe.fileName(), "test_application");
    QVERIFY(exe.isExecutable());
}

void TApplicationTest::processMessages() {
    bool ran = false;
    // A queued call is posted as an event even within one thread, so ran stays false until
    // ProcessMessages delivers it.
    QMetaObject::invokeMethod(
        this, [&ran] { ran = true; }, Qt::QueuedConnection);
    QVERIFY(!ran);
    Application->ProcessMessages();
    QVERIFY(ran);
}

void TApplicationTest::errorBox_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("standard"); // a std::exception, or something else
    QTest::addColumn<QString>("text");

    const QString message = "Cannot create file \"/x/y.gdf\". Permission denied";
    QTest::newRow("from a button's clicked handler") << int(ButtonClick) << true << message;
    QTest::newRow("from a timer slot") << int(TimerSlot) << true << message;
    QTest::newRow("from a queued call") << int(QueuedCall) << true << message;
    QTest::newRow("not a std::exception") << int(TimerSlot) << false << "Unknown error";
}

void TApplicationTest::errorBox() {
    QFETCH(int, source);
    QFETCH(bool, standard);
    QFETCH(QString, text);

    Application->SetTitle("Error box test");
    const std::function<void()> fail = [standard, text] {
        if (!standard) {
            // An int matches no handler for std::exception, so the box cannot take its text from
            // what() and must show the fixed wording.
            throw 42;
        }
        throw std::runtime_error(text.toStdString());
    };

    // In place before anything throws, because the button branch throws inside mouseClick, ahead
    // of the wait below.
    MessageBoxWatch boxes;

    // Declared outside the branches because the timer fires only in the later wait; inside its
    // branch it would be destroyed first.
    QPushButton button("Throw");
    QTimer timer;
    if (source == ButtonClick) {
        connect(&button, &QPushButton::clicked, this, fail);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
    } else if (source == TimerSlot) {
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, fail);
        timer.start(0);
    } else {
        QMetaObject::invokeMethod(this, fail, Qt::QueuedConnection);
    }
    QTRY_VERIFY(!boxes.Boxes.isEmpty());
    const ShownBox box = boxes.Boxes.front();

    QCOMPARE(box.caption, "Error box test");
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.text, text);
    QCOMPARE(box.buttonCount, 1);
    QCOMPARE(box.buttons, QMessageBox::Ok);

    // The event loop goes on: a later event still runs, and no box is left open.
    bool later = false;
    QTimer::singleShot(0, this, [&later] { later = true; });
    QTRY_VERIFY(later);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(boxes.Boxes.size(), 1);
}

// Each box comes up over the window it belongs to, a window that stands in a corner of
// the screen, not over the middle of the screen.
void TApplicationTest::boxesAreCentredOverTheirWindow_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("activeElsewhere"); // another window of the program is active
    QTest::addColumn<QString>("text");
    QTest::newRow("an error from a button's clicked handler")
        << int(ButtonClick) << false << "Failed";
    QTest::newRow("an error from a click into a window that is not the active one")
        << int(ButtonClick) << true << "Failed";
    QTest::newRow("an error from a timer slot") << int(TimerSlot) << false << "Failed";
    // -1 and -2 lie outside Source: these rows throw nothing and call the message functions
    // directly.
    QTest::newRow("ShowMessage") << -1 << false << "Done";
    QTest::newRow("ShowWarning") << -2 << false << "Done, but";
}

void TApplicationTest::boxesAreCentredOverTheirWindow() {
    QFETCH(int, source);
    QFETCH(bool, activeElsewhere);
    QFETCH(QString, text);

    QWidget window;
    auto* button = new QPushButton("Go", &window);
    window.setGeometry(30, 40, 300, 200);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget other;
    if (activeElsewhere) {
        // Centred near 599,599, while the first window's centre is 179,139: a box placed over the
        // active window instead would be 420 + 460 = 880 off and fail.
        other.setGeometry(450, 500, 300, 200);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    const QPoint screenCentre = window.screen()->geometry().center();
    // Keeps the test meaningful: were the window near the middle of the screen, a box centred on
    // the screen would pass too.
    QVERIFY((window.geometry().center() - screenCentre).manhattanLength() > 300);

    QRect boxGeometry;
    QString shownText;
    // Armed before the box is raised. The geometry is read before Ok is clicked, while the box is
    // still open.
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        boxGeometry = box->geometry();
        shownText = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    const auto fail = [text] { throw std::runtime_error(text.toStdString()); };
    QTimer timer;
    timer.setSingleShot(true);
    if (source == ButtonClick) {
        connect(button, &QPushButton::clicked, this, fail);
        // A click that leaves the active window as it is.
        QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
    } else if (source == TimerSlot) {
        connect(&timer, &QTimer::timeout, this, fail);
        timer.start(0);
    } else if (source == -1) {
        ShowMessage(text);
    } else {
        ShowWarning(text);
    }
    // The handler sets the text after the geometry, so once the text matches, boxGeometry is
    // filled in as well.
    QTRY_COMPARE(shownText, text);
    // Centred within the difference of the two frames.
    const QPoint offset = boxGeometry.center() - window.geometry().center();
    // The Manhattan length adds both axes: 3 across and 5 down passes, 4 and 5 does not.
    QVERIFY2(offset.manhattanLength() <= 8, qPrintable(QStringLiteral("box %1,%2 %3x%4")
                                                           .arg(boxGeometry.x())
                                                           .arg(boxGeometry.y())
                                                           .arg(boxGeometry.width())
                                                           .arg(boxGeometry.height())));
}

int main(int argc, char** argv) {
    // Constructed before the tests run, since widgets need an application object and the slots
    // reach it through Application.
    TApplication app(argc, argv);
    TApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_application.moc"
