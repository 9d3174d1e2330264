/*
 * Exercises an upload that copies invoice headers and lines from the tablet's Fatura.mdb to the
 * company's, then checks the rows in both files. The Yeni column ties the runs together: a row
 * marked 1 on the tablet is waiting, and a successful upload sets it to 0. The tests therefore
 * count arrivals centrally and remaining marks locally, and a second run shows what is still due.
 * Failures are provoked before the upload by altering a table on one side or by removing the
 * central file.
 */
#include "transfer/routines/InvoiceUpload.h"

#include "TransferFixture.h"

#include "platform/db/jet/JetFunctions.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// Returns void because ASSERT_EQ needs it. A failed open leaves only this helper, so the calling
// test carries on.
void alterTable(const QString &file, const char *sql)
{
    sqlite3 *handle = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &handle), SQLITE_OK);
    db::registerJetFunctions(handle); // the collation of the text indexes, which a table's rewrite checks
    // EXPECT rather than ASSERT, so that a failed statement still reaches the close below.
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
    sqlite3_close(handle);
}

class InvoiceUploadTest : public TransferFixture
{
protected:
    void SetUp() override
    {
        company();
        seedTablet();
    }
    // The default yeni of 1 makes the header wait for the upload; 0 seeds one already sent. The
    // apostrophe in the customer code checks that values survive quoting.
    void header(const QString &number, int yeni = 1) const
    {
        tablet(
            QStringLiteral("Fatura.mdb"),
            QStringLiteral("INSERT INTO Faturalar (FaturaNo, FatCari, DigerId, FatTop, Yeni) VALUES (?, ?, ?, ?, ?)"),
            {number, QStringLiteral("O'NEIL"), QStringLiteral("1000000001"), 120.5, yeni});
    }
    // Lines are always seeded as waiting. Kdvsi is text with a decimal comma, which has to arrive
    // unchanged.
    void line(const QString &number, const QString &product, double amount) const
    {
        tablet(QStringLiteral("Fatura.mdb"),
               QStringLiteral("INSERT INTO FatHareket (FatHarNo, FatStok, FatTutar, Kdvsi, Yeni) "
                              "VALUES (?, ?, ?, '1,80', 1)"),
               {number, product, amount});
    }
    QString central() const { return company().file(QStringLiteral("Fatura.mdb")); }
    QString local() const { return tabletFile(QStringLiteral("Fatura.mdb")); }
    // The text starts with the table name and may go on with a condition: "Faturalar Where Yeni=1"
    // becomes "Select Count(*) From Faturalar Where Yeni=1".
    qint64 count(const QString &file, const QString &where) const
    {
        return valueOf(file, QStringLiteral("Select Count(*) From ") + where).toLongLong();
    }
    // Builds a new upload each time, so the counters belong to that run alone. The bool from
    // upload.run() is dropped here.
    transfer::InvoiceUpload run() const
    {
        transfer::InvoiceUpload upload(paths(), transfer::Terminal(QStringLiteral("1")));
        upload.run();
        return upload;
    }
};

TEST_F(InvoiceUploadTest, AHeaderAndItsTwoLinesArriveOnceWithTheirMarks)
{
    header(QStringLiteral("A-1"));
    header(QStringLiteral("A-0"), 0); // sent before
    line(QStringLiteral("A-1"), QStringLiteral("P'1"), 100);
    line(QStringLiteral("A-1"), QStringLiteral("P2"), 20.5);

    const auto upload = run();
    EXPECT_EQ(upload.headersSent(), 1);
    EXPECT_EQ(upload.linesSent(), 2);
    // One header in total: A-0, marked 0, was not sent.
    EXPECT_EQ(count(central(), QStringLiteral("Faturalar")), 1);
    // The central header has Yeni=0 and FatTablet set, while the central lines checked next keep
    // Yeni=1.
    EXPECT_EQ(count(central(), QStringLiteral("Faturalar Where FaturaNo='A-1' And FatCari='O''NEIL' And "
                                              "DigerId='1000000001' And FatTop=120.5 And Yeni=0 And FatTablet=True")),
              1);
    EXPECT_EQ(count(central(), QStringLiteral("FatHareket Where Yeni=1 And FatHarNo='A-1' And Kdvsi='1,80'")), 2);
    EXPECT_EQ(valueOf(central(), QStringLiteral("Select FatTutar From FatHareket Where FatStok=?"),
                      {QStringLiteral("P'1")})
                  .toDouble(),
              100);
    EXPECT_EQ(count(local(), QStringLiteral("Faturalar Where Yeni=1")), 0);
    EXPECT_EQ(count(local(), QStringLiteral("FatHareket Where Yeni=1")), 0);

    // Nothing new: nothing appended again.
    const auto again = run();
    EXPECT_EQ(again.headersSent() + again.linesSent(), 0);
    EXPECT_EQ(count(central(), QStringLiteral("FatHareket")), 2);
    EXPECT_EQ(count(central(), QStringLiteral("Faturalar")), 1);
}

