#include "core/posting/SaleLinePosting.h"

#include "FaultTrigger.h"
#include "FolderSnapshot.h"
#include "LedgerInvariants.h"
#include "PostingFolder.h"
#include "SaleLineWrites.h"
#include "SaleOfElma.h"

#include "core/posting/PostingError.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>

using sales::SaleLinePosted;
using sales::SaleLineValues;

namespace {

// "Kemal" (K1, 200 debit and 50 credit) and "Ali" (A1) with an open amount on the day; "Elma" (E1: list prices 100,
// 90, 80, purchase price 30, ten received, second unit "KOLI" of 12); a line of 2 x 50 on terminal 01, receipt
// 000001, on 2026-12-13.
class SaleLines : public ::testing::Test
{
public:
    SaleLines()
    {
        data.sql("Stok.mdb",
                 QStringLiteral("INSERT INTO StokKartlar (StokKod, StokAdi, Barkod, Birim, GirenMik, KalanB, gFiyat, "
                                "Maliyet, Gurup, Fiyat, Fiyat2, Fiyat3, Birim2, Adet2) VALUES ('E1', 'Elma', '869001', "
                                "'KG', 10, 10, 30, 30, 'Meyve', 100, 90, 80, 'KOLI', 12)"));
        data.sql("Cari.mdb", QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Gurup, Borc, Alacak, Bakiye, "
                                            "Hesap) VALUES ('K1', 'Kemal', 'Müşteri', 200, 50, 150, 'Borç'), "
                                            "('A1', 'Ali', 'Müşteri', 0, 0, 0, 'Borç');"
                                            "INSERT INTO CariHareket (CariHarKod, Borc, Alacak) VALUES "
                                            "('K1', 200, 0), ('K1', 0, 50);"
                                            "INSERT INTO \"VadeGün\" (CariKod, VadeTarih, VadeTutari) VALUES "
                                            "('A1', '2026-12-13 00:00:00', 500)"));
    }

    static SaleLineValues line()
    {
        return saleOfElma(QStringLiteral("50"), QStringLiteral("2"), QStringLiteral("100"));
    }
    sales::SaleLinePosting posting()
    {
        return sales::SaleLinePosting(data.file("Cari.mdb"), data.file("Stok.mdb"), data.file("Tablet.mdb"),
                                      data.file("SeriNo.mdb"), data.file("Index.mdb"), data.numbers());
    }
    QString journal(const QString &digerId, const char *fields) const
    {
        return data.row("Tablet.mdb",
                        QStringLiteral("SELECT %1 FROM Datam WHERE DigerId='%2'").arg(QLatin1String(fields), digerId));
    }
    QString cari(const QString &query) const { return data.row("Cari.mdb", query); }
    QString stok(const QString &query) const { return data.row("Stok.mdb", query); }

    PostingFolder data;
};

