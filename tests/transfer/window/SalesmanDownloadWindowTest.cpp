/*
 * Runs the salesman download from the window's button on terminal 1, then again with the terminal
 * number taken away. Each test stages a row on the central side, triggers the download through the
 * form and reads the databases back to see what was taken over.
 */
#include "SalesmanDownloadFixture.h"
#include "TesviraWindow.h"

#include "platform/io/WinPath.h"

#include <QPushButton>

#include <memory>

// The salesman download as Tesvira's window runs it (see SalesmanDownloadTest.cpp).
namespace {

class SalesmanDownloadWindowTest : public SalesmanDownloadTest, protected TesviraWindow
{
protected:
    SalesmanDownloadWindowTest() { io::setExeName(QStringLiteral("Tesvira")); }
    // The name outlives the fixture, so it is cleared for the tests that follow in the same run.
    ~SalesmanDownloadWindowTest() override { io::setExeName({}); }
    std::unique_ptr<transfer::Form1> start()
    {
        auto form = startTesvira(QStringLiteral("1"));
        form->PlasiyerCmd2->show();
        return form;
    }
};

TEST_F(SalesmanDownloadWindowTest, TheButtonDownloadsCopiesTheStockTotalsAndEndsTheProgram)
{
    auto form = start();
    const CentralCompany &central = company();
    tabletCustomer(QStringLiteral("C1"), 0.0, 0.0, 0.0);
    central.stageRow(QStringLiteral("Plasiyer1"), QStringLiteral("C1"), {}, QStringLiteral("Satış"), 12, 1);
    central.setGirenCikan(QStringLiteral("P1"), 5, 2);

    form->PlasiyerCmd2->click();

    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->PlasiyerCmd2->isEnabled());
    EXPECT_TRUE(form->Command2->isHidden());
    // The customer starts at zeros, so the 12 comes from the one staged row.
    EXPECT_EQ(card(QStringLiteral("C1")), QStringLiteral("12|0|12|Borç"));
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Fatura.mdb")),
                      QStringLiteral("Select Giren & '|' & Cikan From GirenCikan Where StokKod='P1'"))
                  .toString(),
              QStringLiteral("5|2"));
}

TEST_F(SalesmanDownloadWindowTest, RefusedWithoutATerminalNumber)
{
    auto form = start();
    // Emptied after the start, which would otherwise set it from the stored terminal setting.
    form->TerminalNo.reset();
    company().stageRow(QStringLiteral("Plasiyer1"), QStringLiteral("=500"), {}, QStringLiteral("Satış"), 12, 1);
    messages.answer(ui::vbOK);
    // click() does nothing on a disabled button; the direct call does not depend on its state.
    form->PlasiyerCmd2_Click();
    EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("KontaroData Directory ile Bağlantı kurulamadı")});
    EXPECT_FALSE(form->isVisible());
    // The row keeps Yeni=1, so a refused download uses nothing up.
    EXPECT_EQ(count(company().file(QStringLiteral("Plasiyer.mdb")), QStringLiteral("Plasiyer Where Yeni=1")), 1);
}

} // namespace
