#include "transfer/routines/TabletClearing.h"

#include "TesviraStart.h"
#include "TransferFixture.h"

#include "platform/db/DataControl.h"
#include "platform/db/Database.h"
#include "platform/db/WriteObserver.h"
#include "platform/io/Clock.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "support/SelfProcess.h"
#include "transfer/window/Form1.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

// clang-format off
namespace {

const char *kFolder = "VR_CLEARING_CRASH_FOLDER";
const char *kAt = "VR_CLEARING_CRASH_AT";

const QString kDay = QStringLiteral("Ydk 05-03-2024");

// Every table the clearing deletes from or zeroes, and the groups it leaves alone.
const std::pair<const char *, const char *> kTables[] = {
    {"Cari.mdb", "CariHareket"}, {"Cari.mdb", "Cari"},           {"Cari.mdb", "VadeGün"},
    {"Cari.mdb", "CariKartlar"}, {"Cari.mdb", "Gurup"},          {"Stok.mdb", "StokHareket"},
    {"Stok.mdb", "StokKartlar"}, {"Tablet.mdb", "Datam"},        {"Fatura.mdb", "Faturalar"},
    {"Fatura.mdb", "FatHareket"}, {"Fatura.mdb", "GirenCikan"},
};

QString counter()
{
    return io::GetSetting(QStringLiteral("Velmaris Tablet"), QStringLiteral("Size"), QStringLiteral("DökNo"));
}

TEST(ClearingCrashChild, DiesAtTheNthWrite)
{
    const QString folder = qEnvironmentVariable(kFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    TransferFixture::dieAtWrite(qEnvironmentVariableIntValue(kAt));
    transfer::TabletClearing(folder).clear();
}

class TabletClearingTest : public TransferFixture
{
public:
    // Every table the clearing touches, as sorted rows.
    static QStringList snapshot(const QString &folder)
    {
        QStringList all;
        for (const auto &[file, table] : kTables)
            for (const QString &row : rowsOf(QDir(folder).filePath(QString::fromLatin1(file)),
                                                              QString::fromUtf8(table)))
                all << QString::fromUtf8(table) + QLatin1Char(':') + row;
        return all;
    }

protected:
    TabletClearingTest()
    {
        io::setExeName(QStringLiteral("Tesvira"));
        io::Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(17, 30)));
        company();
        seedTablet();
        fill();
        io::SaveSetting(QStringLiteral("Velmaris Tablet"), QStringLiteral("Size"), QStringLiteral("DökNo"),
                        QStringLiteral("000041"));
    }
    ~TabletClearingTest() override
    {
        io::Clock::reset();
        io::setExeName({});
    }

    // A period's worth of rows in every table the clearing touches, apostrophes in the texts; a customer owing
    // 150.00 and a product with stock on hand.
    void fill() const
    {
        const auto cari = [&](const char *sql) { tablet(QStringLiteral("Cari.mdb"), QString::fromUtf8(sql)); };
        cari("INSERT INTO CariKartlar (CariKod, Unvan, Yeni, Borc, Alacak, Bakiye, Hesap) "
             "VALUES ('C1', 'O''Nal', 1, 150, 0, 150, 'Borç')");
        cari("INSERT INTO CariKartlar (CariKod, Unvan, Borc, Alacak, Bakiye, Hesap) "
             "VALUES ('C2', 'İki', 10, 30, 20, 'Alacak')");
        cari("INSERT INTO CariHareket (CariHarKod, Borc, Aciklama) VALUES ('C1', 150, 'it''s')");
        cari("INSERT INTO Cari (StokKod, CariKod) VALUES ('P1', 'C1')");
        cari("INSERT INTO VadeGün (CariKod, VadeTutari) VALUES ('C1', 150)");
        cari("INSERT INTO Gurup (Gurup) VALUES ('Bayi')");
        tablet(QStringLiteral("Stok.mdb"), QStringLiteral("INSERT INTO StokKartlar (StokKod, GirenMik, CikanMik, "
                                                          "GirenTutar, CikanTutar, KalanB, KalanA) "
                                                          "VALUES ('P1', 10, 3, 100, 45, 7, 0)"));
        tablet(QStringLiteral("Stok.mdb"),
               QStringLiteral("INSERT INTO StokHareket (StokHarKod, Miktar) VALUES ('P1', 3)"));
        tablet(QStringLiteral("Tablet.mdb"),
               QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Durum, Tutar) VALUES ('001', 'P1', 'Satış', 45)"));
        for (const char *sql : {"INSERT INTO Faturalar (FaturaNo) VALUES ('F1')",
                                "INSERT INTO FatHareket (FatHarNo, FatStok) VALUES ('F1', 'P1')",
                                "INSERT INTO GirenCikan (StokKod, Giren, Cikan) VALUES ('P1', 10, 3)"})
            tablet(QStringLiteral("Fatura.mdb"), QString::fromLatin1(sql));
    }

