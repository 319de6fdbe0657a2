#pragma once

#include "ModalDialogs.h"
#include "Unit1.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using Tavrel::Form1;
using Tavrel::TForm1;
using Tavrel::WM_REBUILD;

// Counts the WM_REBUILD messages the window takes from its queue.
class RebuildCounter : public QObject {
public:
    explicit RebuildCounter(QObject* window) { window->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        Count += IsMessage(event, WM_REBUILD);
        return false;
    }
};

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

// Replaces the text of an editable box by typing: select all, then the keys.
inline void TypeInto(QComboBox* box, const QString& text) {
    QLineEdit* field = box->lineEdit();
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

inline QImage CellImage(const TForm1& form, int code) {
    return form.Cells()->at(size_t(code - FirstCode))->Image();
}

// The part of a picture where a cell stands, in the cell's own 8-bit format.
inline QImage Region(const QImage& picture, QPoint at, QSize size) {
    return picture.copy(QRect(at, size)).convertToFormat(QImage::Format_Grayscale8);
}
