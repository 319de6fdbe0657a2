/*
 * Both functions run one modal box, which blocks in exec until it is dismissed and differs only in
 * its icon.
 */
#include "platform/widgets/ShowMessage.h"

#include "platform/widgets/KeepOverOwner.h"
#include "platform/widgets/TApplication.h"

#include <QMessageBox>

namespace gdf::platform {

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& message) {
    // Application is null outside the TApplication's lifetime, so Qt's application name stands in.
    const QString caption = Application ? Application->Title() : QApplication::applicationName();
    QMessageBox box(icon, caption, message, QMessageBox::Ok, TApplication::BoxOwner());
    KeepOverOwner(&box);
    box.exec();
}

} // namespace

void ShowMessage(const QString& message) {
    ShowBox(QMessageBox::Information, message);
}

void ShowWarning(const QString& message) {
    ShowBox(QMessageBox::Warning, message);
}

} // namespace gdf::platform
