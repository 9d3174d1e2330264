#include "KeysetFinder.h"

#include "Connection.h"
#include "Statement.h"

#include <algorithm>

namespace db {

namespace {

constexpr int kFirstBatch = 64;
constexpr int kLargestBatch = 4096;

} // namespace

KeysetFinder::KeysetFinder(Connection &connection, QString schema, QString table, QString fields,
                           const std::vector<qint64> &rowids)
    : connection_(connection), schema_(std::move(schema)), table_(std::move(table)), fields_(std::move(fields)),
      rowids_(rowids)
{
}

int KeysetFinder::find(const QString &expression, int start, int step, const std::function<bool(int)> &usable)
{
    const int count = int(rowids_.size());
    if (count == 0 || start < 0 || start >= count)
        return -1;
    // "Do ... FindNext ... Loop" repeats one criterion: what was learnt of it stays good until a row changes.
    const qint64 stamp = connection_.changeStamp(schema_);
    if (expression != expression_ || stamp != stamp_) {
        // A new criterion is first tried on the rows at the start: a search list moved to the first name with the
        // letters typed mostly finds it there, and the thousands of names an index range holds are then never
        // listed. The criterion is learnt only when that first batch misses.
        const int near = byBatches(expression, start, step, usable, kFirstBatch);
        if (near >= 0)
            return near;
        expression_ = expression;
        stamp_ = stamp;
        positionsFor_ = false;
        few_ = loadMatches(expression);
    }
    return few_ ? fromMatches(start, step, usable) : byBatches(expression, start, step, usable);
}

bool KeysetFinder::loadMatches(const QString &expression)
{
    matches_.clear();
    Statement query = connection_.prepare(
        fields_.isEmpty() ? QStringLiteral("SELECT rowid FROM %1 WHERE (%2)").arg(table_, expression)
                          : QStringLiteral("SELECT vr_rowid FROM (SELECT %1 FROM %2) WHERE (%3)")
                                .arg(fields_, table_, expression));
    query.fullScanSteps(true);
    while (query.next()) {
        matches_.push_back(query.int64(0));
        // Past a few matches, go on collecting only while an index range serves them (the rows typed letters
        // begin), so that the cost follows the matches; a criterion read by scanning is tested near the start.
        if (matches_.size() > std::size_t(kFewMatches)
            && (matches_.size() > std::size_t(kIndexedMatches) || query.fullScanSteps() > 0)) {
            matches_.clear();
            return false;
        }
    }
    std::sort(matches_.begin(), matches_.end());
    return true;
}

void KeysetFinder::buildMap()
{
    inRowidOrder_ = std::is_sorted(rowids_.begin(), rowids_.end());
    byRowid_.clear();
    if (!inRowidOrder_) {
        byRowid_.reserve(rowids_.size());
        for (std::size_t at = 0; at < rowids_.size(); ++at)
            byRowid_.emplace_back(rowids_[at], int(at));
        std::sort(byRowid_.begin(), byRowid_.end());
    }
    mapBuilt_ = true;
    positionsFor_ = false;
}

int KeysetFinder::fromMatches(int start, int step, const std::function<bool(int)> &usable)
{
    if (matches_.empty())
        return -1;
    if (!mapBuilt_)
        buildMap();
    if (!positionsFor_) {
        positions_.clear();
        for (const qint64 rowid : matches_) {
            if (inRowidOrder_) {
                // A rowid appended again after its deleted row can sit twice in the keyset.
                auto [from, to] = std::equal_range(rowids_.begin(), rowids_.end(), rowid);
                for (auto it = from; it != to; ++it)
                    positions_.push_back(int(it - rowids_.begin()));
            } else {
                auto from = std::lower_bound(byRowid_.begin(), byRowid_.end(), std::make_pair(rowid, -1));
                for (auto it = from; it != byRowid_.end() && it->first == rowid; ++it)
                    positions_.push_back(it->second);
            }
        }
        std::sort(positions_.begin(), positions_.end());
        positionsFor_ = true;
    }
    if (step > 0) {
        for (auto it = std::lower_bound(positions_.begin(), positions_.end(), start); it != positions_.end(); ++it)
            if (usable(*it))
                return *it;
    } else {
        auto it = std::upper_bound(positions_.begin(), positions_.end(), start);
        while (it != positions_.begin()) {
            --it;
            if (usable(*it))
                return *it;
        }
    }
    return -1;
}

int KeysetFinder::byBatches(const QString &expression, int start, int step, const std::function<bool(int)> &usable,
                            int most)
{
    const int count = int(rowids_.size());
    int batch = kFirstBatch;
    for (int at = start, tried = 0; at >= 0 && at < count && tried < most;) {
        const int first = step > 0 ? at : std::max(0, at - batch + 1);
        const int last = step > 0 ? std::min(count - 1, at + batch - 1) : at;
        // One statement per batch size, so that it stays prepared; unused places are Null and match no rowid.
        const QString places = QStringList(batch, QStringLiteral("?")).join(QLatin1Char(','));
        Statement query = connection_.prepare(
            fields_.isEmpty()
                ? QStringLiteral("SELECT rowid FROM %1 WHERE rowid IN (%2) AND (%3)").arg(table_, places, expression)
                : QStringLiteral("SELECT vr_rowid FROM (SELECT %1 FROM %2 WHERE rowid IN (%3)) WHERE (%4)")
                      .arg(fields_, table_, places, expression));
        for (int i = 0; i < batch; ++i)
            query.bind(i + 1, first + i <= last ? QVariant(qlonglong(rowids_[std::size_t(first + i)])) : QVariant());
        std::vector<qint64> hits;
        while (query.next())
            hits.push_back(query.int64(0));
        std::sort(hits.begin(), hits.end());
        for (int i = 0; i <= last - first; ++i) {
            const int position = step > 0 ? first + i : last - i;
            if (std::binary_search(hits.begin(), hits.end(), rowids_[std::size_t(position)]) && usable(position))
                return position;
        }
        at = step > 0 ? last + 1 : first - 1;
        tried += last - first + 1;
        batch = std::min(batch * 2, kLargestBatch);
    }
    return -1;
}

} // namespace db
