/*
 * Runs event handlers and turns what they throw into an error box.
 */
#include "platform/widgets/Handler.h"

#include "platform/widgets/TApplication.h"

#include <exception>
#include <stdexcept>

namespace gdf::platform {

void RunHandler(QObject* owner, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        if (!Application) {
            throw;
        }
        Application->ShowException(error, owner);
    } catch (...) {
        // A thrown value that is no std::exception has no message, so a general one stands in for
        // it.
        if (!Application) {
            throw;
        }
        Application->ShowException(
            std::runtime_error(TApplication::tr("Unknown error").toStdString()), owner);
    }
}

} // namespace gdf::platform
