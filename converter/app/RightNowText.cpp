/*
 * Joins the date and time, with two spaces between them, from separately padded numbers: hour 9
 * gives "09" and year 987 gives "0987", but day 3 stays "3".
 */
#include "converter/app/RightNowText.h"

namespace gdf::converter {

QString RightNowText(const QDateTime& now, const QLocale& locale) {
    const auto twoDigits = [](int value) {
        return QStringLiteral("%1").arg(value, 2, 10, QChar('0'));
    };
    const QDate date = now.date();
    const QTime time = now.time();
    return QStringLiteral("Right now it's ") + QString::number(date.day()) + ' ' +
           locale.monthName(date.month(), QLocale::ShortFormat) + ' ' +
           QStringLiteral("%1").arg(date.year(), 4, 10, QChar('0')) + "  " +
           twoDigits(time.hour()) + ':' + twoDigits(time.minute()) + ':' + twoDigits(time.second());
}

} // namespace gdf::converter
