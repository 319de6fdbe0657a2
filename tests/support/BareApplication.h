#pragma once

#include "platform/widgets/TApplication.h"

// The application object without its last resort: an exception that reaches Qt's event
// dispatch goes on out of it and fails the running case. Window and control tests run under
// it, so that an error box they see was shown by the handler that failed.
class BareApplication : public gdf::platform::TApplication {
public:
    using TApplication::TApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        return QApplication::notify(receiver, event);
    }
};
