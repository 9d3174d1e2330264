/*
 * Pins down how the vb functions read and write numbers, dates and booleans in Turkish form.
 * Tables of texts drive CDbl with IsNumeric, Val, and CDate, and plain tests cover other value
 * types, rounding and ranges. CStr is held against fixed texts, against the slower general
 * formatting, and against CDbl and CDate reading its output back. Input that CDbl or CDate cannot
 * take must throw ConversionError, whereas Val settles for the number at the start.
 */
#include "platform/vb/Conversion.h"

#include "platform/vb/NumberText.h"
#include "support/CaseName.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>
#include <QTime>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

struct NumberCase
{
    const char *text;
    std::optional<double> number; // what CDbl gives; nullopt: not numeric
};

class NumberTexts : public ::testing::TestWithParam<NumberCase>
{
};

// For texts, IsNumeric must say yes exactly when CDbl succeeds. The dot is the delicate part: in
// 1.234 three digits follow it, so it groups thousands and gives 1234, while in 12.5 it can only
// be a decimal point. Hex is read as a signed 16-bit value when it fits, so &HFFFF is -1.
TEST_P(NumberTexts, CDblAndIsNumericAgree)
{
    const NumberCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(vb::IsNumeric(text), c.number.has_value());
    if (c.number)
        EXPECT_DOUBLE_EQ(vb::CDbl(text), *c.number);
    else
        EXPECT_THROW(vb::CDbl(text), vb::ConversionError);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Turkish, NumberTexts, ::testing::Values(
    NumberCase{"12,5", 12.5},
    NumberCase{"1.234,56", 1234.56},
    NumberCase{"1.234.567,8", 1234567.8},
    NumberCase{"-0,75", -0.75},
    NumberCase{"+3", 3},
    NumberCase{",5", 0.5},
    NumberCase{"5,", 5},
    NumberCase{"  42  ", 42},
    NumberCase{"1.234", 1234},          // a group of three is thousands
    NumberCase{"12.345.678", 12345678},
    NumberCase{"12.5", 12.5},           // a lone dot that is no group is a point
    NumberCase{"0.75", 0.75},
    NumberCase{"1,5E3", 1500},
    NumberCase{"2E-2", 0.02},
    NumberCase{"&H1F", 31},
    NumberCase{"&HFFFF", -1},
    NumberCase{"", std::nullopt},
    NumberCase{"   ", std::nullopt},
    NumberCase{"-", std::nullopt},
    NumberCase{",", std::nullopt},
    NumberCase{"abc", std::nullopt},
    NumberCase{"12a", std::nullopt},
    NumberCase{"1,2,3", std::nullopt},
    NumberCase{"1.2,5", std::nullopt},   // dots must group by three
    NumberCase{"1.2.3", std::nullopt},
    NumberCase{"12,5 TL", std::nullopt},
    NumberCase{"14.12.2026", std::nullopt}),
    support::caseNamedBy(&NumberCase::text));
// clang-format on

TEST(Conversion, NonTextValues)
{
    EXPECT_DOUBLE_EQ(vb::CDbl(7), 7.0);
    EXPECT_DOUBLE_EQ(vb::CDbl(2.5f), 2.5);
    // True is -1, not 1, as in Visual Basic.
    EXPECT_DOUBLE_EQ(vb::CDbl(true), -1.0);
    // A date is the count of days since 30.12.1899, and the time of day is the fraction: 18:00 on
    // day zero is 0.75.
    EXPECT_DOUBLE_EQ(vb::CDbl(QDate(2026, 12, 14)), 46370.0);
    EXPECT_DOUBLE_EQ(vb::CDbl(QDateTime(QDate(1899, 12, 30), QTime(18, 0))), 0.75);
    EXPECT_THROW(vb::CDbl(QVariant()), vb::ConversionError);
    EXPECT_TRUE(vb::IsNumeric(0));
    EXPECT_TRUE(vb::IsNumeric(false));
    EXPECT_FALSE(vb::IsNumeric(QVariant()));
    // The agreement with CDbl holds for texts only: a date converts to a number but does not count
    // as numeric.
    EXPECT_FALSE(vb::IsNumeric(QDate(2026, 1, 1)));
}

struct ValCase
{
    const char *text;
    double value;
};

class ValTexts : public ::testing::TestWithParam<ValCase>
{
};