    QString dayFolder() const { return home.file(kDay); }

    static std::unique_ptr<transfer::Form1> start() { return startShownTesvira(); }

    // The ready state: the mode's upload button, exit and clearing available, download hidden.
    static void expectReady(const transfer::Form1 &form)
    {
        EXPECT_TRUE(!form.Command1->isHidden() && form.Command1->isEnabled());
        EXPECT_FALSE(form.Command2->isHidden());
        EXPECT_TRUE(form.Command3->isEnabled());
        EXPECT_TRUE(form.Command4->isHidden());
        EXPECT_TRUE(form.ProgressBar1->isHidden());
    }
};

TEST_F(TabletClearingTest, NoAsksAndChangesNothing)
{
    const QStringList before = snapshot(tabletFolder());
    auto form = start();
    messages.answer(ui::vbNo);
    form->Command3->click();
    ASSERT_EQ(messages.shown().size(), 1);
    const ui::ShownBox &box = messages.shown().first();
    EXPECT_EQ(box.prompt, QStringLiteral("Tüm Hareket Bilgileri Silinecek\nEminmisiniz..?"));
    EXPECT_EQ(box.title, QStringLiteral("Dikkat"));
    EXPECT_EQ(box.style, ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2);
    EXPECT_FALSE(QFileInfo::exists(dayFolder()));
    EXPECT_EQ(snapshot(tabletFolder()), before);
    EXPECT_EQ(counter(), QStringLiteral("000041"));
    expectReady(*form); // the buttons the question took away are back
}

