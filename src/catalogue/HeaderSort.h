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

// Re-sorts a list by a tapped heading's field. A sort that cannot run puts the previous source back and
// refreshes it: the list keeps showing the rows it showed.
void resortList(db::DataControl &list, const QString &field);

// The position of the first `word` (compared exactly) outside '...' and "..." literals, -1 when there is none.
qsizetype indexOutsideQuotes(const QString &text, const QString &word);

} // namespace catalogue
