#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace db {

// A keyset whose Where matches its sort column against a bound Like pattern, as a search list does at every
// keystroke, is listed part by part of the pattern's ranges (JetLikePattern::ranges) rather than over the one range
// of the pattern's literal beginning: the keyboard's ? for every i-letter would otherwise stop that range at the
// first i typed. The parts lie apart and ascend in the sort column, so each part listed in the select's order, one
// after the other, gives the keys in that order.
//
// The statements listing the parts in order, made from the statement listing the keys; none where the select is not
// so: the Like not one of the Where's And-ed conditions, the order not ascending on its column first, the pattern
// not a text, or a pattern of one part.
QStringList keysetLikeParts(const QString &keysSql, const QString &where, const QString &orderBy,
                            const QVariantList &bound);

// The same select, a pattern of one part included: the sorted column as the Where names it, the value the pattern
// is bound to, and the statements listing the keys in order (the keys' own statement for a pattern of one part).
struct KeysetLike
{
    QString column;
    qsizetype patternIndex = -1; // in the bound values
    QStringList statements;
};
std::optional<KeysetLike> keysetLike(const QString &keysSql, const QString &where, const QString &orderBy,
                                     const QVariantList &bound);

} // namespace db
