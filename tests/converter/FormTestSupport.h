#pragma once

#include "Unit1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

using Tavrel::Form1;
using Tavrel::TForm1;
using Tavrel::WM_REBUILD;

// Runs `act` on the next modal widget of type T, from inside its modal loop. It polls
// without blocking, so the widget may come up at any later point of the test.
template <typename T> void WhenModal(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act, ticks = 0]() mutable {
        T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!modal && ++ticks < 1000)
            return;
        timer->stop();
        timer->deleteLater();
        if (!modal)
            QTest::qFail("no modal widget came up", __FILE__, __LINE__);
        else
            act(modal);
    });
    timer->start();
}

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
