/*
 * Exercises the product list: sorting by heading, the new product frame, the combo that follows
 * the customer captions, and the search criterion. The first three go through a started window, by
 * signals and clicks or by direct calls to its productList(); the last calls a static function and
 * needs no window. Products are seeded after a first start() and read by the window of a second.
 */
#include "catalogue/ProductList.h"

#include "ActivatedFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

using window::Form1;

namespace {

class ProductList : public ActivatedFixture
{
public:
    QString stok() const { return dataFolder() + QStringLiteral("/Stok.mdb"); }

    static QStringList names(Form1 &window)
    {
        QStringList shown;
        const auto rows = window.StokData->Recordset();
        for (int i = 0; i < rows->RecordCount(); ++i)
            shown << rows->valueAt(i, 1).toString();
        return shown;
    }
};

} // namespace

// The codes are dealt so that code order and name order differ, which shows the column really
// sorted by. Descending codes C, B, A give Cacık, Ayran, Bal.
TEST_F(ProductList, OnlyTheFirstTwoHeadingsSortAlternatingTheDirection)
{
    start();
    sql(stok(), "INSERT INTO StokKartlar (StokKod, StokAdi, gFiyat) VALUES ('B', 'Ayran', 3), ('A', 'Bal', 1), "
                "('C', 'Cacık', 2)");
    Form1 &window = start();
    const QString before = window.StokData->RecordSource();
    emit window.StokGrid->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(window.StokData->RecordSource(), before);

    emit window.StokGrid->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(names(window), QStringList({"Cacık", "Bal", "Ayran"}));
    emit window.StokGrid->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(names(window), QStringList({"Ayran", "Bal", "Cacık"}));
    emit window.StokGrid->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(names(window), QStringList({"Cacık", "Ayran", "Bal"}));
}

TEST_F(ProductList, TheNewProductFrameCollectsTextAndSavesNothing)
{
    Form1 &window = start();
    window.show();
    // The search text typed so far becomes the starting value of the first two boxes.
    window.FindText = QStringLiteral("Nane");
    window.productList().openNewProduct();
    EXPECT_EQ(window.StokNew.at(0)->text(), QStringLiteral("Nane"));
    EXPECT_EQ(window.StokNew.at(1)->text(), QStringLiteral("Nane"));
    EXPECT_TRUE(window.StokNewCmd.at(1)->isEnabled());

    int star = '*';
    // The handler gets the key by reference and sets it to 0 to swallow it: the star is refused in
    // box 1 but passes in box 3.
    emit window.StokNew.at(1)->KeyPress(star);
    EXPECT_EQ(star, 0);
    int starInPrice = '*';
    emit window.StokNew.at(3)->KeyPress(starInPrice);
    EXPECT_EQ(starInPrice, '*');

    // The save button leaves the frame open and the table empty; only the other button closes it,
    // and the texts survive that.
    window.StokNewCmd.at(1)->click();
    EXPECT_FALSE(window.StokGiris->isHidden());
    EXPECT_EQ(sqlValue(dataFolder() + QStringLiteral("/Stok.mdb"), "SELECT COUNT(*) FROM StokKartlar").toInt(), 0);

    window.StokNew.at(0)->clear();
    EXPECT_FALSE(window.StokNewCmd.at(1)->isEnabled());
    window.StokNewCmd.at(0)->click();
    EXPECT_TRUE(window.StokGiris->isHidden());
    EXPECT_EQ(window.StokNew.at(1)->text(), QStringLiteral("Nane"));
}

TEST_F(ProductList, TheCustomerCaptionsShowTheEmptyComboOnlyOverTitleAddressAndPhone)
{
    Form1 &window = start();
    window.productList().Label7_MouseMove(4);
    EXPECT_FALSE(window.Combo1->isHidden());
    EXPECT_EQ(window.Combo1->y(), window.Label7.at(4)->y());
    window.productList().Label7_MouseMove(0);
    EXPECT_TRUE(window.Combo1->isHidden());
}

// Only the apostrophe, the opening bracket and # are escaped: ' is doubled, [ becomes [[] and #
// becomes [#]. The typed * and ? pass through, and a final * makes it a prefix match.
TEST(ProductSearch, TypedWildcardsStayWildcardsAndBracketsMatchThemselves)
{
    EXPECT_EQ(catalogue::ProductList::beginsWith(QStringLiteral("StokAdi"), QStringLiteral("O'N*[a#?")),
              QStringLiteral("StokAdi Like 'O''N*[[]a[#]?*'"));
}
