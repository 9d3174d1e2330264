/*
 * Compiles a Like pattern into tokens and matches them against text, each token but a star taking
 * one UTF-16 unit, and separately turns a pattern into ranges of the collated order. The
 * constructor folds literals and converts bracket contents to weights once, so matching only has
 * to fold the characters of the value. QString and UTF-8 values end in the same backtracking
 * matcher. The range functions read the raw pattern text through literalRun and need no compiled
 * object. A range can hold texts the pattern does not match, so it narrows a search but does not
 * replace matches.
 */
#include "platform/db/jet/JetLikePattern.h"

#include "platform/db/jet/TurkishText.h"
#include "platform/db/jet/Utf8.h"

namespace db {

JetLikePattern::JetLikePattern(const QString &pattern)
{
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = pattern.at(i).unicode();
        switch (c) {
        case u'*':
            // Consecutive stars mean the same as one.
            if (m_tokens.empty() || m_tokens.back().kind != Kind::Star)
                m_tokens.push_back({Kind::Star});
            break;
        case u'?':
            m_tokens.push_back({Kind::AnyOne});
            break;
        case u'#':
            m_tokens.push_back({Kind::Digit});
            break;
        case u'[': {
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            // The flag is needed besides the empty token list, because a list without tokens would
            // still match the empty text.
            if (close < 0) {
                m_valid = false;
                m_tokens.clear();
                return;
            }
            QString body = pattern.mid(i + 1, close - i - 1);
            // The index moves to the closing bracket and the loop steps past it, so a star or ?
            // inside brackets is a plain member of the set.
            i = close;
            if (body.isEmpty())
                break; // [] stands for nothing
            Token token{Kind::Set};
            // A lone ! is a member, not a negation: [!] matches an exclamation mark, while [!a]
            // matches one character other than a.
            if (body.size() > 1 && body.front() == QLatin1Char('!')) {
                token.negated = true;
                body.remove(0, 1);
            }
            token.first = std::uint32_t(m_items.size());
            for (qsizetype k = 0; k < body.size(); ++k) {
                const std::uint32_t low = turkish::weight(turkish::foldChar(body.at(k).unicode()));
                // A hyphen makes a range only with a character on both sides: a-c gives one item,
                // but a- gives two, the letter and the hyphen itself. The ends may be written in
                // either order.
                if (k + 2 < body.size() && body.at(k + 1) == QLatin1Char('-')) {
                    const std::uint32_t high = turkish::weight(turkish::foldChar(body.at(k + 2).unicode()));
                    m_items.push_back({std::min(low, high), std::max(low, high)});
                    k += 2;
                } else {
                    m_items.push_back({low, low});
                }
            }
            token.last = std::uint32_t(m_items.size());
            m_tokens.push_back(token);
            break;
        }
        default: {
            Token token{Kind::Literal};
            token.folded = turkish::foldChar(c);
            m_tokens.push_back(token);
        }
        }
    }
    // For ab*c this stops at 2. Each token counted takes exactly one UTF-16 unit, so token k can
    // only meet unit k; matchesUtf8 relies on that to reject a value before it is fully decoded.
    while (m_fixedPrefix < m_tokens.size() && m_tokens[m_fixedPrefix].kind != Kind::Star)
        ++m_fixedPrefix;
}

qsizetype JetLikePattern::literalRun(const QString &pattern, qsizetype from, QString &prefix)
{
    qsizetype i = from;
    for (; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#'))
            break;
        if (c == QLatin1Char('[')) {
            // [*] adds a plain star to the prefix and skips three characters, two here and one in
            // the loop. [!] ends the run instead; the shorter prefix only makes the range wider.
            if (i + 2 < pattern.size() && pattern.at(i + 2) == QLatin1Char(']')
                && pattern.at(i + 1) != QLatin1Char('!')) {
                prefix += pattern.at(i + 1);
                i += 2;
                continue;
            }
            break;
        }
        prefix += c;
    }
    return i;
}

QString JetLikePattern::literalPrefix(const QString &pattern)
{
    QString prefix;
    literalRun(pattern, 0, prefix);
    return prefix;
}

QString JetLikePattern::endOfOrder()
{
    const char32_t highest[] = {0x10FFFF, 0x10FFFF, 0x10FFFF, 0x10FFFF};
    return QString::fromUcs4(highest, 4);
}

JetLikePattern::Range JetLikePattern::wholeRange(const QString &pattern)
{
    const QString prefix = literalPrefix(pattern);
    QString high = turkish::prefixEnd(prefix);
    return {prefix, high.isEmpty() ? endOfOrder() : std::move(high)};
}

