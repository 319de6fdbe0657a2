#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace gdf::platform {

// The save dialog of the Windows class library on Qt's own file dialog. The
// filter is in that library's form, "description|pattern|description|pattern".
class TSaveDialog {
public:
    QString Title;
    QString DefaultExt; // appended, with a dot, to a name typed without an extension
    QString Filter;
    // The proposed name before Execute, the chosen full path after it. A name without a
    // folder opens in the folder of the last file saved in this run (the first time, in the
    // working folder), and so does the name the last Execute gave when no Saved followed.
    QString FileName;
    bool OverwritePrompt = false;

    // Shows the dialog modally; true with FileName set when the user confirms.
    bool Execute(QWidget* parent = nullptr);

    // Tells that the file of FileName was written: the next dialog of this run opens in its
    // folder. A save that failed leaves the folder of the last one that worked.
    void Saved();

    // Filter turned into Qt's name filters: "Font Files (*.gdf)", "All Files (*.*)".
    QStringList NameFilters() const;

private:
    QString FUnsaved; // the name Execute gave, until Saved
};

} // namespace gdf::platform
