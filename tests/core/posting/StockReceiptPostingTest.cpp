#include "core/posting/StockReceiptPosting.h"

#include "FolderSnapshot.h"
#include "LedgerInvariants.h"
#include "PostingFolder.h"

#include <gtest/gtest.h>

using catalogue::CurrentProduct;
using catalogue::ReceiptBoxes;
using catalogue::ReceiptRefusal;
using catalogue::StockReceiptPosting;

namespace {

const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 0));

// The supplier T1 "Toptancı" and two products: one whose name is longer than a code, and "Su" (S1, litres).
class StockReceipt : public ::testing::Test
{
public:
    StockReceipt()
    {
        data.sql("Cari.mdb", QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Gurup) VALUES "
                                            "('T1', 'Toptancı', 'Toptan')"));
        data.sql("Stok.mdb", QStringLiteral("INSERT INTO StokKartlar (StokKod, StokAdi, Birim, Gurup) VALUES "
                                            "('Uzun Ürün Adı Birinc', 'Uzun Ürün Adı Birinci', 'AD', 'Genel'), "
                                            "('S1', 'Su', 'LT', 'İçecek')"));
    }

    StockReceiptPosting posting()
    {
        return StockReceiptPosting(data.file("Stok.mdb"), data.file("Cari.mdb"), data.file("Tablet.mdb"),
                                   data.file("Index.mdb"), data.numbers());
    }
    static ReceiptBoxes boxes(const QString &product)
    {
        return {
            product, QString(), QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("0")};
    }
    int rows(const char *name, const char *query) const { return data.row(name, QString::fromUtf8(query)).toInt(); }

    PostingFolder data;
};

} // namespace

TEST_F(StockReceipt, AFailedJournalRowLeavesEveryFileAsItWasAndTheNumberUndrawn)
{
    data.sql("Tablet.mdb", QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON Datam BEGIN "
                                          "SELECT RAISE(ABORT, 'disk full'); END"));
    const FolderSnapshot before(data.folder());
    EXPECT_THROW(posting().post(boxes(QStringLiteral("Çay")), {}, QStringLiteral("T1"), QStringLiteral("01"), kNow),
                 std::exception);
    EXPECT_EQ(before.firstDifference(FolderSnapshot(data.folder())), QString());
    EXPECT_EQ(rows("Index.mdb", "SELECT COUNT(*) FROM Mdbindex"), 0);

    data.sql("Tablet.mdb", QStringLiteral("DROP TRIGGER fail"));
    const auto posted = posting().post(boxes(QStringLiteral("Çay")), {}, QStringLiteral("T1"), QStringLiteral("05"),
                                       kNow);
    EXPECT_EQ(posted.digerId, QStringLiteral("50000000261"));
    EXPECT_EQ(data.row("Tablet.mdb", QStringLiteral("SELECT Plasiyer || '/' || tGurup FROM Datam")),
              QStringLiteral("Dorvika4/Dorvika4"));
}

// The posting sees no list: the rows take the card it has just written, found by its own key.
TEST_F(StockReceipt, TheRowsCarryTheCardJustWritten)
{
    const CurrentProduct su{true, QStringLiteral("S1"), QStringLiteral("Su")};
    // Differing only in letter case from the current card makes a new card.
    const auto posted = posting().post(boxes(QStringLiteral("SU")), su, QStringLiteral("T1"), QStringLiteral("01"),
                                       kNow);
    EXPECT_EQ(posted.stokKod, QStringLiteral("SU"));
    EXPECT_EQ(rows("Stok.mdb", "SELECT COUNT(*) FROM StokKartlar WHERE StokAdi = 'SU' COLLATE BINARY"), 1);
    EXPECT_EQ(data.row("Tablet.mdb", QStringLiteral("SELECT StokKod || '/' || StokAd || '/' || Birim FROM Datam")),
              QStringLiteral("SU/SU/"));
    EXPECT_EQ(data.row("Cari.mdb", QStringLiteral("SELECT Bilgi1 FROM CariHareket")), QStringLiteral("SU"));

    // A card whose code is not its name: every row, the stock movement included, is filed under the code.
    posting().post(boxes(QStringLiteral("Su")), su, QStringLiteral("T1"), QStringLiteral("01"), kNow);
    EXPECT_EQ(data.row("Tablet.mdb",
                       QStringLiteral("SELECT StokKod || '/' || Birim FROM Datam WHERE DigerId = '10000000262'")),
              QStringLiteral("S1/LT"));
    EXPECT_EQ(data.row("Stok.mdb", QStringLiteral("SELECT StokHarKod || '/' || StokAd FROM StokHareket "
                                                  "WHERE DigerId = '10000000262'")),
              QStringLiteral("S1/Su"));
    EXPECT_EQ(data.row("Cari.mdb", QStringLiteral("SELECT Bilgi1 FROM CariHareket WHERE DigerId = '10000000262'")),
              QStringLiteral("S1"));
}

