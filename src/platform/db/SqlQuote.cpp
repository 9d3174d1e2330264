/*
 * Writes texts, typed search words and moments as pieces of SQL text.
 */
#include "platform/db/SqlQuote.h"

namespace db {

// O'Brien becomes 'O''Brien', outer quotes included.
QString quote(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : text) {
        out += c;
        if (c == QLatin1Char('\''))
            out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

// A wildcard in brackets stands for itself, so 50* becomes 50[*]. A closing bracket has no meaning
// outside a set and stays as typed.
QString likeEscape(const QString &typed)
{
    QString out;
    out.reserve(typed.size());
    for (const QChar c : typed) {
        switch (c.unicode()) {
        case '[':
        case '#':
        case '*':
        case '?':
            out += QLatin1Char('[');
            out += c;
            out += QLatin1Char(']');
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Month first, with a 24-hour clock and no fractions of a second.
QString dateLiteral(const QDateTime &moment)
{
    return QLatin1Char('#') + moment.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")) + QLatin1Char('#');
}

} // namespace db
