#pragma once

#include <QChar>
#include <QString>

// The Turkish regional settings the runtime formats with, fixed here so that
// the machine's own locale never changes a number or a date.
namespace vb::turkish {

inline constexpr QChar decimalSeparator{u','};
inline constexpr QChar groupSeparator{u'.'};
inline constexpr QChar dateSeparator{u'.'};
inline constexpr QChar timeSeparator{u':'};

// month 1..12
QString monthName(int month);
QString monthAbbreviation(int month);
// dayOfWeek as QDate counts it: 1 = Monday .. 7 = Sunday
QString dayName(int dayOfWeek);
QString dayAbbreviation(int dayOfWeek);
// Month number (1..12) of a full or abbreviated Turkish month name, 0 if none.
int monthFromName(const QString &name);

} // namespace vb::turkish
