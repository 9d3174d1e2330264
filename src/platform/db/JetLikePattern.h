#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace db {

// A Jet Like pattern compiled once and matched against many values; the product search runs one pattern
// over every product name on each keystroke.
class JetLikePattern {
public:
    explicit JetLikePattern(const QString &pattern);

    // The characters every match begins with, as written: the pattern up to its first wildcard, a bracket
    // holding one character counting as that character.
    static QString literalPrefix(const QString &pattern);

    // False for a malformed pattern (an unclosed bracket); it then matches nothing.
    bool valid() const { return valid_; }

    bool matches(const char16_t *value, std::size_t length) const;
    bool matches(const QString &value) const;
    // Decodes into a per-thread buffer, so matching a row allocates nothing.
    bool matchesUtf8(const char *value, std::size_t length) const;

private:
    enum class Kind : std::uint8_t { Literal, AnyOne, Digit, Set, Star };
    struct Token {
        Kind kind;
        bool negated = false;
        char16_t folded = 0;     // Literal
        std::uint32_t first = 0; // Set: index range into items_
        std::uint32_t last = 0;
    };
    struct SetItem {
        std::uint32_t low;  // weights; a single letter has low == high
        std::uint32_t high;
    };

    bool tokenMatches(const Token &token, char16_t c) const;

    std::vector<Token> tokens_;
    std::vector<SetItem> items_;
    std::size_t fixedPrefix_ = 0; // tokens before the first star
    bool valid_ = true;
};

} // namespace db
