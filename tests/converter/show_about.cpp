// Shows the About box over a stand-in for the converter's main window, as its About button
// does, and quits when the box closes.
#include "converter/about/about.h"
#include "platform/widgets/TApplication.h"

#include <QTimer>
#include <QWidget>

#include <memory>

using namespace gdf::platform;
using namespace Tavrel;

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    QWidget owner;
    owner.setWindowTitle("Tavrel");
    owner.setGeometry(40, 40, 750, 329);
    owner.show();
    // As a click would, some time after the window is up, so that a window manager has framed
    // it and the box is centred over the frame.
    QTimer::singleShot(500, &owner, [&owner] {
        auto about = std::make_unique<TAboutForm>(&owner);
        about->ShowModal();
        QCoreApplication::quit();
    });
    return app.exec();
}