// Ten received onto the current card at a sale price of 8 and a purchase price of 5: the card receives 10 and 80,
// the supplier is credited 80, and the three rows carry the amount at the sale price and the price at the purchase
// price.
TEST_F(StockReceipt, TheCardReceivesAndTheSupplierIsCredited)
{
    data.sql("Stok.mdb",
             QStringLiteral("INSERT INTO StokKartlar (StokKod, StokAdi, Birim, Gurup, GirenMik, GirenTutar, "
                            "CikanMik) VALUES ('Çay', 'Çay', 'KG', 'Sıcak', 4, 20, 6.5)"));
    data.sql("Cari.mdb", QStringLiteral("UPDATE CariKartlar SET Borc=30, Bakiye=30, Hesap='Borç' WHERE CariKod='T1'"));
    data.sql("Cari.mdb", QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc) VALUES ('T1', 30)"));
    const LedgerInvariants ledger(data.folder());
    const CurrentProduct tea{true, QStringLiteral("Çay"), QStringLiteral("Çay")};
    ReceiptBoxes received = boxes(QStringLiteral("Çay"));
    received.vat = QStringLiteral("8");
    received.barcode = QStringLiteral("869100");

    const auto posted = posting().post(received, tea, QStringLiteral("T1"), QStringLiteral("02"), kNow);

    EXPECT_EQ(posted.digerId, QStringLiteral("20000000261"));
    EXPECT_EQ(data.row("Stok.mdb", QStringLiteral("SELECT GirenMik, GirenTutar, CikanMik, KalanB, KalanA, Fiyat, "
                                                  "gFiyat, Kdv, Barkod FROM StokKartlar WHERE StokKod='Çay'")),
              QStringLiteral("14|100|6.5|7.5|0|8|5|8|869100"));
    EXPECT_EQ(data.row("Cari.mdb", QStringLiteral("SELECT Borc, Alacak, Bakiye, Hesap FROM CariKartlar "
                                                  "WHERE CariKod='T1'")),
              QStringLiteral("30|80|50|Alacak"));
    EXPECT_EQ(data.row("Stok.mdb", QStringLiteral("SELECT StokHarKod, Tarih, GirisCikis, Fiyat, Miktar, Tutar, Kdv, "
                                                  "DigerId FROM StokHareket")),
              QStringLiteral("Çay|2026-03-15 10:00:00|Alış|5|10|80|8|20000000261"));
    EXPECT_EQ(data.row("Cari.mdb", QStringLiteral("SELECT CariHarKod, Aciklama, Alacak, Fiyat, Miktar, Bilgi1 "
                                                  "FROM CariHareket WHERE DigerId='20000000261'")),
              QStringLiteral("T1|Çay Alış|80|5|10|Çay"));
    EXPECT_EQ(data.row("Tablet.mdb", QStringLiteral("SELECT CariKod, CariAd, StokKod, Durum, Gurup, Tutar, Fiyat "
                                                    "FROM Datam")),
              QStringLiteral("T1|Toptancı|Çay|Alış|Sıcak|80|5"));
    ledger.expectHold();
}

TEST_F(StockReceipt, TheSaveRefusesBeforeWritingAnything)
{
    const StockReceiptPosting receipt = posting();
    EXPECT_EQ(receipt.check(boxes(QString()), {}, true), ReceiptRefusal::BlankProduct);
    EXPECT_EQ(receipt.check(boxes(QStringLiteral("Çay")), {}, false), ReceiptRefusal::NoSupplier);
    // Two names sharing their first 20 characters share a code.
    EXPECT_EQ(receipt.check(boxes(QStringLiteral("Uzun Ürün Adı Birincisi")), {}, true), ReceiptRefusal::CodeTaken);
    EXPECT_EQ(receipt.check(boxes(QStringLiteral("Uzun Ürün Adı birincisi")), {}, true), ReceiptRefusal::None);
}
