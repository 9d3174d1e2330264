/*
 * Presses the clearing button in a started window and compares the tablet before and after. The
 * order under test is question, copy into the day's folder, emptying of the tables, and the tests
 * stop it at the question, at the copy and at a missing table, besides letting it run through.
 * Each test records the state first, then queues the answers and clicks, because a box that finds
 * no answer waiting fails the test.
 */
#include "TabletClearingFixture.h"
#include "TesviraStart.h"
#include "TesviraWindow.h"

#include "platform/db/controls/DataControl.h"
#include "platform/io/SettingsStore.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

// "Bilgileri Sil" as Tesvira's window runs the clearing (see TabletClearingTest.cpp).
namespace {

// The copy's folder is named after the date, so these tests hold only while the program's day is
// this one.
const QString kDay = QStringLiteral("Ydk 05-03-2024");

// The counter lives in the settings and not in the tablet folder, so a folder snapshot cannot show
// a change in it and the tests read it separately.
QString counter()
{
    return io::GetSetting(QStringLiteral("Velmaris Tablet"), QStringLiteral("Size"), QStringLiteral("DökNo"));
}

class TabletClearingWindowTest : public TabletClearingTest, protected TesviraWindow
{
protected:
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

TEST_F(TabletClearingWindowTest, NoAsksAndChangesNothing)
{
    const QStringList before = snapshot(tabletFolder());
    auto form = start();
    messages.answer(ui::vbNo);
    form->Command3->click();
    ASSERT_EQ(messages.shown().size(), 1);
    const ui::ShownBox &box = messages.shown().first();
    EXPECT_EQ(box.prompt, QStringLiteral("Tüm Hareket Bilgileri Silinecek\nEminmisiniz..?"));
    EXPECT_EQ(box.title, QStringLiteral("Dikkat"));
    // The second button is the default, so pressing Enter without reading answers No and deletes
    // nothing.
    EXPECT_EQ(box.style, ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2);
    EXPECT_FALSE(QFileInfo::exists(dayFolder()));
    EXPECT_EQ(snapshot(tabletFolder()), before);
    EXPECT_EQ(counter(), QStringLiteral("000041"));
    expectReady(*form); // the buttons the question took away are back
}

TEST_F(TabletClearingWindowTest, YesCopiesTheDayThenEmptiesThePeriodAndASecondClearingReplacesTheCopy)
{
    // Taken before the start, so the comparison with the copy also covers anything the start
    // itself might change.
    const QStringList before = snapshot(tabletFolder());
    auto form = start();
    messages.answer(ui::vbYes);
    form->Command3->click();
    // The question is the only box: a clearing that succeeds is not announced.
    EXPECT_EQ(messages.shown().size(), 1);

    // The copy holds the files as they were.
    EXPECT_EQ(snapshot(dayFolder()), before);
    // Looked for by name, so that this check does not depend on what the snapshot lists.
    for (const char *name : {"Index.mdb", "SeriNo.mdb"})
        EXPECT_TRUE(QFileInfo::exists(QDir(dayFolder()).filePath(QString::fromLatin1(name)))) << name;
    // The layout file is not a database, and the copy takes databases only.
    EXPECT_FALSE(QFileInfo::exists(QDir(dayFolder()).filePath(QStringLiteral("FatSatir.Dat"))));

    // The ü of VadeGün is two bytes in UTF-8; fromLatin1 would turn them into two characters and
    // ask for a table that does not exist.
    for (const char *table : {"CariHareket", "Cari", "VadeGün"})
        EXPECT_TRUE(rowsOf(tabletFile(QStringLiteral("Cari.mdb")), QString::fromUtf8(table)).isEmpty()) << table;
    EXPECT_TRUE(rowsOf(tabletFile(QStringLiteral("Stok.mdb")), QStringLiteral("StokHareket")).isEmpty());
    EXPECT_TRUE(rowsOf(tabletFile(QStringLiteral("Tablet.mdb")), QStringLiteral("Datam")).isEmpty());
    for (const char *table : {"Faturalar", "FatHareket", "GirenCikan"})
        EXPECT_TRUE(rowsOf(tabletFile(QStringLiteral("Fatura.mdb")), QString::fromLatin1(table)).isEmpty()) << table;
    // Gurup is not among the emptied tables and keeps its row.
    EXPECT_EQ(rowsOf(tabletFile(QStringLiteral("Cari.mdb")), QStringLiteral("Gurup")).size(), 1);

    const QString cards = tabletFile(QStringLiteral("Cari.mdb"));
    // The cards are reset, not deleted. The count is 2 only if both rows still exist with every
    // figure at zero; a deleted card, or one with a balance left, would make it 1.
    EXPECT_EQ(valueOf(cards, QStringLiteral("Select Count(*) From CariKartlar Where CariKod In ('C1', 'C2') And "
                                            "Yeni=0 And Borc=0 And Alacak=0 And Bakiye=0 And Hesap='Borç'"))
                  .toInt(),
              2);
    // Only the figures are reset; the name stays, apostrophe included.
    EXPECT_EQ(valueOf(cards, QStringLiteral("Select Unvan From CariKartlar Where CariKod='C1'")).toString(),
              QStringLiteral("O'Nal"));
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Stok.mdb")),
                      QStringLiteral("Select Count(*) From StokKartlar Where StokKod='P1' And GirenMik=0 And "
                                     "CikanMik=0 And GirenTutar=0 And CikanTutar=0 And KalanB=0 And KalanA=0"))
                  .toInt(),
              1);
    // Back to zero as text of six digits, like the 000041 before it, and not as a bare 0.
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
    // Differs from the first snapshot: the cards now stand at zero and CariHareket holds just the
    // new row, so a copy that was not replaced would fail the comparison below.
    const QStringList second = snapshot(tabletFolder());
    messages.answer(ui::vbYes);
    form->Command3->click();
    EXPECT_EQ(snapshot(dayFolder()), second);
    EXPECT_FALSE(QFileInfo::exists(QDir(dayFolder()).filePath(QStringLiteral("Eski.mdb"))));
    EXPECT_TRUE(QFileInfo::exists(note.fileName()));
    EXPECT_TRUE(rowsOf(tabletFile(QStringLiteral("Cari.mdb")), QStringLiteral("CariHareket")).isEmpty());
    // Names that begin with a dot are hidden on Unix. Without QDir::Hidden the list would be empty
    // whatever the copy had left behind.
    const QStringList leftovers =
        QDir(home.path()).entryList({QStringLiteral(".Ydk*")}, QDir::AllEntries | QDir::Hidden);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(QLatin1Char(' ')).toStdString();
}

