#include "platform/db/recordsets/LikeNarrowing.h"

#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/jet/JetLikePattern.h"
#include "platform/db/jet/TurkishText.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <ranges>
#include <tuple>
#include <utility>

namespace db {

bool LikeNarrowing::onlyGrew(const QString &pattern, const QString &grown)
{
    if (!pattern.endsWith(QLatin1Char('*')))
        return false;
    // The last * must be a wildcard, not a character inside brackets ("[*"), which would leave the pattern open.
    bool inBrackets = false;
    for (qsizetype i = 0; i + 1 < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (!inBrackets && c == QLatin1Char('['))
            inBrackets = true;
        else if (inBrackets && c == QLatin1Char(']'))
            inBrackets = false;
    }
    return !inBrackets && grown.startsWith(pattern.chopped(1));
}

void LikeNarrowing::forget()
{
    m_kept = false;
    m_keysSql.clear();
    m_column.clear();
    m_bound.clear();
    m_rowids = {};
    m_texts = {};
    m_ends = {};
}

LikeNarrowing::Moment LikeNarrowing::momentOf(Connection &connection, const QString &schema)
{
    Moment moment;
    moment.stamp = connection.changeStamp(schema);
    Statement version = connection.prepare(QStringLiteral("PRAGMA %1.data_version").arg(quoteIdentifier(schema)));
    if (version.next())
        moment.version = version.int64(0);
    return moment;
}

void LikeNarrowing::keys(Connection &connection, const QString &schema, const QString &keysSql,
                         const QVariantList &bound, const KeysetLike &like, bool shared, std::vector<qint64> &rowids)
{
    const Moment moment = momentOf(connection, schema);
    if (!narrow(keysSql, bound, like, moment, rowids))
        list(connection, keysSql, bound, like, moment, shared, rowids);
}

bool LikeNarrowing::narrow(const QString &keysSql, const QVariantList &bound, const KeysetLike &like, Moment moment,
                           std::vector<qint64> &rowids)
{
    if (!m_kept || !(moment == m_moment) || like.patternIndex != m_patternIndex || keysSql != m_keysSql
        || bound.size() != m_bound.size())
        return false;
    for (qsizetype i = 0; i < bound.size(); ++i)
        if (i != m_patternIndex && bound.at(i) != m_bound.at(i))
            return false;
    const QString pattern = bound.at(m_patternIndex).toString();
    if (!onlyGrew(m_bound.at(m_patternIndex).toString(), pattern))
        return false;
    const JetLikePattern matcher(pattern);
    if (!matcher.valid())
        return false; // the select reports the malformed pattern
    // The rows kept are moved down in place, in their order.
    std::size_t kept = 0;
    std::uint32_t from = 0;
    std::uint32_t written = 0;
    for (std::size_t row = 0; row < m_rowids.size(); ++row) {
        const std::uint32_t to = m_ends[row];
        const std::uint32_t length = to - from;
        if (matcher.matchesUtf8(m_texts.data() + from, length)) {
            if (written != from)
                std::memmove(m_texts.data() + written, m_texts.data() + from, length);
            written += length;
            m_rowids[kept] = m_rowids[row];
            m_ends[kept] = written;
            ++kept;
        }
        from = to;
    }
    m_rowids.resize(kept);
    m_ends.resize(kept);
    m_texts.resize(written);
    rowids = m_rowids;
    m_bound = bound;
    return true;
}

std::optional<int> LikeNarrowing::find(Connection &connection, const QString &schema, const QString &keysSql,
                                       const std::vector<qint64> &rowids, const TranslatedCriterion &criterion,
                                       int start, int step, const std::function<bool(int)> &usable)
{
    if (!m_kept || keysSql != m_keysSql || criterion.literals.size() != 1
        || criterion.literals.at(0).typeId() != QMetaType::QString)
        return std::nullopt;
    // The one form a bare "column Like 'literal'" takes, over the column the list is sorted and searched by.
    const QString &c = m_column;
    const QString bareLike = QLatin1Char('(') + c + QLatin1String(" COLLATE JET >= jet_like_low(?1) AND ") + c
                             + QLatin1String(" COLLATE JET < jet_like_high(?1) AND jet_like(") + c
                             + QLatin1String(", ?1))");
    if (criterion.sql != bareLike || rowids != m_rowids || !(momentOf(connection, schema) == m_moment))
        return std::nullopt;
    const QString pattern = criterion.literals.at(0).toString();
    const JetLikePattern matcher(pattern);
    if (!matcher.valid())
        return std::nullopt; // the file's statement reports the malformed pattern
    // A text outside the pattern's range fails the criterion's own range terms; in a list sorted by the texts the
    // range is one run of rows, and a name typed that the list does not hold costs two searches, not a walk of it.
    int first = 0;
    int end = int(m_rowids.size());
    if (m_sorted) {
        const JetLikePattern::Range range = JetLikePattern::wholeRange(pattern);
        std::tie(first, end) = rowsWithin(range.low.toUtf8(), range.high.toUtf8());
    }
    for (int at = step > 0 ? std::max(start, first) : std::min(start, end - 1); at >= first && at < end; at += step) {
        const std::uint32_t from = at == 0 ? 0 : m_ends[std::size_t(at - 1)];
        if (matcher.matchesUtf8(m_texts.data() + from, m_ends[std::size_t(at)] - from) && usable(at))
            return at;
    }
    return -1;
}

std::pair<int, int> LikeNarrowing::rowsWithin(const QByteArray &low, const QByteArray &high) const
{
    const auto firstAtOrAbove = [this](const QByteArray &bound) {
        const auto below = [&](int at) {
            const std::uint32_t from = at == 0 ? 0 : m_ends[std::size_t(at - 1)];
            return turkish::compareUtf8(m_texts.data() + from, m_ends[std::size_t(at)] - from, bound.constData(),
                                        std::size_t(bound.size()))
                   < 0;
        };
        const auto rows = std::views::iota(0, int(m_rowids.size()));
        return int(std::ranges::partition_point(rows, below) - rows.begin());
    };
    const int first = firstAtOrAbove(low);
    return {first, std::max(first, firstAtOrAbove(high))};
}

void LikeNarrowing::list(Connection &connection, const QString &keysSql, const QVariantList &bound,
                         const KeysetLike &like, Moment moment, bool shared, std::vector<qint64> &rowids)
{
    // Cleared but not given back: the next list is mostly as long.
    m_kept = false;
    m_rowids.clear();
    m_texts.clear();
    m_ends.clear();
    bool keepable = true;
    // The rows kept are listed into the kept list alone and handed over whole at the end, rather than grown twice.
    const auto giveUpKeeping = [&] {
        if (std::exchange(keepable, false))
            rowids.insert(rowids.end(), m_rowids.begin(), m_rowids.end());
    };
    const QString keys = QStringLiteral("SELECT rowid FROM ");
    for (const QString &part : like.statements) {
        if (!part.startsWith(keys))
            giveUpKeeping();
        Statement statement = connection.prepare(keepable ? QStringLiteral("SELECT rowid, ") + like.column
                                                                + QStringLiteral(" FROM ") + part.mid(keys.size())
                                                          : part,
                                                 shared);
        statement.bindAll(bound);
        const Statement::Burst burst(statement);
        while (statement.next()) {
            const qint64 rowid = statement.int64(0);
            if (keepable) {
                // A text the Like read in another form (a number in a text column) is not kept: the list is listed
                // again.
                sqlite3_value *const stored = sqlite3_column_value(statement.handle(), 1);
                if (sqlite3_value_type(stored) == SQLITE_TEXT) {
                    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(stored));
                    const auto bytes = std::size_t(sqlite3_value_bytes(stored));
                    if (m_texts.size() + bytes <= std::numeric_limits<std::uint32_t>::max()) {
                        m_texts.append(text, bytes);
                        m_ends.push_back(std::uint32_t(m_texts.size()));
                        m_rowids.push_back(rowid);
                        continue;
                    }
                }
                giveUpKeeping();
            }
            rowids.push_back(rowid);
        }
    }
    if (!keepable) {
        forget();
        return;
    }
    rowids.insert(rowids.end(), m_rowids.begin(), m_rowids.end());
    m_kept = true;
    m_sorted = like.statements.size() == 1;
    m_keysSql = keysSql;
    m_column = like.column;
    m_bound = bound;
    m_patternIndex = like.patternIndex;
    m_moment = moment;
}

} // namespace db
