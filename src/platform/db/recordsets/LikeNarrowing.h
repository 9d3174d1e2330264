#pragma once

#include "platform/db/jet/JetTranslator.h"
#include "platform/db/recordsets/KeysetLikeParts.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace db {

class Connection;

// The keys of a connection's last search list (a keyset whose sorted column is matched against a bound Like
// pattern, see keysetLike), kept with the column's text of each row, so that the next keystroke can be answered from
// them: when the user typed on at the end of the pattern, every row the new pattern matches was matched by the old
// one, and the new list is the old one with the rows the new pattern rejects taken out, in the same order.
//
// The kept rows serve only the same select with the same other values, and only while nothing the connection
// can see changed in the file (Connection::changeStamp): a row written, added or deleted by anyone since lists
// the select again.
class LikeNarrowing
{
public:
    // Puts the keys of the select into `rowids`: narrowed from the kept rows where they answer it, listed through
    // the like's statements otherwise; either way they are kept for the next keystroke. Runs inside the open's
    // read transaction, so that what it compares with the file holds while it lists.
    void keys(Connection &connection, const QString &schema, const QString &keysSql, const QVariantList &bound,
              const KeysetLike &like, bool shared, std::vector<qint64> &rowids);
    void forget();

    // A find on the list kept, by a criterion that only matches its sorted column against a pattern (the search
    // box moving the list to the first name typed): the kept texts answer it without asking the file. The first
    // position from `start` on (step +1) or back (step -1) whose text matches and that `usable` takes, or -1;
    // nothing where the kept rows cannot answer: `rowids` not the list kept for `keysSql`, the file changed since,
    // or the criterion another.
    std::optional<int> find(Connection &connection, const QString &schema, const QString &keysSql,
                            const std::vector<qint64> &rowids, const TranslatedCriterion &criterion, int start,
                            int step, const std::function<bool(int)> &usable);

    // True when every text `grown` matches is matched by `pattern`: the pattern ends in a * of its own and `grown`
    // begins with what comes before it.
    static bool onlyGrew(const QString &pattern, const QString &grown);

private:
    QString m_keysSql;
    QString m_column;
    QVariantList m_bound;
    qsizetype m_patternIndex = -1;
    // The file as the rows were listed: the connection's own changes (Connection::changeStamp) and other
    // connections' commits (the engine's data version).
    struct Moment
    {
        qint64 stamp = -1;
        qint64 version = -1;
        bool operator==(const Moment &) const = default;
    };
    static Moment momentOf(Connection &connection, const QString &schema);
    bool narrow(const QString &keysSql, const QVariantList &bound, const KeysetLike &like, Moment moment,
                std::vector<qint64> &rowids);
    void list(Connection &connection, const QString &keysSql, const QVariantList &bound, const KeysetLike &like,
              Moment moment, bool shared, std::vector<qint64> &rowids);

    // The run of rows [first, end) of a sorted list whose texts lie at or above `low` and below `high` in the
    // collated order.
    std::pair<int, int> rowsWithin(const QByteArray &low, const QByteArray &high) const;

    Moment m_moment;
    bool m_kept = false;
    bool m_sorted = false; // the list is in the collated order of its texts (one statement's Order By)
    std::vector<qint64> m_rowids;
    std::string m_texts;               // the column's texts as stored (UTF-8), one after the other
    std::vector<std::uint32_t> m_ends; // where each row's text ends in m_texts
};

} // namespace db
