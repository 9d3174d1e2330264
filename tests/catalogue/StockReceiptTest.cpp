#include "ActivatedFixture.h"

#include "core/posting/StockReceiptPosting.h"
#include "core/base/YearlyNumbers.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "shell/ComboBox.h"
#include "shell/Form1.h"
#include "shell/Label.h"
#include "shell/TextBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

using catalogue::CurrentProduct;
using catalogue::ReceiptBoxes;
using catalogue::ReceiptRefusal;
using catalogue::StockReceiptPosting;
using shell::Form1;

namespace {

const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 0));

class StockReceipt : public ActivatedFixture
{
public:
    QString file(const char *name) const { return dataFolder() + QLatin1Char('/') + QString::fromLatin1(name); }

    Form1 &withSupplier()
    {
        start();
        sql(file("Cari.mdb"), "INSERT INTO Gurup (Gurup) VALUES ('Toptan')");
        sql(file("Cari.mdb"), "INSERT INTO CariKartlar (CariKod, Unvan, Gurup) VALUES ('T1', 'Toptancı', 'Toptan')");
        sql(file("Stok.mdb"), "INSERT INTO StokKartlar (StokKod, StokAdi, Birim, Gurup) VALUES "
                              "('Uzun Ürün Adı Birinc', 'Uzun Ürün Adı Birinci', 'AD', 'Genel'), ('S1', 'Su', 'LT', 'İçecek')");
        return start();
    }

    StockReceiptPosting posting(Form1 &window) const
    {
        return StockReceiptPosting(file("Stok.mdb"), file("Cari.mdb"), file("Tablet.mdb"), file("Index.mdb"),
                                   window.yearlyNumbers());
    }

    static ReceiptBoxes boxes(const QString &product)
    {
        return {product, QString(), QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("0")};
    }

    int rows(const char *name, const char *query) const { return sqlValue(file(name), query).toInt(); }
};

} // namespace

TEST_F(StockReceipt, AFailedJournalRowLeavesEveryFileAsItWasAndTheNumberUndrawn)
{
    Form1 &window = withSupplier();
    sql(file("Tablet.mdb"), "CREATE TRIGGER fail BEFORE INSERT ON Datam BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW(posting(window).post(boxes(QStringLiteral("Çay")), {}, QStringLiteral("T1"), QStringLiteral("01"), kNow),
                 std::exception);
    EXPECT_EQ(rows("Stok.mdb", "SELECT COUNT(*) FROM StokKartlar"), 2);
    EXPECT_EQ(rows("Stok.mdb", "SELECT COUNT(*) FROM StokHareket"), 0);
    EXPECT_EQ(rows("Cari.mdb", "SELECT COUNT(*) FROM CariHareket"), 0);
    EXPECT_EQ(sqlValue(file("Cari.mdb"), "SELECT Alacak FROM CariKartlar WHERE CariKod = 'T1'").toDouble(), 0);
    EXPECT_EQ(rows("Index.mdb", "SELECT COUNT(*) FROM Mdbindex"), 0);

    sql(file("Tablet.mdb"), "DROP TRIGGER fail");
    const auto posted = posting(window).post(boxes(QStringLiteral("Çay")), {}, QStringLiteral("T1"),
                                             QStringLiteral("05"), kNow);
    EXPECT_EQ(posted.digerId, QStringLiteral("50000000261"));
    EXPECT_EQ(sqlValue(file("Tablet.mdb"), "SELECT Plasiyer || '/' || tGurup FROM Datam").toString(),
              QStringLiteral("Dorvika4/Dorvika4"));
}

