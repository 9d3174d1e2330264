#include "platform/db/recordsets/KeysetFinder.h"

#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"

#include <algorithm>

namespace db {

namespace {

constexpr int kFirstBatch = 64;
constexpr int kLargestBatch = 4096;

void bindLiterals(Statement &query, const TranslatedCriterion &criterion)
{
    for (qsizetype k = 0; k < criterion.literals.size(); ++k)
        query.bind(int(k + 1), criterion.literals.at(k));
}

} // namespace

KeysetFinder::KeysetFinder(Connection &connection, QString schema, QString table, QString fields,
                           const std::vector<qint64> &rowids)
    : m_connection(connection), m_schema(std::move(schema)), m_table(std::move(table)), m_fields(std::move(fields)),
      m_rowids(rowids)
{
}

int KeysetFinder::find(const TranslatedCriterion &criterion, int start, int step,
                       const std::function<bool(int)> &usable)
{
    const int count = int(m_rowids.size());
    if (count == 0 || start < 0 || start >= count)
        return -1;
    // "Do ... FindNext ... Loop" repeats one criterion: what was learnt of it stays good until a row changes.
    const qint64 stamp = m_connection.changeStamp(m_schema);
    if (criterion.sql != m_criterion.sql || criterion.literals != m_criterion.literals || stamp != m_stamp) {
        // A criterion whose shape an index answered with a few rows the last time (a code, a barcode) is asked of
        // the index at once: one statement. Should this one match more, it goes the way of a new shape.
        Matches matches = Matches::NotFewByIndex;
        if (m_fewByIndex.contains(criterion.sql))
            matches = loadMatches(criterion, true);
        if (matches == Matches::NotFewByIndex) {
            // A new shape is first tried on the rows at the start: a search list moved to the first name with
            // the letters typed mostly finds it there, and the thousands of names an index range holds are then
            // never listed. The criterion is learnt only when that first batch misses.
            const int near = byBatches(criterion, start, step, usable, kFirstBatch);
            if (near >= 0)
                return near;
            matches = loadMatches(criterion, false);
        }
        m_criterion = criterion;
        m_stamp = stamp;
        m_positionsFor = false;
        m_few = matches == Matches::Kept;
    }
    return m_few ? fromMatches(start, step, usable) : byBatches(criterion, start, step, usable);
}

const QString &KeysetFinder::sqlOf(const TranslatedCriterion &criterion, int batch)
{
    if (criterion.sql != m_sqlFor) {
        m_sqlFor = criterion.sql;
        m_sqls.clear();
    }
    QString &sql = m_sqls[batch];
    if (!sql.isEmpty())
        return sql;
    if (batch == 0) {
        sql = m_fields.isEmpty() ? QStringLiteral("SELECT rowid FROM %1 WHERE (%2)").arg(m_table, criterion.sql)
                                 : QStringLiteral("SELECT vr_rowid FROM (SELECT %1 FROM %2) WHERE (%3)")
                                       .arg(m_fields, m_table, criterion.sql);
        return sql;
    }
    // The places of the rowids are numbered after the criterion's literals.
    QStringList placeList;
    placeList.reserve(batch);
    for (int i = 0; i < batch; ++i)
        placeList << QStringLiteral("?%1").arg(criterion.literals.size() + i + 1);
    const QString places = placeList.join(QLatin1Char(','));
    sql = m_fields.isEmpty()
              ? QStringLiteral("SELECT rowid FROM %1 WHERE rowid IN (%2) AND (%3)").arg(m_table, places, criterion.sql)
              : QStringLiteral("SELECT vr_rowid FROM (SELECT %1 FROM %2 WHERE rowid IN (%3)) WHERE (%4)")
                    .arg(m_fields, m_table, places, criterion.sql);
    return sql;
}

KeysetFinder::Matches KeysetFinder::loadMatches(const TranslatedCriterion &criterion, bool fewByIndexOnly)
{
    // The matches of the criterion learnt go: until these are in whole, no criterion is learnt (a find stopped
    // half-way, asked again, asks again).
    m_criterion = {};
    m_stamp = -1;
    m_matches.clear();
    Statement query = m_connection.prepare(sqlOf(criterion, 0));
    bindLiterals(query, criterion);
    query.fullScanSteps(true);
    const auto giveUp = [&](Matches why) {
        m_matches.clear();
        m_fewByIndex.remove(criterion.sql);
        return why;
    };
    while (query.next()) {
        m_matches.push_back(query.int64(0));
        if (fewByIndexOnly && (m_matches.size() > std::size_t(kFewMatches) || query.fullScanSteps() > 0))
            return giveUp(Matches::NotFewByIndex);
        // Past a few matches, go on collecting only while an index range serves them (the rows typed letters
        // begin), so that the cost follows the matches; a criterion read by scanning is tested near the start.
        if (m_matches.size() > std::size_t(kFewMatches)
            && (m_matches.size() > std::size_t(kIndexedMatches) || query.fullScanSteps() > 0))
            return giveUp(Matches::Many);
    }
    if (m_matches.size() <= std::size_t(kFewMatches) && query.fullScanSteps() == 0) {
        if (m_fewByIndex.size() >= kShapesNoted && !m_fewByIndex.contains(criterion.sql))
            m_fewByIndex.clear();
        m_fewByIndex.insert(criterion.sql);
    } else {
        m_fewByIndex.remove(criterion.sql);
    }
    std::sort(m_matches.begin(), m_matches.end());
    return Matches::Kept;
}

void KeysetFinder::buildMap()
{
    m_inRowidOrder = std::is_sorted(m_rowids.begin(), m_rowids.end());
    m_byRowid.clear();
    if (!m_inRowidOrder) {
        m_byRowid.reserve(m_rowids.size());
        for (std::size_t at = 0; at < m_rowids.size(); ++at)
            m_byRowid.emplace_back(m_rowids[at], int(at));
        std::sort(m_byRowid.begin(), m_byRowid.end());
    }
    m_mapBuilt = true;
    m_positionsFor = false;
}

int KeysetFinder::fromMatches(int start, int step, const std::function<bool(int)> &usable)
{
    if (m_matches.empty())
        return -1;
    if (!m_mapBuilt)
        buildMap();
    if (!m_positionsFor) {
        m_positions.clear();
        for (const qint64 rowid : m_matches) {
            if (m_inRowidOrder) {
                // A rowid appended again after its deleted row can sit twice in the keyset.
                auto [from, to] = std::equal_range(m_rowids.begin(), m_rowids.end(), rowid);
                for (auto it = from; it != to; ++it)
                    m_positions.push_back(int(it - m_rowids.begin()));
            } else {
                auto from = std::lower_bound(m_byRowid.begin(), m_byRowid.end(), std::make_pair(rowid, -1));
                for (auto it = from; it != m_byRowid.end() && it->first == rowid; ++it)
                    m_positions.push_back(it->second);
            }
        }
        std::sort(m_positions.begin(), m_positions.end());
        m_positionsFor = true;
    }
    if (step > 0) {
        for (auto it = std::lower_bound(m_positions.begin(), m_positions.end(), start); it != m_positions.end(); ++it)
            if (usable(*it))
                return *it;
    } else {
        auto it = std::upper_bound(m_positions.begin(), m_positions.end(), start);
        while (it != m_positions.begin()) {
            --it;
            if (usable(*it))
                return *it;
        }
    }
    return -1;
}

int KeysetFinder::byBatches(const TranslatedCriterion &criterion, int start, int step,
                            const std::function<bool(int)> &usable, int most)
{
    const int count = int(m_rowids.size());
    const int literals = int(criterion.literals.size());
    int batch = kFirstBatch;
    for (int at = start, tried = 0; at >= 0 && at < count && tried < most;) {
        const int first = step > 0 ? at : std::max(0, at - batch + 1);
        const int last = step > 0 ? std::min(count - 1, at + batch - 1) : at;
        // One statement per batch size, so that it stays prepared; unused places are Null and match no rowid.
        Statement query = m_connection.prepare(sqlOf(criterion, batch));
        bindLiterals(query, criterion);
        for (int i = 0; i < batch; ++i)
            query.bind(literals + i + 1,
                       first + i <= last ? QVariant(qlonglong(m_rowids[std::size_t(first + i)])) : QVariant());
        std::vector<qint64> hits;
        while (query.next())
            hits.push_back(query.int64(0));
        std::sort(hits.begin(), hits.end());
        for (int i = 0; i <= last - first; ++i) {
            const int position = step > 0 ? first + i : last - i;
            if (std::binary_search(hits.begin(), hits.end(), m_rowids[std::size_t(position)]) && usable(position))
                return position;
        }
        at = step > 0 ? last + 1 : first - 1;
        tried += last - first + 1;
        batch = std::min(batch * 2, kLargestBatch);
    }
    return -1;
}

} // namespace db
