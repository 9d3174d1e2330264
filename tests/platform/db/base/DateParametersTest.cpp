// Dates bound to "?" compare with the stored dates as times do, whichever way the statement reaches the engine.
#include "platform/db/DbTestFolder.h"
#include "platform/db/base/FieldValue.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"

#include <gtest/gtest.h>

namespace {

// Reads from the current row onwards and leaves the recordset at its end, so a second reading
// needs a Requery first.
QStringList idsOf(db::Recordset &rs)
{
    QStringList ids;
    for (; !rs.Eof(); rs.MoveNext())
        ids.append(rs.value("DigerId").toString());
    return ids;
}

TEST(DateParameters, TheStoredTextPadsEveryPartAndLeavesOtherYearsToTheFormat)
{
    // Milliseconds are cut off, not rounded: 07:03:09.999 stays at second 09. Years below 1000 are
    // padded to four digits, which keeps the order of the texts the same as the order of the
    // times. An invalid moment gives empty text.
    const struct
    {
        QDateTime moment;
        const char *text;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 5), QTime(7, 3, 9, 999)), "2026-12-05 07:03:09"},
        {QDateTime(QDate(1, 1, 1), QTime(0, 0, 0)), "0001-01-01 00:00:00"},
        {QDateTime(QDate(999, 10, 31), QTime(23, 59, 59)), "0999-10-31 23:59:59"},
        {QDateTime(QDate(1899, 12, 30), QTime(12, 0, 0)), "1899-12-30 12:00:00"},
        {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), "9999-12-31 23:59:59"},
        {QDateTime(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(db::storedDateTime(c.moment), QString::fromLatin1(c.text)) << c.text;
    // The years 10000 and -44 do not fit four digits; for them the result must equal what Qt's own
    // format writes.
    for (const QDateTime &beyond :
         {QDateTime(QDate(10000, 1, 2), QTime(3, 4, 5)), QDateTime(QDate(-44, 3, 15), QTime(12, 0, 0))})
        EXPECT_EQ(db::storedDateTime(beyond), beyond.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

TEST(DateParameters, ADayFirstAndLastSecondAndADateAloneBoundAsTheyAreStored)
{
    DbTestFolder data;
    // The rows stand on both sides of each midnight around the 13th, so a bound that is off by one
    // second changes the result.
    const QString file = data.create("Tablet.mdb",
                                     "CREATE TABLE Datam (DigerId TEXT DEFAULT '', Tarih DATETIME, "
                                     "Hit INTEGER DEFAULT 0);"
                                     "INSERT INTO Datam (DigerId, Tarih) VALUES "
                                     "('12 son', '2026-12-12 23:59:59'), ('13 ilk', '2026-12-13 00:00:00'),"
                                     "('13 son', '2026-12-13 23:59:59'), ('14 ilk', '2026-12-14 00:00:00')");
    db::Database journal(file);
    const QDateTime first(QDate(2026, 12, 13), QTime(0, 0, 0));
    const QDateTime last(QDate(2026, 12, 13), QTime(23, 59, 59));
    struct Case
    {
        const char *comparison;
        QVariant value;
        QStringList ids;
    };
    // A date alone counts as its midnight: "= 13th" finds only '13 ilk', and "< 14th" still takes
    // in '13 son' at 23:59:59. The value with 500 milliseconds must find '13 son' too, since
    // stored times end at whole seconds.
    const Case cases[] = {
        {">=", first, {"13 ilk", "13 son", "14 ilk"}},
        {"<=", first, {"12 son", "13 ilk"}},
        {"=", first, {"13 ilk"}},
        {">=", last, {"13 son", "14 ilk"}},
        {"<=", last, {"12 son", "13 ilk", "13 son"}},
        {"=", last, {"13 son"}},
        {"=", QDateTime(QDate(2026, 12, 13), QTime(23, 59, 59, 500)), {"13 son"}},
        {">=", QDate(2026, 12, 13), {"13 ilk", "13 son", "14 ilk"}},
        {"<", QDate(2026, 12, 14), {"12 son", "13 ilk", "13 son"}},
        {"=", QDate(2026, 12, 13), {"13 ilk"}},
    };
    // Numbers the cases from 1, because 0 is the default of Hit and would match rows that no
    // update has touched.
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("Tarih %1 %2").arg(c.comparison, c.value.toString()).toStdString());
        // Only the operator is put into the text; the date itself always travels as a parameter.
        const QString where = QStringLiteral(" Where Tarih %1 ?").arg(c.comparison);
        // A select's parameters (at opening and again at a requery) and an action query's are bound alike.
        auto rs = journal.OpenRecordset("Select DigerId From Datam" + where + " Order By Tarih", {c.value});
        EXPECT_EQ(idsOf(*rs), c.ids);
        rs->Requery();
        EXPECT_EQ(idsOf(*rs), c.ids);
        ++run;
        // Values are bound in the order of the question marks, so the run number comes before the
        // date. The rows marked with this number are then exactly those the action query matched,
        // even where an earlier case had marked them.
        journal.Execute("Update Datam Set Hit = ?" + where, {run, c.value});
        auto hit = journal.OpenRecordset("Select DigerId From Datam Where Hit = ? Order By Tarih", {run});
        EXPECT_EQ(idsOf(*hit), c.ids);
    }
}

} // namespace