TEST_F(InvoiceUploadTest, ALinePassThatFailsLeavesTheLinesToTheNextUpload)
{
    header(QStringLiteral("B-1"));
    line(QStringLiteral("B-1"), QStringLiteral("P1"), 10);
    line(QStringLiteral("B-1"), QStringLiteral("P2"), 20);
    // The tablet's lines carry a field the central table lacks: no line may arrive with it dropped.
    alterTable(local(), "ALTER TABLE FatHareket ADD COLUMN Extra TEXT DEFAULT 'e'");

    const auto upload = run();
    // The header pass stands on its own: its row arrives although the line pass fails.
    EXPECT_EQ(upload.headersSent(), 1);
    EXPECT_EQ(upload.linesSent(), 0);
    EXPECT_EQ(count(central(), QStringLiteral("Faturalar Where FatTablet=True")), 1);
    EXPECT_EQ(count(central(), QStringLiteral("FatHareket")), 0);
    // Both lines keep their mark, which is what lets the next upload find them.
    EXPECT_EQ(count(local(), QStringLiteral("FatHareket Where Yeni=1")), 2);

    // Once the central table has the field, the next upload sends only the lines.
    alterTable(central(), "ALTER TABLE FatHareket ADD COLUMN Extra TEXT");
    const auto next = run();
    EXPECT_EQ(next.headersSent(), 0);
    EXPECT_EQ(next.linesSent(), 2);
    EXPECT_EQ(count(central(), QStringLiteral("Faturalar")), 1);
    // SQLite gives rows that existed before ADD COLUMN the column's default, so both tablet lines
    // read 'e'. The central column has no default, so 'e' there must have been copied.
    EXPECT_EQ(count(central(), QStringLiteral("FatHareket Where Extra='e'")), 2);
}

// A company invoice file of an older layout, without a column the tablet's invoice has, takes none of the invoice
// and says which file and table lack what.
TEST_F(InvoiceUploadTest, ACentralInvoiceTableWithoutAColumnNamesItsFile)
{
    header(QStringLiteral("B-1"));
    line(QStringLiteral("B-1"), QStringLiteral("P1"), 10);
    alterTable(central(), "ALTER TABLE Faturalar DROP COLUMN FatCari");
    const transfer::InvoiceUpload upload = run();
    EXPECT_EQ(upload.failures().firstCause(),
              QStringLiteral("01Fatura.mdb: Kayıt Yazılamadı (The table Faturalar has no field FatCari)"));
    EXPECT_EQ(count(central(), QStringLiteral("Faturalar")), 0);
    // The refused header stays marked and is still due.
    EXPECT_EQ(count(local(), QStringLiteral("Faturalar Where Yeni=1")), 1);
}

TEST_F(InvoiceUploadTest, AMissingCentralInvoiceFileSendsNothing)
{
    header(QStringLiteral("C-1"));
    line(QStringLiteral("C-1"), QStringLiteral("P1"), 10);
    ASSERT_TRUE(QFile::remove(central()));
    // Built here instead of through the fixture's run(), because the test needs the returned bool.
    transfer::InvoiceUpload upload(paths(), transfer::Terminal(QStringLiteral("1")));
    EXPECT_FALSE(upload.run());
    EXPECT_EQ(count(local(), QStringLiteral("Faturalar Where Yeni=1")), 1);
    EXPECT_EQ(count(local(), QStringLiteral("FatHareket Where Yeni=1")), 1);
}

} // namespace