// Val does not reject text: it skips spaces, stops at the first character that cannot continue the
// number and gives 0 when there is none. So -7,5kg reads as -7.5 and 2E as 2. Unlike CDbl, it
// keeps the single dot of 1.234 as a decimal point.
TEST_P(ValTexts, ReadsTheLeadingNumber)
{
    EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(GetParam().text)), GetParam().value) << GetParam().text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Runtime, ValTexts, ::testing::Values(
    ValCase{"", 0},
    ValCase{"abc", 0},
    ValCase{"42", 42},
    ValCase{"  1 2 3", 123},
    ValCase{"12abc", 12},
    ValCase{"-7,5kg", -7.5},
    ValCase{"12.5", 12.5},        // the runtime's own point still works
    ValCase{"1.234", 1.234},      // a single dot without comma stays a point
    ValCase{"1.2.3", 1.2},
    ValCase{"1.234.567", 1234567}, // two groups of three cannot be a point
    ValCase{"12,50", 12.5},
    ValCase{"1.234,56 TL", 1234.56},
    ValCase{"1,2,3", 1.2},
    ValCase{"2E3", 2000},
    ValCase{"2E", 2},
    ValCase{"&H10", 16},
    ValCase{"&HFFFF", -1},
    ValCase{"&O17", 15},
    ValCase{"+5", 5},
    ValCase{"--5", 0}),
    support::caseNamedBy(&ValCase::text));
// clang-format on

struct DateCase
{
    // A variant, because the cases also pass dates, a day number and an empty value besides text.
    QVariant value;
    QDateTime expected; // invalid: not a date
};

class DateTexts : public ::testing::TestWithParam<DateCase>
{
};

// The day comes first, so 1-2-2026 is 1 February and 12/31/2026 fails instead of being swapped. A
// two-digit year picks its century: 26 gives 2026, 45 gives 1945. A time alone falls on day zero,
// 30.12.1899. The number 46370.75 is 18:00 on 14.12.2026, yet the text 46370 is no date.
TEST_P(DateTexts, CDateReadsDayFirst)
{
    const DateCase &c = GetParam();
    if (c.expected.isValid())
        EXPECT_EQ(vb::CDate(c.value), c.expected) << c.value.toString().toStdString();
    else
        EXPECT_THROW(vb::CDate(c.value), vb::ConversionError) << c.value.toString().toStdString();
}

// Left-out time parts mean midnight, which is also what CDate gives for a date without a time.
QDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, n, s));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Forms, DateTexts, ::testing::Values(
    DateCase{QStringLiteral("14.12.2026"), at(2026, 12, 14)},
    DateCase{QStringLiteral("14/12/2026"), at(2026, 12, 14)},
    DateCase{QStringLiteral("1-2-2026"), at(2026, 2, 1)},
    DateCase{QStringLiteral("01.01.2026"), at(2026, 1, 1)},
    DateCase{QStringLiteral("14.12.26"), at(2026, 12, 14)},
    DateCase{QStringLiteral("14.12.45"), at(1945, 12, 14)},
    DateCase{QStringLiteral("14.12.2026 13:05"), at(2026, 12, 14, 13, 5)},
    DateCase{QStringLiteral("14.12.2026 13:05:07"), at(2026, 12, 14, 13, 5, 7)},
    DateCase{QStringLiteral(" 2026-12-14 13:05:00 "), at(2026, 12, 14, 13, 5)},
    DateCase{QStringLiteral("2026-12-14T08:00"), at(2026, 12, 14, 8)},
    DateCase{QStringLiteral("2026-12-14"), at(2026, 12, 14)},
    DateCase{QStringLiteral("14 Aralık 2026"), at(2026, 12, 14)},
    DateCase{QStringLiteral("14 ARALIK 2026 Pazartesi"), at(2026, 12, 14)},
    DateCase{QStringLiteral("13:05"), at(1899, 12, 30, 13, 5)},
    DateCase{QStringLiteral("01:05 PM"), at(1899, 12, 30, 13, 5)},
    DateCase{QDate(2026, 3, 5), at(2026, 3, 5)},
    DateCase{at(2026, 3, 5, 9), at(2026, 3, 5, 9)},
    DateCase{46370.75, at(2026, 12, 14, 18)},
    DateCase{QStringLiteral("31.02.2026"), QDateTime()},
    DateCase{QStringLiteral("12/31/2026"), QDateTime()}, // never month first
    DateCase{QStringLiteral("14.12.2026 25:00"), QDateTime()},
    DateCase{QStringLiteral("14.12/2026"), QDateTime()},
    DateCase{QStringLiteral("14 Foo 2026"), QDateTime()},
    DateCase{QStringLiteral(""), QDateTime()},
    DateCase{QStringLiteral("46370"), QDateTime()},
    DateCase{QVariant(), QDateTime()}),
    support::caseNamedBy(&DateCase::value));
