// Shows one of the platform's dialogs over a stand-in main window captioned "Owner", as the
// forms open them, and quits when the dialog closes. For the window tests under a window
// manager (dialogs-under-openbox.sh). Usage: show_dialogs message|error|font|save
#include "platform/widgets/ShowMessage.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TFontDialog.h"
#include "platform/widgets/TSaveDialog.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <stdexcept>

using namespace gdf::platform;

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Dialogs"));
    const QString kind = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (kind != "message" && kind != "error" && kind != "font" && kind != "save") {
        std::fprintf(stderr, "usage: show_dialogs message|error|font|save\n");
        return 2;
    }
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Owner"));
    owner.setGeometry(250, 200, 700, 400);
    owner.show();
    // As a click would, once the window manager has framed the window.
    auto* framed = new QTimer(&owner);
    QObject::connect(framed, &QTimer::timeout, &owner, [&owner, framed, kind] {
        if (owner.windowHandle()->frameMargins().isNull()) {
            return;
        }
        framed->stop();
        if (kind == "message") {
            ShowMessage(QStringLiteral("Fontfile generated!"));
        } else if (kind == "error") {
            Application->ShowException(std::runtime_error("Cannot create the file."), &owner);
        } else if (kind == "font") {
            TFontDialog dialog;
            dialog.Execute(&owner);
        } else {
            TSaveDialog dialog;
            dialog.Title = QStringLiteral("Save");
            dialog.Execute(&owner);
        }
        QCoreApplication::quit();
    });
    framed->start(50);
    return app.exec();
}
