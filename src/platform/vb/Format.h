#pragma once

#include <QString>
#include <QVariant>

namespace vb {

// The forms runtime's Format with the Turkish number and date conventions.
// Numbers round half away from zero. An empty format gives the value's CStr.
//
// What a value is decides how the format reads: numbers and numeric texts
// ("1.234,56", "12,5") go through the number formats of NumberFormat.h, dates
// and texts that hold a date through the date formats of DateFormat.h (so
// "dd/mm/yyyy" gives "14.12.2026"). A number meets a date format only as a day
// number, a date meets a number format only as its day number. Any other text
// comes back unchanged, and Null gives "" (or the fourth section of the format).
QString Format(const QVariant &value, const QString &format = QString());

} // namespace vb
