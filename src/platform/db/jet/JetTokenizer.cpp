/*
 * Turns Jet SQL text into tokens in a single left-to-right pass, choosing the kind of token by its
 * first character. Quoted text and dates go through two helpers that take the position by
 * reference and advance it only once the closing mark is found. A second entry point uses the same
 * helpers to collect the literals alone, so both agree on where a literal ends and what its value
 * is. Dates leave in one stored form, tried first by a hand-written reader and then by a regular
 * expression. No state is shared between calls but that compiled expression.
 */
#include "platform/db/jet/JetTokenizer.h"

#include "platform/db/base/SqlError.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <cstring>

namespace db {

// Compares against the capitals that tokenizeJet stored, so the keyword passed in must itself be
// in ASCII capitals: "SELECT" matches a token written Select, while "Select" matches nothing.
bool JetToken::isWord(const char *keyword) const
{
    return type == Type::Word && std::strcmp(this->keyword.data(), keyword) == 0;
}

bool JetToken::isSymbol(const char *symbol) const
{
    // The type is tested too, so a text literal '=' whose value is = does not pass for the
    // operator.
    return type == Type::Symbol && text == QLatin1String(symbol);
}

namespace {

bool isNameChar(QChar c)
{
    // Combining marks count, so a letter written as base plus accent stays within one word. A
    // no-break space is kept inside a word, but at the start of a token tokenizeJet skips it, as
    // it tests for blanks first.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QChar(0x00A0)
           || c.category() == QChar::Mark_NonSpacing;
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// The text literal that begins at i, i moved past it; nullopt when it is not closed. Both quote characters delimit
// strings in Jet; a doubled quote stands for itself.
std::optional<QString> readQuoted(const QString &sql, qsizetype &i)
{
    const QChar quote = sql.at(i);
    const qsizetype n = sql.size();
    QString value;
    qsizetype from = i + 1;
    // Each pass copies up to the next quote of the opening kind; the other kind is plain text. For
    // 'a''b' the first pass finds a doubled quote at 2, appends a' and resumes at 4; the second
    // closes at 5, giving a'b with i at 6.
    for (;;) {
        const qsizetype close = sql.indexOf(quote, from);
        if (close < 0)
            return std::nullopt;
        if (close + 1 < n && sql.at(close + 1) == quote) {
            value += QStringView(sql).mid(from, close + 1 - from);
            from = close + 2;
            continue;
        }
        value += QStringView(sql).mid(from, close - from);
        i = close + 1;
        return value;
    }
}

// The date literal that begins at i in its stored form, i moved past it; nullopt when it is not closed, empty when
// it holds no date.
std::optional<QString> readDate(const QString &sql, qsizetype &i)
{
    const qsizetype close = sql.indexOf(QLatin1Char('#'), i + 1);
    if (close < 0)
        return std::nullopt;
    QString stored = jetDateToStored(QStringView(sql).mid(i + 1, close - i - 1));
    // The position moves past the closing mark even when the body is no date, so a null result
    // means unclosed and an empty one means unreadable.
    i = close + 1;
    return stored;
}

int expandYear(int year, qsizetype digits)
{
    // The count of digits decides, not the value: 0026 stays year 26, while 26 becomes 2026.
    // Two-digit years split at 30: 29 gives 2029 and 30 gives 1930.
    if (digits > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

} // namespace

namespace {

// The form the programs write, #M/d/yyyy H:mm:ss#, read without the general pattern; false for any other form.
bool commonDate(QStringView body, QString &stored)
{
    int part[6] = {0, 0, 0, 0, 0, 0};
    // Digits are counted apart from the values because leading zeros don't show in a number, and
    // the widths are checked below.
    int digits[6] = {0, 0, 0, 0, 0, 0};
    static constexpr char16_t kAfter[6] = {u'/', u'/', u' ', u':', u':', 0};
    int field = 0;
    for (const QChar ch : body) {
        const char16_t c = ch.unicode();
        if (c >= u'0' && c <= u'9') {
            part[field] = part[field] * 10 + (c - u'0');
            // Stopping at the fifth digit also keeps the value far from overflowing, however long
            // the run of digits.
            if (++digits[field] > 4)
                return false;
        } else if (field < 5 && c == kAfter[field] && digits[field] > 0) {
            ++field;
        } else {
            return false;
        }
    }
    // All six fields must be present. A date without a time, a two-digit year or an AM/PM suffix
    // ends here and is left to the general pattern.
    if (field != 5 || digits[0] > 2 || digits[1] > 2 || digits[2] != 4 || digits[3] > 2 || digits[4] != 2
        || digits[5] != 2)
        return false;
    const QDate date(part[2], part[0], part[1]);
    const QTime time(part[3], part[4], part[5]);
    if (!date.isValid() || !time.isValid())
        return false;
    // yyyy-MM-dd HH:mm:ss
    const int order[6] = {2, 0, 1, 3, 4, 5};
    const int widths[6] = {4, 2, 2, 2, 2, 2};
    static constexpr char16_t kSeparators[6] = {u'-', u'-', u' ', u':', u':', 0};
    // Exactly the length of the result: 14 digits and 5 separators. The widths and separators
    // below must add up to it, since the loop writes through a raw pointer.
    stored.resize(19);
    char16_t *out = reinterpret_cast<char16_t *>(stored.data());
    for (int k = 0; k < 6; ++k) {
        int value = part[order[k]];
        // Digits are written from the right, which pads with zeros: month 3 with width 2 becomes
        // 03. So 3/7/2026 9:05:00 is stored as 2026-03-07 09:05:00.
        for (int d = widths[k] - 1; d >= 0; --d) {
            out[d] = char16_t(u'0' + value % 10);
            value /= 10;
        }
        out += widths[k];
        if (kSeparators[k])
            *out++ = kSeparators[k];
    }
    return true;
}

} // namespace

QString jetDateToStored(QStringView body)
{
    if (QString stored; commonDate(body, stored))
        return stored;
    const QString literalBody = body.toString();
    // Compiled on the first call that needs it and reused. Groups 1 to 3 hold month, day and year,
    // 4 to 6 year, month and day, 7 to 9 the time and 10 the AM/PM mark; the code below relies on
    // this numbering.
    static const QRegularExpression monthFirst(
        QStringLiteral(
            R"(^\s*(?:(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})|(\d{4})-(\d{1,2})-(\d{1,2}))?\s*(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*(AM|PM)?)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = monthFirst.match(literalBody);
    // Both halves of the pattern are optional, so a blank body matches it and has to be refused
    // separately.
    if (!m.hasMatch() || literalBody.trimmed().isEmpty())
        return {};
    QDate date(1899, 12, 30); // a time alone is a time on the base day
    if (!m.captured(1).isEmpty())
        date = QDate(expandYear(m.captured(3).toInt(), m.captured(3).size()), m.captured(1).toInt(),
                     m.captured(2).toInt());
    else if (!m.captured(4).isEmpty())
        date = QDate(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    QTime time(0, 0);
    if (!m.captured(7).isEmpty()) {
        int hour = m.captured(7).toInt();
        const QString half = m.captured(10).toUpper();
        if (!half.isEmpty()) {
            if (hour < 1 || hour > 12)
                return {};
            // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM
            // gives 12 and 9 PM gives 21.
            hour = (hour % 12) + (half == QLatin1String("PM") ? 12 : 0);
        }
        // Seconds left out are captured as empty text, which converts to 0.
        time = QTime(hour, m.captured(8).toInt(), m.captured(9).toInt());
    }
    // The pattern limits only the number of digits; a day such as 2/30 or an hour such as 25 is
    // caught here.
    if (!date.isValid() || !time.isValid())
        return {};
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

std::vector<JetToken> tokenizeJet(const QString &sql)
{
    std::vector<JetToken> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto push = [&](JetToken::Type type, QString text, qsizetype at) {
        JetToken token{type, std::move(text), at};
        // The strict comparison leaves room for the terminating zero that isWord needs, so at most
        // 15 characters fit. A longer word keeps an empty keyword.
        if (type == JetToken::Type::Word && token.text.size() < qsizetype(token.keyword.size())) {
            for (qsizetype k = 0; k < token.text.size(); ++k) {
                const char16_t c = token.text.at(k).unicode();
                if (c >= 0x80) {
                    // Clears the letters already copied: VadeGün would otherwise leave VADEG
                    // behind as a keyword.
                    token.keyword.fill(0);
                    break;
                }
                token.keyword[std::size_t(k)] = char(c >= u'a' && c <= u'z' ? c - 32 : c);
            }
        }
        tokens.push_back(std::move(token));
    };
    while (i < n) {
        const QChar c = sql.at(i);
        // Kept because the branches below move i before the token is pushed, and its offset must
        // be where it began.
        const qsizetype start = i;
        if (c.isSpace()) {
            ++i;
        } else if (isQuote(c)) {
            std::optional<QString> value = readQuoted(sql, i);
            if (!value)
                throw SqlError(QStringLiteral("Unclosed text literal"), sql);
            push(JetToken::Type::String, std::move(*value), start);
        } else if (c == QLatin1Char('[')) {
            // The first closing bracket ends the name, with no doubling as in quoted text; blanks
            // inside are kept.
            const qsizetype close = sql.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                throw SqlError(QStringLiteral("Unclosed bracketed name"), sql);
            const QString name = sql.mid(i + 1, close - i - 1);
            if (name.isEmpty())
                throw SqlError(QStringLiteral("Empty bracketed name"), sql);
            push(JetToken::Type::Bracket, name, start);
            i = close + 1;
        } else if (c == QLatin1Char('#')) {
            std::optional<QString> stored = readDate(sql, i);
            if (!stored)
                throw SqlError(QStringLiteral("Unclosed date literal"), sql);
            if (stored->isEmpty())
                throw SqlError(QStringLiteral("Invalid date literal"), sql);
            push(JetToken::Type::Date, std::move(*stored), start);
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql.at(i + 1).isDigit())) {
            qsizetype j = i;
            while (j < n && sql.at(j).isDigit())
                ++j;
            if (j < n && sql.at(j) == QLatin1Char('.') && j + 1 <= n) {
                ++j;
                while (j < n && sql.at(j).isDigit())
                    ++j;
            }
            // An exponent is accepted only with digits after it and no name character behind them.
            // 1e5 is one number, but for 1e5x j stays after the 1 and the whole becomes a word
            // below.
            if (j + 1 < n && (sql.at(j) == QLatin1Char('e') || sql.at(j) == QLatin1Char('E'))) {
                qsizetype k = j + 1;
                if (k < n && (sql.at(k) == QLatin1Char('+') || sql.at(k) == QLatin1Char('-')))
                    ++k;
                if (k < n && sql.at(k).isDigit()) {
                    while (k < n && sql.at(k).isDigit())
                        ++k;
                    if (k >= n || !isNameChar(sql.at(k)))
                        j = k;
                }
            }
            // Once a decimal point has been read the token stays a number: 1.5kg gives the number
            // 1.5 and then the word kg.
            if (j < n && isNameChar(sql.at(j)) && !sql.mid(i, j - i).contains(QLatin1Char('.'))) {
                // A name that starts with digits, such as 0Fiyat.
                while (j < n && isNameChar(sql.at(j)))
                    ++j;
                push(JetToken::Type::Word, sql.mid(i, j - i), start);
            } else {
                push(JetToken::Type::Number, sql.mid(i, j - i), start);
            }
            i = j;
        } else if (isNameChar(c)) {
            qsizetype j = i;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            push(JetToken::Type::Word, sql.mid(i, j - i), start);
            i = j;
        } else {
            // Two-character operators are tried first, or <= would come out as two symbols. At the
            // end of the text this holds one character and matches none of them.
            const QString two = sql.mid(i, 2);
            if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")) {
                push(JetToken::Type::Symbol, two, start);
                i += 2;
            } else if (QStringLiteral("=<>+-*/\\&^(),.;?!").contains(c)) {
                push(JetToken::Type::Symbol, QString(c), start);
                ++i;
            } else {
                throw SqlError(QStringLiteral("Unexpected character '%1'").arg(c), sql);
            }
        }
    }
    // Added even for an empty text, so the result always has a last token of type End.
    push(JetToken::Type::End, QString(), n);
    return tokens;
}

std::optional<std::vector<JetLiteral>> jetLiterals(const QString &sql)
{
    // Outside literals and bracketed names no token holds a quote, a '#' or a '[': each of them begins a token.
    std::vector<JetLiteral> literals;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        const qsizetype start = i;
        if (isQuote(c) || c == QLatin1Char('#')) {
            std::optional<QString> value = isQuote(c) ? readQuoted(sql, i) : readDate(sql, i);
            if (!value || (c == QLatin1Char('#') && value->isEmpty()))
                return std::nullopt;
            // Blanks are skipped here so that next falls on the following token: in a='x'  b the
            // literal has offset 2 and next 7.
            while (i < n && sql.at(i).isSpace())
                ++i;
            // Room for a few at the first: a text without literals costs no allocation.
            if (literals.empty())
                literals.reserve(4);
            literals.push_back({std::move(*value), start, i});
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = sql.indexOf(QLatin1Char(']'), i + 1);
            // One test covers both an unclosed bracket, where close is -1, and an empty name,
            // where it is i + 1.
            if (close <= i + 1)
                return std::nullopt;
            i = close + 1;
        } else {
            // Other characters are passed over unchecked, so a text with a stray % still yields
            // its literals here while tokenizeJet throws.
            ++i;
        }
    }
    return literals;
}

} // namespace db
