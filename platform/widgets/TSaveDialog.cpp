#include "platform/widgets/TSaveDialog.h"

#include "platform/widgets/KeepOverOwner.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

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

// Icons and types of files by their names alone. Qt's own provider reads the first bytes of a
// file whose name leaves its type open, and a read of a special file waits: in /proc, the
// read of /proc/kmsg kept the window waiting for a message of the kernel.
class NameIconProvider : public QFileIconProvider {
public:
    NameIconProvider() { setOptions(DontUseCustomDirectoryIcons); }

    QIcon icon(const QFileInfo& info) const override {
        if (info.isDir() || !info.isFile()) {
            return QFileIconProvider::icon(info.isDir() ? Folder : File);
        }
        const QIcon themed = QIcon::fromTheme(TypeOf(info).iconName());
        return themed.isNull() ? QFileIconProvider::icon(File) : themed;
    }

    QString type(const QFileInfo& info) const override {
        if (!info.isFile()) {
            return QFileIconProvider::type(info);
        }
        const QMimeType mime = TypeOf(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeType TypeOf(const QFileInfo& info) const {
        return FTypes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }

    QMimeDatabase FTypes;
};

// The folder of the last file saved through any save dialog of this run, as the Windows
// common dialog remembers it; empty before the first.
QString& LastSaveFolder() {
    static QString folder;
    return folder;
}

} // namespace

bool TSaveDialog::Execute(QWidget* parent) {
    NameIconProvider icons; // outlives the dialog, which uses it until it is gone
    QFileDialog dialog(parent, Title);
    KeepOverOwner(&dialog);
    // Qt's own dialog: the same on every desktop, and one a test can drive.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialog.setIconProvider(&icons);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !OverwritePrompt);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(DefaultExt);
    if (const QStringList filters = NameFilters(); !filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    const QFileInfo proposed(FileName);
    // A name with a folder of its own opens there, unless it is the one this dialog gave for a
    // save that then failed; a bare name, and that one, in the last save's folder, and the
    // first time in the working folder.
    const bool failed = !FUnsaved.isEmpty() && FileName == FUnsaved;
    if (!FileName.isEmpty() && proposed.isAbsolute() && !failed) {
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
    FUnsaved = FileName;
    return true;
}

void TSaveDialog::Saved() {
    LastSaveFolder() = QFileInfo(FileName).absolutePath();
    FUnsaved.clear();
}

} // namespace gdf::platform
