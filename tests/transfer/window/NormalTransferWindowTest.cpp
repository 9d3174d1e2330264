/*
 * Clicks through the transfer window of terminal 3 and checks what the upload and the download
 * leave behind: which buttons show, what is said, and the rows on the tablet and at the company.
 * Each test opens the window with start(), which lays down the data of both sides first, then adds
 * its own rows and clicks. Results are read straight from the database files, not from the
 * window's state. An answer to an expected message is queued before the click that raises it.
 */
#include "TesviraWindow.h"

#include "platform/io/WinPath.h"
#include "transfer/window/Form1.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>

#include <tuple>

namespace {

class NormalTransferWindowTest : public TesviraFixture
{
protected:
    // Set before a window is made and cleared in the destructor, so that the name does not carry
    // over into the next test.
    NormalTransferWindowTest() { io::setExeName(QStringLiteral("Tesvira")); }
    ~NormalTransferWindowTest() override { io::setExeName({}); }

    // The tablet's files are seeded before the window opens: a first start without them makes the
    // folder itself and shows a message, for which no answer is queued here.
    std::unique_ptr<transfer::Form1> start()
    {
        company();
        seedTablet();
        return startTesvira(QStringLiteral("3"));
    }
    // Puts a sale into the tablet's own journal with yeni = 1, as a line still to be uploaded; an
    // upload that takes it clears the mark. Only the identifier varies.
    void line(const QString &id) const
    {
        tablet(QStringLiteral("Tablet.mdb"),
               QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, Durum, "
                              "Tutar, yeni) VALUES (?, 'C1', 'P1', 'Satış', 20, 1)"),
               {id});
    }
    // The journal in the central folder; it has the same file name as the tablet's own, so the two
    // are told apart by folder alone.
    QString shared() const { return centralFolder() + QStringLiteral("/Tablet.mdb"); }
};

TEST_F(NormalTransferWindowTest, UploadLeavesOnlyDownloadAndExitAndTheDownloadEndsTheProgram)
{
    auto form = start();
    line(QStringLiteral("3000000001"));
    tablet(QStringLiteral("Fatura.mdb"), QStringLiteral("INSERT INTO Faturalar (FaturaNo, Yeni) VALUES ('F1', 1)"));
    company().addCustomer(QStringLiteral("C1"), QStringLiteral("Merkez"), 10, 0);

    form->Command1->click();
    // Disabled as well as hidden, because click() still fires on a button that is merely hidden.
    EXPECT_TRUE(form->Command1->isHidden() && !form->Command1->isEnabled());
    EXPECT_TRUE(form->Command3->isHidden());
    EXPECT_FALSE(form->Command4->isHidden());
    EXPECT_FALSE(form->Command2->isHidden());
    EXPECT_TRUE(form->ProgressBar1->isHidden());
    // The & joins both columns as text: "01" is 0 for terminal 3, which sent the line, and 1 for
    // terminal 4.
    EXPECT_EQ(
        valueOf(shared(), QStringLiteral("Select Tablet3 & Tablet4 From Datam Where DigerId='3000000001'")).toString(),
        QStringLiteral("01"));
    EXPECT_EQ(valueOf(company().file(QStringLiteral("Fatura.mdb")),
                      QStringLiteral("Select Count(*) From Faturalar Where FaturaNo='F1' And FatTablet=True"))
                  .toInt(),
              1);

    // Added between the two clicks, so only the download can have brought it to the tablet.
    company().addExchangeRow(QStringLiteral("1000000009"), QStringLiteral("P1"), QStringLiteral("Satış"), {3});
    form->Command4->click();
    EXPECT_FALSE(form->isVisible()); // the program ends
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Tablet.mdb")),
                      QStringLiteral("Select Sube From Datam Where DigerId='1000000009'"))
                  .toString(),
              QStringLiteral("X"));
    // The uploaded sale had a journal line but no CariHareket row, so the balance comes down as
    // the 10 it was created with.
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Cari.mdb")),
                      QStringLiteral("Select Borc From CariKartlar Where CariKod='C1'"))
                  .toDouble(),
              10);
}

