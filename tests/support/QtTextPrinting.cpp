/*
 * Prints Qt's texts in quotes as UTF-8, the Latin-1 overload by converting first.
 */
#include "support/QtTextPrinting.h"

#include <ostream>

QT_BEGIN_NAMESPACE

void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(QLatin1String text, std::ostream *out)
{
    PrintTo(QString(text), out);
}

QT_END_NAMESPACE
