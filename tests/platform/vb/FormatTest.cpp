/*
 * Checks that vb::Format turns numbers, dates, times and texts into Turkish text from VB format
 * patterns. Two tables, one for numbers and one for dates, feed the same parameterised test, and
 * each row holds a value, a pattern and the exact text expected. The plain tests cover what a
 * single row cannot: a missing pattern, Null, texts joined from several calls, and formatting an
 * amount that has already been formatted. Some of them pass results through CStr and CDbl as well,
 * so the conversions have to agree with Format about the decimal comma.
 */
#include "platform/vb/Format.h"

#include "platform/vb/Conversion.h"
#include "support/CaseName.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

namespace {

struct FormatCase
{
    // The value's type matters as much as the pattern. true formats as -1, the text "12,5" is read
    // as a number, "abc" comes back unchanged, and 46370.5 under a date pattern is a day number
    // that gives 14.12.2026 12:00.
    QVariant value;
    // The pattern keeps the VB notation, with comma for grouping and dot for decimals. Digits
    // other than 0 stand for themselves: 261 under "3000000000" gives 3000000261. In date patterns
    // "mm" is the month unless it follows hours, so "yyyymmdd" gives 20261214 but "hhmm" gives
    // 1305.
    const char *format;
    // UTF-8, with the separators exchanged against the pattern: 1234.56 under "#,##0.00" reads
    // 1.234,56, and a "/" in a date pattern comes out as a dot.
    const char *expected;
};

// googletest finds this overload by argument lookup and uses it in failure messages; without it a
// case would be shown as raw bytes.
void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << c.value.toString().toStdString() << " with \"" << c.format << "\"";
}

// The value and the format, as in 1234Dot56_HashCommaHashHash0Dot00.
std::string formatCaseName(const ::testing::TestParamInfo<FormatCase> &info)
{
    // Both parts are needed because googletest wants unique names within a suite, and the same
    // value, kMonday for one, appears under many patterns.
    return support::caseName(info.param.value) + "_" + support::caseName(info.param.format);
}

class FormatTable : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatTable, GivesTheTurkishText)
{
    const FormatCase &c = GetParam();
    // fromUtf8 matters because some patterns hold quoted Turkish letters. Both sides are compared
    // as std::string so that a failure prints readable text.
    EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.format)).toStdString(), c.expected);
}

// Minute and second are single digits and the hour is past noon, so "hh:mm:ss", "h:m:s" and the
// AM/PM form all give different texts. The date is weekday 2 counted from Sunday, in week 51,
// quarter 4, day 348 of the year.
const QDateTime kMonday(QDate(2026, 12, 14), QTime(13, 5, 7));
// With no time of day, "General Date" leaves the clock out. The single-digit day and month tell
// "d/m/yy" from the padded forms.
const QDateTime kMidnight(QDate(2026, 3, 5), QTime(0, 0));