TEST_F(SaleLines, ASaleWritesEveryRowUnderOneIdentifier)
{
    const LedgerInvariants ledger(data.folder());
    const SaleLinePosted posted = posting().post(line());

    const QString id = QStringLiteral("10000000261");
    EXPECT_EQ(posted.digerId, id);
    EXPECT_EQ(posted.cariKod, QStringLiteral("K1"));
    EXPECT_EQ(posted.bakiye, 250);
    EXPECT_EQ(posted.hesap, QStringLiteral("Borç"));
    EXPECT_EQ(journal(id, "StokKod, Tarih, CariKod, Fiyat, Miktar, Tutar, CariAd, StokAd, Birim, Tahsilat, Kar, Durum, "
                          "Gurup, Plasiyer, tGurup, SeriNo, yeni, Sube"),
              QStringLiteral("E1|2026-12-13 10:15:30|K1|50|2|100|Kemal|Elma|KG|0|40|Satış|Meyve|Dorvika0|Dorvika0|"
                             "000001|1|"));
    EXPECT_EQ(stok("SELECT StokHarKod, Tarih, SatTar, Aciklama, GirisCikis, Carisi, Unvan, StokAd, Barkod, Birim, "
                   "Miktar, Fiyat, Tutar, Maliyet, Kar, SeriNo, Gurup, Plasiyer, tGurup, Nerde, yeni "
                   "FROM StokHareket WHERE DigerId='"
                   + id + "'"),
              QStringLiteral("E1|2026-12-13 00:00:00|2026-12-13 00:00:00|Elma Satış İle|Satış|K1|Kemal|Elma|869001|KG|"
                             "2|50|100|30|40||Meyve|Dorvika01|Dorvika01|C|1"));
    EXPECT_EQ(cari("SELECT CariHarKod, Tarih, Aciklama, Bilgi1, Bilgi2, Birim, Borc, Alacak, Carisi, Unvan, Nerde, "
                   "Miktar, Fiyat, yeni FROM CariHareket WHERE DigerId='"
                   + id + "'"),
              QStringLiteral("K1|2026-12-13 10:15:30|Elma Satış|E1|Elma|KG|100|0|E1|Elma|S|2|50|1"));
    EXPECT_EQ(cari("SELECT Borc, Alacak, Bakiye, Hesap FROM CariKartlar WHERE CariKod='K1'"),
              QStringLiteral("300|50|250|Borç"));
    EXPECT_EQ(stok("SELECT CikanMik, CikanTutar, Kar, KalanB, KalanA FROM StokKartlar WHERE StokKod='E1'"),
              QStringLiteral("2|100|40|8|0"));
    EXPECT_EQ(cari("SELECT group_concat(CariKod || '=' || VadeTutari, ',') FROM "
                   "(SELECT * FROM \"VadeGün\" ORDER BY CariKod)"),
              QStringLiteral("A1=500.0,K1=100.0"));
    EXPECT_EQ(cari("SELECT StokKod, CariKod, \"0Fiyat\", \"1Fiyat\", \"2Fiyat\" FROM Cari"),
              QStringLiteral("E1|K1|50|0|0"));
    ledger.expectHold();

    // The next line of the day adds to the same open amount under the next number.
    SaleLineValues next = line();
    next.price = QStringLiteral("20");
    next.quantity = QStringLiteral("1");
    next.amount = QStringLiteral("20");
    EXPECT_EQ(posting().post(next).digerId, QStringLiteral("10000000262"));
    EXPECT_EQ(cari("SELECT count(*), total(VadeTutari) FROM \"VadeGün\" WHERE CariKod='K1'"), QStringLiteral("1|120"));
    ledger.expectHold();
}

struct LineCase
{
    const char *name;
    std::function<void(SaleLineValues &)> setUp;
    const char *price;
    const char *quantity;
    const char *amount;
    const char *journal;  // Durum, Miktar, Tutar, Birim, Kar, Plasiyer of the journal row
    const char *movement; // Birim, Miktar, Kar, Plasiyer, tGurup of the stock movement
    const char *account;  // Birim, Borc, Alacak of the account movement
    const char *product;  // GirenMik, CikanMik, KalanB, KalanA, Kar of the card
    const char *special;  // 0Fiyat, 1Fiyat, 2Fiyat; "" for no row
    const char *due;      // Kemal's open amount of the day; "" for no row
    int serials;
};

class SaleLineKinds : public SaleLines, public ::testing::WithParamInterface<LineCase>
{
};

