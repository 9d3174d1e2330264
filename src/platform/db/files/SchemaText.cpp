/*
 * Splits a stored CREATE TABLE or CREATE INDEX text into tokens and picks out its names and
 * expressions by string work alone. Both readers pass the text through tokenize, find the object's
 * name with afterHead, cut the parenthesised list at its outer commas with listItems, and walk the
 * items. The helpers that consume characters or tokens return the position just past what they
 * took, or -1 when the text does not fit. The readers answer with a whole result or an empty
 * optional, not a partial one.
 */
#include "platform/db/files/SchemaText.h"

#include <QByteArray>

#include <sqlite3.h>

namespace db::schematext {

namespace {

// Each UTF-16 unit from 0x80 up counts, surrogate halves included, so a name in another script
// stays one token. A no-break space (0xA0) is thus part of a name, not a blank.
bool isIdChar(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
           || u == '$';
}

// ASCII digits only, unlike QChar::isDigit; digits of other scripts are name characters through
// isIdChar.
bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool isHex(QChar c)
{
    const char16_t u = c.unicode();
    return isDigit(c) || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// A quoted run from `at` (the opening quote) to its closing one, a doubled closing quote standing for one; the
// position after it, or -1 when it is not closed.
qsizetype quoted(const QString &sql, qsizetype at, QChar close, QString &text)
{
    for (qsizetype i = at + 1; i < sql.size(); ++i) {
        if (sql.at(i) != close) {
            text += sql.at(i);
        } else if (close != QLatin1Char(']') && i + 1 < sql.size() && sql.at(i + 1) == close) {
            // Both quotes of the pair are consumed, so 'it''s' gives it's. Brackets have no such
            // escape: the first ] ends the name.
            text += close;
            ++i;
        } else {
            return i + 1;
        }
    }
    return -1;
}

// A number from `at`: the position after it, or -1 when a name's character follows it (as in 12abc).
qsizetype number(const QString &sql, qsizetype at)
{
    const qsizetype n = sql.size();
    qsizetype i = at;
    // The hexadecimal form needs a digit after the x. For a bare 0x the decimal branch reads the
    // 0, and the x behind it then makes the result -1.
    if (sql.at(i) == QLatin1Char('0') && i + 2 < n
        && (sql.at(i + 1) == QLatin1Char('x') || sql.at(i + 1) == QLatin1Char('X')) && isHex(sql.at(i + 2))) {
        i += 2;
        while (i < n && isHex(sql.at(i)))
            ++i;
    } else {
        while (i < n && isDigit(sql.at(i)))
            ++i;
        if (i < n && sql.at(i) == QLatin1Char('.')) {
            ++i;
            while (i < n && isDigit(sql.at(i)))
                ++i;
        }
        if (i < n && (sql.at(i) == QLatin1Char('e') || sql.at(i) == QLatin1Char('E'))) {
            // The exponent is probed through e before i moves: 1e-5 ends after the 5, while 1e+
            // has no digit and is refused.
            qsizetype e = i + 1;
            if (e < n && (sql.at(e) == QLatin1Char('+') || sql.at(e) == QLatin1Char('-')))
                ++e;
            if (e < n && isDigit(sql.at(e))) {
                i = e;
                while (i < n && isDigit(sql.at(i)))
                    ++i;
            } else {
                return -1;
            }
        }
    }
    return i < n && isIdChar(sql.at(i)) ? -1 : i;
}

// The parenthesised group that opens at tokens[at]: the position after its closing parenthesis, or -1.
qsizetype groupEnd(const Tokens &tokens, qsizetype at)
{
    // The caller passes the index of an opening parenthesis, so depth is at least 1 before a
    // closing one is met. For ( a ( b ) ) from index 0, depth goes 1, 2, 1, 0 and the result is 6.
    int depth = 0;
    for (qsizetype i = at; i < qsizetype(tokens.size()); ++i) {
        if (tokens[std::size_t(i)].isSymbol("("))
            ++depth;
        else if (tokens[std::size_t(i)].isSymbol(")") && --depth == 0)
            return i + 1;
    }
    return -1;
}

// The items of a parenthesised list opening at tokens[at], split at its commas; the position after the list.
qsizetype listItems(const Tokens &tokens, qsizetype at, std::vector<Tokens> &items)
{
    const qsizetype end = groupEnd(tokens, at);
    if (end < 0)
        return -1;
    Tokens item;
    int depth = 0;
    // Stays strictly inside the outer parentheses, so depth 0 is the list's own level. In (a, b
    // CHECK (b IN (1, 2))) only the first comma splits, giving two items.
    for (qsizetype i = at + 1; i < end - 1; ++i) {
        const Token &token = tokens[std::size_t(i)];
        if (token.isSymbol("("))
            ++depth;
        else if (token.isSymbol(")"))
            --depth;
        if (depth == 0 && token.isSymbol(",")) {
            items.push_back(std::move(item));
            item.clear();
        } else {
            item.push_back(token);
        }
    }
    // The last item has no comma after it. It is added even when empty, so () and (a,) yield an
    // empty item, which both readers refuse.
    items.push_back(std::move(item));
    return end;
}

// Half-open range, from <= to <= size. The tokens are copied, so a result outlives the token list
// it was cut from.
Tokens slice(const Tokens &tokens, qsizetype from, qsizetype to)
{
    return Tokens(tokens.begin() + from, tokens.begin() + to);
}

// "CREATE [TEMP] <kind> [IF NOT EXISTS] [schema.]name": the position of the name, or -1.
qsizetype afterHead(const Tokens &tokens, std::initializer_list<const char *> kind)
{
    qsizetype i = 0;
    // Steps forward only on a match, so an absent optional word leaves i where the next test needs
    // it.
    const auto word = [&](const char *w) {
        if (i < qsizetype(tokens.size()) && tokens[std::size_t(i)].isWord(w)) {
            ++i;
            return true;
        }
        return false;
    };
    if (!word("CREATE"))
        return -1;
    if (!word("TEMP"))
        word("TEMPORARY");
    for (const char *w : kind)
        if (!word(w))
            return -1;
    if (word("IF") && !(word("NOT") && word("EXISTS")))
        return -1;
    // Skips a schema prefix: in CREATE TABLE main.t, i moves from 2 to 4, the index of t.
    if (i + 2 < qsizetype(tokens.size()) && tokens[std::size_t(i + 1)].isSymbol("."))
        i += 2;
    return i < qsizetype(tokens.size())
                   && (tokens[std::size_t(i)].isName() || tokens[std::size_t(i)].kind == Token::Kind::String)
               ? i
               : -1;
}

// An expression after CHECK, DEFAULT or AS at tokens[at]: a parenthesised group, or (a default) one value.
qsizetype expression(const Tokens &tokens, qsizetype at, Expression::Kind kind, std::vector<Expression> &into)
{
    if (at >= qsizetype(tokens.size()))
        return -1;
    if (tokens[std::size_t(at)].isSymbol("(")) {
        const qsizetype end = groupEnd(tokens, at);
        if (end < 0)
            return -1;
        into.push_back({kind, slice(tokens, at + 1, end - 1), true});
        return end;
    }
    // CHECK and AS need their parentheses; only a default goes on to a bare value.
    if (kind != Expression::Kind::Default)
        return -1;
    // A signed number, or one literal or name.
    qsizetype end = at + 1;
    // A sign and its operand are separate tokens. For DEFAULT -1 NOT NULL both are stored, and the
    // position returned is that of NOT.
    if ((tokens[std::size_t(at)].isSymbol("-") || tokens[std::size_t(at)].isSymbol("+"))
        && end < qsizetype(tokens.size()))
        ++end;
    into.push_back({kind, slice(tokens, at, end), false});
    return end;
}

// Tells a table constraint from a column by the item's first token. Only bare words match, so a
// column named "check" in double quotes is still a column.
bool isTableConstraint(const Token &first)
{
    for (const char *word : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})
        if (first.isWord(word))
            return true;
    return false;
}

} // namespace

bool Token::isWord(const char *word) const
{
    return kind == Kind::Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The kind test matters to groupEnd and listItems: the text ')' in CHECK (a <> ')') must not
// change their depth.
bool Token::isSymbol(const char *symbol) const
{
    return kind == Kind::Symbol && text == QLatin1String(symbol);
}

// The order of the branches matters: comments come before the operators - and /, and blobs and
// numbers before words, whose characters they share. Each branch moves i forward or returns, so
// the loop ends.
std::optional<Tokens> tokenize(const QString &sql)
{
    Tokens tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Past the end this gives a null character, so the lookahead tests simply fail there.
    const auto at = [&](qsizetype k) { return k < n ? sql.at(k) : QChar(); };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\f')
            || c == QLatin1Char('\r')) {
            ++i;
        } else if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            // An unclosed comment runs to the end, as the engine reads it.
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            Token token{c == QLatin1Char('\'') ? Token::Kind::String : Token::Kind::Identifier, {}};
            i = quoted(sql, i, c == QLatin1Char('[') ? QLatin1Char(']') : c, token.text);
            if (i < 0)
                return std::nullopt;
            tokens.push_back(std::move(token));
        } else if ((c == QLatin1Char('x') || c == QLatin1Char('X')) && at(i + 1) == QLatin1Char('\'')) {
            Token token{Token::Kind::Blob, {}};
            i = quoted(sql, i + 1, QLatin1Char('\''), token.text);
            if (i < 0 || token.text.size() % 2 != 0)
                return std::nullopt;
            // Also catches a doubled quote, which quoted has turned into a quote character:
            // x'1''23' has an even length of four but is refused here.
            for (const QChar h : std::as_const(token.text))
                if (!isHex(h))
                    return std::nullopt;
            tokens.push_back(std::move(token));
        } else if (isDigit(c) || (c == QLatin1Char('.') && isDigit(at(i + 1)))) {
            const qsizetype end = number(sql, i);
            if (end < 0)
                return std::nullopt;
            tokens.push_back({Token::Kind::Number, sql.mid(i, end - i)});
            i = end;
        } else if (c == QLatin1Char('?') || c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('#')
                   || c == QLatin1Char('$')) {
            qsizetype end = i + 1;
            while (end < n && isIdChar(sql.at(end)))
                ++end;
            // A lone ? is a complete variable; the other prefixes need a name.
            if (c != QLatin1Char('?') && end == i + 1)
                return std::nullopt;
            tokens.push_back({Token::Kind::Variable, sql.mid(i, end - i)});
            i = end;
        } else if (isIdChar(c)) {
            qsizetype end = i;
            while (end < n && isIdChar(sql.at(end)))
                ++end;
            tokens.push_back({Token::Kind::Word, sql.mid(i, end - i)});
            i = end;
        } else {
            // Operators of two or three characters first.
            static const char *const kLong[] = {"->>", "->", "<=", ">=", "<>", "!=", "==", "||", "<<", ">>"};
            bool matched = false;
            for (const char *op : kLong) {
                const QLatin1String text(op);
                // mid() clips at the end of the text, so a short remainder fails to match. The
                // list has ->> ahead of ->, which would otherwise split it in two.
                if (QStringView(sql).mid(i, text.size()) == text) {
                    tokens.push_back({Token::Kind::Symbol, QString(text)});
                    i += text.size();
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
            if (!QStringLiteral("();+-*/%,&~|<>=.").contains(c))
                return std::nullopt;
            tokens.push_back({Token::Kind::Symbol, QString(c)});
            ++i;
        }
    }
    return tokens;
}

std::optional<Table> readTable(const QString &sql)
{
    const std::optional<Tokens> read = tokenize(sql);
    if (!read)
        return std::nullopt;
    const Tokens &tokens = *read;
    Table table;
    // A virtual table's arguments belong to its module, so reading stops at the name and columns
    // stays empty.
    qsizetype i = afterHead(tokens, {"VIRTUAL", "TABLE"});
    if (i >= 0) {
        table.name = tokens[std::size_t(i)].text;
        table.isVirtual = true;
        return table;
    }
    i = afterHead(tokens, {"TABLE"});
    if (i < 0)
        return std::nullopt;
    table.name = tokens[std::size_t(i)].text;
    std::vector<Tokens> items;
    // A definition with no list after the name, such as CREATE TABLE t AS SELECT 1, gets -1 and is
    // refused.
    const qsizetype end = i + 1 < qsizetype(tokens.size()) && tokens[std::size_t(i + 1)].isSymbol("(")
                              ? listItems(tokens, i + 1, items)
                              : -1;
    if (end < 0)
        return std::nullopt;
    // After the list only the table's options: WITHOUT ROWID, STRICT.
    for (qsizetype k = end; k < qsizetype(tokens.size()); ++k) {
        const Token &option = tokens[std::size_t(k)];
        if (!option.isSymbol(",") && !option.isWord("WITHOUT") && !option.isWord("ROWID") && !option.isWord("STRICT"))
            return std::nullopt;
        if (option.isWord("WITHOUT"))
            table.withoutRowid = true;
    }
    for (const Tokens &item : items) {
        if (item.empty())
            return std::nullopt;
        if (isTableConstraint(item.front())) {
            // Each token is tried because CHECK may stand behind CONSTRAINT and a name. Keys and
            // references are passed over without being kept.
            for (qsizetype k = 0; k < qsizetype(item.size()); ++k)
                if (item[std::size_t(k)].isWord("CHECK")
                    && expression(item, k + 1, Expression::Kind::Check, table.tableChecks) < 0)
                    return std::nullopt;
            continue;
        }
        if (!item.front().isName() && item.front().kind != Token::Kind::String)
            return std::nullopt;
        Column column{item.front().text, {}};
        // Whole groups are jumped, so words inside them are not taken for keywords; other words,
        // such as a type or GENERATED ALWAYS, pass one at a time. For b INT CHECK (b > 0) DEFAULT
        // 1, k goes 1, 2, 8, 10.
        for (qsizetype k = 1; k < qsizetype(item.size());) {
            const Token &token = item[std::size_t(k)];
            qsizetype next = k + 1;
            if (token.isWord("CHECK"))
                next = expression(item, k + 1, Expression::Kind::Check, column.expressions);
            else if (token.isWord("DEFAULT"))
                next = expression(item, k + 1, Expression::Kind::Default, column.expressions);
            else if (token.isWord("AS"))
                next = expression(item, k + 1, Expression::Kind::Generated, column.expressions);
            else if (token.isSymbol("("))
                next = groupEnd(item, k); // a type's size, or the columns a reference names
            if (next < 0)
                return std::nullopt;
            k = next;
        }
        table.columns.push_back(std::move(column));
    }
    return table;
}

std::optional<Index> readIndex(const QString &sql)
{
    const std::optional<Tokens> read = tokenize(sql);
    if (!read)
        return std::nullopt;
    const Tokens &tokens = *read;
    qsizetype i = afterHead(tokens, {"INDEX"});
    if (i < 0)
        i = afterHead(tokens, {"UNIQUE", "INDEX"});
    // The length test comes first because it makes the three lookups after it valid.
    if (i < 0 || i + 3 >= qsizetype(tokens.size()) || !tokens[std::size_t(i + 1)].isWord("ON")
        || !tokens[std::size_t(i + 2)].isName() || !tokens[std::size_t(i + 3)].isSymbol("("))
        return std::nullopt;
    Index index{tokens[std::size_t(i)].text, tokens[std::size_t(i + 2)].text, {}, {}};
    std::vector<Tokens> items;
    const qsizetype end = listItems(tokens, i + 3, items);
    if (end < 0)
        return std::nullopt;
    for (Tokens &item : items) {
        if (item.empty())
            return std::nullopt;
        index.items.push_back({std::move(item)});
    }
    if (end < qsizetype(tokens.size())) {
        if (!tokens[std::size_t(end)].isWord("WHERE") || end + 1 >= qsizetype(tokens.size()))
            return std::nullopt;
        // In CREATE INDEX i ON t (a) WHERE b > 0, end is 8, the index of WHERE, and the condition
        // is tokens 9 to 11.
        index.where = slice(tokens, end + 1, qsizetype(tokens.size()));
    }
    return index;
}

bool sameName(const QString &a, const QString &b)
{
    // The UTF-8 temporaries live until the comparison returns. T1 and t1 are one name, while É and
    // é stay two.
    return sqlite3_stricmp(a.toUtf8().constData(), b.toUtf8().constData()) == 0;
}

} // namespace db::schematext
