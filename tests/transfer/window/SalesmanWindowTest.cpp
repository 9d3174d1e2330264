#include "SalesmanUploadFixture.h"
#include "TesviraWindow.h"

#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

// The salesman upload as Tesvira's window runs it (see SalesmanUploadTest.cpp).
namespace {

class SalesmanWindowTest : public SalesmanUploadTest, protected TesviraWindow
{
protected:
    SalesmanWindowTest() { io::setExeName(QStringLiteral("Tesvira")); }
    ~SalesmanWindowTest() override { io::setExeName({}); }

    std::unique_ptr<transfer::Form1> start()
    {
        io::SaveSetting(QStringLiteral("Tablet"), QStringLiteral("Aktar"), QStringLiteral("Plasiyer"),
                        QStringLiteral("True"));
        company();
        seedTablet();
        auto form = startTesvira(QStringLiteral("3"));
        EXPECT_FALSE(form->PlasiyerCmd1->isHidden());
        return form;
    }
    // Rows another salesman left, and a row of this one whose Guncel is Null: neither is waiting for this tablet.
    void othersRows() const
    {
        company().execute(QStringLiteral("Plasiyer.mdb"),
                          QStringLiteral("INSERT INTO Plasiyer (Diger, Plasiyer, Yeni) VALUES ('1', 'Plasiyer1', 1)"));
        company().execute(QStringLiteral("Plasiyer.mdb"),
                          QStringLiteral("INSERT INTO Plasiyer (Diger, Plasiyer, Yeni, Guncel) "
                                         "VALUES ('2', 'Plasiyer3', 1, NULL)"));
    }
};

// Upload, wait, "Devam" while pending changes nothing, the central side marks the rows, "Devam" offers the
// download.
TEST_F(SalesmanWindowTest, TheWaitFrameStaysUntilTheCentralSideMarksTheRows)
{
    auto form = start();
    othersRows();
    line(QStringLiteral("3000000001"), QStringLiteral("Satış"));
    tablet(QStringLiteral("Fatura.mdb"), QStringLiteral("INSERT INTO Faturalar (FaturaNo, Yeni) VALUES ('F1', 1)"));

    form->PlasiyerCmd1->click();
    EXPECT_TRUE(form->PlasiyerCmd1->isHidden());
    EXPECT_TRUE(form->Command3->isHidden());
    EXPECT_FALSE(form->Command2->isHidden());
    EXPECT_FALSE(form->Frame2->isHidden());
    EXPECT_TRUE(form->PlasiyerCmd2->isHidden());
    EXPECT_EQ(form->Label1->text().size(), 90);
    EXPECT_EQ(staged(QStringLiteral("Plasiyer"), QStringLiteral("3000000001")).toString(), QStringLiteral("Plasiyer3"));
    EXPECT_EQ(valueOf(company().file(QStringLiteral("Fatura.mdb")),
                      QStringLiteral("Select Count(*) From Faturalar Where FaturaNo='F1'"))
                  .toInt(),
              1);

    form->Command5->click(); // still pending: nothing changes, nothing is said
    EXPECT_FALSE(form->Frame2->isHidden());
    EXPECT_TRUE(form->PlasiyerCmd2->isHidden());
    EXPECT_TRUE(messages.prompts().isEmpty());

    company().markStagedRows(QStringLiteral("Plasiyer3"));
    form->Command5->click();
    EXPECT_TRUE(form->Frame2->isHidden());
    EXPECT_FALSE(form->PlasiyerCmd2->isHidden());
    EXPECT_FALSE(form->Command2->isHidden());
    EXPECT_TRUE(form->isVisible());
}

// Nothing new and nothing pending for this salesman: the download is offered at once.
TEST_F(SalesmanWindowTest, NothingPendingOffersTheDownloadAtOnce)
{
    auto form = start();
    othersRows();
    form->PlasiyerCmd1->click();
    EXPECT_TRUE(form->Frame2->isHidden());
    EXPECT_FALSE(form->PlasiyerCmd2->isHidden());
}

TEST_F(SalesmanWindowTest, DevamWithTheStagingFileGoneShowsTheErrorAndEnds)
{
    auto form = start();
    line(QStringLiteral("3000000002"), QStringLiteral("Satış"));
    form->PlasiyerCmd1->click();
    ASSERT_FALSE(form->Frame2->isHidden());
    ASSERT_TRUE(QFile::remove(staging()));

    messages.answer(ui::vbOK);
    form->Command5->click();
    ASSERT_EQ(messages.prompts().size(), 1);
    EXPECT_FALSE(messages.prompts().first().isEmpty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(QFile::exists(staging())); // the check made no empty file in its place
}

// The central customer file out of reach: the message, the program ends, nothing sent and no flag changed.
TEST_F(SalesmanWindowTest, NoCentralCustomerFileEndsTheProgramWithNothingSent)
{
    auto form = start();
    line(QStringLiteral("3000000003"), QStringLiteral("Satış"));
    ASSERT_TRUE(QFile::remove(company().file(QStringLiteral("Cari.mdb"))));

    messages.answer(ui::vbOK);
    form->PlasiyerCmd1->click();
    EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("KontaroData Directory ile Bağlantı kurulamadı")});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(valueOf(staging(), QStringLiteral("Select Count(*) From Plasiyer")).toInt(), 0);
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Tablet.mdb")),
                      QStringLiteral("Select yeni From Datam Where DigerId='3000000003'"))
                  .toInt(),
              1);
}

TEST_F(SalesmanWindowTest, RefusedWithoutATerminalNumber)
{
    auto form = start();
    form->TerminalNo.reset();
    line(QStringLiteral("3000000004"), QStringLiteral("Satış"));
    messages.answer(ui::vbOK);
    form->PlasiyerCmd1_Click();
    EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("KontaroData Directory ile Bağlantı kurulamadı")});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(valueOf(staging(), QStringLiteral("Select Count(*) From Plasiyer")).toInt(), 0);
}

} // namespace
