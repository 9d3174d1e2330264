/*
 * Splits the listing of a keyset by a Like pattern into one statement per range of the pattern, by
 * matching and rewriting the SQL text. The Where must hold exactly one ranged Like, And-ed with
 * everything around it, and the order must begin with the same column ascending; anything else
 * gives no result. The pattern's bound text then decides the number of ranges. The statements keep
 * the placeholders of the original, so the same bound values serve each of them, and they must be
 * run in list order.
 */
#include "platform/db/recordsets/KeysetLikeParts.h"

#include "platform/db/jet/JetLikePattern.h"

#include <QRegularExpression>

#include <vector>

namespace db {

namespace {

// True when every group of parentheses around `at`, and the Where itself, joins its parts with AND alone: the
// condition starting at `at` then holds for every row listed.
bool andedAt(const QString &where, qsizetype at)
{
    static const QRegularExpression anded(QStringLiteral("^\\(\\)( AND \\(\\))*$"));
    std::vector<QString> shapes(1); // each open group's text, its inner groups written as ()
    // The bottom entry stands for the Where itself, opened before its first character; both stacks
    // grow and shrink together.
    std::vector<qsizetype> opened(1, -1);
    for (qsizetype i = 0; i < where.size(); ++i) {
        const QChar c = where.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted text or name: skipped whole, a doubled quote inside it.
            for (++i; i < where.size(); ++i) {
                if (where.at(i) == c) {
                    if (i + 1 < where.size() && where.at(i + 1) == c)
                        ++i;
                    else
                        break;
                }
            }
            // One letter stands for the quoted piece, so an AND or a parenthesis inside it cannot
            // pass for structure.
            shapes.back() += QLatin1Char('q');
        } else if (c == QLatin1Char('(')) {
            shapes.emplace_back();
            opened.push_back(i);
        } else if (c == QLatin1Char(')')) {
            if (shapes.size() < 2)
                return false;
            const QString inner = shapes.back();
            const qsizetype from = opened.back();
            shapes.pop_back();
            opened.pop_back();
            // Only groups strictly around the condition are tested, not the one opening at it. In
            // "((L) OR (x)) AND (y)" the first group reads "() OR ()", which fails; a NOT before a
            // group fails too.
            if (from < at && at < i && !anded.match(inner).hasMatch())
                return false;
            shapes.back() += QStringLiteral("()");
        } else {
            shapes.back() += c;
        }
    }
    return shapes.size() == 1 && (anded.match(shapes.front()).hasMatch() || shapes.front() == QStringLiteral("()"));
}

} // namespace

QStringList keysetLikeParts(const QString &keysSql, const QString &where, const QString &orderBy,
                            const QVariantList &bound)
{
    const std::optional<KeysetLike> like = keysetLike(keysSql, where, orderBy, bound);
    return like && like->statements.size() >= 2 ? like->statements : QStringList();
}

std::optional<KeysetLike> keysetLike(const QString &keysSql, const QString &where, const QString &orderBy,
                                     const QVariantList &bound)
{
    static const QRegularExpression ranged(
        QStringLiteral("\\(([^ ()]+) COLLATE JET >= jet_like_low\\((\\?\\d+)\\) AND "));
    if (where.count(QStringLiteral("jet_like_low(")) != 1 || keysSql.count(QStringLiteral("jet_like_low(")) != 1)
        return {};
    const QRegularExpressionMatch found = ranged.match(where);
    if (!found.hasMatch())
        return {};
    const QString column = found.captured(1);
    const QString placeholder = found.captured(2);
    const QString low = QStringLiteral("jet_like_low(") + placeholder + QLatin1Char(')');
    const QString high = QStringLiteral("jet_like_high(") + placeholder + QLatin1Char(')');
    // Under an OR, rows matching the other side would come back from every part's statement and be
    // listed repeatedly.
    if (keysSql.count(high) != 1 || !andedAt(where, found.capturedStart(0)))
        return {};

    // The sort column first, ascending.
    const QString first = column + QStringLiteral(" COLLATE JET");
    if (!orderBy.startsWith(first))
        return {};
    // The end, a comma or ASC may follow. DESC is turned away, because the parts are listed in
    // ascending order.
    const QString rest = orderBy.mid(first.size());
    if (!rest.isEmpty() && !rest.startsWith(QStringLiteral(", ")) && rest != QStringLiteral(" ASC")
        && !rest.startsWith(QStringLiteral(" ASC, ")))
        return {};

    // Placeholders count from 1 and the bound list from 0: "?3" reads index 2.
    const qsizetype index = placeholder.mid(1).toLongLong() - 1;
    if (index < 0 || index >= bound.size() || bound.at(index).typeId() != QMetaType::QString)
        return {};
    const qsizetype parts = qsizetype(JetLikePattern::ranges(bound.at(index).toString()).size());
    KeysetLike like{column, index, {}};
    if (parts < 2) {
        like.statements << keysSql;
        return like;
    }
    for (qsizetype k = 0; k < parts; ++k) {
        QString sql = keysSql;
        // The closing parenthesis gives way to the part's number: for part 0, jet_like_low(?1)
        // becomes jet_like_low(?1, 0), and the high bound likewise.
        const QString part = QStringLiteral(", %1)").arg(k);
        sql.replace(low, low.chopped(1) + part).replace(high, high.chopped(1) + part);
        like.statements << sql;
    }
    return like;
}

} // namespace db
