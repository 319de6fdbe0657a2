#pragma once

#include <QString>

// The name with ".gdf" appended unless its extension already is ".gdf" in any
// case of A to Z. The extension starts at the last dot after the last "/";
// backslashes and colons are ordinary characters of a name here.
QString ForceGdfExtension(const QString& fileName);
