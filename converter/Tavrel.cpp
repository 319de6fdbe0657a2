/*
 * Starts the application, shows the main window and runs the event loop until it ends. Form1 is
 * cleared before the window it points to is destroyed, which happens before application goes.
 */
#include "converter/app/Unit1.h"
#include "platform/widgets/DesktopIdentity.h"
#include "platform/widgets/TApplication.h"

#include <memory>

using namespace gdf::platform;

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    SetDesktopIdentity(
        QStringLiteral("org.example.Tavrel"),
        {QStringLiteral(":/icons/tavrel-64.png"), QStringLiteral(":/icons/tavrel-256.png")});
    using Tavrel::Form1;
    const auto form = std::make_unique<Tavrel::TForm1>();
    Form1 = form.get();
    form->show();
    const int result = application.exec();
    Form1 = nullptr;
    return result;
}
