#include "core/base/YearlyNumbers.h"

#include "core/base/RowRefresh.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"
#include "support/SelfProcess.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Index.mdb seeded from the shipped template, with the two data controls of
// the main window bound to it as the start-up binds them. The events the draws
// let run are counted, apart by whether taps and keys were held back.
class IndexFolder
{
public:
    explicit IndexFolder(const QString &file)
        : yearly(primary, secondary, {[this] { ++eventRuns; }, [this] { ++heldEventRuns; }})
    {
        primary.setDatabaseName(file);
        primary.setRecordSource(QStringLiteral("Tarih"));
        secondary.setDatabaseName(file);
        secondary.setRecordSource(QStringLiteral("Mdbindex"));
        QObject::connect(&primary, &db::DataControl::reposition, [this] { yearly.IndexPrimary_Reposition(); });
        core::BofEof(primary, {});
        core::BofEof(secondary, {});
    }

    int eventRuns = 0;
    int heldEventRuns = 0;
    db::DataControl primary;
    db::DataControl secondary;
    core::YearlyNumbers yearly;
};

QString seedIndex(const QString &folder)
{
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("Index.mdb"));
    QFile::remove(file);
    EXPECT_TRUE(QFile::copy(QStringLiteral(VR_BIN_DIR "/Index.mdb"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return file;
}

QVariant scalar(const QString &file, const QString &sql)
{
    db::Database database(file);
    auto rs = database.OpenRecordset(sql);
    return rs->RecordCount() ? rs->value(0) : QVariant();
}

} // namespace

TEST(YearlyNumbers, CountsWithinTheYearAndStartsAgainInTheNext)
{
    TempHome home;
    const QString file = seedIndex(home.file("TabletData"));
    IndexFolder index(file);

    EXPECT_EQ(index.yearly.NextYearlyNumber("2026"), "261");
    EXPECT_EQ(scalar(file, "Select Count(*) From Tarih Where Tarih='2026'").toInt(), 1);
    EXPECT_EQ(scalar(file, "Select Serino From Mdbindex Where Tarih='2026'").toString(), "261");
    EXPECT_EQ(index.yearly.NextYearlyNumber("2026"), "262");

    struct Case
    {
        const char *stored, *next;
    };
    for (const Case &c : {Case{"269", "2610"}, Case{"2699", "26100"}, Case{"2609", "2610"},
                          Case{"26999999999999999999", "261000000000000000000"}, Case{" 2641 ", "2642"}}) {
        db::Database(file).Execute("Update Mdbindex Set Indexi=? Where Tarih='2026'", {QString::fromLatin1(c.stored)});
        EXPECT_EQ(index.yearly.NextYearlyNumber("2026"), QString::fromLatin1(c.next)) << c.stored;
    }

    EXPECT_EQ(index.yearly.NextYearlyNumber("2027"), "271");
    EXPECT_EQ(scalar(file, "Select Indexi From Mdbindex Where Tarih='2026'").toString(), "2642");
    EXPECT_EQ(scalar(file, "Select Count(*) From Tarih").toInt(), 2);
    // The counter table follows the year of the current year row.
    EXPECT_TRUE(index.secondary.RecordSource().contains("2026") || index.secondary.RecordSource().contains("2027"));
}

// One draw of several numbers gives what as many single draws would, a fresh year and a carry included, and leaves
// the counter (and a fresh year's Serino) as they would.
TEST(YearlyNumbers, ADrawOfSeveralCountsAsSingleDraws)
{
    TempHome home;
    const QString file = seedIndex(home.file("TabletData"));
    IndexFolder index(file);

    EXPECT_EQ(index.yearly.NextYearlyNumbers("2026", 3), QStringList({"261", "262", "263"}));
    EXPECT_EQ(scalar(file, "Select Serino From Mdbindex Where Tarih='2026'").toString(), "261");
    EXPECT_EQ(scalar(file, "Select Indexi From Mdbindex Where Tarih='2026'").toString(), "263");

    db::Database(file).Execute("Update Mdbindex Set Indexi='268' Where Tarih='2026'");
    EXPECT_EQ(index.yearly.NextYearlyNumbers("2026", 3), QStringList({"269", "2610", "2611"}));
    EXPECT_EQ(index.yearly.NextYearlyNumber("2026"), "2612");
    EXPECT_THROW(index.yearly.NextYearlyNumbers("2026", 0), std::exception);
    EXPECT_EQ(scalar(file, "Select Indexi From Mdbindex Where Tarih='2026'").toString(), "2612");
}

TEST(YearlyNumbers, ACounterThatIsNotANumberFailsAndKeepsNothing)
{
    TempHome home;
    const QString file = seedIndex(home.file("TabletData"));
    IndexFolder index(file);
    index.yearly.NextYearlyNumber("2026");
    db::Database(file).Execute("Update Mdbindex Set Indexi='26x1' Where Tarih='2026'");
    EXPECT_THROW(index.yearly.NextYearlyNumber("2026"), std::exception);
    EXPECT_EQ(scalar(file, "Select Indexi From Mdbindex Where Tarih='2026'").toString(), "26x1");

    // A failed first draw of a new year leaves no year row behind either.
    db::Database(file).Execute("Update Mdbindex Set Tarih='2028', Indexi='28' Where Tarih='2026'");
    EXPECT_THROW(index.yearly.NextYearlyNumber("2028"), std::exception);
    EXPECT_EQ(scalar(file, "Select Count(*) From Tarih Where Tarih='2028'").toInt(), 0);
}

// Child of the next test: draws numbers from the Index.mdb named in the
// environment and writes them to a file, one per line.
TEST(YearlyNumbersChild, Draw)
{
    const QString file = qEnvironmentVariable("VR_DRAW_INDEX");
    if (file.isEmpty())
        GTEST_SKIP() << "runs only as a child of DrawsFromTwoProcessesNeverCollide";
    IndexFolder index(file);
    QStringList drawn;
    for (int i = 0; i < 25; ++i)
        drawn << index.yearly.NextYearlyNumber("2026");
    QFile out(qEnvironmentVariable("VR_DRAW_OUT"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(drawn.join('\n').toUtf8());
}

TEST(YearlyNumbers, DrawsFromTwoProcessesNeverCollide)
{
    TempHome home;
    const QString file = seedIndex(home.file("unc/H/KontaroData"));
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < 2; ++i) {
        children.push_back(startSelf("YearlyNumbersChild.Draw",
                                     {{"VR_DRAW_INDEX", file}, {"VR_DRAW_OUT", home.file(QString("drawn%1").arg(i))}}));
    }
    QStringList all;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(children[i]->waitForFinished(60000));
        EXPECT_EQ(children[i]->exitCode(), 0);
        QFile in(home.file(QString("drawn%1").arg(i)));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        all << QString::fromUtf8(in.readAll()).split('\n');
    }
    QSet<QString> expected;
    for (int n = 1; n <= 50; ++n)
        expected.insert("26" + QString::number(n));
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()), expected);
    EXPECT_EQ(all.size(), 50);
}

