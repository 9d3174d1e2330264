#pragma once

#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <QVector>

#include <vector>

namespace db {

class Statement;

// The rows of a keyset recordset, read a window at a time and kept as the engine stored them: one buffer per
// window holds every text of its rows, so reading a row copies its bytes once, and a value is made only for the
// field that is asked for. A grid or a MoveNext loop over a million rows reads one or a few fields of each.
class RowCache {
public:
    RowCache(int maxWindows, int rowsPerWindow) : maxWindows_(maxWindows), rowsPerWindow_(rowsPerWindow) {}

    void clear();
    // Takes every row the statement returns: the rowid first, then fieldCount values.
    void load(Statement &read, int fieldCount);
    bool contains(qint64 rowid) const { return rows_.contains(rowid); }
    // The stored form (Null, qlonglong, double, QString, QByteArray); the row must be there.
    QVariant value(qint64 rowid, int field) const;

private:
    struct Cell {
        union {
            qint64 integer;
            double real;
            struct {
                quint32 offset;
                quint32 size;
            } bytes;
        };
        int type = 0; // an engine type code (SQLITE_INTEGER ...)
    };
    struct Window {
        QByteArray bytes;
        std::vector<Cell> cells; // row after row, fieldCount_ each
    };
    struct Place {
        int window = 0;
        int firstCell = 0;
    };
    QVariant valueOf(const Window &window, const Cell &cell) const;

    int maxWindows_;
    int rowsPerWindow_;
    int fieldCount_ = 0;
    std::vector<Window> windows_;
    QHash<qint64, Place> rows_;
};

} // namespace db
