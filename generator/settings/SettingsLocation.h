#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace gdf::generator {

// Which settings.ini Ondrix reads, writes and resets; chosen once, when the form is created.
//
// The file beside the executable (appDir, ending with the path delimiter, followed by
// "settings.ini") as long as the program may write there: a settings.ini there that it may
// write, or else a folder it may create files in. Where the folder refuses it, as /usr/bin
// does after a system-wide install, the write goes to the user's own store instead, as Windows
// redirects a write into a protected folder: $XDG_CONFIG_HOME/Ondrix/settings.ini, or
// $HOME/.config/Ondrix/settings.ini where XDG_CONFIG_HOME is unset, empty or not an absolute
// path. A folder that is missing or no folder at all, or an environment with no absolute home,
// keeps the file beside the executable, so that writing it fails naming that file.
QString ChooseSettingsFile(const QString& appDir, const QProcessEnvironment& environment);

// Creates the missing folders above the settings file, each one for its owner only; raises
// EFCreateError naming the settings file and the system's reason when one cannot be made.
void CreateSettingsFolder(const QString& fileName);

// Deletes the settings file. Where its folder refuses the deletion but the file itself may be
// written (a writable settings.ini in a read-only folder), the file is emptied instead, which
// reads as no file. Any other failure, no file included, is ignored.
void RemoveSettingsFile(const QString& fileName);

} // namespace gdf::generator
