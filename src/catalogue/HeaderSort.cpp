#include "catalogue/HeaderSort.h"

#include "common/ResumeNext.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"

namespace catalogue {

qsizetype indexOutsideQuotes(const QString &text, const QString &word)
{
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            // A doubled quote inside a literal is one quote character; the literal goes on.
            if (c == quote) {
                if (i + 1 < text.size() && text.at(i + 1) == quote)
                    ++i;
                else
                    quote = QChar();
            }
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (QStringView(text).mid(i).startsWith(word))
            return i;
    }
    return -1;
}

QString sortedRecordSource(const QString &recordSource, const QString &field)
{
    const qsizetype orderBy = indexOutsideQuotes(recordSource, QStringLiteral(" Order By"));
    const QString base = orderBy >= 0 ? recordSource.left(orderBy + 1) : recordSource + QLatin1Char(' ');
    const bool descending = indexOutsideQuotes(recordSource, QStringLiteral(" DESC")) >= 0;
    return base + QStringLiteral("Order By ") + field + (descending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

void resortList(db::DataControl &list, const QString &field)
{
    const QString previous = list.RecordSource();
    list.setRecordSource(sortedRecordSource(previous, field));
    try {
        list.Refresh();
    } catch (const std::exception &) {
        // A sort that cannot run is no news to the user.
        list.setRecordSource(previous);
        common::ResumeNext({[&] { list.Refresh(); }});
    }
}

} // namespace catalogue