// clang-format off
INSTANTIATE_TEST_SUITE_P(Numbers, FormatTable, ::testing::Values(
    // grouping, decimal comma, halves away from zero
    FormatCase{1234.56, "#,##0.00", "1.234,56"},
    FormatCase{1234567.891, "#,##0.00", "1.234.567,89"},
    FormatCase{0.0, "#,##0.00", "0,00"},
    FormatCase{0.5, "#,##0.00", "0,50"},
    FormatCase{2.675, "#,##0.00", "2,68"},
    FormatCase{1.005, "#,##0.00", "1,01"},
    FormatCase{0.125, "#,##0.00", "0,13"},
    FormatCase{-2.675, "#,##0.00", "-2,68"},
    FormatCase{-1234.5, "#,##0.00", "-1.234,50"},
    FormatCase{-0.001, "#,##0.00", "0,00"},
    FormatCase{999.995, "#,##0.00", "1.000,00"},
    FormatCase{2.5, "#,##0", "3"},
    FormatCase{-2.5, "#,##0", "-3"},
    FormatCase{1234567.0, "#,##0", "1.234.567"},
    FormatCase{0.4, "#,##0", "0"},
    FormatCase{1234.5678, "#,##0.000", "1.234,568"},
    FormatCase{12.3, "#,##0.000000", "12,300000"},
    // optional decimals
    FormatCase{12.5, "##0.00####", "12,50"},
    FormatCase{0.1234567, "##0.00####", "0,123457"},
    FormatCase{1234.5, "##0.00####", "1234,50"},
    FormatCase{1.0000005, "##0.00####", "1,000001"},
    FormatCase{0.5, "#.##", ",5"},
    // padding and literal digits
    FormatCase{42, "000000", "000042"},
    FormatCase{1234567, "000000", "1234567"},
    FormatCase{7, "00", "07"},
    FormatCase{12.6, "00", "13"},
    FormatCase{261, "10000000000", "10000000261"},
    FormatCase{12345678901LL, "10000000000", "112345678901"},
    FormatCase{261, "3000000000", "3000000261"},
    // named formats
    FormatCase{1234.5, "Standard", "1.234,50"},
    FormatCase{-0.5, "Standard", "-0,50"},
    FormatCase{1234.5, "General Number", "1234,5"},
    FormatCase{0.1 + 0.2, "General Number", "0,3"},
    FormatCase{1234.5, "Fixed", "1234,50"},
    FormatCase{0.125, "Percent", "12,50%"},
    FormatCase{1234.5, "Scientific", "1,23E+03"},
    FormatCase{0.000123, "Scientific", "1,23E-04"},
    FormatCase{1, "Yes/No", "Yes"},
    // sections and literals
    FormatCase{-5, "0;(0)", "(5)"},
    FormatCase{0, "0;(0);\"sıfır\"", "sıfır"},
    FormatCase{12.5, "#,##0.00 \"TL\"", "12,50 TL"},
    FormatCase{1500000, "#,##0,", "1.500"},
    // integers, booleans and numeric texts convert
    FormatCase{qlonglong(1234), "#,##0.00", "1.234,00"},
    FormatCase{true, "0", "-1"},
    FormatCase{0.1f, "General Number", "0,1"},
    FormatCase{2.675f, "#,##0.00", "2,68"},
    FormatCase{QStringLiteral("1.234,56"), "#,##0.00", "1.234,56"},
    FormatCase{QStringLiteral("12,5"), "Standard", "12,50"},
    FormatCase{QStringLiteral("  7 "), "00", "07"},
    FormatCase{QStringLiteral("abc"), "#,##0.00", "abc"},
    FormatCase{QStringLiteral(""), "#,##0.00", ""}),
    formatCaseName);
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dates, FormatTable, ::testing::Values(
    FormatCase{kMonday, "dd mmmm yyyy dddd", "14 Aralık 2026 Pazartesi"},
    FormatCase{kMonday, "dd mmmm yyyy", "14 Aralık 2026"},
    FormatCase{kMonday, "dd/mm/yyyy", "14.12.2026"},
    FormatCase{kMonday, "dd-mm-yyyy", "14-12-2026"},
    FormatCase{kMonday, "mm", "12"},
    FormatCase{kMonday, "dd", "14"},
    FormatCase{kMonday, "yyyy 00:00:00", "2026 00:00:00"},
    FormatCase{kMonday, "yyyy 23:59:59", "2026 23:59:59"},
    FormatCase{kMonday, "yyyymmdd", "20261214"},
    FormatCase{kMonday, "hhmm", "1305"},
    FormatCase{kMonday, "hh:mm", "13:05"},
    FormatCase{kMonday, "hh:mm:ss", "13:05:07"},
    FormatCase{kMonday, "h:m:s", "13:5:7"},
    FormatCase{kMonday, "hh:nn AM/PM", "01:05 PM"},
    FormatCase{kMonday, "Short Date", "14.12.2026"},
    FormatCase{kMonday, "Long Date", "14 Aralık 2026 Pazartesi"},
    FormatCase{kMonday, "Short Time", "13:05"},
    FormatCase{kMonday, "General Date", "14.12.2026 13:05:07"},
    FormatCase{kMidnight, "General Date", "05.03.2026"},
    FormatCase{kMidnight, "d/m/yy", "5.3.26"},
    FormatCase{kMidnight, "ddd mmm", "Per Mar"},
    FormatCase{kMonday, "w ww q y", "2 51 4 348"},
    FormatCase{QDate(2026, 2, 1), "dd mmmm yyyy dddd", "01 Şubat 2026 Pazar"},
    FormatCase{QDate(2026, 8, 19), "dddd, d mmmm", "Çarşamba, 19 Ağustos"},
    FormatCase{QTime(9, 30), "hh:mm", "09:30"},
    // texts and day numbers that hold dates
    FormatCase{QStringLiteral("14.12.2026 13:05"), "dd/mm/yyyy hh:mm", "14.12.2026 13:05"},
    FormatCase{QStringLiteral("2026-12-14 13:05:00"), "Short Date", "14.12.2026"},
    FormatCase{46370.5, "dd/mm/yyyy hh:mm", "14.12.2026 12:00"}),
    formatCaseName);