TEST_F(StockReceipt, TheRowsCarryTheCardJustWrittenWhateverTheListShows)
{
    Form1 &window = withSupplier();
    // The list is narrowed to one product that is not the one received.
    window.StokData->setRecordSource(QStringLiteral("Select * From StokKartlar Where StokKod='S1'"));
    window.StokData->Refresh();
    const CurrentProduct su{true, QStringLiteral("S1"), QStringLiteral("Su")};
    // Differing only in letter case from the current card makes a new card.
    const auto posted = posting(window).post(boxes(QStringLiteral("SU")), su, QStringLiteral("T1"),
                                             QStringLiteral("01"), kNow);
    EXPECT_EQ(posted.stokKod, QStringLiteral("SU"));
    EXPECT_EQ(rows("Stok.mdb", "SELECT COUNT(*) FROM StokKartlar WHERE StokAdi = 'SU' COLLATE BINARY"), 1);
    EXPECT_EQ(sqlValue(file("Tablet.mdb"), "SELECT StokKod || '/' || StokAd || '/' || Birim FROM Datam").toString(),
              QStringLiteral("SU/SU/"));
    EXPECT_EQ(sqlValue(file("Cari.mdb"), "SELECT Bilgi1 FROM CariHareket").toString(), QStringLiteral("SU"));

    posting(window).post(boxes(QStringLiteral("Su")), su, QStringLiteral("T1"), QStringLiteral("01"), kNow);
    EXPECT_EQ(sqlValue(file("Tablet.mdb"), "SELECT StokKod || '/' || Birim FROM Datam WHERE DigerId = '10000000262'")
                  .toString(),
              QStringLiteral("S1/LT"));
}

TEST_F(StockReceipt, TheSaveRefusesBeforeWritingAnything)
{
    Form1 &window = withSupplier();
    const StockReceiptPosting receipt = posting(window);
    EXPECT_EQ(receipt.check(boxes(QString()), {}, true), ReceiptRefusal::BlankProduct);
    EXPECT_EQ(receipt.check(boxes(QStringLiteral("Çay")), {}, false), ReceiptRefusal::NoSupplier);
    // Two names sharing their first 20 characters share a code.
    EXPECT_EQ(receipt.check(boxes(QStringLiteral("Uzun Ürün Adı Birincisi")), {}, true), ReceiptRefusal::CodeTaken);
    EXPECT_EQ(receipt.check(boxes(QStringLiteral("Uzun Ürün Adı birincisi")), {}, true), ReceiptRefusal::None);

    // Through the frame: the messages, and nothing written.
    window.show();
    window.Text6.at(0)->setText(QStringLiteral("Uzun Ürün Adı Birincisi"));
    window.Text6.at(2)->setText(QStringLiteral("8"));
    window.Text6.at(3)->setText(QStringLiteral("1"));
    messages().answer(ui::vbOK);
    window.StokAlCmd.at(1)->click();
    EXPECT_TRUE(messages().prompts().join(QLatin1Char('\n')).contains(QStringLiteral("Dikkat Bu Stok Kodu Kayıtlı..!")));
    window.StokChk->click(); // the stock view: no customer card is current
    window.Text6.at(0)->setText(QStringLiteral("Çay"));
    messages().answer(ui::vbOK);
    window.StokAlCmd.at(1)->click();
    EXPECT_TRUE(messages().prompts().join(QLatin1Char('\n')).contains(QStringLiteral("Dikkat Cari Seçilmedi..!")));
    EXPECT_EQ(rows("Stok.mdb", "SELECT COUNT(*) FROM StokKartlar"), 2);
    EXPECT_EQ(window.BusyState, 0);
}

TEST_F(StockReceipt, KaydetWithAZeroQuantityOnlyHidesTheFrame)
{
    Form1 &window = withSupplier();
    window.GurupCombo->setListIndex(window.GurupCombo->findText(QStringLiteral("Toptan")));
    window.StokChk->click();
    ASSERT_FALSE(window.StokAl->isHidden());
    EXPECT_TRUE(window.StokAlCmd.at(1)->isEnabled());
    window.StokAlCmd.at(1)->click();
    EXPECT_TRUE(window.StokAl->isHidden());
    EXPECT_EQ(rows("Tablet.mdb", "SELECT COUNT(*) FROM Datam"), 0);
}
