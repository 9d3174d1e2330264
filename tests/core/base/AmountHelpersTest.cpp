#include "core/base/AmountHelpers.h"

#include "platform/vb/Strings.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------- CalcAmount

struct CalcCase
{
    int op;
    QVariant a;
    QVariant b;
    QString expected;
};

void PrintTo(const CalcCase &c, std::ostream *os)
{
    *os << c.op << " (" << c.a.toString().toStdString() << ", " << c.b.toString().toStdString() << ")";
}

class CalcAmountTable : public ::testing::TestWithParam<CalcCase>
{
};

TEST_P(CalcAmountTable, GivesTheResultAsPlainTurkishText)
{
    const CalcCase &c = GetParam();
    EXPECT_EQ(core::CalcAmount(c.op, c.a, c.b), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(BoxTexts, CalcAmountTable, ::testing::Values(
    CalcCase{0, "12,50 TL", "2,5", "10"},
    CalcCase{2, "3 KG", "1,25", "3,75"},
    CalcCase{1, "abc", "5", "5"},
    CalcCase{1, "5", "abc", "5"},
    CalcCase{3, "10", "0", "0"},
    CalcCase{3, "10", "3", "3,333333"},
    CalcCase{3, "0,5", "3", "0,166"},        // dividend below 1: cut to three decimals
    CalcCase{4, "1", "1", "0"},
    CalcCase{-1, "1", "1", "0"},
    CalcCase{0, " 12,50 tl ", "2,5 kg", "10"}, // units in any case, blanks around
    CalcCase{1, "1.234,56 TL", "0,44", "1235"},
    CalcCase{1, ",", "5", "5"},
    CalcCase{1, "", "", "0"},
    CalcCase{1, "TL", "KG", "0"},
    CalcCase{0, "2", "5", "-3"},
    CalcCase{3, "10", "0 TL", "0"},
    CalcCase{3, "1", "3", "0,333333"},        // a dividend of 1 is not cut
    CalcCase{3, "-1", "3", "-0,334"},         // the cut goes towards minus infinity
    CalcCase{3, "0,3", "0,1", "3"},           // cut on the digits shown, not on 2,9999999999999996
    CalcCase{1, "0,1", "0,2", "0,3"},
    CalcCase{1, "0,0000005", "0", "0,000001"}, // operands: six decimals, halves away from zero
    CalcCase{2, "0,000025", "0,1", "0,000002"}, // result: six decimals, halves to even, no exponent
    CalcCase{2, "1.000.000.000.000.000", "10", "10000000000000000"}, // 1E+16 written out
    CalcCase{1, QVariant(), "5", "5"},        // an empty database field counts as 0
    CalcCase{2, 12.5, 2, "25"},               // numbers as well as texts
    CalcCase{1, QVariant(2.25), "1,5 TL", "3,75"}),
    [](const ::testing::TestParamInfo<CalcCase> &info) {
        const CalcCase &c = info.param;
        return "Op" + support::caseName(QString::number(c.op)) + "_" + support::caseName(c.a) + "_"
            + support::caseName(c.b);
    });
// clang-format on

TEST(CalcAmount, LeavesTheOperandsCleaned)
{
    QString a = " 12,50 tl ";
    QString b = "abc";
    EXPECT_EQ(core::CalcAmount(core::AmountSum, a, b), "12,5");
    EXPECT_EQ(a, "12,50");
    EXPECT_EQ(b, "0");

    QVariant field; // Null
    QVariant number(3.5);
    EXPECT_EQ(core::CalcAmount(core::AmountDifference, field, number), "-3,5");
    EXPECT_EQ(field, QVariant(QString("0")));
    EXPECT_EQ(number, QVariant(QString("3,5")));
}

TEST(CalcAmount, OverflowIsAnError)
{
    EXPECT_THROW(core::CalcAmount(core::AmountProduct, QVariant(1e300), QVariant(1e300)), std::overflow_error);
}

// What a box or a label shows, in any number format the program writes, reads back as its number; a text that
// holds none even without its units reads as nothing.
TEST(AmountOf, ReadsTheNumberPastItsUnit)
{
    const struct
    {
        const char *text;
        std::optional<double> number;
    } cases[] = {{"70,00 TL", 70},         {"1.234,50 TL", 1234.5}, {"3 KG", 3},          {" 2,5 kg ", 2.5},
                 {"-12,75 TL", -12.75},    {"12,5", 12.5},          {"TL", std::nullopt}, {"", std::nullopt},
                 {"abc TL", std::nullopt}, {"1,2,3", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(core::AmountOf(QString::fromUtf8(c.text)), c.number) << c.text;
    EXPECT_EQ(core::AmountText(QStringLiteral(" 1.234,50 TL ")), QStringLiteral("1.234,50"));
}

// ------------------------------------------------------------- AmountInWords

struct WordsCase
{
    QVariant amount;
    QString expected;
};

void PrintTo(const WordsCase &c, std::ostream *os)
{
    *os << '"' << c.amount.toString().toStdString() << '"';
}

class AmountInWordsTable : public ::testing::TestWithParam<WordsCase>
{
};

TEST_P(AmountInWordsTable, WritesLiraAndKurus)
{
    EXPECT_EQ(core::AmountInWords(GetParam().amount), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(InvoiceTotals, AmountInWordsTable, ::testing::Values(
    WordsCase{"0", "Sıfır TL. "},
    WordsCase{"0,00", "Sıfır TL. "},
    WordsCase{"0,50", "Elli Kr."},
    WordsCase{"1", "Bir TL. "},
    WordsCase{"12,50", "Oniki TL. Elli Kr."},
    WordsCase{"100", "Yüz TL. "},
    WordsCase{"1.000", "Bin TL. "},
    WordsCase{"1.234,56", "Binikiyüzotuzdört TL. Ellialtı Kr."},
    WordsCase{"21.000", "Yirmibirbin TL. "},
    WordsCase{"1.000.000", "Birmilyon TL. "},
    WordsCase{"2.500.000", "İkimilyonbeşyüzbin TL. "},
    WordsCase{"999.999.999,99",
              "Dokuzyüzdoksandokuzmilyondokuzyüzdoksandokuzbindokuzyüzdoksandokuz TL. Doksandokuz Kr."},
    WordsCase{"-5", "Beş TL. "},
    WordsCase{"2", "İki TL. "},
    WordsCase{"3", "Üç TL. "},
    WordsCase{"11.111", "Onbirbinyüzonbir TL. "},
    WordsCase{"101.000", "Yüzbirbin TL. "},          // only a thousands group of exactly 1 drops "bir"
    WordsCase{"1.001.001", "Birmilyonbinbir TL. "},
    WordsCase{"100.000.000", "Yüzmilyon TL. "},
    WordsCase{"200.100", "İkiyüzbinyüz TL. "},
    WordsCase{"1.000.000,05", "Birmilyon TL. Beş Kr."},
    WordsCase{"12,5", "Oniki TL. Elli Kr."},
    WordsCase{",5", "Elli Kr."},                      // a single decimal is tens
    WordsCase{"7,129", "Yedi TL. Oniki Kr."},         // digits after the second ignored
    WordsCase{"5,001", "Beş TL. "},                   // no kuruş words, no kuruş part
    WordsCase{"0,001", "Sıfır TL. "},
    WordsCase{" 5 ", "Beş TL. "},                     // blanks do not shift the digits
    WordsCase{1234.56, "Binikiyüzotuzdört TL. Ellialtı Kr."},
    WordsCase{0.1 + 0.2, "Otuz Kr."},
    WordsCase{1e-7, "Sıfır TL. "},                   // a number is never read in exponent form
    WordsCase{QVariant(), "Sıfır TL. "}),
    support::caseNamedBy(&WordsCase::amount));
// clang-format on

TEST(AmountInWords, RefusesMoreThanNineIntegerDigits)
{
    EXPECT_THROW(core::AmountInWords("1.000.000.000"), vb::ArgumentError);
    EXPECT_THROW(core::AmountInWords("-999.999.999"), vb::ArgumentError);
    EXPECT_THROW(core::AmountInWords(1e15), vb::ArgumentError);
    EXPECT_NO_THROW(core::AmountInWords("999.999.999"));
}

} // namespace