// clang-format on

TEST(Conversion, WholeNumbersBooleansAndSingles)
{
    // A half goes to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -2.5 becomes -2.
    EXPECT_EQ(vb::CInt(2.5), 2);
    EXPECT_EQ(vb::CInt(QStringLiteral("3,5")), 4);
    EXPECT_EQ(vb::CInt(-2.5), -2);
    EXPECT_EQ(vb::CInt(32767.4), 32767);
    // The range is checked after rounding: 32767.5 rounds to 32768, one past the 16-bit limit,
    // while 32767.4 above still fits.
    EXPECT_THROW(vb::CInt(32767.5), vb::ConversionError);
    EXPECT_EQ(vb::CLng(QStringLiteral("1.000.000")), 1000000);
    // Beyond the 32-bit limit of 2147483647.
    EXPECT_THROW(vb::CLng(3e9), vb::ConversionError);
    EXPECT_FLOAT_EQ(vb::CSng(QStringLiteral("1215")), 1215.0f);
    // Fits a double but not a float, whose largest value is about 3.4E+38.
    EXPECT_THROW(vb::CSng(1e39), vb::ConversionError);

    EXPECT_TRUE(vb::CBool(QStringLiteral("True")));
    EXPECT_TRUE(vb::CBool(QStringLiteral(" TRUE ")));
    EXPECT_FALSE(vb::CBool(QStringLiteral("false")));
    EXPECT_FALSE(vb::CBool(QStringLiteral("Yanlış")));
    EXPECT_TRUE(vb::CBool(QStringLiteral("-1")));
    EXPECT_FALSE(vb::CBool(0));
    // Anything but zero is true; the value is not rounded to a whole number first, which would
    // give 0.
    EXPECT_TRUE(vb::CBool(0.5));
    EXPECT_THROW(vb::CBool(QStringLiteral("evet")), vb::ConversionError);
    EXPECT_THROW(vb::CBool(QVariant()), vb::ConversionError);

    EXPECT_TRUE(vb::IsDate(QStringLiteral("14.12.2026")));
    EXPECT_TRUE(vb::IsDate(QDate(2026, 1, 1)));
    EXPECT_FALSE(vb::IsDate(QStringLiteral("12,5")));
    // CDate accepts a day number, but IsDate does not call a plain number a date.
    EXPECT_FALSE(vb::IsDate(46370.0));
    EXPECT_FALSE(vb::IsDate(QVariant()));
}

TEST(Conversion, CStrWritesTheTurkishForms)
{
    EXPECT_EQ(vb::CStr(12.5), QStringLiteral("12,5"));
    EXPECT_EQ(vb::CStr(-0.25), QStringLiteral("-0,25"));
    EXPECT_EQ(vb::CStr(1234567.0), QStringLiteral("1234567"));
    // The sum is really 0.30000000000000004; limiting the text to 15 significant digits hides the
    // error.
    EXPECT_EQ(vb::CStr(0.1 + 0.2), QStringLiteral("0,3"));
    // The exponent form begins at 1E+15 and again below 0,0001, with at least two exponent digits.
    EXPECT_EQ(vb::CStr(1e15), QStringLiteral("1E+15"));
    EXPECT_EQ(vb::CStr(0.00001), QStringLiteral("1E-05"));
    EXPECT_EQ(vb::CStr(0.0001), QStringLiteral("0,0001"));
    // A float gets fewer digits than a double; at 15 the stored value's error would show behind
    // the 0,1.
    EXPECT_EQ(vb::CStr(0.1f), QStringLiteral("0,1"));
    EXPECT_EQ(vb::CStr(qlonglong(-42)), QStringLiteral("-42"));
    EXPECT_EQ(vb::CStr(true), QStringLiteral("True"));
    EXPECT_EQ(vb::CStr(false), QStringLiteral("False"));
    EXPECT_EQ(vb::CStr(QDate(2026, 3, 5)), QStringLiteral("05.03.2026"));
    EXPECT_EQ(vb::CStr(at(2026, 3, 5, 9, 4, 1)), QStringLiteral("05.03.2026 09:04:01"));
    // Day zero stands for no date, so only the time is written.
    EXPECT_EQ(vb::CStr(at(1899, 12, 30, 9, 4, 1)), QStringLiteral("09:04:01"));
    // The time of day read at midnight is a time, not the day-zero date.
    EXPECT_EQ(vb::CStr(QTime(0, 0)), QStringLiteral("00:00:00"));
    EXPECT_EQ(vb::CStr(at(1899, 12, 30, 0, 0, 0)), QStringLiteral("00:00:00"));
    // An empty value gives empty text here, where CDbl, CBool and CDate throw.
    EXPECT_EQ(vb::CStr(QVariant()), QString());
    EXPECT_EQ(vb::CStr(QStringLiteral("metin")), QStringLiteral("metin"));
}

