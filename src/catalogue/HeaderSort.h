#pragma once

#include <QString>

namespace db {
class DataControl;
}

namespace catalogue {

// The record source of a list after a tap on a column heading: its " Order By" clause replaced by one on the
// tapped column's field, descending unless the source held " DESC", so that the direction alternates with every
// tap. Both words are looked for outside quoted literals only, so a group or title that contains them (a group
// named "Ali'nin DESC") changes nothing. A source without " Order By" gets one appended.
QString sortedRecordSource(const QString &recordSource, const QString &field);

// The order words a list writes, and how both words are looked for in its record source. Lists whose sources
// other screens build look for them without regard to case, as the database reads them.
struct OrderWords
{
    QString ascending;
    QString descending;
    Qt::CaseSensitivity sensitivity = Qt::CaseSensitive;
};
QString sortedRecordSource(const QString &recordSource, const QString &field, const OrderWords &words);

// Gives a list another record source, keeping the values bound to it, and refreshes it. A source that cannot run
// puts the previous one back and refreshes that: the list keeps showing the rows it showed.
void requeryOrRestore(db::DataControl &list, const QString &source);

// Re-sorts a list by a tapped heading's field. A sort that cannot run puts the previous source back and
// refreshes it: the list keeps showing the rows it showed.
void resortList(db::DataControl &list, const QString &field);

// The position of the first `word` (compared exactly unless told otherwise) outside '...' and "..." literals, -1 when
// there is none.
qsizetype indexOutsideQuotes(const QString &text, const QString &word,
                             Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);

} // namespace catalogue
