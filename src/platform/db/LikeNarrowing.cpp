/*
 * Finds the rowids for a Like search and keeps them with the texts read, so that a pattern typed
 * further can be matched in memory. keys tries narrow first, which filters the kept list in place
 * when only the pattern grew and the data stands unchanged; otherwise list runs the statements and
 * refills it. The texts lie end to end in texts_, and ends_ holds where each stops, in step with
 * rowids_.
 */
#include "LikeNarrowing.h"

#include "Connection.h"
#include "JetLikePattern.h"
#include "SqlIdentifier.h"
#include "Statement.h"

#include <sqlite3.h>

#include <cstring>
#include <limits>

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
    // Whatever matches the longer pattern also matched the old one, so the kept list lacks no row.
    // "ab*" is chopped to "ab", which "abc*" begins with and "b*" does not.
    return !inBrackets && grown.startsWith(pattern.chopped(1));
}

void LikeNarrowing::forget()
{
    kept_ = false;
    keysSql_.clear();
    bound_.clear();
    rowids_ = {};
    texts_ = {};
    ends_ = {};
}

LikeNarrowing::Moment LikeNarrowing::momentOf(Connection &connection, const QString &schema)
{
    Moment moment;
    moment.stamp = connection.changeStamp(schema);
    // SQLite moves data_version when another connection commits, not for this connection's own
    // writes.
    Statement version = connection.prepare(QStringLiteral("PRAGMA %1.data_version").arg(quoteIdentifier(schema)));
    if (version.next())
        moment.version = version.int64(0);
    return moment;
}

void LikeNarrowing::keys(Connection &connection, const QString &schema, const QString &keysSql,
                         const QVariantList &bound, const KeysetLike &like, bool shared, std::vector<qint64> &rowids)
{
    // Taken before any row is read, so a list is never marked as newer than its rows.
    const Moment moment = momentOf(connection, schema);
    if (!narrow(keysSql, bound, like, moment, rowids))
        list(connection, keysSql, bound, like, moment, shared, rowids);
}

bool LikeNarrowing::narrow(const QString &keysSql, const QVariantList &bound, const KeysetLike &like, Moment moment,
                           std::vector<qint64> &rowids)
{
    if (!kept_ || !(moment == moment_) || like.patternIndex != patternIndex_ || keysSql != keysSql_
        || bound.size() != bound_.size())
        return false;
    // A change in any other value could bring in rows the kept list never held.
    for (qsizetype i = 0; i < bound.size(); ++i)
        if (i != patternIndex_ && bound.at(i) != bound_.at(i))
            return false;
    const QString pattern = bound.at(patternIndex_).toString();
    if (!onlyGrew(bound_.at(patternIndex_).toString(), pattern))
        return false;
    const JetLikePattern matcher(pattern);
    if (!matcher.valid())
        return false; // the select reports the malformed pattern
    // The rows kept are moved down in place, in their order.
    std::size_t kept = 0;
    std::uint32_t from = 0;
    std::uint32_t written = 0;
    // With "abc", "abd", "abce" kept, ends_ is 3, 6, 10. For "abc*" the first stays, the second is
    // skipped, and the third moves from 6 to 3, leaving ends_ 3, 7. Writing never overtakes
    // reading, since kept is at most row.
    for (std::size_t row = 0; row < rowids_.size(); ++row) {
        const std::uint32_t to = ends_[row];
        const std::uint32_t length = to - from;
        if (matcher.matchesUtf8(texts_.data() + from, length)) {
            if (written != from)
                std::memmove(texts_.data() + written, texts_.data() + from, length);
            written += length;
            rowids_[kept] = rowids_[row];
            ends_[kept] = written;
            ++kept;
        }
        from = to;
    }
    rowids_.resize(kept);
    ends_.resize(kept);
    texts_.resize(written);
    rowids = rowids_;
    // The next keystroke is compared with this narrower pattern.
    bound_ = bound;
    return true;
}

void LikeNarrowing::list(Connection &connection, const QString &keysSql, const QVariantList &bound,
                         const KeysetLike &like, Moment moment, bool shared, std::vector<qint64> &rowids)
{
    // Cleared but not given back: the next list is mostly as long.
    kept_ = false;
    rowids_.clear();
    texts_.clear();
    ends_.clear();
    bool keepable = true;
    const QString keys = QStringLiteral("SELECT rowid FROM ");
    for (const QString &part : like.statements) {
        // Stays false for the parts that follow, which then run as written; the caller still gets
        // all their rowids.
        if (!part.startsWith(keys))
            keepable = false;
        Statement statement = connection.prepare(
            keepable ? QStringLiteral("SELECT rowid, ") + like.column + QStringLiteral(" FROM ") + part.mid(keys.size())
                     : part,
            shared);
        statement.bindAll(bound);
        while (statement.next()) {
            rowids.push_back(statement.int64(0));
            if (!keepable)
                continue;
            sqlite3_stmt *st = statement.handle();
            // A text the Like read in another form (a number in a text column) is not kept: the list is listed again.
            if (sqlite3_column_type(st, 1) != SQLITE_TEXT) {
                keepable = false;
                continue;
            }
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
            // Asked after sqlite3_column_text, so that it counts the bytes of the UTF-8 form.
            const auto bytes = std::size_t(sqlite3_column_bytes(st, 1));
            // ends_ holds 32-bit offsets, which a longer buffer would overflow.
            if (texts_.size() + bytes > std::numeric_limits<std::uint32_t>::max()) {
                keepable = false;
                continue;
            }
            texts_.append(text, bytes);
            ends_.push_back(std::uint32_t(texts_.size()));
            rowids_.push_back(rowids.back());
        }
    }
    if (!keepable) {
        forget();
        return;
    }
    // Set only after every part was read: an exception on the way leaves kept_ false, and narrow
    // ignores the half-filled list.
    kept_ = true;
    keysSql_ = keysSql;
    bound_ = bound;
    patternIndex_ = like.patternIndex;
    moment_ = moment;
}

} // namespace db
