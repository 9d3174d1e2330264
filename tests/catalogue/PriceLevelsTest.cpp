/*
 * Covers the four price levels twice: first as a pure calculation over list and special prices,
 * then through the window, where moving to a product loads them. The window tests share a fixture
 * that seeds products, a customer and one special price row, then makes that customer current.
 * BusyState and the visibility of the customer grid decide how much a move updates, from levels
 * and entry line down to nothing.
 */
#include "ActivatedFixture.h"

#include "catalogue/PriceLevelRules.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "shell/Label.h"
#include "shell/TextBox.h"
#include "support/CaseName.h"
#include "window/Form1.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>

#include <gtest/gtest.h>

using catalogue::ListPrices;
using catalogue::SpecialPrices;
using window::Form1;

namespace {

// An absent special row and a row of zeros are different inputs, hence the optional: with
// groupSecond set, the first gives level one 8 and the second gives 10.
struct LevelCase
{
    const char *name;
    ListPrices product;
    std::optional<SpecialPrices> special;
    bool groupSecond;
    std::array<double, 4> expected;
};

class PriceLevelTable : public ::testing::TestWithParam<LevelCase>
{
};

// A typed null, standing for an empty price column.
const QVariant kNull = QVariant(QMetaType::fromType<double>());

} // namespace

