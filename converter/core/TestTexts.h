#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <string>

namespace gdf::converter {

// The first item of the test-text box.
QString FoxText();

// The second item: "Right now it's " and the time as d mmm yyyy  hh:nn:ss, the month by the
// locale's abbreviated name, hours 00 to 23.
QString RightNowText(const QDateTime& now, const QLocale& locale);

// A test text as the codes of the cells: the system's ANSI code page, in which the cells are
// rendered; a character that code page cannot hold becomes "?".
std::string TestTextCodes(const QString& text);

} // namespace gdf::converter
