#include "transfer/routines/SalesmanUpload.h"

#include "TransferFixture.h"

#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "transfer/window/Form1.h"

#include <QDateTime>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

// clang-format off
namespace {

using transfer::SalesmanUpload;

class SalesmanUploadTest : public TransferFixture
{
protected:
    // A journal line of customer O'Ren, flagged new unless told otherwise; a Null kind when durum is Null.
    void line(const QString &id, const QVariant &durum, int yeni = 1) const
    {
        tablet(QStringLiteral("Tablet.mdb"),
               QStringLiteral("INSERT INTO Datam (DigerId, CariKod, CariAd, StokKod, StokAd, Fiyat, Miktar, Tutar, "
                              "Tarih, Tahsilat, Birim, Kar, Durum, Sube, yeni) "
                              "VALUES (?, 'C''1', 'O''Ren', 'P1', 'Nakit Tahsilat', 2.5, 4, 10, ?, 3, 'Ad', 1.25, "
                              "?, 'x', ?)"),
               {id, QDateTime(QDate(2026, 3, 5), QTime(14, 30, 0)), durum, yeni});
    }
    QString staging() const { return company().file(QStringLiteral("Plasiyer.mdb")); }
    QVariant staged(const QString &field, const QString &id) const
    {
        return valueOf(staging(), QStringLiteral("Select %1 From Plasiyer Where Diger=?").arg(field), {id});
    }
};

TEST(SalesmanStagedKind, PaymentKindsAndTheEmptyKindAreStagedAsSales)
{
    const std::pair<QVariant, QVariant> cases[] = {
        {QStringLiteral("Nakit"), QStringLiteral("Satış")},   {QStringLiteral("K.Kartı"), QStringLiteral("Satış")},
        {QStringLiteral("Senet"), QStringLiteral("Satış")},   {QStringLiteral("Çek"), QStringLiteral("Satış")},
        {QString(""), QStringLiteral("Satış")},               {QStringLiteral("Satış"), QStringLiteral("Satış")},
        {QStringLiteral("İade"), QStringLiteral("İade")},     {QStringLiteral("Iptal"), QStringLiteral("Iptal")},
        {QStringLiteral("Düzelt"), QStringLiteral("Düzelt")}, {QStringLiteral("nakit"), QStringLiteral("nakit")},
        {QStringLiteral("çek"), QStringLiteral("çek")},       {QVariant(), QVariant()},
    };
    for (const auto &[kind, expected] : cases) {
        const QVariant got = SalesmanUpload::stagedKind(kind);
        EXPECT_EQ(got.isNull(), expected.isNull()) << kind.toString().toStdString();
        EXPECT_EQ(got.toString(), expected.toString()) << kind.toString().toStdString();
    }
}

// Every new line is staged field by field with this salesman's code and Guncel left pending, whatever its kind;
// the line is then flagged sent, its transfer mark untouched. A line already sent stays behind.
TEST_F(SalesmanUploadTest, EachNewLineIsStagedByTheMapAndFlaggedSent)
{
    seedTablet();
    company();
    line(QStringLiteral("3'001"), QStringLiteral("Nakit"));
    line(QStringLiteral("3002"), QStringLiteral("Iptal"));
    line(QStringLiteral("3003"), QString(""));
    line(QStringLiteral("3004"), QVariant());
    line(QStringLiteral("3005"), QStringLiteral("Satış"), 0);

    SalesmanUpload upload(paths(), QStringLiteral("3"));
    upload.stageLines();
    EXPECT_EQ(upload.linesStaged(), 4);
    EXPECT_EQ(upload.rowsFailed(), 0);

    EXPECT_EQ(rowsOf(staging(), QStringLiteral("Plasiyer"), {QStringLiteral("durum"), QStringLiteral("Diger")}),
              QStringList(4, QStringLiteral("C'1|P1|O'Ren|Nakit Tahsilat|2.5|4|10|2026-03-05T14:30:00.000|3|Ad|1|"
                                            "Plasiyer3|Nakit Tahsilat|1.25|")));
    EXPECT_EQ(staged(QStringLiteral("durum"), QStringLiteral("3'001")).toString(), QStringLiteral("Satış"));
    EXPECT_EQ(staged(QStringLiteral("durum"), QStringLiteral("3002")).toString(), QStringLiteral("Iptal"));
    EXPECT_EQ(staged(QStringLiteral("durum"), QStringLiteral("3003")).toString(), QStringLiteral("Satış"));
    EXPECT_TRUE(staged(QStringLiteral("durum"), QStringLiteral("3004")).isNull());
    EXPECT_EQ(rowsOf(tabletFile(QStringLiteral("Tablet.mdb")), QStringLiteral("Datam")).filter(QStringLiteral("|x|")).size(),
              5);
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Tablet.mdb")), QStringLiteral("Select Count(*) From Datam Where yeni=1"))
                  .toInt(),
              0);