TEST(DataRefresh, BofEofLeavesAFullRecordsetOnItsFirstRowAndAnEmptyOneUnmoved)
{
    TempHome home;
    const QString file = seedIndex(home.file("TabletData"));
    db::DataControl control;
    control.setDatabaseName(file);
    control.setRecordSource("Select * From Tarih Order By Tarih");
    int moves = 0;
    QObject::connect(&control, &db::DataControl::reposition, [&] { ++moves; });
    int eventRuns = 0;
    core::BofEof(control, [&] { ++eventRuns; });
    EXPECT_TRUE(control.Recordset()->Bof() && control.Recordset()->Eof());
    EXPECT_EQ(eventRuns, 1);

    db::Database(file).Execute("Insert Into Tarih (Tarih) Values ('2025')");
    db::Database(file).Execute("Insert Into Tarih (Tarih) Values ('2024')");
    core::BofEof(control, {});
    EXPECT_EQ(control.Recordset()->RecordCount(), 2);
    EXPECT_EQ(control.Recordset()->value("Tarih").toString(), "2024");
    EXPECT_GT(moves, 0);
}

// A draw happens inside a posting's transaction: the lists it refreshes meanwhile leave taps and keys waiting, so
// that no handler writes into that transaction.
TEST(YearlyNumbers, TheListsRefreshedDuringADrawLeaveTapsWaiting)
{
    TempHome home;
    IndexFolder index(seedIndex(home.file("TabletData")));
    index.eventRuns = 0;

    EXPECT_EQ(index.yearly.NextYearlyNumber("2026"), "261");
    EXPECT_GT(index.heldEventRuns, 0);
    EXPECT_EQ(index.eventRuns, 0);

    // Outside a draw, a move of the year list lets events run as usual.
    index.heldEventRuns = 0;
    index.primary.Recordset()->MoveFirst();
    EXPECT_GT(index.eventRuns, 0);
    EXPECT_EQ(index.heldEventRuns, 0);
}