// A grid writes a number and a date in every row, each by a quick way of its own: the texts must be those the
// general formatting gives, over money amounts, quantities, whole numbers and values at the edges of the plain form.
TEST(Conversion, CStrOfManyNumbersAndDatesMatchesTheGeneralForms)
{
    // A fixed seed gives the same values on each run, so a mismatch can be repeated.
    QRandomGenerator random(11);
    // Values at the edges: just below the exponent form, just above 0,0001, ones whose rounding
    // carries into a new digit, and the smallest and largest doubles.
    std::vector<double> values = {0.1 + 0.2,
                                  1e14,
                                  999999999999999.0,
                                  123456789012345.6,
                                  0.0001,
                                  0.00012345678901234,
                                  -0.00099999999999999999,
                                  5e-324,
                                  1.7976931348623157e308,
                                  99999.999999999999};
    for (int i = 0; i < 20000; ++i) {
        // The exponent runs from -6 to 15, so the scale crosses both borders between plain and
        // exponent form.
        const double scale = std::pow(10.0, int(random.bounded(22)) - 6);
        const double cents = std::round(random.generateDouble() * 1e6) / 100.0;
        // Signs alternate, and two of three values are amounts in hundredths up to 10000; the
        // third has arbitrary digits at the chosen scale.
        values.push_back((i % 2 ? -1 : 1) * (i % 3 ? cents : random.generateDouble() * scale));
        values.push_back(std::round(random.generateDouble() * scale));
    }
    for (const double v : values) {
        // A fatal check, so that a broken quick way stops at its first value and does not report
        // thousands.
        ASSERT_EQ(vb::CStr(v), vb::NumberTextByDecimals(v)) << v;
        ASSERT_EQ(vb::CStr(float(v)), vb::NumberTextByDecimals(float(v), 7)) << v;
    }
    // A value half-way between two texts ends on the digit the general way writes.
    EXPECT_EQ(vb::CStr(-73621165616760.25), QStringLiteral("-73621165616760,2"));
    // Includes a year that needs a leading zero and the day right after day zero, whose date must
    // still be written. None of the times is midnight, so each text has both parts.
    for (const QDate day : {QDate(2026, 1, 9), QDate(100, 12, 31), QDate(9999, 12, 31), QDate(1899, 12, 31)})
        for (const QTime time : {QTime(0, 0, 1), QTime(23, 59, 59), QTime(9, 5, 0)})
            EXPECT_EQ(vb::CStr(QDateTime(day, time)),
                      day.toString(QStringLiteral("dd.MM.yyyy ")) + time.toString(QStringLiteral("HH:mm:ss")));
    // A year of five digits must come out whole, not cut to four.
    EXPECT_EQ(vb::CStr(QDate(12026, 3, 5)), QDate(12026, 3, 5).toString(QStringLiteral("dd.MM.yyyy")));
}

TEST(Conversion, TextFormsReadBack)
{
    // Each value has fewer than 15 significant digits, so its text loses nothing.
    for (const double v : {0.0, 12.5, -1234.75, 0.000123, 98765432.125}) {
        EXPECT_DOUBLE_EQ(vb::CDbl(vb::CStr(v)), v) << v;
    }
    // Whole seconds only, since the text carries no milliseconds.
    const QDateTime moment = at(2026, 12, 14, 13, 5, 7);
    EXPECT_EQ(vb::CDate(vb::CStr(moment)), moment);
}

} // namespace