TEST_P(SaleLineKinds, EachKindAndLevelWritesItsOwnFigures)
{
    const LineCase &c = GetParam();
    SaleLineValues v = line();
    v.price = QString::fromUtf8(c.price);
    v.quantity = QString::fromUtf8(c.quantity);
    v.amount = QString::fromUtf8(c.amount);
    c.setUp(v);
    const LedgerInvariants ledger(data.folder());
    const QString id = posting().post(v).digerId;

    EXPECT_EQ(id, v.terminalNo.right(1) + QStringLiteral("0000000261"));
    EXPECT_EQ(journal(id, "Durum, Miktar, Tutar, Birim, Kar, Plasiyer"), QString::fromUtf8(c.journal));
    EXPECT_EQ(stok("SELECT Birim, Miktar, Kar, Plasiyer, tGurup FROM StokHareket WHERE DigerId='" + id + "'"),
              QString::fromUtf8(c.movement));
    EXPECT_EQ(cari("SELECT Birim, Borc, Alacak FROM CariHareket WHERE DigerId='" + id + "'"),
              QString::fromUtf8(c.account));
    EXPECT_EQ(stok("SELECT GirenMik, CikanMik, KalanB, KalanA, Kar FROM StokKartlar WHERE StokKod='E1'"),
              QString::fromUtf8(c.product));
    EXPECT_EQ(cari("SELECT \"0Fiyat\", \"1Fiyat\", \"2Fiyat\" FROM Cari"), QString::fromUtf8(c.special));
    EXPECT_EQ(cari("SELECT VadeTutari FROM \"VadeGün\" WHERE CariKod='K1'"), QString::fromUtf8(c.due));
    // Another customer's day is never touched.
    EXPECT_EQ(cari("SELECT VadeTutari FROM \"VadeGün\" WHERE CariKod='A1'"), QStringLiteral("500"));
    EXPECT_EQ(data.row("SeriNo.mdb", "SELECT count(*), count(DISTINCT DigerId), min(DigerId) FROM SeriNo"),
              c.serials ? QStringLiteral("%1|1|%2").arg(c.serials).arg(id) : QStringLiteral("0|0|<null>"));
    ledger.expectHold();
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaleLineKinds,
    ::testing::Values(
        LineCase{"Return", [](SaleLineValues &v) { v.kind = QStringLiteral("İade"); }, "50", "2", "100",
                 "İade|2|100|KG|0|Dorvika0", "KG|2|0|Dorvika01|Dorvika01", "KG|0|100", "12|0|12|0|0", "", "", 0},
        LineCase{"Purchase", [](SaleLineValues &v) { v.kind = QStringLiteral("Alış"); }, "50", "2", "100",
                 "Alış|2|100|KG|40|Dorvika0", "KG|2|40|Dorvika01|Dorvika01", "KG|0|100", "12|0|12|0|0", "50|0|0",
                 "100", 0},
        // The second unit: twelve units each, the amount as given, the price of the second unit, no profit below
        // cost; 90 is that level's list price, so nothing is remembered.
        LineCase{"SecondUnit", [](SaleLineValues &v) { v.priceLevel = QStringLiteral("2.Fiyat"); }, "90", "2", "180",
                 "Satış|24|180|KOLI|0|Dorvika0", "KOLI|24|0|Dorvika01|Dorvika01", "KG|180|0", "10|24|0|14|0", "",
                 "180", 0},
        LineCase{"SecondUnitBelowItsListPrice", [](SaleLineValues &v) { v.priceLevel = QStringLiteral("2.Fiyat"); },
                 "85", "1", "85", "Satış|12|85|KOLI|0|Dorvika0", "KOLI|12|0|Dorvika01|Dorvika01", "KG|85|0",
                 "10|12|0|2|0", "0|85|0", "85", 0},
        LineCase{"Special", [](SaleLineValues &v) { v.priceLevel = QStringLiteral("Özel"); }, "70", "1", "70",
                 "Satış|1|70|KG|40|Dorvika0", "KG|1|40|Dorvika01|Dorvika01", "KG|70|0", "10|1|9|0|40", "70|0|0",
                 "70", 0},
        LineCase{"ThirdPrice", [](SaleLineValues &v) { v.priceLevel = QStringLiteral("3.Fiyat"); }, "75", "1", "75",
                 "Satış|1|75|KG|45|Dorvika0", "KG|1|45|Dorvika01|Dorvika01", "KG|75|0", "10|1|9|0|45", "0|0|75",
                 "75", 0},
        LineCase{"ListPrice", [](SaleLineValues &) {}, "100", "1", "100", "Satış|1|100|KG|70|Dorvika0",
                 "KG|1|70|Dorvika01|Dorvika01", "KG|100|0", "10|1|9|0|70", "", "100", 0},
        LineCase{"CustomerGroup", [](SaleLineValues &v) { v.customerGroup = QStringLiteral("Bayiler"); }, "100", "1",
                 "100", "Satış|1|100|KG|70|Dorvika0", "KG|1|70|Bayiler|Dorvika01", "KG|100|0", "10|1|9|0|70", "",
                 "100", 0},
        LineCase{"Terminal09", [](SaleLineValues &v) { v.terminalNo = QStringLiteral("09"); }, "100", "1", "100",
                 "Satış|1|100|KG|70|Dorvika8", "KG|1|70|Dorvika09|Dorvika09", "KG|100|0", "10|1|9|0|70", "", "100",
                 0},
        LineCase{"ThreeSerials",
                 [](SaleLineValues &v) {
                     v.kind = QStringLiteral("Alış");
                     v.serials = {QStringLiteral("SN1"), QStringLiteral("SN2"), QStringLiteral("SN3")};
                 },
                 "100", "3", "300", "Alış|3|300|KG|210|Dorvika0", "KG|3|210|Dorvika01|Dorvika01", "KG|0|300",
                 "13|0|13|0|0", "", "300", 3}),
    support::CaseNamed());

