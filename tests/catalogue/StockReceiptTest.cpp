/*
 * Tests the save button of the stock receipt frame in the cases where it must not write: a product
 * code already taken, no customer selected, and a zero quantity. The fixture seeds a supplier in
 * its own group and two products, then opens a window that sees them. Each test clicks through the
 * controls and afterwards counts rows in the files.
 */
#include "ActivatedFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/MessageService.h"
#include "shell/ComboBox.h"
#include "shell/Label.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

using window::Form1;

namespace {

class StockReceipt : public ActivatedFixture
{
public:
    QString file(const char *name) const { return dataFolder() + QLatin1Char('/') + QString::fromLatin1(name); }

    // The first product's code is its name cut to 20 characters, which sets up the clash used
    // below.
    Form1 &withSupplier()
    {
        start();
        sql(file("Cari.mdb"), "INSERT INTO Gurup (Gurup) VALUES ('Toptan')");
        sql(file("Cari.mdb"), "INSERT INTO CariKartlar (CariKod, Unvan, Gurup) VALUES ('T1', 'Toptancı', 'Toptan')");
        sql(file("Stok.mdb"),
            "INSERT INTO StokKartlar (StokKod, StokAdi, Birim, Gurup) VALUES "
            "('Uzun Ürün Adı Birinc', 'Uzun Ürün Adı Birinci', 'AD', 'Genel'), ('S1', 'Su', 'LT', 'İçecek')");
        return start();
    }

    // Reads a single count from the named file, so the query must return a number.
    int rows(const char *name, const char *query) const { return sqlValue(file(name), query).toInt(); }
};

} // namespace

TEST_F(StockReceipt, TheSaveRefusesBeforeWritingAnything)
{
    Form1 &window = withSupplier();
    // Through the frame: the messages, and nothing written.
    window.show();
    // The name is new, but its first 20 characters equal the stored code, so the save is refused
    // as a duplicate.
    window.Text6.at(0)->setText(QStringLiteral("Uzun Ürün Adı Birincisi"));
    window.Text6.at(2)->setText(QStringLiteral("8"));
    window.Text6.at(3)->setText(QStringLiteral("1"));
    messages().answer(ui::vbOK);
    window.StokAlCmd.at(1)->click();
    EXPECT_TRUE(
        messages().prompts().join(QLatin1Char('\n')).contains(QStringLiteral("Dikkat Bu Stok Kodu Kayıtlı..!")));
    window.StokChk->click(); // the stock view: no customer card is current
    // This name passes the code check and so reaches the next refusal, the missing customer.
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
    // Without this the hidden check after the click could pass on a frame that had never opened.
    ASSERT_FALSE(window.StokAl->isHidden());
    EXPECT_TRUE(window.StokAlCmd.at(1)->isEnabled());
    window.StokAlCmd.at(1)->click();
    EXPECT_TRUE(window.StokAl->isHidden());
    EXPECT_EQ(rows("Tablet.mdb", "SELECT COUNT(*) FROM Datam"), 0);
}