TEST_F(NormalTransferWindowTest, ASharedJournalThatIsNoDatabaseIsNamedAndEndsTheProgramWithNoLineMarked)
{
    auto form = start();
    line(QStringLiteral("3000000002"));
    // start() leaves no shared journal, so the upload finds this file in its place: it exists, but
    // its 200 bytes are no database.
    QFile junk(shared());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(200, 'x'));
    junk.close();

    messages.answer(ui::vbOK);
    form->Command1->click();
    EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("Aktarım Yapılamadı\nTablet.mdb Veritabanı Değil")});
    EXPECT_FALSE(form->isVisible());
    // Still marked as new, so a later upload can take the line.
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Tablet.mdb")),
                      QStringLiteral("Select yeni From Datam Where DigerId='3000000002'"))
                  .toInt(),
              1);
}

TEST_F(NormalTransferWindowTest, BothHandlersRefuseWithoutATerminalNumber)
{
    auto form = start();
    form->TerminalNo.reset();
    line(QStringLiteral("3000000003"));
    messages.answer(ui::vbOK);
    form->Command1_Click();
    EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("KontaroData Directory ile Bağlantı kurulamadı")});
    EXPECT_FALSE(form->isVisible());
    // The refusal comes before the shared journal is created.
    EXPECT_FALSE(QFile::exists(shared()));
}

} // namespace

// Rows left behind are said once, after the whole upload, with how many stay for the next transfer and the first
// cause; the upload's end is as always.
TEST_F(NormalTransferWindowTest, AnUploadWithRowsLeftSaysHowManyAndTheFirstCauseOnce)
{
    auto form = start();
    company().addCustomer(QStringLiteral("C1"), QStringLiteral("Merkez"), 10, 0);
    for (const auto &[code, borc, id] : {std::tuple{"C9", 5, "3000000003"}, std::tuple{"C1", 6, "3000000004"}})
        tablet(QStringLiteral("Cari.mdb"),
               QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, yeni) "
                              "VALUES (?, ?, ?, 1)"),
               {QString::fromLatin1(code), borc, QString::fromLatin1(id)});
    // The company has neither a customer C9 nor a product P9, so one account row and one stock row
    // stay behind: the 2 in the message, which quotes only the account row's cause.
    tablet(QStringLiteral("Stok.mdb"), QStringLiteral("INSERT INTO StokHareket (StokHarKod, Miktar, GirisCikis, "
                                                      "DigerId, yeni) VALUES ('P9', 1, 'Satış', '3000000003', 1)"));
    messages.answer(ui::vbOK);
    form->Command1->click();
    EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("Aktarım Eksik Tamamlandı\n2 Kayıt Sonraki Aktarıma "
                                                             "Kaldı\nİlk Hata: CariHareket: 'C9' Kodlu Merkez Kartı "
                                                             "Yok")});
    EXPECT_FALSE(form->Command4->isHidden());
    EXPECT_FALSE(form->Command2->isHidden());
    // C1's row is posted although C9's before it failed: 10 + 6 = 16.
    EXPECT_EQ(valueOf(company().file(QStringLiteral("Cari.mdb")),
                      QStringLiteral("Select Borc From CariKartlar Where CariKod='C1'"))
                  .toDouble(),
              16);
}

// A download whose central side has a malformed row says so before the program ends, the other rows taken.
TEST_F(NormalTransferWindowTest, ADownloadWithAMalformedRowSaysSoBeforeTheProgramEnds)
{
    auto form = start();
    // With nothing to send, this upload must stay silent: the prompts compared below hold the
    // download's message alone.
    form->Command1->click();
    company().addCustomer(QStringLiteral("C1"), QStringLiteral("Merkez"), 10, 0);
    company().execute(QStringLiteral("Fatura.mdb"),
                      QStringLiteral("INSERT INTO GirenCikan (StokKod, Giren, Cikan) VALUES (Null, 3, 1)"));
    messages.answer(ui::vbOK);
    form->Command4->click();
    EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("Aktarım Eksik Tamamlandı\n1 Kayıt Sonraki Aktarıma "
                                                             "Kaldı\nİlk Hata: 01Fatura.mdb GirenCikan: StokKod Boş "
                                                             "Olan Satır Atlandı")});
    // A skipped row does not keep the window open.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Cari.mdb")),
                      QStringLiteral("Select Count(*) From CariKartlar Where CariKod='C1'"))
                  .toInt(),
              1);
}
