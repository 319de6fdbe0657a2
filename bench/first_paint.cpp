// gdf_first_paint WINDOW FD: starts as Tavrel or Ondrix does (WINDOW tavrel or ondrix), or
// as a plain Qt program with an empty window of Tavrel's size (empty) or one that shows a
// line of text in an edit box (text), the least a window with text costs Qt, whose font
// database reads every installed face; and writes one byte to
// the file descriptor FD once the window's first frame is painted, then ends at once. The
// first-paint benchmarks time it from the exec to that byte.
#include "converter/app/ConverterWindow.h"
#include "generator/app/GeneratorWindow.h"
#include "platform/widgets/TApplication.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

// Reports once the first paint and the backing store's flush after it are done: the flush
// follows the paint events in the same pass, before the posted call runs.
class FirstPaintReport : public QObject {
public:
    explicit FirstPaintReport(int handle) : FHandle(handle) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !FSeen) {
            FSeen = true;
            const int handle = FHandle;
            QTimer::singleShot(0, qApp, [handle] {
                const char done = 'p';
                (void)write(handle, &done, 1);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int FHandle;
    bool FSeen = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    const std::string window = argv[1];
    FirstPaintReport report(std::atoi(argv[2]));
    if (window == "empty" || window == "text") {
        QApplication application(argc, argv);
        application.installEventFilter(&report);
        QWidget empty;
        empty.resize(750, 329);
        if (window == "text") {
            (new QLineEdit(QStringLiteral("The quick brown fox"), &empty))->move(8, 8);
        }
        empty.show();
        return application.exec();
    }
    gdf::platform::TApplication application(argc, argv);
    application.installEventFilter(&report);
    if (window == "tavrel") {
        const auto form = std::make_unique<Tavrel::TForm1>();
        Tavrel::Form1 = form.get();
        form->show();
        return application.exec();
    }
    gdf::platform::Application->SetTitle(gdf::platform::TApplication::tr("Ondrix"));
    Ondrix::TForm1 form;
    Ondrix::Form1 = &form;
    form.show();
    form.activateWindow();
    return application.exec();
}