// Levels two and three take the special price unless it is zero or null, and otherwise the list
// price. Level four is the special row's first price, or 0. So list 10, 8, 6 with special 0, 7,
// 5.5 gives 10, 7, 5.5, 0.
TEST_P(PriceLevelTable, LevelsFollowTheListAndSpecialPrices)
{
    const LevelCase &c = GetParam();
    EXPECT_EQ(catalogue::priceLevelsOf(c.product, c.special, c.groupSecond), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Levels, PriceLevelTable,
    ::testing::Values(
        LevelCase{"NoSpecialRow", {10.0, 8.0, 6.0}, std::nullopt, false, {10, 8, 6, 0}},
        LevelCase{"OnlyTheSpecialPrice", {10.0, 8.0, 6.0}, SpecialPrices{12.5, 0.0, 0.0}, false, {10, 8, 6, 12.5}},
        LevelCase{"SpecialSecondAndThird", {10.0, 8.0, 6.0}, SpecialPrices{0.0, 7.0, 5.5}, false, {10, 7, 5.5, 0}},
        LevelCase{"GroupSecondPriceWithoutSpecialRow", {10.0, 8.0, 6.0}, std::nullopt, true, {8, 8, 6, 0}},
        LevelCase{"GroupSecondPriceLiftedByAnySpecialRow", {10.0, 8.0, 6.0}, SpecialPrices{0.0, 0.0, 0.0}, true,
                  {10, 8, 6, 0}},
        LevelCase{"NullListPricesCountAsZero", {kNull, kNull, kNull}, SpecialPrices{kNull, kNull, kNull}, false,
                  {0, 0, 0, 0}}),
    support::CaseNamed());
// clang-format on

namespace {

class PriceLevels : public ActivatedFixture
{
public:
    QString stok() const { return dataFolder() + QStringLiteral("/Stok.mdb"); }
    QString cari() const { return dataFolder() + QStringLiteral("/Cari.mdb"); }

    // Starts once so that the files exist to be seeded, and again for a window that has read the
    // rows. The codes contain apostrophes, so a lookup that failed to double them would miss the
    // special price.
    Form1 &withProducts()
    {
        start();
        sql(stok(), "INSERT INTO StokKartlar (StokKod, StokAdi, Fiyat, Fiyat2, Fiyat3, Adet3) VALUES "
                    "('A''1', 'Ayran', 200, 150, 6, 12), ('B''2', 'Bal', 50, 40, NULL, 0)");
        sql(cari(), "INSERT INTO CariKartlar (CariKod, Unvan, Gurup) VALUES ('K''1', 'Kemal', 'Müşteri')");
        sql(cari(), "INSERT INTO Cari (StokKod, CariKod, [0Fiyat], [1Fiyat], [2Fiyat]) VALUES "
                    "('B''2', 'K''1', 45, 0, 30)");
        Form1 &window = start();
        window.CariData->Recordset()->FindFirst(QStringLiteral("CariKod='K''1'"));
        return window;
    }
};

// The name goes into the criterion unescaped, so pass none with an apostrophe. A failed ASSERT
// here ends only this helper; the calling test runs on.
void moveToProduct(Form1 &window, const QString &name)
{
    ASSERT_TRUE(window.StokData->Recordset()->FindFirst(QStringLiteral("StokAdi='") + name + QLatin1Char('\'')));
}

} // namespace

TEST_F(PriceLevels, AMoveLoadsTheLevelsForTheCurrentCustomer)
{
    Form1 &window = withProducts();
    moveToProduct(window, QStringLiteral("Ayran"));
    EXPECT_EQ(window.PriceLevels, (std::array<double, 4>{200, 150, 6, 0}));
    // A Null third price after a product with 6 is 0, and the special row of quoted codes is found.
    moveToProduct(window, QStringLiteral("Bal"));
    // Special prices 45, 0 and 30 meet list prices 50, 40 and Null: the 0 leaves 40, the 30 fills
    // level three, and 45 becomes level four.
    EXPECT_EQ(window.PriceLevels, (std::array<double, 4>{50, 40, 30, 45}));

    // With no customer card current (the stock view on) there is no special price.
    window.StokChk->click();
    // Moves away first so that the return to Bal is a real row change and reloads the levels.
    moveToProduct(window, QStringLiteral("Ayran"));
    moveToProduct(window, QStringLiteral("Bal"));
    EXPECT_EQ(window.PriceLevels, (std::array<double, 4>{50, 40, 0, 0}));
}

TEST_F(PriceLevels, TheEntryLineIsFilledOnlyWhileItShows)
{
    Form1 &window = withProducts();
    window.show();
    window.List1->addItem(QStringLiteral("SN1"));
    window.Text1.at(1)->setText(QStringLiteral("önceki"));
    moveToProduct(window, QStringLiteral("Ayran"));
    EXPECT_EQ(window.Text1.at(1)->text(), QStringLiteral("önceki"));
    EXPECT_EQ(window.List1->count(), 0);

    // Hiding the customer grid is what brings the entry line into play for the moves that follow.
    window.CariGrid->hide();
    window.Text2.at(3)->setText(QStringLiteral("10"));
    window.Label1.at(2)->setCaption(QStringLiteral("3.Fiyat"));
    moveToProduct(window, QStringLiteral("Bal"));
    moveToProduct(window, QStringLiteral("Ayran"));
    EXPECT_EQ(window.Text1.at(1)->text(), QStringLiteral("Ayran"));
    EXPECT_EQ(window.Label1.at(2)->Caption(), QStringLiteral("1.Fiyat"));
    // The 10 entered above acts as a percentage off: 200 less 10 percent is 180. With the box
    // cleared further down, the same product shows 200 again.
    EXPECT_EQ(window.Text2.at(0)->text(), QStringLiteral("180,00"));
    EXPECT_EQ(window.Text2.at(1)->text(), QStringLiteral("1"));

    window.Text2.at(3)->clear();
    // At 99 a move still loads the levels, 50 for Bal, but leaves the entry line on Ayran.
    window.BusyState = 99;
    moveToProduct(window, QStringLiteral("Bal"));
    EXPECT_EQ(window.Text1.at(1)->text(), QStringLiteral("Ayran"));
    EXPECT_EQ(window.PriceLevels[0], 50);
    window.BusyState = 0;
    moveToProduct(window, QStringLiteral("Ayran"));
    EXPECT_EQ(window.Text2.at(0)->text(), QStringLiteral("200,00"));

    // At 66 even the levels stay, so the 200 of Ayran remains after the move to Bal.
    window.BusyState = 66;
    moveToProduct(window, QStringLiteral("Bal"));
    EXPECT_EQ(window.PriceLevels[0], 200);
}
