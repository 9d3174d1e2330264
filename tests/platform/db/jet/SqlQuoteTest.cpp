/*
 * Checks the helpers that turn values into Jet literals and patterns from both sides: the exact
 * text they write, and what the reading side makes of it. Quoted strings travel through the
 * translator into an in-memory SQLite and back, escaped patterns go to likeMatch, and date
 * literals to the translator. A change to one side that the other does not follow fails here.
 */
#include "platform/db/jet/SqlQuote.h"

#include "platform/db/jet/JetFunctions.h"
#include "platform/db/jet/JetTranslator.h"
#include "platform/db/jet/TurkishText.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

TEST(SqlQuote, QuotesWithApostrophesDoubledAndTheTranslationReadsTheValueBack)
{
    struct Case
    {
        const char *value;
        const char *quoted;
    };
    // Each apostrophe is doubled and a pair put around the whole, so a value of two apostrophes
    // becomes six: four inside, two outside. Double quotes stay as they are.
    const Case cases[] = {
        {"O'Brien", "'O''Brien'"},
        {"", "''"},
        {"''", "''''''"},
        {"a\"b", "'a\"b'"},
        {"Çağlar ' Or 1=1 Or '", "'Çağlar '' Or 1=1 Or '''"},
    };
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    // Owns the connection from here on, so a failed assertion that leaves the test early still
    // closes it.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
    // Must come before the first prepare, which fails on a function or collation the connection
    // does not know.
    db::registerJetFunctions(raw);
    const db::JetTranslator translator(QStringLiteral("main"));
    for (const Case &c : cases) {
        const QString value = QString::fromUtf8(c.value);
        EXPECT_EQ(db::quote(value), QString::fromUtf8(c.quoted));
        // The quoted value is one literal, whatever it holds.
        const QByteArray sql = (QLatin1String("SELECT ") + translator.expression(db::quote(value))).toUtf8();
        sqlite3_stmt *stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw, sql.constData(), -1, &stmt, nullptr), SQLITE_OK) << sql.constData();
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))), value);
        // One column holding exactly the value shows that no apostrophe inside it ended the
        // literal early.
        EXPECT_EQ(sqlite3_column_count(stmt), 1);
        sqlite3_finalize(stmt);
    }
}

// A wildcard is put in brackets, where it stands for itself. A closing bracket needs none once its
// opening one is escaped: [Özel] becomes [[]Özel].
TEST(SqlQuote, LikeEscapeMakesTypedWildcardsMatchOnlyThemselves)
{
    struct Case
    {
        const char *typed;
        const char *escaped;
        const char *lookAlike; // would match if the typed text were taken as a pattern
    };
    // clang-format off
    const Case cases[] = {
        {"a*b", "a[*]b", "axxb"},
        {"5?", "5[?]", "5x"},
        {"#1", "[#]1", "71"},
        {"[Özel]", "[[]Özel]", "Ö"},
        {"plain", "plain", "pla1n"},
    };
    // clang-format on
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const QString pattern = db::likeEscape(typed);
        EXPECT_EQ(pattern, QString::fromUtf8(c.escaped));
        // The code adds its own wildcard after the typed text, as the searches do.
        EXPECT_TRUE(db::turkish::likeMatch(typed + QStringLiteral(" and more"), pattern + QLatin1Char('*'))) << c.typed;
        // For a*b the pattern is a[*]b*, which accepts "a*b and more" but not axxb, because a real
        // star must follow the a.
        EXPECT_FALSE(db::turkish::likeMatch(QString::fromUtf8(c.lookAlike), pattern + QLatin1Char('*'))) << c.typed;
    }
}

TEST(SqlQuote, DateLiteralIsMonthFirstAndTranslatesToTheStoredForm)
{
    // Both 3 and 4 are valid months, so exchanging day and month would give another valid date and
    // not an error; the exact text catches it. The single digits show the padding with zeros.
    const QDateTime moment(QDate(2026, 3, 4), QTime(9, 5, 7));
    EXPECT_EQ(db::dateLiteral(moment), QStringLiteral("#03/04/2026 09:05:07#"));
    const db::JetTranslator translator(QStringLiteral("main"));
    // The stored form runs from year to second, so comparing it as text also compares it in time.
    EXPECT_EQ(translator.expression(db::dateLiteral(moment)), QStringLiteral("'2026-03-04 09:05:07'"));
}

} // namespace
