#pragma once

#include <QDateTime>
#include <QString>

// The one way a value taken from outside (typed text, a scanned code, a code read from another file)
// enters Jet SQL text, when it cannot be a bound parameter.
namespace db {

// 'text' with every apostrophe doubled, so the value can never end the literal.
QString quote(const QString &text);

// Escapes the Like wildcards [ # * ? of typed text, so that it matches literally inside a Like pattern;
// the caller adds its own wildcards around it.
QString likeEscape(const QString &typed);

// Escapes only [ and # of typed text: the user's own * and ? keep their wildcard meaning, as in the sales
// screen's search boxes, while a bracket or a hash is matched as itself.
QString likeEscapeLiterals(const QString &typed);

// The Jet date literal #mm/dd/yyyy hh:nn:ss# (month first whatever the locale).
QString dateLiteral(const QDateTime &moment);

} // namespace db
