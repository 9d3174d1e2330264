/*
 * Builds test names out of what a table row holds. The QString overload does the work, passing one
 * code point at a time to spell(), and the other overloads end in it, except that a QVariant's
 * null, bool, date and time cases write their names directly.
 */
#include "support/CaseName.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <array>
#include <utility>

namespace support {

namespace {

// The words that stand for the characters a test name cannot hold.
constexpr std::array<std::pair<char32_t, std::string_view>, 33> kWords{{
    {U' ', "Blank"},       {U'\t', "Tab"},        {U'\r', "Cr"},        {U'\n', "Lf"},   {U',', "Comma"},
    {U'.', "Dot"},         {U'-', "Minus"},       {U'+', "Plus"},       {U'&', "Amp"},   {U':', "Colon"},
    {U';', "Semicolon"},   {U'/', "Slash"},       {U'\\', "Backslash"}, {U'#', "Hash"},  {U'%', "Percent"},
    {U'"', "Quote"},       {U'\'', "Apostrophe"}, {U'(', "Open"},       {U')', "Close"}, {U'[', "OpenSquare"},
    {U']', "CloseSquare"}, {U'{', "OpenBrace"},   {U'}', "CloseBrace"}, {U'<', "Less"},  {U'>', "Greater"},
    {U'=', "Equals"},      {U'*', "Star"},        {U'?', "Question"},   {U'!', "Bang"},  {U'@', "At"},
    {U'$', "Dollar"},      {U'|', "Bar"},         {U'~', "Tilde"},
}};

// Turkish letters as a name spells them, without their marks.
// clang-format off
constexpr std::array<std::pair<char32_t, char>, 12> kTurkish{{
    {U'ç', 'c'}, {U'Ç', 'C'}, {U'ğ', 'g'}, {U'Ğ', 'G'}, {U'ı', 'i'}, {U'İ', 'I'},
    {U'ö', 'o'}, {U'Ö', 'O'}, {U'ş', 's'}, {U'Ş', 'S'}, {U'ü', 'u'}, {U'Ü', 'U'},
}};
// clang-format on

bool isNameCharacter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_';
}

void spell(char32_t c, std::string &name)
{
    if (isNameCharacter(c)) {
        name += char(c);
        return;
    }
    for (const auto &[turkish, plain] : kTurkish) {
        if (c == turkish) {
            name += plain;
            return;
        }
    }
    for (const auto &[character, word] : kWords) {
        if (c == character) {
            name += word;
            return;
        }
    }
    // A character in neither table becomes U and its code point in hex, unpadded: the euro sign
    // gives U20AC.
    name += 'U' + QString::number(uint(c), 16).toUpper().toStdString();
}

} // namespace

std::string caseName(const QString &label)
{
    // This comes before the digits test below, which an empty name would also meet and so come out
    // as Number.
    if (label.isEmpty())
        return "Empty";
    std::string name;
    // UCS-4 keeps a character beyond 16 bits whole: U+1F600 gives U1F600 and not two surrogate
    // codes.
    for (const char32_t c : label.toUcs4())
        spell(c, name);
    // Digits alone would read as the row's index.
    if (name.find_first_not_of("0123456789") == std::string::npos)
        name.insert(0, "Number");
    return name;
}

std::string caseName(std::string_view utf8Label)
{
    return caseName(QString::fromUtf8(utf8Label.data(), qsizetype(utf8Label.size())));
}

std::string caseName(const QVariant &value)
{
    switch (value.typeId()) {
    // A variant without a type is Null; one that holds an empty string comes out as Empty.
    case QMetaType::UnknownType:
        return "Null";
    // The text 1.5 and the double 1.5 both become 1Dot5, so a table holding both would repeat a
    // name, which gtest refuses.
    case QMetaType::QString:
    case QMetaType::Double:
        return caseName(value.toString());
    case QMetaType::Bool:
        return value.toBool() ? "True" : "False";
    case QMetaType::Int:
        return "Int" + caseName(value.toString());
    case QMetaType::LongLong:
        return "Long" + caseName(value.toString());
    case QMetaType::Float:
        return "Single" + caseName(value.toString());
    // These fixed formats give digits and a T, which need no spelling; milliseconds are dropped.
    case QMetaType::QDate:
        return "Date" + value.toDate().toString(QStringLiteral("yyyyMMdd")).toStdString();
    case QMetaType::QTime:
        return "Time" + value.toTime().toString(QStringLiteral("HHmmss")).toStdString();
    case QMetaType::QDateTime:
        return "DateTime" + value.toDateTime().toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toStdString();
    default:
        // The type name is spelt too, as it may hold colons or angle brackets: QList<int> starts
        // with QListLessintGreater.
        return caseName(QString::fromLatin1(value.typeName())) + caseName(value.toString());
    }
}

} // namespace support
