#include "RowWindow.h"

#include "Connection.h"
#include "Statement.h"

#include <QStringList>

#include <algorithm>
#include <numeric>

namespace db {

void RowWindow::useFields(const std::vector<KeysetColumn> &columns, std::shared_ptr<const KeysetLayout> layout,
                          QString table)
{
    quoted_.clear();
    quoted_.reserve(columns.size());
    for (const KeysetColumn &column : columns)
        quoted_.push_back(column.quoted);
    layout_ = std::move(layout);
    table_ = std::move(table);
    fieldRead_.assign(quoted_.size(), false);
    windowsRead_ = 0;
    setWindowFields(std::vector<int>());
}

void RowWindow::restart()
{
    fieldRead_.assign(quoted_.size(), false);
    windowsRead_ = 0;
    if (windowFields_.size() == quoted_.size()) {
        rows_.clear();
        return;
    }
    std::vector<int> all(quoted_.size());
    std::iota(all.begin(), all.end(), 0);
    setWindowFields(std::move(all));
}

int RowWindow::stretchRows() const
{
    return std::clamp(kStretchCells / std::max(1, int(windowFields_.size())), kStretchRows, kMostStretchRows);
}

void RowWindow::readField(int index)
{
    fieldRead_[std::size_t(index)] = true;
    if (windowSlot_[std::size_t(index)] >= 0)
        return;
    std::vector<int> wanted = windowFields_;
    wanted.push_back(index);
    setWindowFields(std::move(wanted));
}

void RowWindow::setWindowFields(std::vector<int> fields)
{
    rows_.clear(); // the windows read hold other fields
    if (fields.empty() && layout_) {
        // Every field, in order: the table's statements as the layout keeps them.
        windowFields_.resize(quoted_.size());
        std::iota(windowFields_.begin(), windowFields_.end(), 0);
        windowSlot_ = windowFields_;
        windowColumns_ = layout_->columnList;
        readSql_ = layout_->readSql;
        rangeSql_ = layout_->rangeSql;
        return;
    }
    windowFields_ = std::move(fields);
    windowSlot_.assign(quoted_.size(), -1);
    QStringList names;
    for (std::size_t slot = 0; slot < windowFields_.size(); ++slot) {
        windowSlot_[std::size_t(windowFields_[slot])] = int(slot);
        names << quoted_[std::size_t(windowFields_[slot])];
    }
    const QString columns = names.join(QStringLiteral(", "));
    windowColumns_ = columns;
    readSql_ = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (").arg(columns, table_);
    rangeSql_ = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid BETWEEN ? AND ?").arg(columns, table_);
}

bool RowWindow::loadFirst(Statement &read, int maxRows, std::vector<qint64> &rowids)
{
    ++windowsRead_;
    return rows_.loadFirst(read, int(windowFields_.size()), maxRows, rowids);
}

void RowWindow::load(Connection &connection, const std::vector<qint64> &rowids, int position)
{
    if (++windowsRead_ == kWindowsBeforeNarrowing && windowFields_.size() == quoted_.size()) {
        std::vector<int> used;
        for (std::size_t i = 0; i < fieldRead_.size(); ++i)
            if (fieldRead_[i])
                used.push_back(int(i));
        if (!used.empty() && used.size() < quoted_.size())
            setWindowFields(std::move(used));
    }
    const int start = position - position % kWindowRows;
    // A long walk through rows listed in the table's order reads them as one stretch of the table, several windows
    // at once, rather than looking each row up.
    if (windowsRead_ > kWindowsBeforeNarrowing) {
        const int end = std::min(int(rowids.size()), start + stretchRows());
        bool ascending = end - start > 1;
        for (int k = start + 1; ascending && k < end; ++k)
            ascending = rowids[std::size_t(k)] > rowids[std::size_t(k - 1)];
        if (ascending && rowids[std::size_t(end - 1)] - rowids[std::size_t(start)] < 2 * qint64(end - start)) {
            Statement read = connection.prepare(rangeSql_);
            read.bind(1, qlonglong(rowids[std::size_t(start)]));
            read.bind(2, qlonglong(rowids[std::size_t(end - 1)]));
            rows_.load(read, int(windowFields_.size()), end - start);
            return;
        }
    }
    // As many places as the window has listed rows, rounded up to a power of two so that few statements stay
    // prepared: a short list (one customer's lines) does not pay for a whole window's worth of look-ups.
    const int listed = std::clamp(int(rowids.size()) - start, 1, kWindowRows);
    int places = 1;
    while (places < listed)
        places *= 2;
    Statement read = connection.prepare(readSql_ + QStringList(places, QStringLiteral("?")).join(QLatin1Char(','))
                                        + QLatin1Char(')'));
    for (int i = 0; i < places; ++i) {
        const std::size_t at = std::size_t(start + i);
        read.bind(i + 1, at < rowids.size() ? QVariant(qlonglong(rowids[at])) : QVariant());
    }
    rows_.load(read, int(windowFields_.size()));
}

} // namespace db