// clang-format on

TEST(Format, EmptyFormatGivesTheTextForm)
{
    EXPECT_EQ(vb::Format(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(vb::Format(kMonday), QStringLiteral("14.12.2026 13:05:07"));
    // Without a pattern a Boolean gives its word, whereas the pattern "0" gives -1.
    EXPECT_EQ(vb::Format(true), QStringLiteral("True"));
}

TEST(Format, NullGivesEmptyTextOrTheFourthSection)
{
    // An invalid QVariant stands for Null. QString compares null and empty as equal, so this does
    // not tell the two apart.
    EXPECT_EQ(vb::Format(QVariant(), QStringLiteral("#,##0.00")), QString());
    // The sections are positive, negative, zero and Null, in that order. The last is used here
    // because the pattern has it.
    EXPECT_EQ(vb::Format(QVariant(), QStringLiteral("0;-0;0;\"yok\"")), QStringLiteral("yok"));
}

TEST(Format, QueryDateLiteralsComeOutMonthFirst)
{
    // Query criteria join month, day and year with a plain "/" of their own,
    // so they read month/day/year whatever the display date separator is.
    const QString literal = u'#' + vb::Format(kMonday, QStringLiteral("mm")) + u'/'
                            + vb::Format(kMonday, QStringLiteral("dd")) + u'/'
                            + vb::Format(kMonday, QStringLiteral("yyyy 23:59:59")) + u'#';
    // Day 14 cannot be a month, so exchanged parts would show. The clock digits in the pattern are
    // copied as they stand; kMonday's own 13:05:07 does not appear.
    EXPECT_EQ(literal, QStringLiteral("#12/14/2026 23:59:59#"));
    // An escaped or quoted slash is a plain slash.
    EXPECT_EQ(vb::Format(kMonday, QStringLiteral("mm\\/dd\"/\"yyyy")), QStringLiteral("12/14/2026"));
}

// Texts the programs put together out of several Format calls: query
// criteria, captions, folder and file names, document fields and identifiers.
TEST(Format, ComposedTextsComeOutAsTheProgramsUseThem)
{
    const auto f = [](const QVariant &v, const char *format) { return vb::Format(v, QString::fromUtf8(format)); };
    // Month, day and year are formatted one by one and joined by a slash here, since a bare "/"
    // inside a pattern would become a dot. yearFormat may carry clock digits, which close the
    // literal at the start or end of a day.
    const auto day = [&](const QDate &d, const char *yearFormat) {
        return f(d, "mm") + u'/' + f(d, "dd") + u'/' + f(d, yearFormat);
    };
    const QDate first(2026, 12, 1);
    const QDate thirteenth(2026, 12, 13);
    const QDateTime invoiceTime(thirteenth, QTime(14, 5, 9));

    // The left side is built by the calls under test, the right side is written out by hand. Note
    // the midnight row: CStr writes a bare time of 0:00 as 00:00:00, although "General Date" drops
    // midnight. The last two rows send the text through CDbl and back, so 0,1234565 must round to
    // 0,123457 and be read with a decimal comma.
    const struct
    {
        QString made;
        const char *expected;
    } table[] = {
        {QStringLiteral("Tarih<=#") + day(QDate(2025, 1, 1), "yyyy 23:59:59") + u'#', "Tarih<=#01/01/2025 23:59:59#"},
        {QStringLiteral("Tarih>=#") + day(first, "yyyy 00:00:00") + QStringLiteral("# And Tarih<=#")
             + day(thirteenth, "yyyy 23:59:59") + u'#',
         "Tarih>=#12/01/2026 00:00:00# And Tarih<=#12/13/2026 23:59:59#"},
        {QStringLiteral("Tarih>=#") + day(thirteenth, "yyyy") + u'#', "Tarih>=#12/13/2026#"},
        {QStringLiteral("Tarih > ") + f(thirteenth, "dd mmmm yyyy dddd"), "Tarih > 13 Aralık 2026 Pazar"},
        {f(QDate(2026, 12, 1), "dd mmmm yyyy") + QStringLiteral(" <> ") + f(thirteenth, "dd mmmm yyyy"),
         "01 Aralık 2026 <> 13 Aralık 2026"},
        {f(invoiceTime, "yyyymmdd") + u'/' + f(invoiceTime, "hhmm") + QStringLiteral("Data.ZIP"),
         "20261213/1405Data.ZIP"},
        {QStringLiteral("C:\\Ydk ") + f(QDate(2024, 3, 5), "dd-mm-yyyy"), "C:\\Ydk 05-03-2024"},
        {f(invoiceTime, "dd/mm/yyyy") + u' ' + f(invoiceTime, "hh:mm") + u' ' + f(1234.56, "#,##0.00"),
         "13.12.2026 14:05 1.234,56"},
        // A journal line's day: the date, a blank, then the clock as the runtime writes it.
        {f(invoiceTime, "dd/mm/yyyy ") + vb::CStr(invoiceTime.time()), "13.12.2026 14:05:09"},
        {f(thirteenth, "dd/mm/yyyy ") + vb::CStr(QTime(0, 0)), "13.12.2026 00:00:00"},
        // Journal identifier of terminal 1: the digit stands, ten zeros pad the yearly number.
        {f(QStringLiteral("261"), "10000000000"), "10000000261"},
        // Terminal part of a file name: a number pads to two digits, anything else passes.
        {f(QStringLiteral("3"), "00"), "03"},
        {f(QString(), "00"), ""},
        // Operands of an amount calculation keep at most six decimals.
        {vb::CStr(vb::CDbl(f(QStringLiteral("0,1234565"), "##0.00####"))), "0,123457"},
        {vb::CStr(vb::CDbl(f(QStringLiteral("12,50"), "##0.00####"))), "12,5"},
    };
    for (const auto &row : table)
        EXPECT_EQ(row.made.toStdString(), row.expected);
}

// The second call receives text, not a number, and must read it by Turkish rules. If the dot in
// "1.234,50" were taken as a decimal point, an amount in the thousands would shrink to about one.
TEST(Format, FormattingAFormattedAmountAgainChangesNothing)
{
    for (const double v : {0.0, 0.5, 12.345, 1234.5, -98765.432, 1e9 + 0.125}) {
        for (const char *f : {"#,##0.00", "Standard"}) {
            const QString once = vb::Format(v, QString::fromLatin1(f));
            EXPECT_EQ(vb::Format(once, QString::fromLatin1(f)), once) << f << " " << v;
        }
    }
}

} // namespace
