// What Execute stores: values converted by the column they go to, amounts rounded as money, names found in any
// letter case, and Not giving the truth values the programs compare with.
#include "platform/db/DbTestFolder.h"
#include "platform/db/base/SqlError.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Conversion.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with one card, C1 with balance 10. Results are read with plain SQL through
// DbTestFolder::scalar and not through a recordset, so that typeof and the raw text of a stored
// value can be checked.
class ExecuteValues : public ::testing::Test
{
protected:
    DbTestFolder data;
    QString cari = data.createCari({"C1|Ahmet|10"});
    // Initialized from cari, so it must stay declared after it.
    db::Database database{cari};

    // The expression goes into the select as it is, so a probe may join columns or hold a
    // subselect, which is how C2 and C3 are read from the row of C1.
    QVariant stored(const QString &expression, const QString &code = QStringLiteral("C1")) const
    {
        return DbTestFolder::scalar(
            cari, QStringLiteral("SELECT %1 FROM CariKartlar WHERE CariKod='%2'").arg(expression, code));
    }
};

TEST_F(ExecuteValues, TextsAreConvertedByTheColumnTheyGoTo)
{
    struct Case
    {
        const char *sql;
        QVariantList params;
        const char *probe; // read from the row C1 afterwards
        QVariant expected;
    };
    // The order matters, since later cases use the row that earlier ones left: 1.234,5 becomes
    // 1234.5, and adding 0,25 gives 1234.75, which a later Where finds above 1.000, read as one
    // thousand. Texts are read in Turkish form, with a decimal comma and the day before the month,
    // so 1.2.2027 is the first of February. In the integer column 2,5 is stored as 2, and Doğru
    // becomes -1.
    const Case cases[] = {
        {"Update CariKartlar Set Bakiye = ? Where CariKod = 'C1'", {QString("12,5")}, "Bakiye", 12.5},
        {"Update CariKartlar Set Bakiye = '1.234,5' Where CariKod = 'C1'", {}, "Bakiye", 1234.5},
        {"Update CariKartlar Set Bakiye = Bakiye + ? Where CariKod = 'C1'", {QString("0,25")}, "Bakiye", 1234.75},
        {"Update CariKartlar Set Tarih = ?, Adet = ? Where CariKod = 'C1'",
         {QString("13.12.2026"), QString("2,5")},
         "Tarih || '/' || Adet",
         QString("2026-12-13 00:00:00/2")},
        {"Update CariKartlar Set HesKullan = ? Where CariKod = 'C1'", {QString("Doğru")}, "HesKullan", qlonglong(-1)},
        {"Update CariKartlar Set HesKullan = 'YANLIŞ' Where CariKod = 'C1'", {}, "HesKullan", qlonglong(0)},
        {"Update CariKartlar Set Tarih = '14.12.2026 09:30' Where CariKod = 'C1'",
         {},
         "Tarih",
         QString("2026-12-14 09:30:00")},
        // A text compared with a date or number column is read as its value, not compared as text.
        {"Update CariKartlar Set Unvan = 'eşleşti' Where Tarih >= ? And Bakiye > ?",
         {QString("14.12.2026"), QString("1.000")},
         "Unvan",
         QString("eşleşti")},
        {"Insert Into CariKartlar (CariKod, Bakiye, Tarih) Values ('C2', ?, ?)",
         {QString("7,5"), QString("1.2.2027")},
         "(SELECT Bakiye || ' ' || Tarih FROM CariKartlar WHERE CariKod = 'C2')",
         QString("7.5 2027-02-01 00:00:00")},
        {"Insert Into CariKartlar Values ('C3', 'Üç', '3,5', 'Doğru', '3.3.2027', '3', 'Toptan')",
         {},
         "(SELECT typeof(Bakiye) || typeof(HesKullan) || typeof(Tarih) || typeof(Adet) FROM CariKartlar "
         "WHERE CariKod = 'C3')",
         QString("realintegertextinteger")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        database.Execute(c.sql, c.params);
        EXPECT_EQ(stored(c.probe), c.expected);
    }
    // 1234.75 + 7.5 + 3.5 from the rows C1, C2 and C3.
    EXPECT_EQ(DbTestFolder::scalar(cari, "SELECT sum(Bakiye) FROM CariKartlar"), QVariant(1245.75));
}

// A bound text that cannot be converted throws ConversionError, while a bad literal inside the SQL
// gives SqlError. A value that is merely compared is converted too, so the Delete fails instead of
// quietly matching nothing.
TEST_F(ExecuteValues, ATextThatIsNoValueOfItsColumnIsAnErrorAndNothingIsWritten)
{
    EXPECT_THROW(database.Execute("Insert Into CariKartlar (CariKod, Bakiye) Values ('C2', ?)", {QString("on iki")}),
                 vb::ConversionError);
    EXPECT_THROW(database.Execute("Update CariKartlar Set Tarih = ?", {QString("31.31.2026")}), vb::ConversionError);
    EXPECT_THROW(database.Execute("Update CariKartlar Set HesKullan = ?", {QString("belki")}), vb::ConversionError);
    EXPECT_THROW(database.Execute("Update CariKartlar Set Bakiye = 'abc'"), db::SqlError);
    EXPECT_THROW(database.Execute("Delete From CariKartlar Where Bakiye = ?", {QString("x")}), vb::ConversionError);
    // The probe reads 1, real, null, 0: no second row, the balance still a number, no date, and
    // HesKullan still False.
    EXPECT_EQ(DbTestFolder::scalar(cari, "SELECT count(*) || typeof(Bakiye) || typeof(Tarih) || HesKullan "
                                         "FROM CariKartlar"),
              QVariant("1realnull0"));
}

// Not is logical here and not bitwise: a bitwise Not of 1 is -2, which would count as true again.
// Not Adet therefore finds C1, whose Adet is zero, and leaves out C2 with 1 and C3 with -1.
TEST_F(ExecuteValues, NotOfAnyNonZeroIsFalseAndNotOfZeroIsTrue)
{
    database.Execute("Insert Into CariKartlar (CariKod, Adet, HesKullan) Values ('C2', 1, -1)");
    database.Execute("Insert Into CariKartlar (CariKod, Adet, HesKullan) Values ('C3', -1, 0)");
    database.Execute("Update CariKartlar Set Unvan = 'sıfır' Where Not Adet");
    EXPECT_EQ(DbTestFolder::scalar(cari, "SELECT group_concat(CariKod) FROM CariKartlar WHERE Unvan = 'sıfır'"),
              QVariant("C1"));
    // Stored back, Not gives True as -1, as a Boolean column keeps it.
    database.Execute("Update CariKartlar Set HesKullan = Not HesKullan");
    // Before the update the flags of C1, C2 and C3 were 0, -1 and 0.
    EXPECT_EQ(DbTestFolder::scalar(cari, "SELECT group_concat(HesKullan) FROM CariKartlar"), QVariant("-1,0,-1"));
}

// SQLite folds only ASCII letters when it compares names, so by itself it would not take VADEGÜN
// for VadeGün. Dotted and dotless i count as one letter in a name: VadeTarihi reaches VadeTarihİ,
// and both TUTARI and TUTARİ reach Tutarı.
TEST(ExecuteNames, TablesAndColumnsAreFoundWhateverTheCaseOfTheirTurkishLetters)
{
    DbTestFolder data;
    const QString file = data.create("Vade.mdb", "CREATE TABLE \"VadeGün\" (CariKod TEXT DEFAULT '', "
                                                 "\"VadeTarihİ\" DATETIME, \"Tutarı\" REAL DEFAULT 0)");
    db::Database vade(file);
    vade.Execute("Insert Into VADEGÜN (CariKod, VADETARİHİ, TUTARI) Values ('C1', ?, ?)",
                 {QString("1.2.2027"), QString("5,5")});
    vade.Execute("Update vadegün Set tutarı = tutarı * 2 Where VADEGÜN.CariKod = 'C1'");
    auto rs = vade.OpenRecordset("Select VADEGÜN.TUTARI, VadeTarihi From VADEGÜN Where Tutarı > 10 Order By TUTARI");
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Value(), QVariant(11.0));
    EXPECT_EQ(rs->Fields(1).Value(), QVariant(QDateTime(QDate(2027, 2, 1), QTime(0, 0))));
    EXPECT_TRUE(rs->FindFirst("TUTARİ = 11"));
    EXPECT_EQ(vade.Execute("Delete * From VADEGÜN Where TUTARI = 11"), 1);
}