struct RefusalCase
{
    const char *name;
    std::function<void(SaleLineValues &, PostingFolder &)> setUp;
    const char *reason;
};

class SaleLineRefusals : public SaleLines, public ::testing::WithParamInterface<RefusalCase>
{
};

// The check and the posting refuse alike, before anything is written or a number drawn.
TEST_P(SaleLineRefusals, ARefusedLineWritesNothing)
{
    const RefusalCase &c = GetParam();
    SaleLineValues v = line();
    c.setUp(v, data);
    const FolderSnapshot before(data.folder());
    for (const bool posted : {false, true}) {
        SCOPED_TRACE(posted ? "post" : "check");
        try {
            if (posted)
                posting().post(v);
            else
                posting().check(v);
            ADD_FAILURE() << "accepted";
        } catch (const sales::PostingError &error) {
            EXPECT_EQ(error.reason(), QString::fromUtf8(c.reason));
        }
        EXPECT_EQ(before.firstDifference(FolderSnapshot(data.folder())), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaleLineRefusals,
    ::testing::Values(
        RefusalCase{"CodeOfAnotherName",
                    [](SaleLineValues &v, PostingFolder &) {
                        v.currentCariKod.clear();
                        v.customerBox = QStringLiteral("A1");
                    },
                    "Bu kodla başka bir cari kart var: A1"},
        RefusalCase{"LongNameOnAnotherCode",
                    [](SaleLineValues &v, PostingFolder &data) {
                        data.sql("Cari.mdb", QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan) VALUES "
                                                            "('Yıldız Gıda Pazarlam', 'Yıldız')"));
                        v.currentCariKod.clear();
                        v.customerBox = QStringLiteral("Yıldız Gıda Pazarlama Ltd");
                    },
                    "Bu kodla başka bir cari kart var: Yıldız Gıda Pazarlam"},
        RefusalCase{"NoCustomer",
                    [](SaleLineValues &v, PostingFolder &) {
                        v.currentCariKod.clear();
                        v.customerBox.clear();
                    },
                    "Müşteri seçilmedi."},
        RefusalCase{"NoProductChosen", [](SaleLineValues &v, PostingFolder &) { v.stokKod.clear(); },
                    "Ürün seçilmedi."},
        RefusalCase{"ProductGone",
                    [](SaleLineValues &, PostingFolder &data) {
                        data.sql("Stok.mdb", QStringLiteral("DELETE FROM StokKartlar WHERE StokKod='E1'"));
                    },
                    "Ürün seçilmedi."},
        RefusalCase{"PriceNoNumber", [](SaleLineValues &v, PostingFolder &) { v.price = QStringLiteral(","); },
                    "Fiyat geçerli bir sayı değil."},
        RefusalCase{"QuantityNoNumber", [](SaleLineValues &v, PostingFolder &) { v.quantity = QStringLiteral("iki"); },
                    "Miktar geçerli bir sayı değil."},
        RefusalCase{"AmountNoNumber", [](SaleLineValues &v, PostingFolder &) { v.amount = QStringLiteral("x"); },
                    "Tutar geçerli bir sayı değil."}),
    support::CaseNamed());

