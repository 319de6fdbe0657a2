/*
 * Runs a Qt save dialog set up from the object's fields and puts the chosen name back into
 * FileName. Execute has NameFilters turn the "description|patterns" list into Qt's form. A
 * cancelled dialog leaves FileName as it was.
 */
#include "TSaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>

QStringList TSaveDialog::NameFilters() const {
    QStringList filters;
    const QStringList parts = Filter.split('|');
    // Takes the parts in pairs: a last part without a partner is dropped, and an empty Filter
    // gives no filters.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        // "Fonts|*.a;*.b" becomes "Fonts (*.a *.b)"; a description that already has a parenthesis
        // is passed on unchanged, and its patterns part is not used.
        filters << (description.contains('(')
                        ? description
                        : QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return filters;
}

bool TSaveDialog::Execute(QWidget* parent) {
    QFileDialog dialog(parent, Title);
    // Qt's own dialog: the same on every desktop, and one a test can drive.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !OverwritePrompt);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(DefaultExt);
    if (const QStringList filters = NameFilters(); !filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!FileName.isEmpty()) {
        const QFileInfo proposed(FileName);
        // A relative name proposes only its last part and sets no folder.
        if (proposed.isAbsolute())
            dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    return true;
}
