#include "core/base/UsedYearlyNumbers.h"

#include "core/base/YearlyNumbers.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "support/BoundYearlyNumbers.h"
#include "support/DataFiles.h"
#include "support/TempHome.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A folder's Index.mdb counters continued past identifiers its terminal number used elsewhere; then the next draws
// of the years concerned, which must give none of them.
struct Case
{
    const char *name;
    QStringList counters;    // "year:counter" rows of the file before
    QStringList identifiers; // noted for terminal 1
    QString expected;        // the file's "year:counter" rows after, by year
    QString nextDraw;        // the identifier the next draw of 2026 gives on terminal 1
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class UsedYearlyNumbersTest : public ::testing::TestWithParam<Case>
{
protected:
    QString index() const { return home.file(QStringLiteral("Index.mdb")); }
    QString counters() const
    {
        return sqlText(index(), QStringLiteral("SELECT coalesce(group_concat(Tarih || ':' || Indexi, ','), '') FROM "
                                               "(SELECT * FROM Mdbindex ORDER BY Tarih, Indexi)"))
            .toString();
    }
    QString yearsListed() const
    {
        return sqlText(index(), QStringLiteral("SELECT coalesce(group_concat(Tarih, ','), '') FROM "
                                               "(SELECT * FROM Tarih ORDER BY Tarih)"))
            .toString();
    }

    TempHome home;
};

TEST_P(UsedYearlyNumbersTest, TheNextDrawGivesNoNumberUsedBefore)
{
    const Case &c = GetParam();
    copyTemplateFile(QStringLiteral("Index.mdb"), index());
    for (const QString &row : c.counters) {
        const QStringList parts = row.split(QLatin1Char(':'));
        runSql(index(), QStringLiteral("INSERT INTO Tarih (Tarih) VALUES ('%1'); INSERT INTO Mdbindex (Tarih, Indexi, "
                                       "Serino) VALUES ('%1', '%2', '%1')")
                            .arg(parts.at(0), parts.at(1)));
    }
    core::UsedYearlyNumbers used(QStringLiteral("01"));
    for (const QString &identifier : c.identifiers)
        used.note(identifier);
    {
        db::Database file(index());
        db::Transaction raise(file, db::Transaction::Mode::Immediate);
        used.continueIn(file, 2026);
        raise.commit();
    }
    EXPECT_EQ(counters(), c.expected);
    // Every year counted is listed in the year table, as a draw leaves it.
    for (const QString &row : c.expected.split(QLatin1Char(','), Qt::SkipEmptyParts))
        EXPECT_TRUE(yearsListed().split(QLatin1Char(',')).contains(row.section(QLatin1Char(':'), 0, 0)))
            << qPrintable(row);

    BoundYearlyNumbers yearly(index());
    const QString drawn = core::digerIdOf(QStringLiteral("01"),
                                          yearly.numbers().NextYearlyNumber(QStringLiteral("2026")));
    EXPECT_EQ(drawn, c.nextDraw);
    EXPECT_FALSE(c.identifiers.contains(drawn));
}

const Case kCases[] = {
    {"NothingNotedLeavesTheFileAlone",
     {QStringLiteral("2026:263")},
     {},
     QStringLiteral("2026:263"),
     QStringLiteral("10000000264")},
    {"AYearWithoutACounterStartsPastTheNumbersOfJournalsAndInvoices",
     {},
     {QStringLiteral("10000000261"), QStringLiteral("10000000263"), QStringLiteral("1000000264"),
      QStringLiteral("10000000262")},
     QStringLiteral("2026:264"),
     QStringLiteral("10000000265")},
    {"ACounterBelowIsRaisedByTheCountsValueNotItsText",
     {QStringLiteral("2026:269")},
     {QStringLiteral("10000002612"), QStringLiteral("10000000268")},
     QStringLiteral("2026:2612"),
     QStringLiteral("10000002613")},
    {"ACounterAboveStaysAndBlanksAroundItAreIgnored",
     {QStringLiteral("2026: 2699 ")},
     {QStringLiteral("10000002612")},
     QStringLiteral("2026: 2699 "),
     QStringLiteral("10000026100")},
    {"OtherTerminalsAndOtherFormsArePassedOver",
     {QStringLiteral("2026:262")},
     {QStringLiteral("20000002699"), QStringLiteral("T10000002699"), QStringLiteral("1 0000002699"),
      QStringLiteral("100000026x9"), QStringLiteral("10000000002699"), QStringLiteral("100002699"),
      QStringLiteral("10000002699 ")},
     QStringLiteral("2026:262"),
     QStringLiteral("10000000263")},
    // The first two digits of another year's numbers name it: its counter goes past them as well, and the current
    // year's is raised wherever its own numbers are.
    {"EveryYearTheNumbersNameIsContinued",
     {QStringLiteral("2025:2540")},
     {QStringLiteral("10000002517"), QStringLiteral("10000002545"), QStringLiteral("10000000264")},
     QStringLiteral("2025:2545,2026:264"),
     QStringLiteral("10000000265")},
    // Padded, 2005's counter "0512" reads 512, as 2051's "512" does: both go past it.
    {"AYearWhosePrefixBeginsWithZeroIsContinuedToo",
     {QStringLiteral("2005:053")},
     {QStringLiteral("10000000512")},
     QStringLiteral("2005:0512,2051:512"),
     QStringLiteral("10000000261")},
};

INSTANTIATE_TEST_SUITE_P(Counters, UsedYearlyNumbersTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
