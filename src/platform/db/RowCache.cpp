/*
 * Keeps windows of SQLite rows as typed cells and turns a cell into a QVariant only when value()
 * asks for it. load() appends one window per call and records in rows_ where each rowid's cells
 * begin; value() follows that place to the window and the cell. The two containers must be emptied
 * together, since a place is a pair of indexes into the windows.
 */
#include "RowCache.h"

#include "Statement.h"

#include <sqlite3.h>

namespace db {

void RowCache::clear()
{
    windows_.clear();
    rows_.clear();
}

void RowCache::load(Statement &read, int fieldCount)
{
    // Grids scroll back and forth; a bounded cache keeps memory flat on big tables.
    if (int(windows_.size()) >= maxWindows_ || fieldCount != fieldCount_)
        clear();
    fieldCount_ = fieldCount;
    if (rows_.isEmpty())
        rows_.reserve(qsizetype(maxWindows_) * rowsPerWindow_);
    sqlite3_stmt *stmt = read.handle();
    Window window;
    // Sized for a full window of rows; the texts grow from the size the previous window needed.
    window.cells.reserve(std::size_t(fieldCount) * std::size_t(rowsPerWindow_));
    window.bytes.reserve(windows_.empty() ? 4096 : windows_.back().bytes.size());
    // Taken before the push_back below, so it is the index this window will have. A statement
    // without rows still adds an empty window, which counts towards maxWindows_.
    const int windowIndex = int(windows_.size());
    while (read.next()) {
        const qint64 rowid = sqlite3_column_int64(stmt, 0);
        // With three fields, the second row begins at cell 3 and its field 2 is cell 5. A rowid
        // loaded again points to its newer cells from here on.
        rows_.insert(rowid, {windowIndex, int(window.cells.size())});
        for (int i = 1; i <= fieldCount; ++i) {
            Cell cell;
            cell.type = sqlite3_column_type(stmt, i);
            switch (cell.type) {
            case SQLITE_INTEGER:
                cell.integer = sqlite3_column_int64(stmt, i);
                break;
            case SQLITE_FLOAT:
                cell.real = sqlite3_column_double(stmt, i);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void *data = cell.type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_column_text(stmt, i))
                                                            : sqlite3_column_blob(stmt, i);
                // Asked after the text call, so that it is the size of the UTF-8 form SQLite has
                // just produced.
                const int size = sqlite3_column_bytes(stmt, i);
                // An offset stays right when the append below moves the buffer; a pointer would
                // not.
                cell.bytes.offset = quint32(window.bytes.size());
                cell.bytes.size = quint32(size);
                window.bytes.append(static_cast<const char *>(data), size);
                break;
            }
            default:
                cell.integer = 0;
                break;
            }
            window.cells.push_back(cell);
        }
    }
    windows_.push_back(std::move(window));
}

QVariant RowCache::valueOf(const Window &window, const Cell &cell) const
{
    switch (cell.type) {
    case SQLITE_INTEGER:
        return qlonglong(cell.integer);
    case SQLITE_FLOAT:
        return cell.real;
    case SQLITE_TEXT:
        return QString::fromUtf8(window.bytes.constData() + cell.bytes.offset, qsizetype(cell.bytes.size));
    case SQLITE_BLOB:
        return window.bytes.mid(cell.bytes.offset, cell.bytes.size);
    default:
        return {};
    }
}

QVariant RowCache::value(qint64 rowid, int field) const
{
    const Place place = rows_.value(rowid);
    const Window &window = windows_[std::size_t(place.window)];
    return valueOf(window, window.cells[std::size_t(place.firstCell + field)]);
}

} // namespace db