    // A second upload finds nothing new.
    SalesmanUpload again(paths(), QStringLiteral("3"));
    again.stageLines();
    EXPECT_EQ(valueOf(staging(), QStringLiteral("Select Count(*) From Plasiyer")).toInt(), 4);
}

// A new card arrives with zero totals and "Borç" whatever it had on the tablet, and no code is looked up first.
TEST_F(SalesmanUploadTest, ANewCustomerArrivesAtZero)
{
    seedTablet();
    company();
    const QString card = QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Borc, Alacak, Bakiye, Hesap, "
                                        "Gurup, yeni) VALUES (?, 'Yeni Müşteri', 100, 20, 80, 'Borç', '', ?)");
    tablet(QStringLiteral("Cari.mdb"), card, {QStringLiteral("N'1"), 1});
    tablet(QStringLiteral("Cari.mdb"), card, {QStringLiteral("OLD"), 0});

    SalesmanUpload upload(paths(), QStringLiteral("3"));
    upload.sendCards();
    EXPECT_EQ(upload.cardsSent(), 1);
    const QString central = company().file(QStringLiteral("Cari.mdb"));
    EXPECT_EQ(valueOf(central, QStringLiteral("Select Unvan & '|' & Borc & '|' & Alacak & '|' & Bakiye & '|' & Hesap "
                                              "& '|' & Yeni From CariKartlar Where CariKod=?"),
                      {QStringLiteral("N'1")}).toString(),
              QStringLiteral("Yeni Müşteri|0|0|0|Borç|0"));
    EXPECT_TRUE(valueOf(central, QStringLiteral("Select CariKod From CariKartlar Where CariKod='OLD'")).isNull());
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Cari.mdb")),
                      QStringLiteral("Select Count(*) From CariKartlar Where yeni=1")).toInt(),
              0);
}

class SalesmanWindowTest : public SalesmanUploadTest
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
    EXPECT_EQ(staged(QStringLiteral("Plasiyer"), QStringLiteral("3000000001")).toString(),
              QStringLiteral("Plasiyer3"));
    EXPECT_EQ(valueOf(company().file(QStringLiteral("Fatura.mdb")),
                      QStringLiteral("Select Count(*) From Faturalar Where FaturaNo='F1'")).toInt(),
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
                      QStringLiteral("Select yeni From Datam Where DigerId='3000000003'")).toInt(),
              1);
}

TEST_F(SalesmanWindowTest, RefusedWithoutATerminalNumber)
{
    auto form = start();
    form->TerminalNo.clear();
    line(QStringLiteral("3000000004"), QStringLiteral("Satış"));
    messages.answer(ui::vbOK);
    form->PlasiyerCmd1_Click();
    EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("KontaroData Directory ile Bağlantı kurulamadı")});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(valueOf(staging(), QStringLiteral("Select Count(*) From Plasiyer")).toInt(), 0);
}

// The company's record of a card it took lives only until the tablet's mark is done: after the company deleted the
// card, the same code made again on the tablet is sent again, and no record is left behind.
TEST_F(SalesmanUploadTest, ACardMadeAgainAfterTheCompanyDeletedItIsSentAgain)
{
    seedTablet();
    company();
    const QString card = QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, yeni) VALUES ('N1', ?, 1)");
    const auto centralTitle = [&] {
        return valueOf(company().file(QStringLiteral("Cari.mdb")),
                       QStringLiteral("Select Unvan From CariKartlar Where CariKod='N1'"));
    };
    tablet(QStringLiteral("Cari.mdb"), card, {QStringLiteral("İlk")});
    SalesmanUpload(paths(), QStringLiteral("3")).sendCards();
    EXPECT_EQ(centralTitle().toString(), QStringLiteral("İlk"));

    company().execute(QStringLiteral("Cari.mdb"), QStringLiteral("DELETE FROM CariKartlar WHERE CariKod='N1'"));
    tablet(QStringLiteral("Cari.mdb"), QStringLiteral("DELETE FROM CariKartlar WHERE CariKod='N1'"));
    tablet(QStringLiteral("Cari.mdb"), card, {QStringLiteral("İkinci")});
    SalesmanUpload(paths(), QStringLiteral("3")).sendCards();
    EXPECT_EQ(centralTitle().toString(), QStringLiteral("İkinci"));
    EXPECT_EQ(leftRecords(home.path()), QStringList());
}

} // namespace
// clang-format on
