/*
 * Clicks through the transfer window as terminal 3, then checks both the window's state and the
 * rows left in the tablet, shared and central databases. start() has to come first, since it seeds
 * the tablet that line() then adds to. Message boxes are answered from a scripted reply set before
 * the action that raises them.
 */
#include "TransferFixture.h"

#include "platform/io/WinPath.h"
#include "transfer/Form1.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>

namespace {

class NormalTransferWindowTest : public TransferFixture
{
protected:
    // The name is set outside the fixture object and would outlive it, so the destructor empties
    // it again for later tests.
    NormalTransferWindowTest() { io::setExeName(QStringLiteral("Tesvira")); }
    ~NormalTransferWindowTest() override { io::setExeName({}); }

    std::unique_ptr<transfer::Form1> start()
    {
        company();
        seedTablet();
        return startTesvira(QStringLiteral("3"));
    }
    // yeni=1 makes the line one the upload picks up; it drops to 0 once sent.
    void line(const QString &id) const
    {
        tablet(QStringLiteral("Tablet.mdb"), QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, Durum, "
                                                            "Tutar, yeni) VALUES (?, 'C1', 'P1', 'Satış', 20, 1)"),
               {id});
    }
    QString shared() const { return centralFolder() + QStringLiteral("/Tablet.mdb"); }
};

TEST_F(NormalTransferWindowTest, UploadLeavesOnlyDownloadAndExitAndTheDownloadEndsTheProgram)
{
    auto form = start();
    line(QStringLiteral("3000000001"));
    tablet(QStringLiteral("Fatura.mdb"), QStringLiteral("INSERT INTO Faturalar (FaturaNo, Yeni) VALUES ('F1', 1)"));
    company().addCustomer(QStringLiteral("C1"), QStringLiteral("Merkez"), 10, 0);

    form->Command1->click();
    EXPECT_TRUE(form->Command1->isHidden() && !form->Command1->isEnabled());
    EXPECT_TRUE(form->Command3->isHidden());
    EXPECT_FALSE(form->Command4->isHidden());
    EXPECT_FALSE(form->Command2->isHidden());
    EXPECT_TRUE(form->ProgressBar1->isHidden());
    // The sender's own column stays 0 and another tablet's is 1, so columns 3 and 4 join to "01".
    EXPECT_EQ(valueOf(shared(), QStringLiteral("Select Tablet3 & Tablet4 From Datam Where DigerId='3000000001'"))
                  .toString(),
              QStringLiteral("01"));
    EXPECT_EQ(valueOf(company().file(QStringLiteral("Fatura.mdb")),
                      QStringLiteral("Select Count(*) From Faturalar Where FaturaNo='F1' And FatTablet=True")).toInt(),
              1);

    // Added after the upload and addressed to tablet 3, so only the download click can bring it.
    company().addExchangeRow(QStringLiteral("1000000009"), QStringLiteral("P1"), QStringLiteral("Satış"), {3});
    form->Command4->click();
    EXPECT_FALSE(form->isVisible()); // the program ends
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Tablet.mdb")),
                      QStringLiteral("Select Sube From Datam Where DigerId='1000000009'")).toString(),
              QStringLiteral("X"));
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Cari.mdb")),
                      QStringLiteral("Select Borc From CariKartlar Where CariKod='C1'")).toDouble(),
              10);
}

TEST_F(NormalTransferWindowTest, ASharedJournalThatIsNoDatabaseEndsTheProgramWithNoLineMarked)
{
    auto form = start();
    line(QStringLiteral("3000000002"));
    // An absent journal would simply be created; this one exists but lacks SQLite's header, so
    // reading it fails.
    QFile junk(shared());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(200, 'x'));
    junk.close();

    messages.answer(ui::vbOK);
    form->Command1->click();
    EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("KontaroData Directory ile Bağlantı kurulamadı")});
    EXPECT_FALSE(form->isVisible());
    // Still 1, so a later upload can send the line.
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Tablet.mdb")),
                      QStringLiteral("Select yeni From Datam Where DigerId='3000000002'")).toInt(),
              1);
}

TEST_F(NormalTransferWindowTest, BothHandlersRefuseWithoutATerminalNumber)
{
    auto form = start();
    form->TerminalNo.clear();
    line(QStringLiteral("3000000003"));
    messages.answer(ui::vbOK);
    form->Command1_Click();
    EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("KontaroData Directory ile Bağlantı kurulamadı")});
    EXPECT_FALSE(form->isVisible());
    // An upload that ran would have created the absent journal, so this shows the handler stopped
    // before it.
    EXPECT_FALSE(QFile::exists(shared()));
}

} // namespace
