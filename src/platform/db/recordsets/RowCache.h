#pragma once

#include "platform/db/base/FieldValue.h"

#include <QByteArray>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <limits>
#include <vector>

namespace db {

class Statement;

// The rows of a keyset recordset, read a window at a time and kept as the engine stored them: one buffer per
// window holds every text of its rows, so reading a row copies its bytes once, and a value is made only for the
// field that is asked for. A grid or a MoveNext loop over a million rows reads one or a few fields of each.
class RowCache
{
public:
    RowCache(int maxWindows, int rowsPerWindow) : m_maxWindows(maxWindows), m_rowsPerWindow(rowsPerWindow) {}

    void clear();
    // Takes the rows the statement returns: the rowid first, then fieldCount values; rows: about how many come.
    // Every row, unless they fill the window's bytes: the first rows are taken then, the others left.
    void load(Statement &read, int fieldCount, int rows = 0);
    // The same for at most maxRows rows, their rowids appended to `rowids` in the statement's order: true when the
    // statement had no more, false when a row beyond them is waiting (it is not taken; fewer than maxRows may have
    // been taken, when they filled the window's bytes). A select in rowid order ends at the first row above
    // highestRowid, which is not taken either: the engine then compares no bound.
    bool loadFirst(Statement &read, int fieldCount, int maxRows, std::vector<qint64> &rowids,
                   qint64 highestRowid = std::numeric_limits<qint64>::max());
    bool contains(qint64 rowid) const { return find(rowid).window >= 0; }

    // Where a row's values lie (window < 0: not there), so that the fields of one row are read without looking the
    // row up again; valid while the epoch, which moves whenever the cache lets rows go, stays the same.
    struct Place
    {
        int window = -1;
        int firstCell = 0;
    };
    Place find(qint64 rowid) const;
    // The row after the one found at place, when it is the given rowid (a walk's next row); window < 0 otherwise.
    Place next(Place place, qint64 rowid) const
    {
        if (place.window < 0 || place.window >= int(m_windows.size()))
            return {};
        const Window &window = m_windows[std::size_t(place.window)];
        const std::size_t row = std::size_t(place.firstCell / std::max(1, m_fieldCount)) + 1;
        if (m_fieldCount == 0 || row >= window.rowids.size() || window.rowids[row] != rowid)
            return {};
        return {place.window, place.firstCell + m_fieldCount};
    }
    quint64 epoch() const { return m_epoch; }
    // The stored form (Null, qlonglong, double, QString, QByteArray) of a field of the row found there.
    QVariant value(Place place, int field) const
    {
        const Window &window = m_windows[std::size_t(place.window)];
        return valueOf(window, window.cells[std::size_t(place.firstCell + field)]);
    }
    // What the program reads of it as a field of the given type (fromStorage): made at once where the stored form
    // already is that value, rather than made as stored and then looked at again.
    QVariant value(Place place, int field, FieldType type) const;

private:
    struct Cell
    {
        union
        {
            qint64 integer;
            double real;
            struct
            {
                quint32 offset;
                quint32 size;
            } bytes;
        };
        int type = 0; // an engine type code (SQLITE_INTEGER ...)
    };
    struct Window
    {
        QByteArray bytes;
        std::vector<Cell> cells; // row after row, m_fieldCount each
        // The rows' rowids in the order read; most windows read them in ascending order (a window of a long walk,
        // a look-up of listed rowids), and are searched by halves.
        std::vector<qint64> rowids;
        bool ascending = true;
        qint64 lowest = 0;
        qint64 highest = -1;
    };
    QVariant valueOf(const Window &window, const Cell &cell) const;
    bool take(Statement &read, int fieldCount, int maxRows, int expectedRows, std::vector<qint64> *rowids,
              qint64 highestRowid = std::numeric_limits<qint64>::max());

    int m_maxWindows;
    int m_rowsPerWindow;
    // The values the windows hold at most, whatever their shape: a long walk's stretches are big windows, and
    // memory a walk has already passed over is better reused than held. The texts are bounded as well: a row may
    // be as large as the engine lets one be (see EngineLimits), and a window of a stretch stops taking rows once it
    // holds kMostWindowBytes (a window of listed rows, 64 at most, stays below it).
    static constexpr std::size_t kMostCells = 65536;
    static constexpr qsizetype kMostBytes = 8 * 1024 * 1024;
    static constexpr qsizetype kMostWindowBytes = 4 * 1024 * 1024;
    std::size_t m_heldCells = 0;
    qsizetype m_heldBytes = 0;
    int m_fieldCount = 0;
    std::vector<Window> m_windows;
    // Windows let go, whose memory the next ones reuse: a long walk reads window after window, and memory taken
    // afresh for each costs more than reading its rows.
    std::vector<Window> m_spares;
    quint64 m_epoch = 0;
};

} // namespace db