// For s?n* the parts run from s to si, from sin to its prefixEnd, and from the prefixEnd of si to
// that of s. Only the middle part can use the n, since the outer two have some other letter in the
// place of the ?.
std::vector<JetLikePattern::Range> JetLikePattern::ranges(const QString &pattern)
{
    // A few ? are gone through; the range after the last of them holds the rest.
    constexpr int kMostSplits = 4;
    QString at;
    qsizetype i = literalRun(pattern, 0, at);
    const Range whole{at, turkish::prefixEnd(at)};
    if (!at.isEmpty() && whole.high.isEmpty())
        return {whole}; // a beginning no range can end after: every text from it on
    std::vector<Range> below;
    std::vector<Range> above;
    for (int splits = 0; splits < kMostSplits && i < pattern.size() && pattern.at(i) == QLatin1Char('?'); ++splits) {
        const QString withI = at + QLatin1Char('i');
        // Texts that begin with `at` and then a letter below the i-letter, and those with one above it.
        below.push_back({at, withI});
        above.push_back({turkish::prefixEnd(withI), turkish::prefixEnd(at)});
        at = withI;
        i = literalRun(pattern, i + 1, at);
        // Without an end for the longer beginning the middle part cannot be closed, so the pieces
        // gathered so far are dropped for the undivided range, which covers them all.
        if (turkish::prefixEnd(at).isEmpty())
            return {whole};
    }
    std::vector<Range> parts = std::move(below);
    parts.push_back({at, turkish::prefixEnd(at)});
    // Each later split lies inside the middle part of the one before, so its upper piece comes
    // earlier in the order; adding the pieces backwards keeps the result ascending.
    parts.insert(parts.end(), above.rbegin(), above.rend());
    return parts;
}

bool JetLikePattern::tokenMatches(const Token &token, char16_t c) const
{
    switch (token.kind) {
    case Kind::Literal:
        return turkish::foldChar(c) == token.folded;
    case Kind::AnyOne:
        return true;
    case Kind::Digit:
        return c >= u'0' && c <= u'9';
    case Kind::Set: {
        const std::uint32_t w = turkish::weight(turkish::foldChar(c));
        bool inSet = false;
        for (std::uint32_t k = token.first; k < token.last && !inSet; ++k)
            inSet = w >= m_items[k].low && w <= m_items[k].high;
        return inSet != token.negated;
    }
    case Kind::Star:
        return false;
    }
    return false;
}

bool JetLikePattern::matches(const char16_t *value, std::size_t length) const
{
    if (!m_valid)
        return false;
    // Single-character tokens and stars: backtracking to the last star alone is enough.
    const std::size_t m = m_tokens.size();
    // With a*bc and abbc, the star is noted at starS 1, the first b matches and the second b fails
    // against c. The search then resumes just after the star with starS 2, where bc fits and both
    // indexes reach 4.
    std::size_t p = 0;
    std::size_t s = 0;
    std::size_t starP = m; // none yet
    std::size_t starS = 0;
    while (s < length) {
        if (p < m && m_tokens[p].kind == Kind::Star) {
            starP = p++;
            starS = s;
        } else if (p < m && tokenMatches(m_tokens[p], value[s])) {
            ++p;
            ++s;
        } else if (starP < m) {
            p = starP + 1;
            s = ++starS;
        } else {
            return false;
        }
    }
    // The value is used up, and only stars can still match nothing: a* accepts a, while a? does
    // not.
    while (p < m && m_tokens[p].kind == Kind::Star)
        ++p;
    return p == m;
}

bool JetLikePattern::matches(const QString &value) const
{
    return matches(reinterpret_cast<const char16_t *>(value.constData()), std::size_t(value.size()));
}

bool JetLikePattern::matchesUtf8(const char *value, std::size_t length) const
{
    if (!m_valid)
        return false;
    // Tokens before the first star are matched while decoding: most values fail on their first letters.
    const auto rejectsEarly = [&](const std::u16string &decoded) {
        const std::size_t at = decoded.size() - 1;
        return at < m_fixedPrefix && !tokenMatches(m_tokens[at], decoded.back());
    };
    thread_local std::u16string buffer;
    buffer.clear();
    const auto *p = reinterpret_cast<const unsigned char *>(value);
    const auto *end = p + length;
    while (p < end) {
        char32_t cp = utf8::nextCodePoint(p, end);
        // A code point above 0xFFFF becomes a surrogate pair, 0x1F600 giving 0xD83D and 0xDE00,
        // and so meets two tokens just as it would in a QString. These units skip the early test
        // and are judged by the full match below.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            buffer.push_back(char16_t(0xD800 + (cp >> 10)));
            buffer.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            buffer.push_back(char16_t(cp));
            if (rejectsEarly(buffer))
                return false;
        }
    }
    return matches(buffer.data(), buffer.size());
}

} // namespace db
