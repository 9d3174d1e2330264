/*
 * Checks the SQL functions and the JET collation that registerJetFunctions adds to a connection.
 * Each test hands an expression to eval, which puts SELECT in front, runs it on a fresh in-memory
 * database and returns the first column as text. Null and failures come back as marker texts, so
 * values, Nulls and errors can be compared in the same way. The clock is fixed for each test,
 * which makes the current date and time predictable.
 */
#include "platform/db/JetFunctions.h"

#include "platform/io/Clock.h"
#include "platform/vb/Format.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

// clang-format off
namespace {

// A raw connection with the functions installed; each check runs one SELECT and reads its first column.
class JetFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
        db_.reset(raw);
        db::registerJetFunctions(raw);
        // The expected results of jet_now and jet_date below are this moment; the single-digit
        // hour, minute and second also show that the text is padded.
        io::Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 3)));
    }
    // The fixed time is set through static calls and is not tied to the fixture object, so it has
    // to be undone here.
    void TearDown() override { io::Clock::reset(); }

    // The value as text, "NULL" for Null, "ERROR: ..." when the statement fails.
    QString eval(const QString &expression) const
    {
        const QByteArray sql = (QLatin1String("SELECT ") + expression).toUtf8();
        sqlite3_stmt *stmt = nullptr;
        // A syntax error or an unknown function name fails here; an argument that a function
        // rejects can fail as late as the step, so both places report an error.
        if (sqlite3_prepare_v2(db_.get(), sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            return QLatin1String("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(db_.get()));
        // Finalizes the statement on every return path. The returned QString is built before that
        // happens, while the column's text is still valid.
        const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> guard(stmt, sqlite3_finalize);
        if (sqlite3_step(stmt) != SQLITE_ROW)
            return QLatin1String("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(db_.get()));
        // Null is tested first because its text pointer is null and would read as an empty string,
        // the same as a real ''.
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL)
            return QStringLiteral("NULL");
        // The engine converts numbers to text here, so the expected strings also tell the types
        // apart: jet_round(3.5) is the real "4.0", jet_cint(3.5) the integer "4".
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    }

    // sqlite3_close refuses to close while a statement is open, which is why eval finalizes its
    // own before it returns.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_{nullptr, sqlite3_close};
};

TEST_F(JetFunctionsTest, ScalarFunctionsBehaveAsInJet)
{
    struct Case {
        const char *expression;
        const char *expected;
    };
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4. For -2.5, jet_int goes down to
    // -3 while jet_fix cuts to -2. jet_mod(7.6, 3) is 8 mod 3 = 2, and the remainder keeps the
    // sign of the first operand. Positions count from 1, and jet_instr(4, 'abcabc', 'c') starts at
    // 4 yet answers 6, counted from the start of the text.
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
        {"jet_left('a😀b', 2)", "a"},   // a character outside the basic plane counts two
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
        {"jet_year(NULL)", "NULL"},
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
    // Bad arguments must raise an error, not yield Null or a default: jet_cdbl rejects the 'abc'
    // that jet_val reads as 0, and a start of 0 fails because positions begin at 1.
    const char *const failing[] = {
        "jet_mod(1, 0)",
        "jet_intdiv(1, 0)",
        "jet_cdbl('abc')",
        "jet_left('abc', -1)",
        "jet_mid('abc', 0)",
        "jet_like('x', '[x')",
        "jet_year('no date')",
    };
    for (const char *expression : failing)
        EXPECT_TRUE(eval(QString::fromUtf8(expression)).startsWith(QLatin1String("ERROR"))) << expression;
}

TEST_F(JetFunctionsTest, FormatWritesValuesAsTheRuntimeDoes)
{
    // Stored date text is formatted as a date, numbers as numbers, with the runtime's own Format.
    EXPECT_EQ(eval(QStringLiteral("jet_format(1234.5, '#,##0.00')")), vb::Format(1234.5, QStringLiteral("#,##0.00")));
    // The expected text comes from vb::Format given a real date, so this checks that the stored
    // text reached it as a date, not how Format writes one.
    EXPECT_EQ(eval(QStringLiteral("jet_format('2026-12-14 00:00:00', 'dd.mm.yyyy')")),
              vb::Format(QDateTime(QDate(2026, 12, 14), QTime(0, 0)), QStringLiteral("dd.mm.yyyy")));
    // eval would return "NULL" for a Null, so an empty string means that the function returned
    // empty text.
    EXPECT_EQ(eval(QStringLiteral("jet_format(NULL, '0')")), QString());
}

TEST_F(JetFunctionsTest, FirstAndLastTakeTheEndsOfTheRowsInArrivalOrder)
{
    // eval only prefixes SELECT, so the expression may bring its own FROM clause.
    EXPECT_EQ(eval(QStringLiteral("jet_first(v) || '-' || jet_last(v) FROM (SELECT 'a' AS v UNION ALL SELECT NULL "
                                  "UNION ALL SELECT 'c')")),
              QStringLiteral("a-c"));
    // A Null in the last row is the answer; it is not skipped in favour of 'a'.
    EXPECT_EQ(eval(QStringLiteral("jet_last(v) FROM (SELECT 'a' AS v UNION ALL SELECT NULL)")), QStringLiteral("NULL"));
    // An aggregate without GROUP BY still returns one row when no rows match, so this reads as
    // Null and not as an error.
    EXPECT_EQ(eval(QStringLiteral("jet_first(v) FROM (SELECT 1 AS v) WHERE v = 2")), QStringLiteral("NULL"));
}

} // namespace
// clang-format on
