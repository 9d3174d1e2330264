/*
 * Keeps rows read from a statement in windows, each with one byte buffer, a flat array of cells
 * and its rowids. Both loading methods go through take, which adds one window and may empty the
 * cache first. find turns a rowid into a Place, and value makes a QVariant from the cell there. A
 * Place holds indexes, so it must be dropped once clear has raised the epoch.
 */
#include "platform/db/recordsets/RowCache.h"

#include "platform/db/engine/Statement.h"

#include <sqlite3.h>

#include <algorithm>

namespace db {

void RowCache::clear()
{
    ++m_epoch;
    for (Window &window : m_windows) {
        window.bytes.resize(0); // keeps its capacity, which clear() would free
        window.cells.clear();
        window.rowids.clear();
        // The emptied windows are kept for take, which resets their order flag and bounds before
        // use.
        m_spares.push_back(std::move(window));
    }
    m_windows.clear();
    m_heldCells = 0;
    m_heldBytes = 0;
}

RowCache::Place RowCache::find(qint64 rowid) const
{
    // The latest window first: a row read again is found where it was last read.
    for (int w = int(m_windows.size()) - 1; w >= 0; --w) {
        const Window &window = m_windows[std::size_t(w)];
        // The bounds spare a search in windows that cannot hold the row.
        if (rowid < window.lowest || rowid > window.highest)
            continue;
        const auto begin = window.rowids.begin();
        const auto end = window.rowids.end();
        // Halving needs ascending rowids; a window read in another order is searched from its
        // start.
        const auto at = window.ascending ? std::lower_bound(begin, end, rowid) : std::find(begin, end, rowid);
        // The search by halves gives the first rowid not below the one wanted: 8 among 3, 7, 9
        // gives 9, hence the comparison. A hit at row 2 with five fields starts at cell 10.
        if (at != end && *at == rowid)
            return {w, int(at - begin) * m_fieldCount};
    }
    return {};
}

void RowCache::load(Statement &read, int fieldCount, int rows)
{
    // The count of rows taken never equals -1, so no row limit applies; rows merely sizes the
    // reservation.
    take(read, fieldCount, -1, rows, nullptr);
}

bool RowCache::loadFirst(Statement &read, int fieldCount, int maxRows, std::vector<qint64> &rowids, qint64 highestRowid)
{
    return take(read, fieldCount, maxRows, maxRows, &rowids, highestRowid);
}

bool RowCache::take(Statement &read, int fieldCount, int maxRows, int expectedRows, std::vector<qint64> *rowids,
                    qint64 highestRowid)
{
    // Grids scroll back and forth; a bounded cache keeps memory flat on big tables.
    if (int(m_windows.size()) >= m_maxWindows || m_heldCells >= kMostCells || m_heldBytes >= kMostBytes
        || fieldCount != m_fieldCount)
        clear();
    // One field count serves every window, since places are computed from it; that is why a
    // different count empties the cache above. The limits are also tested there, before reading,
    // so the window added now may exceed them until the next load.
    m_fieldCount = fieldCount;
    sqlite3_stmt *stmt = read.handle();
    Window window;
    if (!m_spares.empty()) {
        window = std::move(m_spares.back());
        m_spares.pop_back();
    }
    // A reused window still has its old bounds. The range 0 to -1 contains no rowid, so find
    // passes over a window that stays empty.
    window.ascending = true;
    window.lowest = 0;
    window.highest = -1;
    // Sized for the rows expected (a short list's few, a whole window when unknown); the texts grow from the size the
    // previous window needed.
    const std::size_t rows = std::size_t(expectedRows > 0 ? expectedRows : m_rowsPerWindow);
    window.cells.reserve(std::size_t(fieldCount) * rows);
    window.rowids.reserve(rows);
    window.bytes.reserve(m_windows.empty() ? std::max<qsizetype>(4096, window.bytes.capacity())
                                           : m_windows.back().bytes.size());
    bool ended = true;
    const Statement::Burst burst(read);
    for (int taken = 0; read.next(); ++taken) {
        // Tested after next() has found a row, so false means that one really waits. The bytes are
        // tested before a row is taken: the first row gets in whatever its size, and a window just
        // below the limit still takes one whole row.
        if (taken == maxRows || window.bytes.size() >= kMostWindowBytes) {
            ended = false;
            break;
        }
        const qint64 rowid = sqlite3_column_int64(stmt, 0);
        // Leaves ended true: a row above the bound counts as the end of the statement, not as one
        // waiting.
        if (rowid > highestRowid)
            break;
        // One step that does not rise, as from 9 to 7, settles the flag for the whole window.
        if (!window.rowids.empty() && rowid <= window.rowids.back())
            window.ascending = false;
        window.rowids.push_back(rowid);
        // Column 0 is the rowid, so field 0 comes from column 1.
        for (int i = 1; i <= fieldCount; ++i) {
            // The column's value is fetched once and read through, rather than fetched again for its type and for
            // its content. The connection is used by one thread and opened without mutexes, where the engine
            // makes no difference between such a value and one it protects.
            sqlite3_value *const stored = sqlite3_column_value(stmt, i);
            Cell cell;
            cell.type = sqlite3_value_type(stored);
            switch (cell.type) {
            case SQLITE_INTEGER:
                cell.integer = sqlite3_value_int64(stored);
                break;
            case SQLITE_FLOAT:
                cell.real = sqlite3_value_double(stored);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void *data = cell.type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(stored))
                                                            : sqlite3_value_blob(stored);
                // Asked after the text is fetched, since that may convert its encoding and change
                // the number of bytes.
                const int size = sqlite3_value_bytes(stored);
                // An offset stays right when append moves the buffer to a larger block; a pointer
                // would not.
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
    if (rowids)
        rowids->insert(rowids->end(), window.rowids.begin(), window.rowids.end());
    if (!window.rowids.empty()) {
        const auto [lowest, highest] = std::minmax_element(window.rowids.begin(), window.rowids.end());
        window.lowest = *lowest;
        window.highest = *highest;
    }
    // Counted before the move below, which leaves the local window without its contents.
    m_heldCells += window.cells.size();
    m_heldBytes += window.bytes.size();
    m_windows.push_back(std::move(window));
    return ended;
}

QVariant RowCache::value(Place place, int field, FieldType type) const
{
    const Window &window = m_windows[std::size_t(place.window)];
    const Cell &cell = window.cells[std::size_t(place.firstCell + field)];
    // A stored form that does not match the field's type leaves the switch and is converted by
    // fromStorage, for instance an integer stored in a Currency field.
    switch (cell.type) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        if (type == FieldType::Integer)
            return qlonglong(cell.integer);
        break;
    case SQLITE_FLOAT:
        if (type == FieldType::Real || type == FieldType::Currency)
            return cell.real;
        break;
    case SQLITE_TEXT:
        if (type == FieldType::Text)
            return QString::fromUtf8(window.bytes.constData() + cell.bytes.offset, qsizetype(cell.bytes.size));
        break;
    default:
        break;
    }
    return fromStorage(valueOf(window, cell), type);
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
        // The bytes become a value of their own, which outlives the reuse of the window.
        return window.bytes.mid(cell.bytes.offset, cell.bytes.size);
    default:
        return {};
    }
}

} // namespace db
