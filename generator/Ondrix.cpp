#include "generator/app/Unit1.h"
#include "platform/widgets/DesktopIdentity.h"
#include "platform/widgets/TApplication.h"

using namespace gdf::platform;

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    SetDesktopIdentity(
        QStringLiteral("org.example.Ondrix"),
        {QStringLiteral(":/icons/ondrix-64.png"), QStringLiteral(":/icons/ondrix-256.png")});
    Application->SetTitle(TApplication::tr("Ondrix"));
    using Ondrix::Form1;
    Ondrix::TForm1 form;
    Form1 = &form;
    form.show();
    // Windows activates a program's main window when it first appears.
    form.activateWindow();
    const int result = application.exec();
    Form1 = nullptr;
    // Leaving main destroys the form, and FormDestroy writes settings.ini.
    return result;
}
