/*
 * Checks the upload that posts the tablet's stock movements onto the company's product cards and
 * Cikan counts, and sends serial number rows. Each test queues rows flagged new, calls run() and
 * compares figures in the company's Stok, Fatura and SeriNo files with known starting stock. The
 * tablet's flags are read back as well, since a row that was not posted must stay new. Movements
 * and serials are separate phases, and one can fail while the other completes.
 */
#include "transfer/routines/StockSerialUpload.h"

#include "TransferFixture.h"

#include <QFile>

namespace {

class StockSerialUploadTest : public TransferFixture
{
protected:
    // P1 starts with 10 in and 9 out and no GirenCikan row; P2 starts without card quantities but
    // has a row with Cikan 1. Between them the tests cover both adding a count row and updating
    // one. The expected figures below all build on these numbers.
    void SetUp() override
    {
        seedTablet();
        company().addProduct(QStringLiteral("P1"), QStringLiteral("Bir"), 10, 9);
        company().addProduct(QStringLiteral("P2"), QStringLiteral("İki"));
        company().setGirenCikan(QStringLiteral("P2"), 4, 1);
    }
    // Queues one movement on the tablet, flagged new. Amounts are variants so that a test can
    // leave them Null.
    void move(const QString &code, const QString &direction, const QVariant &miktar, const QVariant &tutar,
              const QVariant &kar, const QString &id) const
    {
        tablet(QStringLiteral("Stok.mdb"),
               QStringLiteral("INSERT INTO StokHareket (StokHarKod, GirisCikis, Miktar, Tutar, Kar, DigerId, Yeni) "
                              "VALUES (?, ?, ?, ?, ?, ?, 1)"),
               {code, direction, miktar, tutar, kar, id});
    }
    // The column name is put into the SQL text because a parameter can stand only for a value; the
    // code is bound.
    QVariant product(const QString &field, const QString &code) const
    {
        return valueOf(company().file(QStringLiteral("Stok.mdb")),
                       QStringLiteral("Select %1 From StokKartlar Where StokKod=?").arg(field), {code});
    }
    // Null when the product has no GirenCikan row, which the unknown product test relies on.
    QVariant out(const QString &code) const
    {
        return valueOf(company().file(QStringLiteral("Fatura.mdb")),
                       QStringLiteral("Select Cikan From GirenCikan Where StokKod=?"), {code});
    }
    // Every call builds a new upload, so the counters of the returned object cover that run alone.
    transfer::StockSerialUpload run() const
    {
        transfer::StockSerialUpload upload(paths(), transfer::Terminal(QStringLiteral("1")));
        upload.run();
        return upload;
    }
};

// Follows P1 through two runs: the sale takes out more than is in stock, and the return brings the
// card back to even.
TEST_F(StockSerialUploadTest, SaleThenReturnPostOntoTheCardAndCountOut)
{
    move(QStringLiteral("P1"), QStringLiteral("Satış"), 2, 30, 8, QStringLiteral("S1"));
    const auto first = run();
    EXPECT_EQ(first.movementsSent(), 1);
    EXPECT_EQ(product(QStringLiteral("CikanMik"), QStringLiteral("P1")).toDouble(), 11);
    EXPECT_EQ(product(QStringLiteral("CikanTutar"), QStringLiteral("P1")).toDouble(), 30);
    EXPECT_EQ(product(QStringLiteral("Kar"), QStringLiteral("P1")).toDouble(), 8);
    // 10 in against 9 + 2 = 11 out: the shortfall of 1 stands in KalanA as a positive number, and
    // KalanB is 0.
    EXPECT_EQ(product(QStringLiteral("KalanA"), QStringLiteral("P1")).toDouble(), 1);
    EXPECT_EQ(product(QStringLiteral("KalanB"), QStringLiteral("P1")).toDouble(), 0);
    EXPECT_EQ(out(QStringLiteral("P1")).toDouble(), 2); // a new GirenCikan row

    move(QStringLiteral("P1"), QStringLiteral("İade"), 1, 15, 3, QStringLiteral("S2"));
    run();
    // The return raises the quantity in, 10 + 1 = 11, and leaves CikanMik alone. With 11 on both
    // sides, both remainders are 0.
    EXPECT_EQ(product(QStringLiteral("GirenMik"), QStringLiteral("P1")).toDouble(), 11);
    EXPECT_EQ(product(QStringLiteral("KalanA"), QStringLiteral("P1")).toDouble(), 0);
    EXPECT_EQ(product(QStringLiteral("KalanB"), QStringLiteral("P1")).toDouble(), 0);
    // The return's own Kar of 3 is not taken off the 8 earned by the sale.
    EXPECT_EQ(product(QStringLiteral("Kar"), QStringLiteral("P1")).toDouble(), 8);
    EXPECT_EQ(out(QStringLiteral("P1")).toDouble(), 3); // a return adds to Cikan too
    // The second run updated the row that the first one added.
    EXPECT_EQ(valueOf(company().file(QStringLiteral("Fatura.mdb")),
                      QStringLiteral("Select Count(*) From GirenCikan Where StokKod='P1'"))
                  .toInt(),
              1);
    EXPECT_EQ(valueOf(company().file(QStringLiteral("Stok.mdb")),
                      QStringLiteral("Select Count(*) From StokHareket Where xMiktar=Miktar And Yeni=0"))
                  .toInt(),
              2);
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Stok.mdb")),
                      QStringLiteral("Select Count(*) From StokHareket Where Yeni=1"))
                  .toInt(),
              0);
}

