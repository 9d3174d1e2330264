#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// The Turkish Windows code page (1254). Key codes, Chr and Asc, and old text
// files speak it; Qt's converters do not know it, so the table is our own.
namespace vb::cp1254 {

// The character of a byte. Bytes the code page leaves unassigned map to the
// control character of the same number, as the system's converter did.
QChar toUnicode(unsigned char byte);
// The byte of a character, or -1 when the code page has none.
int fromUnicode(QChar c);

QString decode(const QByteArray &bytes);
// Characters without a byte become "?".
QByteArray encode(const QString &text);

} // namespace vb::cp1254
