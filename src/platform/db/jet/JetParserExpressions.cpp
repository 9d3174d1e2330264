// Expressions of the Jet dialect, loosest binding first, and the functions they may call.
#include "platform/db/base/SqlError.h"
#include "platform/db/jet/JetLikePattern.h"
#include "platform/db/jet/JetParser.h"
#include "platform/db/jet/TurkishText.h"
#include "platform/vb/Conversion.h"

#include <QStringList>

#include <array>

namespace db {

namespace {

// Doubles every quote inside the text, so the literal cannot end early: O'Neil becomes 'O''Neil'.
QString stringLiteral(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

// The arguments are SQL already translated and are joined as they stand, so a raw text must go
// through stringLiteral() first.
QString call(const char *function, const QStringList &args)
{
    return QLatin1String(function) + QLatin1Char('(') + args.join(QLatin1String(", ")) + QLatin1Char(')');
}

} // namespace

// ---------------------------------------------------------------------------------------------- expressions

// A parameter compared with a column of a known table is read as that column's values are.
void JetParser::noteComparison(const Expr &a, const Expr &b)
{
    // Only bare operands carry a column or a parameter index. The result of an operator or a
    // function has neither, so the call does nothing for it. Parentheses keep both marks (see
    // primary()), so (?) still counts as a bare parameter.
    const Expr *column = a.column ? &a : b.column ? &b : nullptr;
    const Expr *parameter = a.parameter >= 0 ? &a : b.parameter >= 0 ? &b : nullptr;
    if (!column || !parameter || column == parameter)
        return;
    // The index is valid because primary() appended the slot when it read the "?". Clearing
    // assigned keeps this target apart from the ones assignedValue() records for values being
    // stored.
    ParameterTarget &target = m_parameters[std::size_t(parameter->parameter)];
    target.column = column->column->name;
    target.type = column->column->type;
    target.assigned = false;
}

// Texts compare and sort folded, in the Turkish order. Stored dates and numbers need no collation (their binary
// order is their order), and leaving it off lets a plain index on such a column serve ranges and equalities.
QLatin1StringView JetParser::textCollation(const Expr &a, const Expr &b)
{
    // A column counts as text as soon as isNumberOrDate() denies its type. An operand without a
    // known column is neither text nor number here.
    const auto isText = [](const Expr &e) { return e.column && !isNumberOrDate(e.column->type); };
    const auto isNumberOrDateColumn = [](const Expr &e) { return e.column && isNumberOrDate(e.column->type); };
    // The collation goes only when a number or date column is involved and no text column is. Two
    // operands of unknown type keep it, and so does a number column compared with a text column.
    if ((isNumberOrDateColumn(a) || isNumberOrDateColumn(b)) && !isText(a) && !isText(b))
        return {};
    return QLatin1StringView(" COLLATE JET");
}

// A parameter in arithmetic with a number column is a number: its text is read as one (12,5 is 12.5, not 12).
void JetParser::noteArithmetic(const Expr &a, const Expr &b)
{
    // Date columns are not in the list below, so a parameter added to a date keeps the target it
    // had.
    const Expr *column = a.column ? &a : b.column ? &b : nullptr;
    if (column
        && (column->column->type == FieldType::Real || column->column->type == FieldType::Currency
            || column->column->type == FieldType::Integer))
        noteComparison(a, b);
}

QString JetParser::assignedValue(const ColumnSchema *column, const Expr &value)
{
    // Without a known column there is no type to convert by: the SQL passes through and a "?"
    // keeps its default target.
    if (!column)
        return value.sql;
    // The SQL stays a plain placeholder. The recorded name and type, with assigned set, tell the
    // caller what the value is stored into. This return comes before the Currency case, so a
    // parameter is not wrapped in jet_currency().
    if (value.parameter >= 0) {
        m_parameters[std::size_t(value.parameter)] = {column->name, column->type, true};
        return value.sql;
    }
    if (value.taken >= 0)
        m_keptLiteral = true; // its stored form depends on the text
    // A text literal for a number or date column is converted here, while translating, and the
    // converted value is written into the SQL in place of the text.
    if (value.literal && isNumberOrDate(column->type)) {
        QVariant stored;
        try {
            stored = toStorage(value.literalText, column->type);
        } catch (const vb::ConversionError &) {
            // fail() does not return, so stored is set whenever the code below is reached.
            fail(QStringLiteral("The text '%1' is not a value for the column %2").arg(value.literalText, column->name));
        }
        if (stored.typeId() == QMetaType::QString)
            return stringLiteral(stored.toString());
        // Seventeen significant digits bring a double back exactly: 0.1 is written as
        // 0.10000000000000001 and reads back as the same value.
        if (stored.typeId() == QMetaType::Double)
            return QString::number(stored.toDouble(), 'g', 17);
        return QString::number(stored.toLongLong());
    }
    // The value of an expression is known only when the statement runs, so the rounding is left to
    // a function call in the SQL. A literal Null needs none.
    if (column->type == FieldType::Currency && value.kind != Expr::Kind::Null)
        return call("jet_currency", {value.sql});
    return value.sql;
}

QString JetParser::criterion(const QString &table)
{
    // The table must enter the scope before expr() runs, because column names are resolved while
    // the text is read. With an empty table name nothing is entered.
    if (!table.isEmpty())
        enterScope(quoteName(storedTable(m_alias, table)), tableSchema(m_alias, table));
    const QString out = expr().sql;
    expectEnd();
    return out;
}

// Entry to the chain of levels. Each level first reads an operand from the next tighter level and
// then looks for its own operators, so precedence follows from the order of the calls. A new
// operator belongs in the level that binds as it does.
JetParser::Expr JetParser::expr()
{
    return orExpr();
}

JetParser::Expr JetParser::orExpr()
{
    Expr left = andExpr();
    // Or and Xor share one level and group from the left: a Or b Xor c takes (a OR b) as the left
    // side of the Xor.
    for (;;) {
        if (acceptWord("OR")) {
            left = {QLatin1Char('(') + left.sql + QLatin1String(" OR ") + andExpr().sql + QLatin1Char(')')};
        } else if (acceptWord("XOR")) {
            // SQLite has no XOR. Each side is first reduced to 0 or 1 by "<> 0", so that different
            // non-zero values count as the same truth: 1 Xor -1 compares 1 with 1 and gives 0.
            const Expr right = andExpr();
            left = {QLatin1String("((") + left.sql + QLatin1String(") <> 0) <> ((") + right.sql
                    + QLatin1String(") <> 0)")};
        } else {
            return left;
        }
    }
}

JetParser::Expr JetParser::andExpr()
{
    Expr left = notExpr();
    // Building left from SQL alone resets its kind, column and parameter, so the levels above no
    // longer take the result for a bare operand.
    while (acceptWord("AND"))
        left = {QLatin1Char('(') + left.sql + QLatin1String(" AND ") + notExpr().sql + QLatin1Char(')')};
    return left;
}

// Not takes a whole comparison as its operand, so Not a Is Null becomes (-(NOT (a IS NULL))). The
// operand is read by notExpr() itself, which lets Not be repeated.
JetParser::Expr JetParser::notExpr()
{
    // Any non-zero value is True and Not gives the Jet truth values: Not 1 and Not -1 are False (0), Not 0 is
    // True (-1). SQLite's NOT gives 1 for true, and a bitwise Not of a stored 1 would give -2, again true.
    if (acceptWord("NOT"))
        return {QLatin1String("(-(NOT ") + notExpr().sql + QLatin1String("))")};
    return comparison();
}

// Reads one operand and at most one comparison after it; there is no loop, so a second operator is
// left unread for the caller. When no operator follows, the operand is returned untouched, and its
// column, parameter and literal marks reach callers such as assignedValue().
JetParser::Expr JetParser::comparison()
{
    const Expr left = concatenation();
    const JetToken &t = peek();
    static const std::array kOperators = {"=", "<>", "<", ">", "<=", ">="};
    for (const char *op : kOperators) {
        if (!t.isSymbol(op))
            continue;
        next();
        const Expr right = concatenation();
        noteComparison(left, right);
        const QString o = QLatin1String(op);
        // Booleans are stored 0 / -1, and any non-zero value is True: x=True means x<>0.
        const Expr *boolean = right.kind == Expr::Kind::Boolean  ? &right
                              : left.kind == Expr::Kind::Boolean ? &left
                                                                 : nullptr;
        // Only = and <> are rewritten. The other operators compare with the stored number, -1 or
        // 0, on the general path below.
        if (boolean && (o == QLatin1String("=") || o == QLatin1String("<>"))) {
            const Expr &other = boolean == &right ? left : right;
            // Two negatives cancel: x <> False has truth false and an operator other than =, so
            // wantTrue is true and the result is (x <> 0). For x = False it is false, giving (x =
            // 0).
            const bool wantTrue = boolean->truth == (o == QLatin1String("="));
            return {QLatin1Char('(') + other.sql + (wantTrue ? QLatin1String(" <> 0)") : QLatin1String(" = 0)"))};
        }
        // The collation is written on the left operand only; in SQLite an explicit collation on
        // one side governs the whole comparison.
        return {QLatin1Char('(') + left.sql + textCollation(left, right) + QLatin1Char(' ') + o + QLatin1Char(' ')
                + right.sql + QLatin1Char(')')};
    }
    // Not is consumed only when Like, In or Between follows it. In any other place the token stays
    // unread.
    const bool negated = peek().isWord("NOT")
                         && (peek(1).isWord("LIKE") || peek(1).isWord("IN") || peek(1).isWord("BETWEEN"));
    if (negated)
        next();
    const QString notWord = negated ? QStringLiteral("NOT ") : QString();
    if (acceptWord("LIKE")) {
        const Expr pattern = concatenation();
        // Built once, because the unranged and the literal branches below both use it.
        const QString like = call("jet_like", {left.sql, pattern.sql});
        // A text column matched against a literal pattern that starts with plain characters: the matches lie in
        // one range of the column's collated order, which an index on it reads directly.
        bool boundRange = pattern.parameter >= 0;
        // This case arises only while literals are taken out. The answer is recorded whether or
        // not there is a range, because the two give different SQL: 'Al*' begins with plain
        // characters and '*al' does not, so texts with these patterns cannot share one
        // translation.
        if (!negated && left.column && left.column->type == FieldType::Text && pattern.taken >= 0) {
            // A literal taken out reads its range from its value as a bound pattern does, where it has one.
            const bool ranged = !turkish::prefixEnd(JetLikePattern::literalPrefix(pattern.literalText)).isEmpty();
            m_likeLiterals.emplace_back(pattern.taken, ranged);
            boundRange = ranged;
            if (!ranged)
                return {QLatin1Char('(') + like + QLatin1Char(')')};
        }
        // The range only narrows the rows to read; jet_like() still decides each match, as the
        // rest of the pattern may exclude rows inside the range. Not Like is left out because its
        // matches lie on both sides of the range.
        if (!negated && left.column && left.column->type == FieldType::Text && boundRange) {
            // A bound pattern: its range is taken from the value when the statement runs. The placeholder is
            // numbered, so that its three uses read the one value and the placeholders after it keep theirs.
            const QString bound = pattern.parameter >= 0 ? QStringLiteral("?%1").arg(pattern.parameter + 1)
                                                         : pattern.sql;
            return {QLatin1Char('(') + left.sql + QLatin1String(" COLLATE JET >= jet_like_low(") + bound
                    + QLatin1String(") AND ") + left.sql + QLatin1String(" COLLATE JET < jet_like_high(") + bound
                    + QLatin1String(") AND jet_like(") + left.sql + QLatin1String(", ") + bound + QLatin1String("))")};
        }
        // Here the literal stays in the SQL, so its bounds are worked out now: the prefix itself
        // is included and the end is excluded. An empty end means there is no such range, and the
        // plain call below is used.
        if (!negated && left.column && left.column->type == FieldType::Text && pattern.literal) {
            const QString prefix = JetLikePattern::literalPrefix(pattern.literalText);
            const QString end = turkish::prefixEnd(prefix);
            if (!end.isEmpty())
                return {QLatin1Char('(') + left.sql + QLatin1String(" COLLATE JET >= ") + stringLiteral(prefix)
                        + QLatin1String(" AND ") + left.sql + QLatin1String(" COLLATE JET < ") + stringLiteral(end)
                        + QLatin1String(" AND ") + like + QLatin1Char(')')};
        }
        // What remains: Not Like, a left side that is not a bare text column, and patterns without
        // a usable range.
        return {QLatin1Char('(') + notWord + like + QLatin1Char(')')};
    }
    if (acceptWord("IN")) {
        expectSymbol("(");
        if (peek().isWord("SELECT")) {
            // subquery() expects the opening parenthesis to be read already and consumes the
            // closing one itself. The collation rests on the left operand alone, since only SQL
            // text comes back from the inner select.
            const QString inner = subquery();
            return {QLatin1Char('(') + left.sql + textCollation(left, left) + QLatin1Char(' ') + notWord
                    + QLatin1String("IN ") + inner + QLatin1Char(')')};
        }
        QStringList values;
        // Empty only when the left side is a number or date column.
        QLatin1StringView collation = textCollation(left, left);
        do {
            const Expr value = expr();
            noteComparison(left, value);
            // A text column among the values brings the collation back for the whole list, since
            // SQLite's IN compares with the collation of its left operand.
            if (collation.isEmpty())
                collation = textCollation(left, value);
            values << value.sql;
        } while (acceptSymbol(","));
        expectSymbol(")");
        return {QLatin1Char('(') + left.sql + collation + QLatin1Char(' ') + notWord + QLatin1String("IN (")
                + values.join(QLatin1String(", ")) + QLatin1String("))")};
    }
    if (acceptWord("BETWEEN")) {
        // The bounds are read by concatenation(), not expr(): a full expression would take the And
        // between them as the logical operator and leave nothing for expectWord().
        const Expr low = concatenation();
        expectWord("AND");
        const Expr high = concatenation();
        noteComparison(left, low);
        noteComparison(left, high);
        QLatin1StringView collation = textCollation(left, low);
        // One text bound is enough for the collation, which then holds for both bounds.
        if (collation.isEmpty())
            collation = textCollation(left, high);
        return {QLatin1Char('(') + left.sql + collation + QLatin1Char(' ') + notWord + QLatin1String("BETWEEN ")
                + low.sql + QLatin1String(" AND ") + high.sql + QLatin1Char(')')};
    }
    // Is serves only the Null tests; anything but Null after it, or after Is Not, fails.
    if (acceptWord("IS")) {
        const bool isNot = acceptWord("NOT");
        expectWord("NULL");
        return {QLatin1Char('(') + left.sql + (isNot ? QLatin1String(" IS NOT NULL)") : QLatin1String(" IS NULL)"))};
    }
    return left;
}

JetParser::Expr JetParser::concatenation()
{
    Expr first = additive();
    // A single operand is returned unchanged, so a bare column or parameter keeps its marks.
    if (!peek().isSymbol("&"))
        return first;
    // The whole chain becomes one call: a & b & c gives jet_concat(a, b, c), not nested calls.
    QStringList parts{first.sql};
    while (acceptSymbol("&"))
        parts << additive().sql;
    return {call("jet_concat", parts)};
}

JetParser::Expr JetParser::additive()
{
    Expr left = modulo();
    for (;;) {
        if (acceptSymbol("+")) {
            const Expr right = modulo();
            noteArithmetic(left, right);
            // + between texts joins them (propagating Null, unlike &).
            const bool text = left.kind == Expr::Kind::Text || right.kind == Expr::Kind::Text;
            left = {QLatin1Char('(') + left.sql + (text ? QLatin1String(" || ") : QLatin1String(" + ")) + right.sql
                    + QLatin1Char(')')};
            // The new left has lost its kind, so it is marked as text again. Without this, 'a' + x
            // + y would join the first two and then add y as a number; with it the result is (('a'
            // || x) || y).
            if (text)
                left.kind = Expr::Kind::Text;
        } else if (acceptSymbol("-")) {
            const Expr right = modulo();
            noteArithmetic(left, right);
            left = {QLatin1Char('(') + left.sql + QLatin1String(" - ") + right.sql + QLatin1Char(')')};
        } else {
            return left;
        }
    }
}

JetParser::Expr JetParser::modulo()
{
    Expr left = integerDivision();
    while (acceptWord("MOD"))
        left = {call("jet_mod", {left.sql, integerDivision().sql})};
    return left;
}

JetParser::Expr JetParser::integerDivision()
{
    Expr left = multiplicative();
    while (acceptSymbol("\\"))
        left = {call("jet_intdiv", {left.sql, multiplicative().sql})};
    return left;
}

JetParser::Expr JetParser::multiplicative()
{
    Expr left = unary();
    for (;;) {
        if (acceptSymbol("*")) {
            const Expr right = unary();
            noteArithmetic(left, right);
            left = {QLatin1Char('(') + left.sql + QLatin1String(" * ") + right.sql + QLatin1Char(')')};
        } else if (acceptSymbol("/")) {
            // SQLite divides two integers as integers, so 7 / 2 would be 3. Casting one side is
            // enough: (CAST(7 AS REAL) / 2) is 3.5.
            const Expr right = unary();
            noteArithmetic(left, right);
            // Jet divides in floating point even between whole numbers.
            left = {QLatin1String("(CAST(") + left.sql + QLatin1String(" AS REAL) / ") + right.sql + QLatin1Char(')')};
        } else {
            return left;
        }
    }
}

JetParser::Expr JetParser::unary()
{
    // The parentheses keep two minus signs apart: - -5 becomes (-(-5)), where a bare "--" would
    // start a comment in SQLite. The operand includes any power, so -2 ^ 2 becomes (-jet_power(2,
    // 2)).
    if (acceptSymbol("-"))
        return {QLatin1String("(-") + unary().sql + QLatin1Char(')')};
    // A leading plus leaves no trace in the SQL, and the operand keeps its marks.
    if (acceptSymbol("+"))
        return unary();
    return power();
}

JetParser::Expr JetParser::power()
{
    Expr left = primary();
    // Powers group from the left: 2 ^ 3 ^ 2 becomes jet_power(jet_power(2, 3), 2).
    while (acceptSymbol("^"))
        left = {call("jet_power", {left.sql, primary().sql})};
    return left;
}

QString JetParser::subquery()
{
    // The three null arguments mean that this caller wants neither the shape, nor an Into target,
    // nor the Order By handed back separately.
    const QString inner = select(nullptr, nullptr, nullptr);
    expectSymbol(")");
    return QLatin1Char('(') + inner + QLatin1Char(')');
}

JetParser::Expr JetParser::primary()
{
    const JetToken &t = peek();
    switch (t.type) {
    case JetToken::Type::Number:
        return {next().text};
    case JetToken::Type::String: {
        Expr e;
        // The original text is kept even when the SQL holds only a mark, because Like needs its
        // prefix and assignedValue() its converted form.
        e.literalText = next().text;
        e.kind = Expr::Kind::Text;
        e.literal = true;
        if (m_takingOut) {
            // Texts and dates draw on one counter that starts at 0, so the marks follow the order
            // in the statement: a text and then a date get 0 and 1.
            e.taken = m_literalsTaken++;
            e.sql = literalMark(e.taken);
        } else {
            e.sql = stringLiteral(e.literalText);
        }
        return e;
    }
    case JetToken::Type::Date:
        if (m_takingOut) {
            next();
            return {literalMark(m_literalsTaken++)};
        }
        return {stringLiteral(next().text)};
    case JetToken::Type::End:
        fail(QStringLiteral("Expression expected"));
    default:
        break;
    }
    if (acceptSymbol("?")) {
        // Numbered while literals are taken out: their placeholders come after these.
        Expr e{m_takingOut ? QStringLiteral("?%1").arg(m_parameters.size() + 1) : QStringLiteral("?")};
        // The index is taken before the slot is appended, so it points at the new slot: the first
        // "?" has index 0 and, when numbered, is written ?1.
        e.parameter = int(m_parameters.size());
        m_parameters.emplace_back();
        return e;
    }
    if (acceptSymbol("(")) {
        if (peek().isWord("SELECT"))
            return {subquery()};
        Expr inner = expr();
        expectSymbol(")");
        // Only the SQL is changed. Kind, column, parameter and literal marks stay, so ('abc') is
        // still a text literal to the levels above.
        inner.sql = QLatin1Char('(') + inner.sql + QLatin1Char(')');
        return inner;
    }
    if (t.isWord("TRUE") || t.isWord("FALSE")) {
        Expr e{t.isWord("TRUE") ? QStringLiteral("-1") : QStringLiteral("0")};
        e.kind = Expr::Kind::Boolean;
        e.truth = t.isWord("TRUE");
        next();
        return e;
    }
    if (acceptWord("NULL")) {
        Expr e{QStringLiteral("NULL")};
        e.kind = Expr::Kind::Null;
        return e;
    }
    if (acceptWord("EXISTS")) {
        expectSymbol("(");
        if (!peek().isWord("SELECT"))
            fail(QStringLiteral("Expected Select"));
        return {QLatin1String("EXISTS ") + subquery()};
    }
    // Left and Right are functions as well as join words.
    if (t.type == JetToken::Type::Word && peek(1).isSymbol("(")
        && (!atReserved() || t.isWord("LEFT") || t.isWord("RIGHT"))) {
        // functionCall() starts after the opening parenthesis, so both the name and the
        // parenthesis are consumed here.
        const QString name = next().text;
        next();
        return functionCall(name);
    }
    QStringList name{nameToken()};
    // Dot and exclamation mark separate the parts alike, so T!F and T.F hand the same list to
    // columnReference().
    while (peek().isSymbol(".") || peek().isSymbol("!")) {
        next();
        name << nameToken();
    }
    return columnReference(name);
}

JetParser::Expr JetParser::functionCall(const QString &name)
{
    // QString's toUpper() ignores the system locale, so "iif" matches IIF under Turkish settings
    // too. The name as written serves only the error messages.
    const QString upper = name.toUpper();
    // Count(*) is the one call with a star for an argument.
    if (upper == QLatin1String("COUNT") && peek().isSymbol("*") && peek(1).isSymbol(")")) {
        next();
        next();
        m_sawAggregate = true;
        return {QStringLiteral("count(*)")};
    }
    QStringList args;
    // A closing parenthesis straight away means no arguments, as in Date().
    if (!acceptSymbol(")")) {
        do {
            // Only the SQL of an argument is kept. A parameter used directly as an argument
            // therefore gets no column type from the call.
            args << expr().sql;
        } while (acceptSymbol(","));
        expectSymbol(")");
    }
    const auto arity = [&](int low, int high) {
        if (args.size() < low || args.size() > high)
            fail(QStringLiteral("Wrong number of arguments to %1").arg(name));
    };
    // One row per function that needs no more than a new name: the name in upper case as looked
    // up, the SQLite function, the least and greatest number of arguments, both included, and
    // whether it aggregates rows.
    struct Simple
    {
        const char *jet;
        const char *sqlite;
        int low;
        int high;
        bool aggregate;
    };
    // clang-format off
    static const Simple kSimple[] = {
        {"LCASE", "jet_lcase", 1, 1, false},   {"UCASE", "jet_ucase", 1, 1, false},
        {"LEFT", "jet_left", 2, 2, false},     {"RIGHT", "jet_right", 2, 2, false},
        {"MID", "jet_mid", 2, 3, false},       {"LEN", "jet_len", 1, 1, false},
        {"TRIM", "jet_trim", 1, 1, false},     {"LTRIM", "jet_ltrim", 1, 1, false},
        {"RTRIM", "jet_rtrim", 1, 1, false},   {"FORMAT", "jet_format", 1, 2, false},
        {"VAL", "jet_val", 1, 1, false},       {"CDBL", "jet_cdbl", 1, 1, false},
        {"CCUR", "jet_cdbl", 1, 1, false},     {"CSNG", "jet_cdbl", 1, 1, false},
        {"CINT", "jet_cint", 1, 1, false},     {"CLNG", "jet_clng", 1, 1, false},
        {"CSTR", "jet_cstr", 1, 1, false},     {"STR", "jet_str", 1, 1, false},
        {"YEAR", "jet_year", 1, 1, false},     {"MONTH", "jet_month", 1, 1, false},
        {"DAY", "jet_day", 1, 1, false},       {"HOUR", "jet_hour", 1, 1, false},
        {"MINUTE", "jet_minute", 1, 1, false}, {"SECOND", "jet_second", 1, 1, false},
        {"DATE", "jet_date", 0, 0, false},     {"NOW", "jet_now", 0, 0, false},
        {"DATEVALUE", "jet_datevalue", 1, 1, false},
        {"ROUND", "jet_round", 1, 2, false},   {"INT", "jet_int", 1, 1, false},
        {"FIX", "jet_fix", 1, 1, false},       {"ABS", "abs", 1, 1, false},
        {"INSTR", "jet_instr", 2, 3, false},   {"SUM", "sum", 1, 1, true},
        {"COUNT", "count", 1, 1, true},        {"AVG", "avg", 1, 1, true},
        {"FIRST", "jet_first", 1, 1, true},    {"LAST", "jet_last", 1, 1, true},
    };
    // clang-format on
    for (const Simple &f : kSimple) {
        if (upper != QLatin1String(f.jet))
            continue;
        arity(f.low, f.high);
        // The old value is kept because the arguments were parsed first: in Format(Sum(x), '0')
        // the inner Sum has already set the flag, and Format must not clear it.
        m_sawAggregate = m_sawAggregate || f.aggregate;
        return {call(f.sqlite, args)};
    }
    if (upper == QLatin1String("MIN") || upper == QLatin1String("MAX")) {
        // Texts take their minimum and maximum in the Turkish order, as Order By does.
        arity(1, 1);
        m_sawAggregate = true;
        return {upper.toLower() + QLatin1Char('(') + args.front() + QLatin1String(" COLLATE JET)")};
    }
    if (upper == QLatin1String("IIF")) {
        arity(3, 3);
        // CASE takes a non-zero condition as true and sends both 0 and Null to the Else part.
        return {QLatin1String("(CASE WHEN ") + args[0] + QLatin1String(" THEN ") + args[1] + QLatin1String(" ELSE ")
                + args[2] + QLatin1String(" END)")};
    }
    if (upper == QLatin1String("NZ")) {
        arity(1, 2);
        // SQLite's coalesce() needs at least two arguments, so the short form of Nz supplies the
        // second one here.
        return {call("coalesce", {args[0], args.size() > 1 ? args[1] : QStringLiteral("''")})};
    }
    if (upper == QLatin1String("ISNULL")) {
        arity(1, 1);
        // Gives -1 or 0, the values in which True and False are stored, rather than SQLite's own 1
        // or 0.
        return {QLatin1String("(CASE WHEN ") + args[0] + QLatin1String(" IS NULL THEN -1 ELSE 0 END)")};
    }
    fail(QStringLiteral("Unknown function %1").arg(name));
}

} // namespace db
