#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace gdf::converter {

// The second item of the test-text box: "Right now it's " and the time as d mmm yyyy
// hh:nn:ss, the month by the locale's abbreviated name, hours 00 to 23.
QString RightNowText(const QDateTime& now, const QLocale& locale);

} // namespace gdf::converter
