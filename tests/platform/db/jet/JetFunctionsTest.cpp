#include "platform/db/jet/JetFunctions.h"

#include "platform/io/Clock.h"
#include "platform/vb/Format.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <memory>

namespace {

// A raw connection with the functions installed; each check runs one SELECT and reads its first column.
class JetFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
        db_.reset(raw);
        db::registerJetFunctions(raw);
        io::Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 3)));
    }
    void TearDown() override { io::Clock::reset(); }

    // The value as text, "NULL" for Null, "ERROR: ..." when the statement fails.
    QString eval(const QString &expression) const
    {
        const QByteArray sql = (QLatin1String("SELECT ") + expression).toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            return QLatin1String("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(db_.get()));
        const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> guard(stmt, sqlite3_finalize);
        if (sqlite3_step(stmt) != SQLITE_ROW)
            return QLatin1String("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(db_.get()));
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL)
            return QStringLiteral("NULL");
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    }

    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_{nullptr, sqlite3_close};
};

TEST_F(JetFunctionsTest, ScalarFunctionsBehaveAsInJet)
{
    struct Case
    {
        const char *expression;
        const char *expected;
    };
    const Case cases[] = {
        // letter case, with the Turkish i pairs
        {"jet_lcase('İSTANBUL IRMAK')", "istanbul ırmak"},
        {"jet_ucase('iğne ılık')", "İĞNE ILIK"},
        {"jet_lcase(NULL)", "NULL"},
        // parts of text count characters, not bytes
        {"jet_left('Çiçek', 2)", "Çi"},
        {"jet_right('Çiçek', 3)", "çek"},
        {"jet_mid('Çiçekçi', 2, 3)", "içe"},
        {"jet_mid('abc', 2)", "bc"},
        {"jet_mid('abc', 9, 2)", ""},
        {"jet_left('abc', 9)", "abc"},
        {"jet_left('=100', 1)", "="},
        {"jet_left('ŞüİĞ', 3.0)", "Şüİ"},
        {"jet_left('a😀b', 2)", "a"}, // a character outside the basic plane counts two
        {"jet_left('a😀b', 3)", "a😀"},
        {"jet_left(12.5, 2)", "12"},
        {"jet_left(NULL, 1)", "NULL"},
        {"jet_len('Çiçek')", "5"},
        {"jet_len('')", "0"},
        {"jet_trim('  a b  ')", "a b"},
        {"jet_ltrim('  a ')", "a "},
        {"jet_rtrim('  a ')", "  a"},
        // numbers
        {"jet_val('12.5abc')", "12.5"},
        {"jet_val('abc')", "0.0"},
        {"jet_val(NULL)", "NULL"},
        {"jet_round(2.5)", "2.0"},
        {"jet_round(3.5)", "4.0"},
        {"jet_round(0.125, 2)", "0.12"},
        {"jet_int(-2.5)", "-3.0"},
        {"jet_fix(-2.5)", "-2.0"},
        {"jet_mod(7, 3)", "1"},
        {"jet_mod(7.6, 3)", "2"}, // operands are rounded first
        {"jet_mod(-7, 3)", "-1"},
        {"jet_intdiv(7, 2)", "3"},
        {"jet_intdiv(-7, 2)", "-3"},
        {"jet_power(2, 10)", "1024.0"},
        {"jet_cint('2,5')", "2"},
        {"jet_cint(3.5)", "4"},
        {"jet_str(5)", " 5"},
        {"jet_str(-1.5)", "-1.5"},
        // & takes Null as empty text; only Null & Null is Null
        {"jet_concat(NULL, 'a', NULL)", "a"},
        {"jet_concat(NULL, NULL)", "NULL"},
        {"jet_concat('x', 5)", "x5"},
        // dates are stored as text
        {"jet_year('2026-12-14 09:05:03')", "2026"},
        {"jet_month('2026-12-14 09:05:03')", "12"},
        {"jet_day('2026-12-14 09:05:03')", "14"},
        {"jet_hour('2026-12-14 09:05:03')", "9"},
        {"jet_minute('2026-12-14 09:05:03')", "5"},
        {"jet_second('2026-12-14 09:05:03')", "3"},
        // texts not in the stored form go to the general date reading
        {"jet_day('2026-12-14')", "14"},
        {"jet_month('14.12.2026 09:05:03')", "12"},
        {"jet_year(NULL)", "NULL"},
        // the parts of dates read one after another, each its own date: a text kept from the last date read is
        // compared whole, the seconds too
        {"(SELECT group_concat(jet_year(column1) || '/' || jet_month(column1) || '/' || jet_day(column1) || '/' "
         "|| jet_second(column1), ' ') FROM (VALUES ('2026-12-14 09:05:03'), ('2026-12-14 09:05:04'), ('2027-01-14 09:05:04'), "
         "('14.12.2026 09:05:03'), ('2026-12-15 09:05:03')))",
         "2026/12/14/3 2026/12/14/4 2027/1/14/4 2026/12/14/3 2026/12/15/3"},
        {"jet_datevalue('2026-12-14 09:05:03')", "2026-12-14 00:00:00"},
        {"jet_now()", "2026-12-14 09:05:03"},
        {"jet_date()", "2026-12-14 00:00:00"},
        // searching and matching ignore letter case the Turkish way
        {"jet_instr('Çiçekçi', 'ÇE')", "3"},
        {"jet_instr(4, 'abcabc', 'c')", "6"},
        {"jet_instr('abc', 'x')", "0"},
        {"jet_like('Çikolata', 'ÇIK*')", "1"},
        {"jet_like('Çikolata', 'ÇİK*')", "1"},
        {"jet_like('ÇAMAŞIR SUYU', 'çamaşır*')", "1"},
        {"jet_like(NULL, '*')", "NULL"},
        {"jet_like(12345, '12*')", "1"},
        {"'Çay' = 'ÇAY' COLLATE JET", "1"},
        {"'İ' = 'i' COLLATE JET", "1"},
        {"'KIRMIZI' = 'kırmızı' COLLATE JET", "1"},
        {"jet_lcase('PLASIYER') = 'plasiyer' COLLATE JET", "1"}, // LCase stays Turkish (ı); the comparison folds
        {"'çay' > 'cuma' COLLATE JET", "1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(eval(QString::fromUtf8(c.expression)), QString::fromUtf8(c.expected)) << c.expression;
}

TEST_F(JetFunctionsTest, InvalidArgumentsFailTheStatement)
{
    const char *const failing[] = {
        "jet_mod(1, 0)",
        "jet_intdiv(1, 0)",
        "jet_cdbl('abc')",
        "jet_left('abc', -1)",
        "jet_mid('abc', 0)",
        "jet_like('x', '[x')",
        "jet_year('no date')",
        // as long as the stored form in bytes, a letter where a digit goes
        "jet_second('2026-12-14 09:05:ş')",
        // the stored form but for its last character, just after the same date in it was read
        "(SELECT sum(jet_second(column1)) FROM (VALUES ('2026-12-14 09:05:03'), ('2026-12-14 09:05:0x')))",
    };
    for (const char *expression : failing)
        EXPECT_TRUE(eval(QString::fromUtf8(expression)).startsWith(QLatin1String("ERROR"))) << expression;
}

// Whole numbers at the ends of their types: beyond a function's range is the runtime's overflow error, never a
// wrapped value or a trap. Infinities and texts that are no number fail too; a NaN reaches no function (the engine
// makes it Null).
TEST_F(JetFunctionsTest, ArithmeticAndConversionsAtTheirEdges)
{
    const char *const overflow = "ERROR: Overflow";
    struct Case
    {
        const char *expression;
        const char *expected; // the value, or the beginning of the error
    };
    const Case cases[] = {
        // \ and Mod on 64 bits: the one quotient beyond them, operands beyond them, the infinities
        {"jet_intdiv(-9223372036854775808, -1)", overflow},
        {"jet_intdiv(-9223372036854775808.0, -1)", overflow},
        {"jet_mod(-9223372036854775808, -1)", "0"},
        {"jet_intdiv(-9223372036854775808, 1)", "-9223372036854775808"},
        {"jet_intdiv(9223372036854775807, -1)", "-9223372036854775807"},
        {"jet_mod(9223372036854775807, 10)", "7"}, // an integer is taken exactly, not through a double
        {"jet_intdiv(1e19, 1)", overflow},
        {"jet_mod(7, -1e19)", overflow},
        {"jet_intdiv(1e300, -1)", overflow},
        {"jet_mod(1e999, 2)", overflow},
        {"jet_intdiv(-1e999, 2)", overflow},
        {"jet_intdiv('NaN', 2)", "ERROR"},
        {"jet_mod(1e999 - 1e999, 2)", "NULL"},
        // CInt is an Integer, CLng a Long, both rounded half to even first
        {"jet_cint(-32768)", "-32768"},
        {"jet_cint(32767.5)", overflow},
        {"jet_cint(-32768.5)", "-32768"},
        {"jet_cint(-9223372036854775808)", overflow},
        {"jet_cint(1e300)", overflow},
        {"jet_cint(-1e999)", overflow},
        {"jet_cint('1e300')", overflow},
        {"jet_cint('NaN')", "ERROR"},
        {"jet_clng(2147483647)", "2147483647"},
        {"jet_clng(-2147483648.5)", "-2147483648"},
        {"jet_clng(2147483648)", overflow},
        {"jet_clng(1e19)", overflow},
        {"jet_clng(1e999)", overflow},
        // counts and positions of the text functions are Longs as well
        {"jet_left('abc', 1e300)", overflow},
        {"jet_left('abc', 9223372036854775807)", overflow},
        {"jet_right('abc', 1e999)", overflow},
        {"jet_mid('abc', 1e19)", overflow},
        {"jet_mid('abc', -9223372036854775808)", overflow},
        {"jet_mid('abc', 2, -1e999)", overflow},
        {"jet_mid('abc', 2, 2147483647)", "bc"},
        {"jet_instr(1e300, 'abc', 'b')", overflow},
        {"jet_instr(2147483647, 'abc', 'b')", "0"},
        // a number taken as a date must lie in the calendar's years
        {"jet_year(1e300)", "ERROR"},
        {"jet_day(-9223372036854775808)", "ERROR"},
        {"jet_datevalue(1e19)", "ERROR"},
        {"jet_year(2958465)", "9999"},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(eval(QString::fromUtf8(c.expression)).startsWith(QString::fromUtf8(c.expected)))
            << c.expression << " gave " << eval(QString::fromUtf8(c.expression)).toStdString();
}

// Every function on every combination of edge values answers, with a value or an error: none traps, and the whole
// number a conversion gives lies in its type's range.
TEST_F(JetFunctionsTest, EveryFunctionAnswersOnEdgeValues)
{
    const char *const values[] = {"-9223372036854775808",
                                  "9223372036854775807",
                                  "-1",
                                  "0",
                                  "1e19",
                                  "1e300",
                                  "1e999",
                                  "-1e999",
                                  "'NaN'",
                                  "'-1e300'",
                                  "NULL",
                                  "'Çiçek'",
                                  "'2026-12-14 09:05:03'"};
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    // clang-format off
    const struct
    {
        const char *name;
        int arguments;
        qint64 low;
        qint64 high;
    } functions[] = {
        {"jet_like", 2, kMin, kMax},     {"jet_like_low", 2, kMin, kMax}, {"jet_like_high", 2, kMin, kMax},
        {"jet_lcase", 1, kMin, kMax},    {"jet_left", 2, kMin, kMax},     {"jet_right", 2, kMin, kMax},
        {"jet_mid", 3, kMin, kMax},      {"jet_len", 1, kMin, kMax},      {"jet_trim", 1, kMin, kMax},
        {"jet_format", 2, kMin, kMax},   {"jet_val", 1, kMin, kMax},      {"jet_cdbl", 1, kMin, kMax},
        {"jet_cint", 1, -32768, 32767},  {"jet_clng", 1, std::numeric_limits<qint32>::min(),
                                           std::numeric_limits<qint32>::max()},
        {"jet_cstr", 1, kMin, kMax},     {"jet_str", 1, kMin, kMax},      {"jet_year", 1, 100, 9999},
        {"jet_second", 1, 0, 59},        {"jet_datevalue", 1, kMin, kMax}, {"jet_round", 2, kMin, kMax},
        {"jet_int", 1, kMin, kMax},      {"jet_currency", 1, kMin, kMax}, {"jet_fix", 1, kMin, kMax},
        {"jet_mod", 2, kMin, kMax},      {"jet_intdiv", 2, kMin, kMax},   {"jet_concat", 2, kMin, kMax},
        {"jet_power", 2, kMin, kMax},    {"jet_instr", 3, kMin, kMax},
    };
    // clang-format on
    const int count = int(std::size(values));
    for (const auto &f : functions) {
        int combinations = 1;
        for (int i = 0; i < f.arguments; ++i)
            combinations *= count;
        for (int k = 0; k < combinations; ++k) {
            QStringList arguments;
            for (int i = 0, rest = k; i < f.arguments; ++i, rest /= count)
                arguments << QString::fromUtf8(values[rest % count]);
            const QString call = QString::fromLatin1(f.name) + u'(' + arguments.join(QStringLiteral(", ")) + u')';
            bool whole = false;
            const qint64 n =
                eval(QStringLiteral("CASE WHEN typeof(%1) = 'integer' THEN %1 END").arg(call)).toLongLong(&whole);
            if (whole) {
                EXPECT_TRUE(n >= f.low && n <= f.high) << call.toStdString() << " gave " << n;
            }
        }
    }
}

TEST_F(JetFunctionsTest, FormatWritesValuesAsTheRuntimeDoes)
{
    // Stored date text is formatted as a date, numbers as numbers, with the runtime's own Format.
    EXPECT_EQ(eval(QStringLiteral("jet_format(1234.5, '#,##0.00')")), vb::Format(1234.5, QStringLiteral("#,##0.00")));
    EXPECT_EQ(eval(QStringLiteral("jet_format('2026-12-14 00:00:00', 'dd.mm.yyyy')")),
              vb::Format(QDateTime(QDate(2026, 12, 14), QTime(0, 0)), QStringLiteral("dd.mm.yyyy")));
    EXPECT_EQ(eval(QStringLiteral("jet_format(NULL, '0')")), QString());
}

TEST_F(JetFunctionsTest, FirstAndLastTakeTheEndsOfTheRowsInArrivalOrder)
{
    EXPECT_EQ(eval(QStringLiteral("jet_first(v) || '-' || jet_last(v) FROM (SELECT 'a' AS v UNION ALL SELECT NULL "
                                  "UNION ALL SELECT 'c')")),
              QStringLiteral("a-c"));
    EXPECT_EQ(eval(QStringLiteral("jet_last(v) FROM (SELECT 'a' AS v UNION ALL SELECT NULL)")), QStringLiteral("NULL"));
    EXPECT_EQ(eval(QStringLiteral("jet_first(v) FROM (SELECT 1 AS v) WHERE v = 2")), QStringLiteral("NULL"));
}

} // namespace
