/*
 * Shows a modal information box, titled by the TApplication object where one exists, and returns
 * once it is closed.
 */
#include "ShowMessage.h"

#include "TApplication.h"

#include <QMessageBox>

void ShowMessage(const QString& message) {
    const QString caption = Application ? Application->Title() : QApplication::applicationName();
    QMessageBox box(QMessageBox::Information, caption, message, QMessageBox::Ok);
    box.exec();
}
