#pragma once

#include <QChar>
#include <QString>

// Turkish upper and lower case with the dotted/dotless pairs mapped explicitly:
// i <-> İ and ı <-> I, never left to the locale.
namespace vb {

QString UCase(const QString &text);
QString LCase(const QString &text);
QChar UCaseChar(QChar c);
QChar LCaseChar(QChar c);

} // namespace vb
