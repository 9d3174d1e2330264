/*
 * Checks when old ledger rows are purged and which ones go. The first test covers the date
 * arithmetic alone; the fixture then fixes the clock, puts rows on both sides of the cut-off into
 * three ledger files, sets the option and starts the program, and reads back what is left. Clock,
 * rows and option must all be in place before start(), because the purge happens during it. The
 * last test calls MonthPurge::run directly with a path that does not exist.
 */
#include "shell/MonthPurge.h"

#include "ActivatedFixture.h"

#include "platform/io/Clock.h"
#include "window/Form1.h"

#include <QFile>

using shell::MonthPurge;

// Purge days are every 30th day of the year counted from 0 on 1 January; the cut-off is 30 days back.
TEST(MonthPurge, PurgeDaysAndCutOff)
{
    struct Case
    {
        QDate today;
        bool purges;
        QDate cutOff;
    };
    // 31 January is day 30 and purges, 30 January is day 29 and does not. Day 60 falls on 2 March
    // in a common year (31 + 28 + 1) and on 1 March in a leap year (31 + 29). The count restarts
    // on 1 January, so that day purges however recent the last purge was.
    const Case cases[] = {
        {QDate(2026, 1, 1), true, QDate(2025, 12, 2)},
        {QDate(2026, 1, 30), false, {}},
        {QDate(2026, 1, 31), true, QDate(2026, 1, 1)},
        {QDate(2026, 3, 2), true, QDate(2026, 1, 31)}, // day 60, common year
        {QDate(2028, 3, 1), true, QDate(2028, 1, 31)}, // day 60, leap year
        {QDate(2028, 3, 2), false, {}},
        {QDate(2026, 12, 27), true, QDate(2026, 11, 27)}, // day 360, the year's last
        {QDate(2028, 12, 26), true, QDate(2028, 11, 26)},
        {QDate(2026, 12, 31), false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(MonthPurge::isPurgeDay(c.today), c.purges);
        if (c.purges) {
            EXPECT_EQ(MonthPurge::cutOff(c.today), c.cutOff);
        }
    }
    // The argument is the current day, not the cut-off: 31 January less 30 days is 1 January, and
    // 23:59:59 includes the whole of that day.
    EXPECT_EQ(MonthPurge::criterion(QDate(2025, 1, 31)), QStringLiteral("Tarih<=#01/01/2025 23:59:59#"));
}

namespace {

class PurgeAtStart : public ActivatedFixture
{
protected:
    // Each ledger gets a row at the last second of a day and one at the first second of the next.
    void fillLedgers(const QDate &lastPurged)
    {
        const QString old = lastPurged.toString(Qt::ISODate) + " 23:59:59";
        const QString kept = lastPurged.addDays(1).toString(Qt::ISODate) + " 00:00:00";
        for (const char *file : {"Cari.mdb", "Stok.mdb", "Tablet.mdb"}) {
            // Files left by an earlier case are kept and only emptied below; copying is for those
            // not there yet.
            if (!QFile::exists(dataFolder() + "/" + file))
                copyTemplate(file, dataFolder() + "/" + file);
        }
        sql(dataFolder() + "/Cari.mdb", "DELETE FROM CariHareket");
        sql(dataFolder() + "/Stok.mdb", "DELETE FROM StokHareket");
        sql(dataFolder() + "/Tablet.mdb", "DELETE FROM Datam");
        sql(dataFolder() + "/Cari.mdb", QStringLiteral("INSERT INTO CariHareket (CariHarKod, Tarih, yeni) VALUES "
                                                       "('K1', '%1', 1), ('K1', '%2', 1)")
                                            .arg(old, kept));
        sql(dataFolder() + "/Stok.mdb", QStringLiteral("INSERT INTO StokHareket (StokHarKod, Tarih, yeni) VALUES "
                                                       "('S1', '%1', 1), ('S1', '%2', 1)")
                                            .arg(old, kept));
        sql(dataFolder() + "/Tablet.mdb",
            QStringLiteral("INSERT INTO Datam (StokKod, Tarih, yeni) VALUES ('S1', '%1', 1), ('S1', '%2', 1)")
                .arg(old, kept));
    }

    // One string per ledger, in the order Cari, Stok, Tablet, with the dates joined by commas. The
    // comparisons count on the older row, inserted first, also being listed first.
    QStringList remaining() const
    {
        return {sqlValue(dataFolder() + "/Cari.mdb", "SELECT group_concat(Tarih) FROM CariHareket").toString(),
                sqlValue(dataFolder() + "/Stok.mdb", "SELECT group_concat(Tarih) FROM StokHareket").toString(),
                sqlValue(dataFolder() + "/Tablet.mdb", "SELECT group_concat(Tarih) FROM Datam").toString()};
    }
};

} // namespace

// The start-up purge deletes only rows up to the cut-off day, only on a purge day and only with its option on.
TEST_F(PurgeAtStart, RemovesOnlyOldRowsOnPurgeDaysWithTheOptionOn)
{
    struct Case
    {
        QDate today;
        bool option;
        bool purges;
    };
    const Case cases[] = {
        {QDate(2026, 1, 31), true, true},
        {QDate(2026, 1, 31), false, false},
        {QDate(2026, 1, 30), true, false},
        {QDate(2027, 1, 1), true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + (c.option ? " on" : " off"));
        // The previous case's window must be gone before its files are refilled and the clock is
        // changed.
        closeForm();
        io::Clock::setFixed(QDateTime(c.today, QTime(8, 0)));
        // Worked out here rather than through cutOff(), so that an error there cannot hide itself.
        const QDate lastPurged = c.today.addDays(-30);
        fillLedgers(lastPurged);
        saveSetting("AySil", "AySil", c.option ? "True" : "False");
        start();
        const QString old = lastPurged.toString(Qt::ISODate) + " 23:59:59";
        const QString kept = lastPurged.addDays(1).toString(Qt::ISODate) + " 00:00:00";
        const QString expected = c.purges ? kept : old + "," + kept;
        EXPECT_EQ(remaining(), QStringList({expected, expected, expected}));
    }
}

// A ledger that cannot be reached is skipped; the others are still purged.
TEST_F(PurgeAtStart, AMissingFileDoesNotStopTheOtherDeletes)
{
    fillLedgers(QDate(2026, 1, 1));
    // Yok.mdb stands in Stok.mdb's place, so the real Stok.mdb is not touched and keeps both rows.
    // The ledger after the gap is still purged, and run() returns true despite it.
    EXPECT_TRUE(MonthPurge::run(QDate(2026, 1, 31),
                                {dataFolder() + "/Cari.mdb", dataFolder() + "/Yok.mdb", dataFolder() + "/Tablet.mdb"}));
    EXPECT_EQ(remaining(),
              QStringList({"2026-01-02 00:00:00", "2026-01-01 23:59:59,2026-01-02 00:00:00", "2026-01-02 00:00:00"}));
}
