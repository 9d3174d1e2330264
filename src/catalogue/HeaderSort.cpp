/*
 * Rewrites a list's SQL text to sort by another field and runs it with a way back. resortList
 * passes the control's current source through sortedRecordSource and hands the result to
 * requeryOrRestore. The direction is read from the source text itself, so no separate sort state
 * is kept.
 */
#include "catalogue/HeaderSort.h"

#include "core/base/ResumeNext.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"

namespace catalogue {

qsizetype indexOutsideQuotes(const QString &text, const QString &word, Qt::CaseSensitivity sensitivity)
{
    // Null outside a literal, otherwise the quote that opened it; the other kind of quote is then
    // plain text.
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
        if (QStringView(text).mid(i).startsWith(word, sensitivity))
            return i;
    }
    return -1;
}

QString sortedRecordSource(const QString &recordSource, const QString &field)
{
    return sortedRecordSource(recordSource, field, {QStringLiteral("ASC"), QStringLiteral("DESC")});
}

QString sortedRecordSource(const QString &recordSource, const QString &field, const OrderWords &words)
{
    const qsizetype orderBy = indexOutsideQuotes(recordSource, QStringLiteral(" Order By"), words.sensitivity);
    // The cut keeps the blank before "Order By", so both branches end in one. A source ending in
    // "Order By StokAdi ASC", sorted on StokKod, ends in "Order By StokKod DESC", and the next tap
    // gives ASC.
    const QString base = orderBy >= 0 ? recordSource.left(orderBy + 1) : recordSource + QLatin1Char(' ');
    const bool descending = indexOutsideQuotes(recordSource, QLatin1Char(' ') + words.descending, words.sensitivity)
                            >= 0;
    return base + QStringLiteral("Order By ") + field + QLatin1Char(' ')
           + (descending ? words.ascending : words.descending);
}

void requeryOrRestore(db::DataControl &list, const QString &source)
{
    const QString previous = list.RecordSource();
    // Read before the source is replaced, since both the new and the restored source need them.
    const QVariantList parameters = list.parameters();
    list.setRecordSource(source, parameters);
    try {
        list.Refresh();
    } catch (const std::exception &) {
        // A sort that cannot run is no news to the user.
        list.setRecordSource(previous, parameters);
        core::ResumeNext({[&] { list.Refresh(); }});
    }
}

void resortList(db::DataControl &list, const QString &field)
{
    requeryOrRestore(list, sortedRecordSource(list.RecordSource(), field));
}

} // namespace catalogue
