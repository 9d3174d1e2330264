#pragma once

#include <QString>
#include <QStringList>

namespace vb {

// Splits a format at ";" outside quoted text and escapes.
QStringList SplitFormatSections(const QString &format);
// Length of the literal starting at format[i] when it is a quoted text or an
// escaped character, 0 otherwise; the literal's text goes to `text`.
int ReadFormatLiteral(const QString &format, int i, QString &text);

} // namespace vb