// The customer card is found by the code the screen holds, else made from the box: never another card.
TEST_F(SaleLines, ACustomerCardGoneIsMadeFromTheBox)
{
    data.sql("Cari.mdb", QStringLiteral("DELETE FROM CariKartlar WHERE CariKod='K1'; DELETE FROM CariHareket"));
    const LedgerInvariants ledger(data.folder());
    const SaleLinePosted posted = posting().post(line());
    EXPECT_EQ(posted.cariKod, QStringLiteral("Kemal"));
    EXPECT_EQ(cari("SELECT CariKod, Unvan, yeni, Borc, Bakiye, Hesap FROM CariKartlar WHERE CariKod='Kemal'"),
              QStringLiteral("Kemal|Kemal|1|100|100|Borç"));
    EXPECT_EQ(cari("SELECT Borc FROM CariKartlar WHERE CariKod='A1'"), QStringLiteral("0"));
    EXPECT_EQ(journal(posted.digerId, "CariKod, CariAd"), QStringLiteral("Kemal|Kemal"));
    EXPECT_EQ(cari("SELECT VadeTutari FROM \"VadeGün\" WHERE CariKod='Kemal'"), QStringLiteral("100"));
    ledger.expectHold();
}

class SaleLineFaults : public SaleLines, public ::testing::WithParamInterface<SaleLineWrite>
{
};

TEST_P(SaleLineFaults, AFailedWriteLeavesEveryFileAsItWasAndTheRetryPostsOnce)
{
    const SaleLineWrite &c = GetParam();
    // A customer the posting has to make: its card is one of the writes.
    SaleLineValues v = line();
    v.currentCariKod.clear();
    v.customerBox = QStringLiteral("Ali'nin Yeri");
    v.priceLevel = QStringLiteral("Özel");
    if (c.afterALine)
        v.currentCariKod = posting().post(v).cariKod;
    v.serials = {QStringLiteral("SN-A"), QStringLiteral("SN-B")};
    v.price = QStringLiteral("60");
    v.quantity = QStringLiteral("3");
    v.amount = QStringLiteral("180");
    data.sql(c.file, faultTrigger(c.operation, c.table));
    const FolderSnapshot before(data.folder());
    const LedgerInvariants ledger(data.folder());

    EXPECT_ANY_THROW(posting().post(v));
    EXPECT_EQ(before.firstDifference(FolderSnapshot(data.folder())), QString());

    data.sql(c.file, QStringLiteral("DROP TRIGGER fault"));
    const QString expected = c.afterALine ? QStringLiteral("10000000262") : QStringLiteral("10000000261");
    EXPECT_EQ(posting().post(v).digerId, expected);
    EXPECT_EQ(journal(expected, "count(*), SeriNo, Miktar, CariKod"), QStringLiteral("1|000001|3|Ali'nin Yeri"));
    EXPECT_EQ(data.row("SeriNo.mdb", QStringLiteral("SELECT count(*) FROM SeriNo")), QStringLiteral("2"));
    EXPECT_EQ(cari("SELECT count(*) FROM CariKartlar WHERE CariKod='Ali''nin Yeri'"), QStringLiteral("1"));
    ledger.expectHold();
}

INSTANTIATE_TEST_SUITE_P(EachWrite, SaleLineFaults, ::testing::ValuesIn(kSaleLineWrites), saleLineWriteName);

} // namespace
