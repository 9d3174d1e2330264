#pragma once

#include <QDateTime>
#include <QString>

namespace vb {

// Date side of Format, with Turkish names and separators. Named formats:
// "General Date" (as CStr), "Long Date" ("14 Aralık 2026 Pazartesi"),
// "Medium Date" ("14 Ara 26"), "Short Date" ("14.12.2026"), "Long Time"
// ("13:05:00"), "Medium Time" ("01:05 ÖS"), "Short Time" ("13:05").
// Custom patterns, letters in either case:
//   d dd ddd dddd   day, two-digit day, weekday abbreviation, weekday name
//   ddddd dddddd    short and long date       c  general date
//   m mm mmm mmmm   month, or minutes right after h/hh or right before s/ss
//   yy yyyy y       year, day of the year      q  quarter
//   w ww            weekday number (Sunday 1), week of the year
//   h hh n nn s ss  hour, minute, second       ttttt  long time
//   AM/PM am/pm A/P a/p AMPM  twelve-hour clock with that marker
//   /  the date separator "."   :  the time separator ":"
//   "text" and \c literal; any other character stands for itself.
// On a Turkish system the runtime printed "/" as the regional date separator,
// so "dd/mm/yyyy" gives "14.12.2026" on receipts and invoices. Query date
// literals, which must read month/day/year with "/", are put together from
// "mm", "/" (as plain text, not a format) and "dd", and are not affected.
QString FormatDate(const QDateTime &moment, const QString &format);

// True when `format` names a date format or holds date or time letters.
bool IsDateFormat(const QString &format);

} // namespace vb