// A file lying where the day's folder should be: the copy cannot be made, so nothing is deleted.
TEST_F(TabletClearingWindowTest, ABlockedCopyDeletesNothing)
{
    QFile blocker(dayFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("x");
    blocker.close();
    const QStringList before = snapshot(tabletFolder());
    auto form = start();
    // The answers are used in order: Yes for the question, OK for the message that the copy
    // failed.
    messages.answer(ui::vbYes).answer(ui::vbOK);
    form->Command3->click();
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_TRUE(messages.shown().at(1).prompt.startsWith(QStringLiteral("Yedek Alınamadı, Bilgiler Silinmedi")));
    EXPECT_EQ(snapshot(tabletFolder()), before);
    EXPECT_EQ(counter(), QStringLiteral("000041"));
    EXPECT_TRUE(QFileInfo(dayFolder()).isFile());
    // A failed copy leaves the program running, whereas a failed deletion ends it.
    EXPECT_TRUE(form->isVisible());
    expectReady(*form);
}

// A table missing from one of the files: the copy is made, every other table keeps its rows, and the program says
// so and ends.
TEST_F(TabletClearingWindowTest, AMissingTableLeavesEveryFileAsItWas)
{
    tablet(QStringLiteral("Fatura.mdb"), QStringLiteral("DROP TABLE GirenCikan"));
    const QStringList kept = rowsOf(tabletFile(QStringLiteral("Cari.mdb")), QStringLiteral("CariHareket"));
    const QStringList cards = rowsOf(tabletFile(QStringLiteral("Cari.mdb")), QStringLiteral("CariKartlar"));
    // Two empty lists would compare equal below and prove nothing, so there must be rows to keep.
    ASSERT_FALSE(kept.isEmpty());
    auto form = start();
    messages.answer(ui::vbYes).answer(ui::vbOK);
    form->Command3->click();
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_TRUE(messages.shown().at(1).prompt.startsWith(QStringLiteral("Bilgiler Silinemedi\n")));
    EXPECT_TRUE(QFileInfo::exists(QDir(dayFolder()).filePath(QStringLiteral("Cari.mdb"))));
    // The missing table is in Fatura.mdb, yet Cari.mdb keeps its rows too: the emptying is all or
    // nothing across the files, not file by file.
    EXPECT_EQ(rowsOf(tabletFile(QStringLiteral("Cari.mdb")), QStringLiteral("CariHareket")), kept);
    EXPECT_EQ(rowsOf(tabletFile(QStringLiteral("Cari.mdb")), QStringLiteral("CariKartlar")), cards);
    EXPECT_EQ(rowsOf(tabletFile(QStringLiteral("Tablet.mdb")), QStringLiteral("Datam")).size(), 1);
    EXPECT_EQ(counter(), QStringLiteral("000041"));
    EXPECT_FALSE(form->isVisible());
}

} // namespace