// 0.1 has no exact binary form, and adding it ten times in double gives slightly less than 1.
// Rounding at each write keeps the currency columns at exactly 1, whether Execute (Borc) or a
// recordset (Alacak) writes them; Miktar, a plain REAL, keeps the drift.
TEST(ExecuteMoney, AmountsWrittenToCurrencyColumnsKeepFourDecimals)
{
    DbTestFolder data;
    const QString file = data.create("Cari.mdb", "CREATE TABLE CariKartlar (CariKod TEXT DEFAULT '', "
                                                 "Borc REAL CURRENCY DEFAULT 0, Alacak REAL CURRENCY DEFAULT 0, "
                                                 "Miktar REAL DEFAULT 0);"
                                                 "INSERT INTO CariKartlar (CariKod) VALUES ('C1')");
    db::Database cari(file);
    auto rs = cari.OpenRecordset("CariKartlar");
    for (int i = 0; i < 10; ++i) {
        cari.Execute("Update CariKartlar Set Borc = Borc + ?, Miktar = Miktar + ? Where CariKod = 'C1'", {0.1, 0.1});
        rs->Edit();
        rs->Fields("Alacak") = rs->Fields("Alacak").Value().toDouble() + 0.1;
        rs->Update();
    }
    EXPECT_EQ(DbTestFolder::scalar(file, "SELECT Borc = 1 AND Alacak = 1 AND Miktar <> 1 FROM CariKartlar"),
              QVariant(qlonglong(1)));
    EXPECT_EQ(cari.Execute("Update CariKartlar Set Miktar = 0 Where Borc = Alacak"), 1);

    // Half to even at the fourth decimal, from a parameter, a literal, a text and an expression alike.
    struct Case
    {
        const char *sql;
        QVariantList params;
        double expected;
    };
    // A tie goes to the even digit: 0.12345 drops to 0.1234, 0,12355 rises to 0.1236, 2.00005
    // falls back to 2 and 1.000,00015 becomes 1000.0002. Alacak is still 1 from the loop above, so
    // a third of it is 0.3333.
    const Case cases[] = {
        {"Update CariKartlar Set Borc = ?", {0.12345}, 0.1234},
        {"Update CariKartlar Set Borc = ?", {QString("0,12355")}, 0.1236},
        {"Update CariKartlar Set Borc = 2.00005", {}, 2.0},
        {"Update CariKartlar Set Borc = '1.000,00015'", {}, 1000.0002},
        {"Update CariKartlar Set Borc = Alacak / 3", {}, 0.3333},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        cari.Execute(c.sql, c.params);
        EXPECT_EQ(DbTestFolder::scalar(file, "SELECT Borc FROM CariKartlar"), QVariant(c.expected));
    }
    // The same rule through a recordset: 0,00005 goes to the even 0.
    rs->Edit();
    rs->Fields("Borc") = QString("0,00005");
    rs->Update();
    EXPECT_EQ(DbTestFolder::scalar(file, "SELECT Borc FROM CariKartlar"), QVariant(0.0));
}

} // namespace
