#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

// Controls driven the way a user drives them: keys and the open list, never setters.

// Chooses an entry the way a user does: open the list, move to the entry, press Return.
inline void PickFromOpenList(QComboBox* box, const QString& item) {
    const int row = box->findText(item, Qt::MatchExactly);
    QVERIFY2(row >= 0, qPrintable(item));
    box->showPopup();
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    list->setCurrentIndex(box->model()->index(row, 0));
    QTest::keyClick(list, Qt::Key_Return);
}

// Replaces the text of an edit box by typing: select all, then the keys.
inline void TypeInto(QLineEdit* field, const QString& text) {
    QVERIFY(field);
    field->setFocus();
    field->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Delete);
    } else {
        QTest::keyClicks(field, text);
    }
}

// The same for the edit box of an editable combo box.
inline void TypeInto(QComboBox* box, const QString& text) {
    TypeInto(box->lineEdit(), text);
}

// Answers a file dialog with name in its name field and Return.
inline void TypeAndAccept(QDialog* dialog, const QString& name) {
    auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(field);
    field->setText(name);
    QTest::keyClick(field, Qt::Key_Return);
}

// Presses a key where the keyboard focus is, as a user does; fails the check when no widget
// of the application has the focus.
inline void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    QVERIFY2(focused, "no widget has the keyboard focus");
    QTest::keyClick(focused, Qt::Key(key), modifiers);
}
