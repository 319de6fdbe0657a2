/*
 * Carries bare message numbers through Qt's event queue, with the number itself as the event type.
 */
#include "platform/widgets/TMessages.h"

#include <QCoreApplication>
#include <QEvent>

namespace gdf::platform {

void PostMessage(QObject* window, int message) {
    Q_ASSERT(message >= QEvent::User && message <= QEvent::MaxUser);
    // The queue owns the event from here on and deletes it after delivery.
    QCoreApplication::postEvent(window, new QEvent(QEvent::Type(message)));
}

void RemovePostedMessages(QObject* window, int message) {
    QCoreApplication::removePostedEvents(window, message);
}

bool IsMessage(const QEvent* event, int message) {
    return event->type() == QEvent::Type(message);
}

} // namespace gdf::platform
