/*
 * Turns values into pieces of Jet SQL text: quoted strings, Like patterns with their wildcards
 * bracketed, and date literals.
 */
#include "platform/db/jet/SqlQuote.h"

namespace db {

QString quote(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : text) {
        out += c;
        // The apostrophe was already added once above, so O'Neil comes out as 'O''Neil'.
        if (c == QLatin1Char('\''))
            out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

namespace {

QString bracketed(const QString &typed, QStringView special)
{
    // One pass over the input, so the added brackets are not themselves escaped: with [#*? as
    // special, a[b* becomes a[[]b[*].
    QString out;
    out.reserve(typed.size());
    for (const QChar c : typed) {
        if (special.contains(c)) {
            out += QLatin1Char('[');
            out += c;
            out += QLatin1Char(']');
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString likeEscape(const QString &typed)
{
    return bracketed(typed, u"[#*?");
}

QString likeEscapeLiterals(const QString &typed)
{
    return bracketed(typed, u"[#");
}

QString dateLiteral(const QDateTime &moment)
{
    return QLatin1Char('#') + moment.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")) + QLatin1Char('#');
}

} // namespace db