TEST_F(TabletClearingTest, YesCopiesTheDayThenEmptiesThePeriodAndASecondClearingReplacesTheCopy)
{
    const QStringList before = snapshot(tabletFolder());
    auto form = start();
    messages.answer(ui::vbYes);
    form->Command3->click();
    EXPECT_EQ(messages.shown().size(), 1);

    // The copy holds the files as they were.
    EXPECT_EQ(snapshot(dayFolder()), before);
    for (const char *name : {"Index.mdb", "SeriNo.mdb"})
        EXPECT_TRUE(QFileInfo::exists(QDir(dayFolder()).filePath(QString::fromLatin1(name)))) << name;
    EXPECT_FALSE(QFileInfo::exists(QDir(dayFolder()).filePath(QStringLiteral("FatSatir.Dat"))));

    for (const char *table : {"CariHareket", "Cari", "VadeGün"})
        EXPECT_TRUE(rowsOf(tabletFile(QStringLiteral("Cari.mdb")), QString::fromUtf8(table)).isEmpty()) << table;
    EXPECT_TRUE(rowsOf(tabletFile(QStringLiteral("Stok.mdb")), QStringLiteral("StokHareket")).isEmpty());
    EXPECT_TRUE(rowsOf(tabletFile(QStringLiteral("Tablet.mdb")), QStringLiteral("Datam")).isEmpty());
    for (const char *table : {"Faturalar", "FatHareket", "GirenCikan"})
        EXPECT_TRUE(rowsOf(tabletFile(QStringLiteral("Fatura.mdb")), QString::fromLatin1(table)).isEmpty()) << table;
    EXPECT_EQ(rowsOf(tabletFile(QStringLiteral("Cari.mdb")), QStringLiteral("Gurup")).size(), 1);

    const QString cards = tabletFile(QStringLiteral("Cari.mdb"));
    EXPECT_EQ(valueOf(cards, QStringLiteral("Select Count(*) From CariKartlar Where CariKod In ('C1', 'C2') And "
                                            "Yeni=0 And Borc=0 And Alacak=0 And Bakiye=0 And Hesap='Borç'"))
                  .toInt(),
              2);
    EXPECT_EQ(valueOf(cards, QStringLiteral("Select Unvan From CariKartlar Where CariKod='C1'")).toString(),
              QStringLiteral("O'Nal"));
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Stok.mdb")),
                      QStringLiteral("Select Count(*) From StokKartlar Where StokKod='P1' And GirenMik=0 And "
                                     "CikanMik=0 And GirenTutar=0 And CikanTutar=0 And KalanB=0 And KalanA=0"))
                  .toInt(),
              1);
    EXPECT_EQ(counter(), QStringLiteral("000000"));
    expectReady(*form);
    // The product list shows the tablet's own cards, whatever it showed before.
    EXPECT_EQ(io::toLocalPath(form->DataStok->DatabaseName()), tabletFile(QStringLiteral("Stok.mdb")));

    // The same day again: the folder then holds the state before the second clearing, and an old copy of a file
    // the tablet no longer has is gone; what is not a database stays.
    tablet(QStringLiteral("Cari.mdb"), QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc) VALUES ('C2', 5)"));
    QFile::copy(tabletFile(QStringLiteral("Index.mdb")), QDir(dayFolder()).filePath(QStringLiteral("Eski.mdb")));
    QFile note(QDir(dayFolder()).filePath(QStringLiteral("not.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    const QStringList second = snapshot(tabletFolder());
    messages.answer(ui::vbYes);
    form->Command3->click();
    EXPECT_EQ(snapshot(dayFolder()), second);
    EXPECT_FALSE(QFileInfo::exists(QDir(dayFolder()).filePath(QStringLiteral("Eski.mdb"))));
    EXPECT_TRUE(QFileInfo::exists(note.fileName()));
    EXPECT_TRUE(rowsOf(tabletFile(QStringLiteral("Cari.mdb")), QStringLiteral("CariHareket")).isEmpty());
    const QStringList leftovers = QDir(home.path()).entryList({QStringLiteral(".Ydk*")}, QDir::AllEntries | QDir::Hidden);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(QLatin1Char(' ')).toStdString();
}

// A file lying where the day's folder should be: the copy cannot be made, so nothing is deleted.
TEST_F(TabletClearingTest, ABlockedCopyDeletesNothing)
{
    QFile blocker(dayFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("x");
    blocker.close();
    const QStringList before = snapshot(tabletFolder());
    auto form = start();
    messages.answer(ui::vbYes).answer(ui::vbOK);
    form->Command3->click();
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_TRUE(messages.shown().at(1).prompt.startsWith(QStringLiteral("Yedek Alınamadı, Bilgiler Silinmedi")));
    EXPECT_EQ(snapshot(tabletFolder()), before);
    EXPECT_EQ(counter(), QStringLiteral("000041"));
    EXPECT_TRUE(QFileInfo(dayFolder()).isFile());
    EXPECT_TRUE(form->isVisible());
    expectReady(*form);
}

// A table missing from one of the files: the copy is made, every other table keeps its rows, and the program says
// so and ends.
TEST_F(TabletClearingTest, AMissingTableLeavesEveryFileAsItWas)
{
    tablet(QStringLiteral("Fatura.mdb"), QStringLiteral("DROP TABLE GirenCikan"));
    const QStringList kept = rowsOf(tabletFile(QStringLiteral("Cari.mdb")), QStringLiteral("CariHareket"));
    const QStringList cards = rowsOf(tabletFile(QStringLiteral("Cari.mdb")), QStringLiteral("CariKartlar"));
    ASSERT_FALSE(kept.isEmpty());
    auto form = start();
    messages.answer(ui::vbYes).answer(ui::vbOK);
    form->Command3->click();
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_TRUE(messages.shown().at(1).prompt.startsWith(QStringLiteral("Bilgiler Silinemedi\n")));
    EXPECT_TRUE(QFileInfo::exists(QDir(dayFolder()).filePath(QStringLiteral("Cari.mdb"))));
    EXPECT_EQ(rowsOf(tabletFile(QStringLiteral("Cari.mdb")), QStringLiteral("CariHareket")), kept);
    EXPECT_EQ(rowsOf(tabletFile(QStringLiteral("Cari.mdb")), QStringLiteral("CariKartlar")), cards);
    EXPECT_EQ(rowsOf(tabletFile(QStringLiteral("Tablet.mdb")), QStringLiteral("Datam")).size(), 1);
    EXPECT_EQ(counter(), QStringLiteral("000041"));
    EXPECT_FALSE(form->isVisible());
}

// A process killed at any row the clearing writes leaves every file as before it; a clearing run afterwards gives
// what one uninterrupted clearing gives.
TEST_F(TabletClearingTest, AKillAtAnyWriteLeavesAllOrNothing)
{
    const QString base = tabletFolder();
    const QStringList before = snapshot(base);
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString clean = work.filePath(QStringLiteral("clean/"));
    copyTree(base, clean);
    int writes = 0;
    db::setWriteObserver([&] { ++writes; });
    transfer::TabletClearing(clean).clear();
    db::setWriteObserver({});
    const QStringList expected = snapshot(clean);
    ASSERT_GE(writes, 10);

    for (int n = 1; n <= writes; ++n) {
        const QString folder = work.filePath(QStringLiteral("kill%1/").arg(n));
        copyTree(base, folder);
        auto child = startSelf(QStringLiteral("ClearingCrashChild.DiesAtTheNthWrite"),
                               {{QString::fromLatin1(kFolder), folder}, {QString::fromLatin1(kAt), QString::number(n)}});
        ASSERT_TRUE(child->waitForFinished(60000)) << "write " << n;
        EXPECT_EQ(child->exitStatus(), QProcess::CrashExit) << "write " << n;
        EXPECT_EQ(snapshot(folder), before) << "killed at write " << n << " of " << writes;
        transfer::TabletClearing(folder).clear();
        EXPECT_EQ(snapshot(folder), expected) << "rerun after write " << n;
    }
}

} // namespace
// clang-format on
