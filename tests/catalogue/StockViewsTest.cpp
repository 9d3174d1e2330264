/*
 * Tests the stock view, its filters and the list of products in stock. Each test starts once to
 * have the files, seeds them, and then opens the window it examines. The filters are checked by
 * the exact record source they build, spacing included, and the stock list by its lines of code
 * and name.
 */
#include "ActivatedFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "shell/ComboBox.h"
#include "window/Form1.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QListWidget>

using window::Form1;

namespace {

class StockViews : public ActivatedFixture
{
public:
    QString stok() const { return dataFolder() + QStringLiteral("/Stok.mdb"); }
    QString fatura() const { return dataFolder() + QStringLiteral("/Fatura.mdb"); }

    // One product in stock, one without stock and in another group, and one hidden though in
    // stock. The -1 is how Jet stores True.
    void seedProducts()
    {
        sql(stok(), "INSERT INTO Gurup (Gurup) VALUES ('İçecek')");
        sql(stok(),
            "INSERT INTO StokKartlar (StokKod, StokAdi, Gurup, KalanB, StokGizle) VALUES "
            "('A''1', 'Ayran', 'İçecek', 5, 0), ('B2', 'Bal', 'Kahvaltı', 0, 0), ('H1', 'Gizli', 'İçecek', 4, -1)");
    }

    static QStringList lines(const QListWidget &list)
    {
        QStringList shown;
        for (int i = 0; i < list.count(); ++i)
            shown << list.item(i)->text();
        return shown;
    }
};

} // namespace

TEST_F(StockViews, TheFiltersBuildTheStockListsRecordSource)
{
    start();
    seedProducts();
    Form1 &window = start();
    window.StokChk->click();
    EXPECT_EQ(window.CariData->RecordSource(),
              QStringLiteral("Select * From StokKartlar Where StokGizle=False  Order By StokAdi ASC"));
    // Filters add up: the stock condition joins the text here, and the group chosen next is placed
    // in front of it.
    window.StokCek->click();
    EXPECT_EQ(window.CariData->RecordSource(),
              QStringLiteral("Select * From StokKartlar Where StokGizle=False  And KalanB<>0 Order By StokAdi ASC"));
    window.GrpCombo->setListIndex(window.GrpCombo->findText(QStringLiteral("İçecek")));
    EXPECT_EQ(window.CariData->RecordSource(),
              QStringLiteral("Select * From StokKartlar Where StokGizle=False  And Gurup='İçecek' And KalanB<>0 "
                             "Order By StokAdi ASC"));
    const auto rows = window.CariData->Recordset();
    // Bal fails both the group and the stock condition, and Gizli is hidden, which leaves Ayran.
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->value(QStringLiteral("StokAdi")).toString(), QStringLiteral("Ayran"));
}

TEST_F(StockViews, TheGroupComboDoesNothingBeforeTheFirstActivation)
{
    start();
    seedProducts();
    // Loaded without activation, so the combo's handler must leave the source alone.
    Form1 &window = newForm();
    const QString before = window.CariData->RecordSource();
    window.GrpCombo->setListIndex(1);
    EXPECT_EQ(window.CariData->RecordSource(), before);
}

TEST_F(StockViews, StoklarListsTheProductsTheTotalsCountInStock)
{
    start();
    seedProducts();
    sql(stok(),
        "INSERT INTO StokKartlar (StokKod, StokAdi, Gurup) VALUES ('C3', 'Cacık', 'Meze'), ('D4', 'Dut', 'Meze')");
    // Only C3 (5-3) and A'1 (7-1) qualify. D4 comes to 0, B2 has a Null on one side, H1 is hidden
    // and ZZ has no product card. The lower-case a'1 must still find its card, and the expected
    // lines come in the order of these rows, not of the cards.
    sql(fatura(), "INSERT INTO GirenCikan (StokKod, Giren, Cikan) VALUES ('D4', 5, 5), ('C3', 5, 3), ('B2', 5, NULL), "
                  "('a''1', 7, 1), ('H1', 9, 0), ('ZZ', 9, 0)");
    Form1 &window = start();
    // A product outside the product list's current filter is listed all the same.
    window.StokData->setRecordSource(QStringLiteral("Select * From StokKartlar Where StokKod='D4'"));
    window.StokData->Refresh();
    window.Check1->click();
    EXPECT_EQ(lines(*window.List2), QStringList({QStringLiteral("C3\tCacık"), QStringLiteral("A'1\tAyran")}));
    EXPECT_FALSE(window.StkFrame->isHidden());
    EXPECT_EQ(window.BusyState, 0);

    // The second click only hides the frame; the two lines stay in the list.
    window.Check1->click();
    EXPECT_TRUE(window.StkFrame->isHidden());
    EXPECT_EQ(window.List2->count(), 2);
}
