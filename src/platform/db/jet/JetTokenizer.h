#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace db {

struct JetToken
{
    enum class Type {
        Word,    // a plain name or keyword: Select, CariKod, VadeGün, 0Fiyat
        Bracket, // a bracketed name: [Satır Sil]; never a keyword
        String,  // a literal in '...' or "..." (value without the quotes)
        Number,
        Date,   // a #...# literal, already in the stored form yyyy-MM-dd HH:mm:ss
        Symbol, // = <> <= >= < > + - * / \ & ^ ( ) , . ; ?
        End,
    };
    Type type = Type::End;
    QString text;
    qsizetype offset = 0;
    // A Word short enough to be a keyword, in ASCII capitals; empty otherwise. Keyword tests run many times per
    // token while a statement is parsed.
    std::array<char, 16> keyword{};

    bool isWord(const char *keyword) const; // case-insensitive keyword test, Word tokens only
    bool isSymbol(const char *symbol) const;
};

// Splits Jet SQL into tokens; throws SqlError quoting the text on an unclosed literal or an unknown character.
std::vector<JetToken> tokenizeJet(const QString &sql);

// A text or date literal of Jet SQL: its value (as the token's text), where it begins, and where the token after it
// begins (past the blanks after it; the text's length at its end).
struct JetLiteral
{
    QString value;
    qsizetype offset = 0;
    qsizetype next = 0;
};

// The text and date literals of Jet SQL, each found as tokenizeJet finds it, without making the other tokens: for
// what is looked up by its literals alone, many times a second. Empty (nullopt) where a literal or a bracketed name
// is not closed or a date literal holds no date, which tokenizeJet refuses with its own message.
std::optional<std::vector<JetLiteral>> jetLiterals(const QString &sql);

// #12/14/2026#, #12/14/2026 09:05:00#, #12/14/2026 9:05 PM#, #2026-12-14# -> "2026-12-14 00:00:00";
// empty when the text is no date.
QString jetDateToStored(QStringView literalBody);

} // namespace db