// 0.03125 is 1/32, exact in binary, so it is a true tie between 0.0312 and 0.0313. Rounding to the
// even digit gives 0.0312, where rounding half up would give 0.0313.
TEST_F(StockSerialUploadTest, RemainderRoundsHalfToEvenTotalsKeepEveryDecimal)
{
    move(QStringLiteral("P2"), QStringLiteral("Alış"), 0.03125, QVariant(), QVariant(), QStringLiteral("A1"));
    run();
    EXPECT_DOUBLE_EQ(product(QStringLiteral("GirenMik"), QStringLiteral("P2")).toDouble(), 0.03125);
    EXPECT_DOUBLE_EQ(product(QStringLiteral("KalanB"), QStringLiteral("P2")).toDouble(), 0.0312);
    // A purchase adds to Cikan as well: 1 + 0.03125, unrounded.
    EXPECT_DOUBLE_EQ(out(QStringLiteral("P2")).toDouble(), 1.03125);
}

TEST_F(StockSerialUploadTest, AnUnknownProductWritesNothingAndStaysNew)
{
    // The unknown product is queued ahead of a good one, to show that a failed row does not end
    // the run.
    move(QStringLiteral("YOK"), QStringLiteral("Satış"), 1, 1, 1, QStringLiteral("U1"));
    move(QStringLiteral("P1"), QStringLiteral("Satış"), 1, 10, 2, QStringLiteral("S1"));
    const QStringList cards = rowsOf(company().file(QStringLiteral("Stok.mdb")), QStringLiteral("StokKartlar"));
    const auto upload = run();
    EXPECT_EQ(upload.movementsSent(), 1);
    EXPECT_EQ(upload.rowsFailed(), 1);
    EXPECT_TRUE(out(QStringLiteral("YOK")).isNull());
    EXPECT_EQ(valueOf(company().file(QStringLiteral("Stok.mdb")),
                      QStringLiteral("Select Count(*) From StokHareket Where DigerId='U1'"))
                  .toInt(),
              0);
    // The flag stays at 1, so the movement is still waiting on the tablet for a later run.
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Stok.mdb")),
                      QStringLiteral("Select Yeni From StokHareket Where DigerId='U1'"))
                  .toInt(),
              1);
    EXPECT_EQ(product(QStringLiteral("CikanMik"), QStringLiteral("P1")).toDouble(), 10);
}

TEST_F(StockSerialUploadTest, SerialRowsKeepTheirPostingAndAMissingFileStopsOnlyItsPhase)
{
    const QString insert = QStringLiteral("INSERT INTO SeriNo (barcode, DigerId, Yeni) VALUES (?, ?, 1)");
    tablet(QStringLiteral("SeriNo.mdb"), insert, {QStringLiteral("SN1"), QStringLiteral("D1")});
    tablet(QStringLiteral("SeriNo.mdb"), insert, {QStringLiteral("SN2"), QStringLiteral("D2")});
    move(QStringLiteral("P1"), QStringLiteral("Satış"), 1, 10, 2, QStringLiteral("S1"));
    // The movement phase needs GirenCikan in this file. Removal is asserted because the rest of
    // the test means nothing while the file exists.
    ASSERT_TRUE(QFile::remove(company().file(QStringLiteral("Fatura.mdb"))));

    const auto upload = run();
    EXPECT_TRUE(upload.phaseFailed());
    EXPECT_EQ(upload.movementsSent(), 0);
    EXPECT_EQ(upload.serialsSent(), 2);
    const QString central = company().file(QStringLiteral("SeriNo.mdb"));
    EXPECT_EQ(valueOf(central, QStringLiteral("Select DigerId From SeriNo Where barcode='SN2'")).toString(),
              QStringLiteral("D2"));
    EXPECT_EQ(valueOf(central, QStringLiteral("Select Count(*) From SeriNo Where Yeni=0")).toInt(), 2);
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("SeriNo.mdb")),
                      QStringLiteral("Select Count(*) From SeriNo Where Yeni=1"))
                  .toInt(),
              0);
    // The movement is the only one on the tablet, so no condition is needed; it is still new.
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Stok.mdb")), QStringLiteral("Select Yeni From StokHareket")).toInt(),
              1);
}

} // namespace
