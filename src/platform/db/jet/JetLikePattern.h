#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace db {

// A Jet Like pattern compiled once and matched against many values; the product search runs one pattern
// over every product name on each keystroke.
class JetLikePattern
{
public:
    explicit JetLikePattern(const QString &pattern);

    // The characters every match begins with, as written: the pattern up to its first wildcard, a bracket
    // holding one character counting as that character.
    static QString literalPrefix(const QString &pattern);

    // The parts of the collated order that hold every text the pattern can match, in ascending order and apart
    // from one another; an empty high stands for the end of the order. The range of the literal beginning goes on
    // through a ? (the keyboard's stand-in for any i-letter, which the order takes as one letter): the texts with
    // that letter there are narrowed by what follows, and the texts with a letter below or above it are parts of
    // their own, so that nothing the ? matches is left out.
    struct Range
    {
        QString low;
        QString high;
    };
    static std::vector<Range> ranges(const QString &pattern);
    // The one range of the pattern's literal beginning, its high never empty: past the last text that begins so, or
    // past every stored text when no text ends that beginning.
    static Range wholeRange(const QString &pattern);
    static QString endOfOrder();

    // False for a malformed pattern (an unclosed bracket); it then matches nothing.
    bool valid() const { return m_valid; }

    bool matches(const char16_t *value, std::size_t length) const;
    bool matches(const QString &value) const;
    // Decodes into a per-thread buffer, so matching a row allocates nothing.
    bool matchesUtf8(const char *value, std::size_t length) const;

private:
    enum class Kind : std::uint8_t { Literal, AnyOne, Digit, Set, Star };
    struct Token
    {
        Kind kind;
        bool negated = false;
        char16_t folded = 0;     // Literal
        std::uint32_t first = 0; // Set: index range into m_items
        std::uint32_t last = 0;
    };
    struct SetItem
    {
        std::uint32_t low; // weights; a single letter has low == high
        std::uint32_t high;
    };

    // Appends the literal characters from `from` on to `prefix`; returns where they stop.
    static qsizetype literalRun(const QString &pattern, qsizetype from, QString &prefix);

    bool tokenMatches(const Token &token, char16_t c) const;

    std::vector<Token> m_tokens;
    std::vector<SetItem> m_items;
    std::size_t m_fixedPrefix = 0; // tokens before the first star
    bool m_valid = true;
};

} // namespace db
