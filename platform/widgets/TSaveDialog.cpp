#include "platform/widgets/TSaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace gdf::platform {

QStringList TSaveDialog::NameFilters() const {
    QStringList filters;
    const QStringList parts = Filter.split('|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        filters << (description.contains('(')
                        ? description
                        : QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return filters;
}

namespace {

// The folder of the last name confirmed in any save dialog of this run, as the Windows
// common dialog remembers it; empty before the first.
QString& LastSaveFolder() {
    static QString folder;
    return folder;
}

} // namespace

bool TSaveDialog::Execute(QWidget* parent) {
    QFileDialog dialog(parent, Title);
    // Qt's own dialog: the same on every desktop, and one a test can drive.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !OverwritePrompt);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(DefaultExt);
    if (const QStringList filters = NameFilters(); !filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    const QFileInfo proposed(FileName);
    // A name with a folder of its own opens there; a bare name in the last save's folder,
    // and the first time in the working folder.
    if (!FileName.isEmpty() && proposed.isAbsolute()) {
        dialog.setDirectory(proposed.absolutePath());
    } else if (!LastSaveFolder().isEmpty()) {
        dialog.setDirectory(LastSaveFolder());
    }
    if (!FileName.isEmpty()) {
        dialog.selectFile(proposed.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    FileName = dialog.selectedFiles().constFirst();
    LastSaveFolder() = QFileInfo(FileName).absolutePath();
    return true;
}

} // namespace gdf::platform
