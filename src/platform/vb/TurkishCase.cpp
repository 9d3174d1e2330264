#include "platform/vb/TurkishCase.h"

namespace vb {

// Only the dotted and dotless i differ from Unicode's default case mapping;
// every other letter, Turkish ones included, maps one to one.
QChar UCaseChar(QChar c)
{
    if (c == u'i')
        return QChar(u'İ');
    if (c == u'ı')
        return QChar(u'I');
    return c.toUpper();
}

QChar LCaseChar(QChar c)
{
    if (c == u'I')
        return QChar(u'ı');
    if (c == u'İ')
        return QChar(u'i');
    return c.toLower();
}

QString UCase(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = UCaseChar(c);
    return out;
}

QString LCase(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = LCaseChar(c);
    return out;
}

} // namespace vb
