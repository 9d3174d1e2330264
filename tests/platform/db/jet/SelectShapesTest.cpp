// Selects that differ only in their text and date literals share one translation with the values bound: each
// text must still read exactly its own rows.
#include "platform/db/DbTestFolder.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/recordsets/Recordset.h"

#include <gtest/gtest.h>

namespace {

class SelectShapes : public ::testing::Test
{
protected:
    DbTestFolder data;
    QString cari = data.createCari({"C1|Ahmet|10", "C2|Mehmet|20", "O''N|O''Neil|30", "C4|Ayşe|40"});
    db::Database database{cari};

    void SetUp() override
    {
        DbTestFolder::exec(cari, QStringLiteral("UPDATE CariKartlar SET Gurup='Toptan' WHERE CariKod IN ('C2','C4');"
                                                "UPDATE CariKartlar SET Tarih='2026-12-0'||(rowid*2)||' 10:00:00'"));
    }

    // The first field of every row, joined by blanks.
    QString firstFields(const QString &select, const QVariantList &parameters = {})
    {
        auto rows = database.OpenRecordset(select, parameters);
        QStringList out;
        for (; !rows->Eof(); rows->MoveNext())
            out << rows->value(0).toString();
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(SelectShapes, EachTextOfAShapeReadsItsOwnRows)
{
    struct Case
    {
        const char *select;
        QVariantList parameters;
        const char *expected;
    };
    // In order: every shape comes back with other literals after its first use.
    const Case cases[] = {
        {"Select * From CariKartlar Where CariKod='C1'", {}, "C1"},
        {"Select * From CariKartlar Where CariKod='C2'", {}, "C2"},
        {"Select * From CariKartlar Where CariKod='O''N'", {}, "O'N"},
        // A literal that is a quote alone, and one that ends in a doubled quote.
        {"Select * From CariKartlar Where CariKod='''' Or CariKod='O''N' Or CariKod='C1'''", {}, "O'N"},
        {"Select * From CariKartlar Where CariKod=\"c4\"", {}, "C4"},
        // A pattern with a plain beginning reads a range of the index; one without cannot.
        {"Select * From CariKartlar Where Unvan Like 'Ah*' Order By Unvan", {}, "C1"},
        {"Select * From CariKartlar Where Unvan Like '*met' Order By Unvan", {}, "C1 C2"},
        {"Select * From CariKartlar Where Unvan Like 'Me*' Order By Unvan", {}, "C2"},
        {"Select * From CariKartlar Where Unvan Like '[AO]*' Order By Unvan", {}, "C1 C4 O'N"},
        // Placeholders of the caller's beside literals, before and after them.
        {"Select * From CariKartlar Where Bakiye > ? And Gurup = 'Toptan' And CariKod <> ? Order By CariKod",
         {15, QStringLiteral("C4")},
         "C2"},
        {"Select * From CariKartlar Where Bakiye > ? And Gurup = 'Müşteri' And CariKod <> ? Order By CariKod",
         {5, QStringLiteral("C1")},
         "O'N"},
        {"Select * From CariKartlar Where Tarih Between #12/02/2026# And #12/04/2026 23:59:59# Order By CariKod",
         {},
         "C1 C2"},
        {"Select * From CariKartlar Where Tarih Between #12/06/2026# And #12/08/2026 23:59:59# Order By CariKod",
         {},
         "C4 O'N"},
        // A quote or a '#' inside a bracketed name begins no literal; blanks after a literal are part of its span.
        {"Select CariKod As [it's #1] From CariKartlar Where CariKod='C1'", {}, "C1"},
        {"Select CariKod As [it's #1] From CariKartlar Where CariKod='C2'  ", {}, "C2"},
        {"Select CariKod As [it's #1] From CariKartlar Where CariKod = \"O'N\" ", {}, "O'N"},
        // Snapshots: sums and computed fields.
        {"Select Sum(Bakiye) As T From CariKartlar Where Gurup='Toptan'", {}, "60"},
        {"Select Sum(Bakiye) As T From CariKartlar Where Gurup='Müşteri'", {}, "40"},
        {"Select Unvan & '-' & CariKod As K From CariKartlar Where CariKod In ('C1', 'C2') Order By CariKod",
         {},
         "Ahmet-C1 Mehmet-C2"},
        {"Select Unvan & '/' & CariKod As K From CariKartlar Where CariKod In ('O''N', 'C4') Order By CariKod",
         {},
         "Ayşe/C4 O'Neil/O'N"},
        {"Select 'a' & CariKod As K From CariKartlar Where CariKod = 'C1'", {}, "aC1"},
        {"Select \"b#\" & CariKod As K From CariKartlar Where CariKod = 'C4'", {}, "b#C4"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(firstFields(QString::fromUtf8(c.select), c.parameters).toStdString(), c.expected) << c.select;
}

TEST_F(SelectShapes, AShapeIsTranslatedAgainWhenItsTableChanges)
{
    const QString select = QStringLiteral("Select * From CariKartlar Where CariKod='%1'");
    EXPECT_EQ(database.OpenRecordset(select.arg(QStringLiteral("C1")))->FieldCount(), 7);
    // The table is made again with other columns: the next text of the shape reads them.
    database.Execute(QStringLiteral("Drop Table CariKartlar"));
    database.Execute(QStringLiteral("Create Table CariKartlar (CariKod Text(20), Notu Text(50))"));
    database.Execute(QStringLiteral("Insert Into CariKartlar (CariKod, Notu) Values ('C2', 'yeni')"));
    auto rows = database.OpenRecordset(select.arg(QStringLiteral("C2")));
    ASSERT_EQ(rows->FieldCount(), 2);
    EXPECT_EQ(rows->value(QStringLiteral("Notu")).toString(), QStringLiteral("yeni"));
}

// A text opened again and again is kept with its shape: another program's new column is read all the same.
TEST_F(SelectShapes, AKeptTextIsTranslatedAgainWhenAnotherProgramChangesItsTable)
{
    const QString text = QStringLiteral("Select * From CariKartlar Where CariKod='C1'");
    for (int open = 0; open < 3; ++open)
        EXPECT_EQ(database.OpenRecordset(text)->FieldCount(), 7);
    DbTestFolder::exec(cari, QStringLiteral("ALTER TABLE CariKartlar ADD COLUMN Notu TEXT DEFAULT 'eski'"));
    database.connection()->setExternalCheckInterval(0); // the other program's commit is noticed at once
    for (int open = 0; open < 2; ++open) {
        auto rows = database.OpenRecordset(text);
        ASSERT_EQ(rows->FieldCount(), 8);
        EXPECT_EQ(rows->value(QStringLiteral("Notu")).toString(), QStringLiteral("eski"));
    }
}

// Translations are kept for every connection of the program: a text met on a connection closed since serves the
// next connection of the file only as long as the file's schema is the same, and only after that connection's own
// schema check passed it.
TEST_F(SelectShapes, AKeptTextServesAConnectionMadeAnewOnlyUnderTheSameSchema)
{
    const QString text = QStringLiteral("Select * From CariKartlar Where CariKod='C1'");
    for (int open = 0; open < 3; ++open)
        EXPECT_EQ(database.OpenRecordset(text)->FieldCount(), 7);
    const std::weak_ptr<db::Connection> first = database.connection();
    database.Close();
    EXPECT_TRUE(first.expired());

    // Another program adds a column while no connection is open: the next connection reads it.
    DbTestFolder::exec(cari, QStringLiteral("ALTER TABLE CariKartlar ADD COLUMN Notu TEXT DEFAULT 'eski'"));
    db::Database again(cari);
    for (int open = 0; open < 3; ++open) {
        auto rows = again.OpenRecordset(text);
        ASSERT_EQ(rows->FieldCount(), 8);
        EXPECT_EQ(rows->value(QStringLiteral("Notu")).toString(), QStringLiteral("eski"));
    }
    again.Close();

    // It plants a trigger: the next connection refuses the file before anything kept of it serves.
    DbTestFolder::exec(
        cari, QStringLiteral("CREATE TRIGGER HostileTrigger AFTER INSERT ON CariKartlar BEGIN SELECT 1; END;"));
    try {
        db::Database refused(cari);
        refused.OpenRecordset(text);
        ADD_FAILURE() << "a file with a trigger of another program was opened";
    } catch (const db::DatabaseError &e) {
        EXPECT_EQ(e.code(), db::DatabaseError::Code::Refused) << e.what();
    }
}

} // namespace
