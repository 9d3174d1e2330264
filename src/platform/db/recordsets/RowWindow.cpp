#include "platform/db/recordsets/RowWindow.h"

#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"

#include <QStringList>

#include <algorithm>
#include <bit>
#include <numeric>

namespace db {

void RowWindow::useFields(const std::vector<KeysetColumn> &columns, std::shared_ptr<const KeysetLayout> layout,
                          QString table)
{
    m_quoted.clear();
    m_quoted.reserve(columns.size());
    for (const KeysetColumn &column : columns)
        m_quoted.push_back(column.quoted);
    m_layout = std::move(layout);
    m_table = std::move(table);
    m_fieldRead.assign(m_quoted.size(), false);
    m_windowsRead = 0;
    m_lastFirst = -1;
    m_lastEnd = -1;
    setWindowFields(std::vector<int>());
}

void RowWindow::restart()
{
    m_fieldRead.assign(m_quoted.size(), false);
    m_windowsRead = 0;
    m_lastFirst = -1;
    m_lastEnd = -1;
    if (holdsEveryField()) {
        m_rows.clear();
        return;
    }
    std::vector<int> all(m_quoted.size());
    std::iota(all.begin(), all.end(), 0);
    setWindowFields(std::move(all));
}

int RowWindow::stretchRows() const
{
    return std::clamp(kStretchCells / std::max(1, int(m_windowFields.size())), kStretchRows, kMostStretchRows);
}

void RowWindow::readField(int index)
{
    m_fieldRead[std::size_t(index)] = true;
    if (m_windowSlot[std::size_t(index)] >= 0)
        return;
    std::vector<int> wanted = m_windowFields;
    wanted.push_back(index);
    setWindowFields(std::move(wanted));
}

void RowWindow::setWindowFields(std::vector<int> fields)
{
    m_rows.clear(); // the windows read hold other fields
    m_readSqls = {};
    if (fields.empty() && m_layout) {
        // Every field, in order: the table's statements as the layout keeps them.
        m_windowFields.resize(m_quoted.size());
        std::iota(m_windowFields.begin(), m_windowFields.end(), 0);
        m_windowSlot = m_windowFields;
        m_windowColumns = m_layout->columnList;
        m_readSql = m_layout->readSql;
        m_rangeSql = m_layout->rangeSql;
        return;
    }
    m_windowFields = std::move(fields);
    m_windowSlot.assign(m_quoted.size(), -1);
    QStringList names;
    for (std::size_t slot = 0; slot < m_windowFields.size(); ++slot) {
        m_windowSlot[std::size_t(m_windowFields[slot])] = int(slot);
        names << m_quoted[std::size_t(m_windowFields[slot])];
    }
    const QString columns = names.join(QStringLiteral(", "));
    m_windowColumns = columns;
    m_readSql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (").arg(columns, m_table);
    m_rangeSql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid BETWEEN ? AND ?").arg(columns, m_table);
}

bool RowWindow::loadFirst(Statement &read, int maxRows, std::vector<qint64> &rowids, qint64 highestRowid)
{
    ++m_windowsRead;
    return m_rows.loadFirst(read, int(m_windowFields.size()), maxRows, rowids, highestRowid);
}

const QString &RowWindow::readSql(int places)
{
    static_assert(kWindowRows <= 1 << (std::tuple_size_v<decltype(m_readSqls)> - 1));
    QString &sql = m_readSqls[std::size_t(std::countr_zero(unsigned(places)))];
    if (sql.isEmpty())
        sql = m_readSql + QStringList(places, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    return sql;
}

void RowWindow::load(Connection &connection, const std::vector<qint64> &rowids, int position)
{
    if (++m_windowsRead == kWindowsBeforeNarrowing && holdsEveryField()) {
        std::vector<int> used;
        for (std::size_t i = 0; i < m_fieldRead.size(); ++i)
            if (m_fieldRead[i])
                used.push_back(int(i));
        if (!used.empty() && used.size() < m_quoted.size())
            setWindowFields(std::move(used));
    }
    // A move far from the rows read last (a jump to a code, a random pick) reads the row asked for alone; the rows
    // next to it are read with a whole window once they are asked for too (the grid showing them, a walk from
    // there), and a jump the grid does not show pays for no rows it never uses.
    const bool near = m_lastEnd < 0 || (position >= m_lastFirst - kWindowRows && position < m_lastEnd + kWindowRows);
    const int rows = near ? kWindowRows : kJumpRows;
    const int first = position - position % rows;
    // Rows listed in the table's order, one after another, are read as one stretch of the table rather than looked
    // up one by one: a window of them (the first rows of a list of the whole table), and in a long walk several
    // windows at once.
    {
        const bool longWalk = m_windowsRead > kWindowsBeforeNarrowing;
        const int end = std::min(int(rowids.size()), first + (longWalk && near ? stretchRows() : rows));
        bool ascending = end - first > 1;
        for (int k = first + 1; ascending && k < end; ++k)
            ascending = rowids[std::size_t(k)] > rowids[std::size_t(k - 1)];
        if (ascending && rowids[std::size_t(end - 1)] - rowids[std::size_t(first)] < 2 * qint64(end - first)) {
            Statement read = connection.prepare(m_rangeSql);
            read.bind(1, qlonglong(rowids[std::size_t(first)]));
            read.bind(2, qlonglong(rowids[std::size_t(end - 1)]));
            m_rows.load(read, int(m_windowFields.size()), end - first);
            m_lastFirst = first;
            m_lastEnd = end;
            return;
        }
    }
    // As many places as the window has listed rows, rounded up to a power of two so that few statements stay
    // prepared: a short list (one customer's lines) does not pay for a whole window's worth of look-ups.
    const int listed = std::clamp(int(rowids.size()) - first, 1, rows);
    m_lastFirst = first;
    m_lastEnd = first + listed;
    int places = 1;
    while (places < listed)
        places *= 2;
    Statement read = connection.prepare(readSql(places));
    for (int i = 0; i < places; ++i) {
        const std::size_t at = std::size_t(first + i);
        read.bind(i + 1, at < rowids.size() ? QVariant(qlonglong(rowids[at])) : QVariant());
    }
    m_rows.load(read, int(m_windowFields.size()), listed);
}

} // namespace db
