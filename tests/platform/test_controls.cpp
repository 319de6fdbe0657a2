/*
 * Drives the combo box, speed button, font list and posted messages with simulated input and
 * checks what their handlers see and in which order. A slot with a _data partner runs once for
 * each row that partner adds. The tests of picking, typing and the caret build a Window, and the
 * first two compare its event log with the row's expected list. The failing-handler test makes the
 * handlers throw instead and watches for the message boxes that follow. Focus and key tests first
 * wait for their window to become active, because keys and focus changes depend on it.
 */
#include "BareApplication.h"
#include "ModalDialogs.h"
#include "platform/widgets/TMessages.h"
#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/TfrxComboBox.h"
#include "platform/widgets/TfrxFontComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using namespace gdf::platform;

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void pickSetsTextThenClickThenChange_data();
    void pickSetsTextThenClickThenChange();
    void typingChangesOncePerChange_data();
    void typingChangesOncePerChange();
    void textHasNoLengthLimit();
    void longTextKeepsTheCaretLit();
    void toggleIsDownWhenItsClickRuns();
    void everyPostedMessageIsDelivered();
    void failingHandlerShowsItsErrorAndTheControlLivesOn_data();
    void failingHandlerShowsItsErrorAndTheControlLivesOn();
};

namespace {

// A combo box beside a plain field that can take the focus from it, and what it raises.
struct Window {
    QWidget window;
    // The layout hands both controls to window as children, so window deletes them and nothing
    // here may.
    TfrxComboBox* box = new TfrxComboBox;
    QLineEdit* other = new QLineEdit;
    QStringList events;

    explicit Window(const QStringList& items) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        // Filled before the handlers are attached, so whatever filling raises cannot reach the
        // log.
        box->addItems(items);
        // Each entry joins the event's name to the text at that moment. "click 8" therefore proves
        // that the new text was already in place when OnClick ran, and the order of entries is the
        // order of the events.
        box->OnClick = [this](QObject*) { events << "click " + box->Text(); };
        box->OnChange = [this](QObject*) { events << "change " + box->Text(); };
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
    }
};

// The pick tests land on index 1, "8". The typing tests rely on "10" and "48" being items and "1",
// "4" and "100" not.
const QStringList Sizes{"6", "8", "10", "48"};

// The rows store these as int, since a QTest column needs a type known to Qt's meta-type system.
enum Pick { FromOpenList, DownKey };
enum Finish { Nothing, ReturnKey, FocusLeaves };

} // namespace

void ControlsTest::pickSetsTextThenClickThenChange_data() {
    QTest::addColumn<int>("shown"); // item shown before the pick, -1 for typed text
    QTest::addColumn<int>("how");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("from the open list")
        << -1 << int(FromOpenList) << QStringList{"click 8", "change 8"};
    // Picking the item already shown leaves the index at 1, so a signal for a changed index would
    // not be enough: the row still wants both events.
    QTest::newRow("the item already shown")
        << 1 << int(FromOpenList) << QStringList{"click 8", "change 8"};
    // Down moves from index 0 to index 1, which is "8", without opening the list.
    QTest::newRow("Down key") << 0 << int(DownKey) << QStringList{"click 8", "change 8"};
}

void ControlsTest::pickSetsTextThenClickThenChange() {
    QFETCH(int, shown);
    QFETCH(int, how);
    QFETCH(QStringList, events);
    Window w(Sizes);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.box->SetItemIndex(shown);
    // With no item shown, the box starts from "24", a text that is not in the list.
    if (shown < 0) {
        w.box->SetText("24");
    }
    // Setting the item or the text from code must raise nothing, so all that is logged later comes
    // from the user's pick.
    QVERIFY(w.events.isEmpty());

    if (how == FromOpenList) {
        w.box->showPopup();
        QAbstractItemView* list = w.box->view();
        // Return picks from the list only once it is on screen, so the key waits for that.
        QTRY_VERIFY(list->isVisible());
        list->setCurrentIndex(w.box->model()->index(1, 0));
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        QTest::keyClick(w.box->lineEdit(), Qt::Key_Down);
    }
    QCOMPARE(w.events, events);
    QCOMPARE(w.box->Text(), "8");
}

