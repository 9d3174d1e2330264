/*
 * Pins the exact results of the string functions in namespace vb: positions count from 1, i/İ and
 * ı/I are two separate letter pairs, and characters map to single bytes by code page 1254. Each
 * test passes literals to free functions and compares what comes back, so nothing is carried from
 * one test to the next and their order does not matter. The cases also fix the edges: a length or
 * position past the end gives a shortened or empty text or 0, while a negative length or a
 * position of 0 throws vb::ArgumentError.
 */
#include "platform/vb/Strings.h"

#include "platform/vb/Codepage1254.h"
#include "platform/vb/TurkishCase.h"

#include <gtest/gtest.h>

namespace {

using vb::Compare;

TEST(TurkishCase, DottedAndDotlessIStayApart)
{
    EXPECT_EQ(vb::UCase(QStringLiteral("istanbul ılık çğöşü")), QStringLiteral("İSTANBUL ILIK ÇĞÖŞÜ"));
    EXPECT_EQ(vb::LCase(QStringLiteral("İSTANBUL ILIK ÇĞÖŞÜ")), QStringLiteral("istanbul ılık çğöşü"));
    // General Unicode uppercasing turns ß into SS and so lengthens the text; here it has to stay
    // one character.
    EXPECT_EQ(vb::UCase(QStringLiteral("Kod-12 ß")), QStringLiteral("KOD-12 ß"));
    EXPECT_EQ(vb::UCaseChar(u'i'), QChar(u'İ'));
    EXPECT_EQ(vb::LCaseChar(u'I'), QChar(u'ı'));
    EXPECT_EQ(vb::LCase(vb::UCase(QStringLiteral("ığüşiöç"))), QStringLiteral("ığüşiöç"));
}

TEST(Strings, CutsCountFromOneAndStopAtTheEnd)
{
    const QString t = QStringLiteral("Çalışkan");
    EXPECT_EQ(vb::Left(t, 3), QStringLiteral("Çal"));
    EXPECT_EQ(vb::Left(t, 99), t);
    // QString's == takes a null and an empty string as equal, so the checks against QString()
    // accept either.
    EXPECT_EQ(vb::Left(t, 0), QString());
    EXPECT_EQ(vb::Right(t, 4), QStringLiteral("şkan"));
    EXPECT_EQ(vb::Right(t, 99), t);
    EXPECT_EQ(vb::Mid(t, 2, 3), QStringLiteral("alı"));
    EXPECT_EQ(vb::Mid(t, 6), QStringLiteral("kan"));
    // Position 8 is the last letter, so only one of the ten characters asked for is there.
    // Position 9, one past the end, is still valid and gives an empty text.
    EXPECT_EQ(vb::Mid(t, 8, 10), QStringLiteral("n"));
    EXPECT_EQ(vb::Mid(t, 9), QString());
    EXPECT_EQ(vb::Mid(t, 50, 2), QString());
    EXPECT_EQ(vb::Len(t), 8);
    EXPECT_THROW(vb::Left(t, -1), vb::ArgumentError);
    EXPECT_THROW(vb::Mid(t, 0), vb::ArgumentError);
    EXPECT_THROW(vb::Mid(t, 1, -1), vb::ArgumentError);
}

TEST(Strings, TrimTakesOnlyBlanks)
{
    EXPECT_EQ(vb::Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(vb::LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(vb::RTrim(QStringLiteral(" a  ")), QStringLiteral(" a"));
    // QString::trimmed() would strip the tabs as well, so it cannot stand in for Trim.
    EXPECT_EQ(vb::Trim(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));
    EXPECT_EQ(vb::Trim(QStringLiteral("   ")), QString());
}

TEST(Strings, InStrFindsPositions)
{
    const QString t = QStringLiteral("Satış İade Satış");
    EXPECT_EQ(vb::InStr(t, QStringLiteral("Satış")), 1);
    // The search starts at 2, but the result still counts from the start of the whole text.
    EXPECT_EQ(vb::InStr(2, t, QStringLiteral("Satış")), 12);
    EXPECT_EQ(vb::InStr(t, QStringLiteral("yok")), 0);
    EXPECT_EQ(vb::InStr(t, QStringLiteral("iade")), 0);
    // Ignoring case follows the Turkish pairs: i matches the İ at position 7, while the ı in the
    // next check matches nothing.
    EXPECT_EQ(vb::InStr(t, QStringLiteral("iade"), Compare::Text), 7);
    EXPECT_EQ(vb::InStr(t, QStringLiteral("ıade"), Compare::Text), 0);
    // An empty search text is found where the search starts, unless the searched text is empty
    // too, which gives 0.
    EXPECT_EQ(vb::InStr(3, t, QString()), 3);
    EXPECT_EQ(vb::InStr(99, t, QStringLiteral("S")), 0);
    EXPECT_EQ(vb::InStr(QString(), QString()), 0);
    EXPECT_EQ(vb::InStrRev(t, QStringLiteral("Satış")), 12);
    // A match has to end within the first 11 characters. The second word takes up 12 to 16, so the
    // first one is found.
    EXPECT_EQ(vb::InStrRev(t, QStringLiteral("Satış"), 11), 1);
    EXPECT_EQ(vb::InStrRev(t, QStringLiteral("x")), 0);
    EXPECT_THROW(vb::InStr(0, t, QStringLiteral("a")), vb::ArgumentError);
}

TEST(Strings, ReplaceFollowsTheRuntime)
{
    EXPECT_EQ(vb::Replace(QStringLiteral("a.b.c"), QStringLiteral("."), QStringLiteral(",")), QStringLiteral("a,b,c"));
    EXPECT_EQ(vb::Replace(QStringLiteral("a.b.c"), QStringLiteral("."), QString(), 1, 1), QStringLiteral("ab.c"));
    // A start above 1 also drops what stands before it: from position 3 the text is "b.c", and
    // only that part is returned.
    EXPECT_EQ(vb::Replace(QStringLiteral("a.b.c"), QStringLiteral("."), QStringLiteral("-"), 3), QStringLiteral("b-c"));
    EXPECT_EQ(vb::Replace(QStringLiteral("aXbx"), QStringLiteral("x"), QStringLiteral("_"), 1, -1, Compare::Text),
              QStringLiteral("a_b_"));
    EXPECT_EQ(vb::Replace(QStringLiteral("abc"), QString(), QStringLiteral("-")), QStringLiteral("abc"));
    // Matches do not overlap: the first two letters become b and the third has no partner left.
    EXPECT_EQ(vb::Replace(QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b")), QStringLiteral("ba"));
}

TEST(Strings, BuildersAndComparison)
{
    EXPECT_EQ(vb::Space(3), QStringLiteral("   "));
    EXPECT_EQ(vb::StringOf(4, u'-'), QStringLiteral("----"));
    EXPECT_EQ(vb::StrReverse(QStringLiteral("abc")), QStringLiteral("cba"));
    EXPECT_THROW(vb::Space(-1), vb::ArgumentError);
    // The default comparison goes by character code, and a (97) comes after B (66).
    EXPECT_EQ(vb::StrComp(QStringLiteral("a"), QStringLiteral("B")), 1);
    EXPECT_EQ(vb::StrComp(QStringLiteral("ŞEKER"), QStringLiteral("şeker"), Compare::Text), 0);
    // A number that is not negative gets a blank where the minus sign would stand, and the decimal
    // sign is a point.
    EXPECT_EQ(vb::Str(12.5), QStringLiteral(" 12.5"));
    EXPECT_EQ(vb::Str(-3), QStringLiteral("-3"));
    EXPECT_EQ(vb::Str(0), QStringLiteral(" 0"));
}

TEST(Codepage1254, TurkishLettersAndKeyCodes)
{
    const struct
    {
        char16_t character;
        int code;
    } table[] = {{u'A', 65},   {u'Ğ', 0xD0}, {u'İ', 0xDD}, {u'Ş', 0xDE}, {u'ğ', 0xF0}, {u'ı', 0xFD},
                 {u'ş', 0xFE}, {u'Ç', 0xC7}, {u'ç', 0xE7}, {u'Ö', 0xD6}, {u'ö', 0xF6}, {u'Ü', 0xDC},
                 {u'ü', 0xFC}, {u'€', 0x80}, {u'’', 0x92}, {u'é', 0xE9}};
    for (const auto &row : table) {
        const QString s(QChar(row.character));
        EXPECT_EQ(vb::Asc(s), row.code) << row.code;
        EXPECT_EQ(vb::Chr(row.code), s) << row.code;
    }
    EXPECT_EQ(vb::Asc(QStringLiteral("şeker")), 254);
    // A character the code page lacks is encoded as a question mark, code 63, instead of throwing.
    EXPECT_EQ(vb::Asc(QStringLiteral("Ж")), 63);
    // AscW gives the UTF-16 value, 0x15F, where Asc gives 0xFE for the same letter.
    EXPECT_EQ(vb::AscW(QStringLiteral("ş")), 0x15F);
    EXPECT_EQ(vb::ChrW(0x131), QStringLiteral("ı"));
    EXPECT_THROW(vb::Asc(QString()), vb::ArgumentError);
    EXPECT_THROW(vb::Chr(256), vb::ArgumentError);
    // Every byte survives a round trip through the table.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // Code page 1254 assigns no character to some bytes, 0x81 for one. Those too must decode to
    // something that encodes back to the same byte.
    EXPECT_EQ(vb::cp1254::encode(vb::cp1254::decode(all)), all);
}

} // namespace
