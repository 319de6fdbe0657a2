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
    // folder opens in the folder of the last name confirmed in this run (the first time, in
    // the working folder).
    QString FileName;
    bool OverwritePrompt = false;

    // Shows the dialog modally; true with FileName set when the user confirms.
    bool Execute(QWidget* parent = nullptr);

    // Filter turned into Qt's name filters: "Font Files (*.gdf)", "All Files (*.*)".
    QStringList NameFilters() const;
};

} // namespace gdf::platform