void ControlsTest::typingChangesOncePerChange_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("finish");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("typed") << ""
                           << "48" << int(Nothing) << QStringList{"change 4", "change 48"};
    // "48" is now an item's text, yet Return must add neither a click nor a second change. The
    // next row asks the same of losing the focus.
    QTest::newRow("typed an item, then Return")
        << ""
        << "48" << int(ReturnKey) << QStringList{"change 4", "change 48"};
    QTest::newRow("typed an item, then the focus leaves")
        << ""
        << "10" << int(FocusLeaves) << QStringList{"change 1", "change 10"};
    // The text passes through the item "10" on its way to "100", and that match must neither raise
    // a click nor disturb the typing.
    QTest::newRow("typed past an item")
        << ""
        << "100" << int(Nothing) << QStringList{"change 1", "change 10", "change 100"};
    // "1" begins the item "10". Had the box completed it, the text would read "10" and the final
    // comparison would fail.
    QTest::newRow("typed the start of an item") << ""
                                                << "1" << int(Nothing) << QStringList{"change 1"};
    // The "\b" is sent as Backspace: "24" becomes "2" with a single change.
    QTest::newRow("erased") << "24"
                            << "\b" << int(Nothing) << QStringList{"change 2"};
}

void ControlsTest::typingChangesOncePerChange() {
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(int, finish);
    QFETCH(QStringList, events);
    Window w(Sizes);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.box->SetItemIndex(-1);
    w.box->SetText(start);
    QLineEdit* field = w.box->lineEdit();
    // The caret goes to the end so that keys append to the start text and Backspace removes its
    // last character.
    field->end(false);
    for (const QChar c : typed) {
        if (c == '\b') {
            QTest::keyClick(field, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(field, QString(c));
        }
    }
    if (finish == ReturnKey) {
        QTest::keyClick(field, Qt::Key_Return);
    }
    if (finish == FocusLeaves) {
        w.other->setFocus();
        QTRY_VERIFY(w.other->hasFocus());
    }
    QCOMPARE(w.events, events);
    // Skips the 7 characters of "change ", so "change 100" gives "100". Every row must therefore
    // expect at least one event, and its last must be a change.
    QCOMPARE(w.box->Text(), events.last().mid(7));
}

// A caret that blinks repaints the field twice a second, and Qt's line edit measures all of
// its text at every repaint: with a long text the caret stays lit instead, for as long as
// the field has the focus and the long text.
void ControlsTest::longTextKeepsTheCaretLit() {
    QStyleHints* hints = QGuiApplication::styleHints();
    const int flashTime = hints->cursorFlashTime();
    // If the caret did not blink to begin with, a flash time of 0 later on would prove nothing.
    QVERIFY(flashTime > 0);
    Window w(Sizes);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QLineEdit* field = w.box->lineEdit();
    QTRY_VERIFY(field->hasFocus());

    // Pasting brings in the million characters as one edit. Selecting everything first makes the
    // paste replace the old text, so the size comes out exact.
    QGuiApplication::clipboard()->setText(QString(1000000, 'x'));
    QTest::keySequence(field, QKeySequence::SelectAll);
    QTest::keySequence(field, QKeySequence::Paste);
    QCOMPARE(w.box->Text().size(), 1000000);
    QCOMPARE(hints->cursorFlashTime(), 0);

    w.other->setFocus();
    QTRY_VERIFY(w.other->hasFocus());
    // The flash time belongs to the whole application, so the usual value has to return while
    // another field has the focus, and go to 0 again when the long text regains it.
    QCOMPARE(hints->cursorFlashTime(), flashTime);
    w.box->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(hints->cursorFlashTime(), 0);

    // A short text blinks again, while the field keeps the focus.
    QTest::keySequence(field, QKeySequence::SelectAll);
    QTest::keyClicks(field, "24");
    QCOMPARE(w.box->Text(), "24");
    QCOMPARE(hints->cursorFlashTime(), flashTime);
}

void ControlsTest::textHasNoLengthLimit() {
    TfrxComboBox box;
    const QString text(100000, 'x');
    // QLineEdit holds 32767 characters by default, so 100000 would come back cut if that limit
    // were still in force.
    box.SetText(text);
    QCOMPARE(box.Text(), text);
}

void ControlsTest::toggleIsDownWhenItsClickRuns() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit;
    auto* toggle = new TSpeedButton;
    layout->addWidget(field);
    layout->addWidget(toggle);
    toggle->setText("B");
    toggle->setCheckable(true);
    QList<bool> down;
    toggle->OnClick = [&](QObject* sender) {
        // A failed comparison here leaves only the lambda, before the state is noted, so the list
        // compared below is then too short.
        QCOMPARE(sender, toggle);
        down << toggle->Down();
    };
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTest::mouseClick(toggle, Qt::LeftButton);
    QTest::mouseClick(toggle, Qt::LeftButton);
    // The handler sees the state after the click: down after the first, up after the second.
    QCOMPARE(down, (QList<bool>{true, false}));
    QVERIFY(field->hasFocus()); // a speed button takes no focus
}

