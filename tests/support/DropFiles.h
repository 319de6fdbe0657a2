#pragma once

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

// Drags a file onto the middle of a window and drops it there, as a file manager does: a
// text/uri-list of one file:// URL, the enter event first and, when the window takes it, the
// drop. Gives whether the window took the drag.
inline bool DropMimeData(QWidget* window, QMimeData& data);

inline bool DropFile(QWidget* window, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    return DropMimeData(window, data);
}

// The same with the text/uri-list as the file manager's bytes, which a QUrl may not hold (a
// name that is no UTF-8).
inline bool DropUriList(QWidget* window, const QByteArray& uriList) {
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uriList);
    return DropMimeData(window, data);
}

inline bool DropMimeData(QWidget* window, QMimeData& data) {
    const QPointF at = QPointF(window->width() / 2.0, window->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    return true;
}
