/*
 * Clears one customer's movements from three SQLite files and checks what goes and what stays. The
 * fixture fills fresh copies of the files, the tests call the deletion on them, and value() reads
 * the outcome back as text straight from the files. One test follows a successful clearing through
 * the ledger, stock and journal; the other makes the journal step fail and compares everything()
 * before and after.
 */
#include "core/posting/CustomerDeletion.h"

#include "support/DataFiles.h"
#include "support/TempHome.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// A customer with two sales of one product (3 and 2 pieces) and a return, on a product hidden from the lists; a
// second customer whose rows must stay.
class CustomerDeletionTest : public ::testing::Test
{
public:
    // The customer code holds an apostrophe, doubled in the SQL literals here, so a query that
    // pasted the code in unescaped would fail.
    CustomerDeletionTest()
    {
        QDir().mkpath(folder());
        for (const char *name : {"Cari.mdb", "Stok.mdb", "Tablet.mdb"})
            copyTemplateFile(QString::fromLatin1(name), file(name));
        // The d and e columns hold the distinct values 1 to 6, so the expected text shows which of
        // them were zeroed and which were kept.
        runSql(file("Cari.mdb"),
               "INSERT INTO CariKartlar (CariKod, Unvan, Borc, Alacak, Bakiye, Hesap, dBorc, dAlacak, dBakiye, eBorc, "
               "eAlacak, eBakiye) VALUES ('O''B', 'O''Brien', 50, 10, 40, 'Borç', 1, 2, 3, 4, 5, 6), "
               "('K2', 'Kalan', 7, 0, 7, 'Borç', 0, 0, 0, 0, 0, 0);"
               "INSERT INTO CariHareket (CariHarKod, Borc, Alacak) VALUES ('O''B', 30, 0), ('O''B', 20, 0), "
               "('O''B', 0, 10), ('K2', 7, 0);");
        // P1's card counts 8 pieces sold for 80: 3 and 2 to O'B and 3 to K2. Product YOK has a
        // sale but no card.
        runSql(
            file("Stok.mdb"),
            "INSERT INTO StokKartlar (StokKod, StokAdi, StokGizle, GirenMik, GirenTutar, CikanMik, CikanTutar, KalanB, "
            "Kar) VALUES ('P1', 'Gizli', -1, 10, 100, 8, 80, 2, 9);"
            "INSERT INTO StokHareket (StokHarKod, Carisi, GirisCikis, Miktar, Tutar) VALUES "
            "('P1', 'O''B', 'Satış', 3, 30), ('P1', 'O''B', 'Satış', 2, 20), ('P1', 'O''B', 'İade', 1, 10), "
            "('YOK', 'O''B', 'Satış', 1, 5), ('P1', 'K2', 'Satış', 3, 30);");
        runSql(file("Tablet.mdb"),
               "INSERT INTO Datam (DigerId, CariKod) VALUES ('1', 'O''B'), ('2', 'O''B'), ('3', 'K2');");
    }

    QString folder() { return m_home.file(QStringLiteral("data")); }
    QString file(const char *name) { return folder() + QLatin1Char('/') + QString::fromLatin1(name); }
    // Builds a new object per call, so the check after the clearing can't lean on state kept by
    // the earlier call.
    catalogue::CustomerDeletion deletion() { return {file("Cari.mdb"), file("Stok.mdb"), file("Tablet.mdb")}; }
    QString value(const char *name, const char *query) { return sqlText(file(name), query).toString(); }

    // Every row the deletion may touch, as text.
    QString everything()
    {
        return value("Cari.mdb", "SELECT group_concat(CariKod||Borc||Alacak||Bakiye||Hesap||dBorc||eBorc, '|') "
                                 "FROM CariKartlar")
               + value("Cari.mdb", "SELECT group_concat(CariHarKod||Borc||Alacak, '|') FROM CariHareket")
               + value("Stok.mdb", "SELECT group_concat(StokKod||CikanMik||CikanTutar||KalanB||KalanA, '|') "
                                   "FROM StokKartlar")
               + value("Stok.mdb", "SELECT group_concat(StokHarKod||Carisi||GirisCikis, '|') FROM StokHareket")
               + value("Tablet.mdb", "SELECT group_concat(DigerId, '|') FROM Datam");
    }

private:
    TempHome m_home;
};

} // namespace

TEST_F(CustomerDeletionTest, ClearsTheLedgerAndTakesTheSalesBackOutOfTheProduct)
{
    // Without this check, the later EXPECT_FALSE would also pass on a folder with no movements.
    EXPECT_TRUE(deletion().hasMovements(QStringLiteral("O'B")));
    deletion().clearMovements(QStringLiteral("O'B"));

    EXPECT_FALSE(deletion().hasMovements(QStringLiteral("O'B")));
    // Debit, credit and balance go to zero while the side stays Borç. Of the seeded 1 to 6, the
    // credits dAlacak (2) and eAlacak (5) keep their values.
    EXPECT_EQ(value("Cari.mdb", "SELECT Borc||'/'||Alacak||'/'||Bakiye||'/'||Hesap||'/'||dBorc||'/'||dAlacak||'/'"
                                "||dBakiye||'/'||eBorc||'/'||eAlacak||'/'||eBakiye FROM CariKartlar "
                                "WHERE CariKod='O''B'"),
              QStringLiteral("0.0/0.0/0.0/Borç/0.0/2.0/0.0/0.0/5.0/0.0"));
    // The hidden product: 8 sold less the 3 and 2 of the two sales; received figures and profit untouched.
    EXPECT_EQ(value("Stok.mdb", "SELECT CikanMik||'/'||CikanTutar||'/'||KalanB||'/'||KalanA||'/'||GirenMik||'/'"
                                "||GirenTutar||'/'||Kar FROM StokKartlar WHERE StokKod='P1'"),
              QStringLiteral("3.0/30.0/7.0/0.0/10.0/100.0/9.0"));
    // The return stays; the sale of a product without a card goes without touching any card.
    EXPECT_EQ(value("Stok.mdb", "SELECT group_concat(GirisCikis) FROM StokHareket WHERE Carisi='O''B'"),
              QStringLiteral("İade"));
    EXPECT_EQ(value("Tablet.mdb", "SELECT group_concat(DigerId) FROM Datam"), QStringLiteral("3"));
    // The other customer is untouched.
    EXPECT_EQ(value("Cari.mdb", "SELECT count(*) FROM CariHareket WHERE CariHarKod='K2'"), QStringLiteral("1"));
    EXPECT_EQ(value("Stok.mdb", "SELECT count(*) FROM StokHareket WHERE Carisi='K2'"), QStringLiteral("1"));
}

TEST_F(CustomerDeletionTest, AFailureAtTheJournalStepChangesNoRowInAnyFile)
{
    // ABORT undoes the failing DELETE statement but leaves its transaction open, so restoring the
    // earlier changes is up to the deletion itself.
    runSql(file("Tablet.mdb"), "CREATE TRIGGER stop_journal BEFORE DELETE ON Datam BEGIN "
                               "SELECT RAISE(ABORT, 'the journal refuses'); END;");
    const QString before = everything();
    EXPECT_THROW(deletion().clearMovements(QStringLiteral("O'B")), std::exception);
    EXPECT_EQ(everything(), before);
    // SQLite keeps its rollback journal beside the database under this suffix; one left here would
    // point to an unfinished transaction.
    EXPECT_TRUE(QDir(folder()).entryList({"*-journal"}, QDir::Files).isEmpty());
}
