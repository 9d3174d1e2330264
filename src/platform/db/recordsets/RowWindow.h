#pragma once

#include "platform/db/recordsets/KeysetLayout.h"
#include "platform/db/recordsets/RowCache.h"

#include <QString>
#include <QVariant>

#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace db {

class Connection;
class Statement;

// The rows of a keyset read around the positions asked for, kept in a bounded cache of windows: a window of listed
// rows is read by their rowids, and a long walk through rows in the table's order is read a stretch of the table
// at a time. The windows hold every field until a long walk shows which fields are read (a loop summing one field,
// a grid showing a few columns of a wide table); a field asked for later is added again.
//
// It knows rows by rowid only: whether a row is still there, deleted or withdrawn is the recordset's to say.
class RowWindow
{
public:
    static constexpr int kWindowRows = 64;

    // The fields and the table the windows read from now on; they hold every field until a long walk narrows them.
    void useFields(const std::vector<KeysetColumn> &columns, std::shared_ptr<const KeysetLayout> layout, QString table);
    // The same fields read again from the start (a Requery): the windows go back to holding every field.
    void restart();
    void clear() { m_rows.clear(); }

    // The columns a window reads, as a select lists them after the rowid.
    const QString &columnList() const { return m_windowColumns; }
    // A long walk has shown itself: its rows are better read a stretch at a time, with the fields it reads.
    bool walking() const { return m_windowsRead >= kWindowsBeforeNarrowing; }
    int stretchRows() const; // the rows a long walk reads at once

    void readField(int index); // notes it read, and adds it to the windows when they leave it out
    // Takes at most maxRows rows of a select of the rowid and columnList() as a window, their rowids appended to
    // `rowids`: true when the select had no more. A select in rowid order ends at the first row above highestRowid.
    bool loadFirst(Statement &read, int maxRows, std::vector<qint64> &rowids,
                   qint64 highestRowid = std::numeric_limits<qint64>::max());
    // Reads the window of listed rows around position.
    void load(Connection &connection, const std::vector<qint64> &rowids, int position);

    bool holdsEveryField() const { return m_windowFields.size() == m_quoted.size(); }
    bool contains(qint64 rowid) const { return m_rows.contains(rowid); }
    RowCache::Place find(qint64 rowid) const { return m_rows.find(rowid); }
    RowCache::Place next(RowCache::Place place, qint64 rowid) const { return m_rows.next(place, rowid); }
    quint64 epoch() const { return m_rows.epoch(); }
    // The stored form of a field of the row found at place; the field must have been read (readField) first.
    QVariant value(RowCache::Place place, int index) const
    {
        return m_rows.value(place, m_windowSlot[std::size_t(index)]);
    }
    // The same as the program reads it, a field of the given type.
    QVariant value(RowCache::Place place, int index, FieldType type) const
    {
        return m_rows.value(place, m_windowSlot[std::size_t(index)], type);
    }

private:
    void setWindowFields(std::vector<int> fields); // none: every field, as the layout reads them
    const QString &readSql(int places);            // places: a power of two up to a window's rows

    // Rows a long walk reads at once from a stretch of the table: more where the windows hold few fields, so that a
    // walk reading one field of a million rows makes few statements, each a read transaction of its own.
    static constexpr int kStretchRows = 512;
    static constexpr int kStretchCells = 16384;
    static constexpr int kMostStretchRows = 4096;
    static constexpr int kWindowsBeforeNarrowing = 4;
    static constexpr int kJumpRows = 1; // the rows read for a row far from those read last

    std::vector<QString> m_quoted; // the fields' columns, quoted
    std::shared_ptr<const KeysetLayout> m_layout;
    QString m_table;
    QString m_windowColumns;
    QString m_readSql;
    QString m_rangeSql;
    std::array<QString, 7> m_readSqls; // by the places' power of two, made once per set of window fields
    std::vector<int> m_windowFields;   // field indexes, in the order a window holds them
    std::vector<int> m_windowSlot;     // field -> its place in a window, -1 when windows leave it out
    std::vector<bool> m_fieldRead;     // fields read since the open
    int m_windowsRead = 0;
    int m_lastFirst = -1; // the positions the window read last held: [m_lastFirst, m_lastEnd), -1 before any
    int m_lastEnd = -1;
    RowCache m_rows{32, kWindowRows};
};

} // namespace db
