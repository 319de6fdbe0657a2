#pragma once

#include "BitmapImages.h"
#include "ModalDialogs.h"
#include "UserInput.h"
#include "converter/app/ConverterWindow.h"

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
        Count += gdf::platform::IsMessage(event, WM_REBUILD);
        return false;
    }
};

inline QImage CellImage(const TForm1& form, int code) {
    return gdf::platform::ImageOf(*form.Cells()->at(size_t(code - gdf::gdfont::FirstCode)));
}

// The part of a picture where a cell stands, in the cell's own 8-bit format.
inline QImage Region(const QImage& picture, QPoint at, QSize size) {
    return picture.copy(QRect(at, size)).convertToFormat(QImage::Format_Grayscale8);
}