void ControlsTest::everyPostedMessageIsDelivered() {
    constexpr int WM_FIRST = WM_USER + 1;
    constexpr int WM_OTHER = WM_USER + 2;
    struct Receiver : QObject {
        QList<int> received;
        bool event(QEvent* e) override {
            if (IsMessage(e, WM_FIRST) || IsMessage(e, WM_OTHER)) {
                received << int(e->type());
                return true;
            }
            return QObject::event(e);
        }
    } receiver;
    // The repeated WM_FIRST messages must arrive one by one and in posting order, neither merged
    // nor moved around WM_OTHER.
    PostMessage(&receiver, WM_FIRST);
    PostMessage(&receiver, WM_FIRST);
    PostMessage(&receiver, WM_OTHER);
    PostMessage(&receiver, WM_FIRST);
    // Posting only queues: nothing arrives until processEvents runs.
    QVERIFY(receiver.received.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(receiver.received, (QList<int>{WM_FIRST, WM_FIRST, WM_OTHER, WM_FIRST}));

    receiver.received.clear();
    PostMessage(&receiver, WM_FIRST);
    PostMessage(&receiver, WM_OTHER);
    // Drops the queued WM_FIRST alone; the WM_OTHER posted after it must still arrive.
    RemovePostedMessages(&receiver, WM_FIRST);
    QCoreApplication::processEvents();
    QCOMPARE(receiver.received, QList<int>{WM_OTHER});
}

enum Control { SpeedButtonClick, ComboBoxTyping, ComboBoxPick, FontListPick };

void ControlsTest::failingHandlerShowsItsErrorAndTheControlLivesOn_data() {
    QTest::addColumn<int>("control");
    QTest::newRow("a speed button's OnClick") << int(SpeedButtonClick);
    QTest::newRow("a combo box's OnChange, typed") << int(ComboBoxTyping);
    QTest::newRow("a combo box's OnClick, picked") << int(ComboBoxPick);
    QTest::newRow("a font list's OnClick, picked") << int(FontListPick);
}

// The test's application object has no last resort, so the box comes from the control.
void ControlsTest::failingHandlerShowsItsErrorAndTheControlLivesOn() {
    QFETCH(int, control);
    Application->SetTitle("Handler test");
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new TSpeedButton;
    auto* box = new TfrxComboBox;
    auto* fonts = new TfrxFontComboBox;
    layout->addWidget(button);
    layout->addWidget(box);
    layout->addWidget(fonts);
    box->addItems(Sizes);
    int calls = 0;
    // The count goes into the message, so the box of the second failure can be told from that of
    // the first.
    const TNotifyEvent fail = [&calls](QObject*) {
        ++calls;
        throw std::runtime_error("Cannot do it " + std::to_string(calls));
    };
    button->OnClick = fail;
    // A pick raises both OnClick and OnChange, so with both failing one action would bring two
    // boxes. Only the handler under test is attached.
    box->OnChange = control == ComboBoxTyping ? fail : TNotifyEvent();
    box->OnClick = control == ComboBoxPick ? fail : TNotifyEvent();
    fonts->OnClick = fail;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Can be run twice: a second "1" makes the typed text longer and a second Down moves on
    // through the sizes, so the combo box raises its event again.
    const auto act = [&] {
        switch (control) {
        case SpeedButtonClick:
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        case ComboBoxTyping:
            box->setFocus();
            QTest::keyClick(box->lineEdit(), Qt::Key_1);
            break;
        case ComboBoxPick:
            box->setFocus();
            QTest::keyClick(box->lineEdit(), Qt::Key_Down);
            break;
        case FontListPick:
            fonts->setFocus();
            QTest::keyClick(fonts, Qt::Key_Down);
            break;
        }
    };
    // Stands ready before the first action, since the failing handler brings up its box as a
    // result of that action.
    MessageBoxWatch boxes;
    act();
    QTRY_COMPARE(boxes.Boxes.size(), 1);
    QCOMPARE(boxes.Boxes[0].caption, "Handler test");
    QCOMPARE(boxes.Boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.Boxes[0].text, "Cannot do it 1");
    // The box must be closed before the second action, because a modal box keeps input from the
    // window.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    // The window is still there, and its control raises its event again.
    QVERIFY(window.isVisible());
    act();
    QTRY_COMPARE(boxes.Boxes.size(), 2);
    QCOMPARE(boxes.Boxes[1].text, "Cannot do it 2");
    QCOMPARE(calls, 2);
}

int main(int argc, char** argv) {
    // Widgets need a living application object, so it is made before the tests and outlives them.
    BareApplication application(argc, argv);
    ControlsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_controls.moc"
