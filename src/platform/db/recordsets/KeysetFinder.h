#pragma once

#include "platform/db/jet/JetTranslator.h"

#include <QSet>
#include <QString>

#include <functional>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace db {

class Connection;

// Finds of a keyset recordset: the first row at or after a position (or at or before it) whose current values
// match a criterion, in the recordset's order. A criterion few rows of the table match (a code, a barcode, a name),
// or one whose matches an index range holds (the names that begin with typed letters), is answered through the
// table's indexes: its matching rowids are asked once and kept, with their positions taken
// from a rowid -> position map built on the first find. A criterion that many rows match is tested on the
// recordset's own rows in growing batches from the start position, so that the cost follows the distance to the
// match rather than the size of the table. Rows of the table outside the keyset (added elsewhere) are never found.
// A criterion comes with its literals taken out where it can (JetTranslator::boundExpression): its statements are
// the same for every value, prepared once on the connection, and a shape (a look-up by code) that the index answered
// with a few rows is asked of the index at once the next time, one statement per find.
class KeysetFinder
{
public:
    // table: the qualified table; fields: "rowid AS vr_rowid, column AS field, ..." so that a criterion may name the
    // recordset's fields, or "" when the fields are the table's columns under their own names (the criterion then
    // reads the table itself, which the engine prepares faster); rowids: the recordset's keyset, which the finder
    // reads but never changes.
    KeysetFinder(Connection &connection, QString schema, QString table, QString fields,
                 const std::vector<qint64> &rowids);

    // step +1 searches forward from start, -1 backward; usable() rejects positions that cannot be current (the
    // deleted current row, rows gone from the file). Returns the position, or -1.
    // The criterion's literals are bound to its placeholders, so that its statements serve every value of its shape.
    int find(const TranslatedCriterion &criterion, int start, int step, const std::function<bool(int)> &usable);
    // The keyset's positions moved (a row left or was appended): the position map is rebuilt on the next find.
    void positionsChanged() { m_mapBuilt = false; }

    static constexpr int kFewMatches = 1000;
    static constexpr int kIndexedMatches = 100000;

private:
    enum class Matches { Kept, Many, NotFewByIndex };
    // The rowids the criterion matches, into m_matches: Kept, or Many where more than kFewMatches rows match and no
    // index range serves them. fewByIndexOnly: gives up (NotFewByIndex) past kFewMatches or at a row a scan reads.
    Matches loadMatches(const TranslatedCriterion &criterion, bool fewByIndexOnly);
    // The SQL of the matches (batch 0) or of a batch of rowids tried, made once per criterion shape.
    const QString &sqlOf(const TranslatedCriterion &criterion, int batch);
    void buildMap();
    int fromMatches(int start, int step, const std::function<bool(int)> &usable);
    // most: the rows tried before giving up (-1 when none is found among them).
    int byBatches(const TranslatedCriterion &criterion, int start, int step, const std::function<bool(int)> &usable,
                  int most = std::numeric_limits<int>::max());

    Connection &m_connection;
    QString m_schema;
    QString m_table;
    QString m_fields;
    const std::vector<qint64> &m_rowids;

    TranslatedCriterion m_criterion; // the criterion learnt
    // Shapes (the criterion's SQL) whose matches an index gave, no more than kFewMatches, the last time.
    static constexpr qsizetype kShapesNoted = 32;
    QSet<QString> m_fewByIndex;
    QString m_sqlFor;
    std::map<int, QString> m_sqls;
    qint64 m_stamp = -1;
    bool m_few = false;
    std::vector<qint64> m_matches; // sorted rowids, when m_few
    std::vector<int> m_positions;  // their positions in the keyset, sorted
    bool m_positionsFor = false;   // m_positions belong to the current map

    bool m_mapBuilt = false;
    bool m_inRowidOrder = false;                   // the keyset is sorted by rowid: no map needed
    std::vector<std::pair<qint64, int>> m_byRowid; // (rowid, position), sorted
};

} // namespace db
